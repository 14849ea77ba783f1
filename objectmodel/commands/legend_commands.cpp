/*
 * Shows or hides the legend of the context's view and carries out an action on a legend entry. The
 * entry is described by context values for its type, group, property and filter, which are read
 * afresh on each call; the command itself keeps only its effect number. That number selects both
 * the effect's name and the group attribute to toggle, while effect 0 selects objects instead.
 * Execute goes through IsEnabled first, then changes the group or the selection, and redraws the
 * view and its legend last.
 */
#include "commands/legend_commands.h"

#include "commands/command_hooks.h"
#include "commands/command_registry.h"
#include "commands/context_keys.h"
#include "commands/engine_view.h"
#include "commands/numbers.h"
#include "platform/text/path.h"
#include "session/constant_names.h"
#include "session/context_store.h"
#include "session/session.h"
#include "vesk/vesk.h"

#include <iterator>

namespace vesk::objectmodel::commands {
namespace {

// The position is the effect number and must match the order of kEffectAttributes: a name added or
// moved here needs the same change there and in the range of IsGroupEffect.
constexpr std::u16string_view kEffectNames[] = {
    u"cvSelect",
    u"cvGraphicTypeVisibility",
    u"cvGraphicTypeDetectability",
    u"cvGraphicTypeMobility",
    u"cvGraphicTypeResizing",
    u"cvGraphicTypeSelectability",
};
// The group attribute of each effect but select.
constexpr int kEffectAttributes[] = {0,         FVisibility, FDetectability,
                                     FMobility, FResizing,   FSelectability};

constexpr int kDiscreteFilter = 2060;
constexpr int kBoundedFilter = 2061;
constexpr int kFilterKindCode = 1049;
constexpr int kFilterListMode = 2089;

// Guards the index into kEffectAttributes: entry 0 belongs to select and is no attribute.
bool IsGroupEffect(int effect) {
    return effect >= 1 && effect <= 5;
}

std::u16string Value(std::u16string_view key) {
    return ContextStore::GetInstance().GetValue(key);
}

// A group attribute that is unset or 1 counts as on.
bool GroupEffectOn(void* group, int code) {
    // A stored integer other than 1, such as 0 or 2, counts as off.
    FEventParameter value{};
    return !FGetGroupAttribute(group, code, &value) || value.kind == F_EVENT_NONE ||
           value.integer == 1;
}

void SelectAll(const FObjectList* list) {
    for (void* object : Elements(list))
        FSelectObject(object, nullptr);
}

// The objects of the property's filter entry; false when nothing selects.
bool SelectFilter(void* group, std::u16string_view propertyName, int filter) {
    const OwnedList properties(FGetGroupProperties(group));
    if (!properties) return false;
    void* property = nullptr;
    for (void* candidate : Elements(properties.get())) {
        FEventParameter name{};
        if (FGetPropertyAttribute(candidate, FObjectName, &name) && name.kind == F_EVENT_STRING &&
            name.text != nullptr && text::EqualIgnoringCase(name.text, propertyName))
            property = candidate; // the last that matches
    }
    if (property == nullptr) return false;
    // Starts zeroed, so a property whose filter kind is not filled in matches neither kind below
    // and selects nothing.
    FEventParameter kind{};
    FGetPropertyAttribute(property, kFilterKindCode, &kind);
    OwnedList objects;
    if (kind.integer == kDiscreteFilter)
        objects.reset(FGetObjectsByDiscreteFilter(nullptr, property, filter, kFilterListMode));
    else if (kind.integer == kBoundedFilter)
        objects.reset(FGetObjectsByBoundedFilter(nullptr, property, filter, kFilterListMode));
    else
        return false;
    if (!objects || objects->count == 0) return false;
    SelectAll(objects.get());
    return true;
}

} // namespace

void LegendCommand::Execute() {
    const std::u16string view = Value(keys::kViewName);
    if (view.empty()) return;
    {
        // The inner scope ends the wait cursor before the workspace is told to refresh its
        // toolbar.
        const WaitCursor wait;
        void* space = FindSpace(view);
        if (space == nullptr) return;
        if (!FIsLegendVisible(space))
            FDisplayLegend(space, 1);
        else
            FHideLegend(space);
    }
    Notify(Hooks().workspace.onRefreshToolbar);
}

bool LegendCommand::IsEnabled() {
    return Session::GetInstance().IsOpen() && !Value(keys::kViewName).empty();
}

bool LegendCommand::IsChecked() {
    if (!Session::GetInstance().IsOpen()) return false;
    void* space = FindSpace(Value(keys::kViewName));
    return space != nullptr && FIsLegendVisible(space);
}

std::u16string_view GraphicTypeEffectName(int effect) {
    return effect >= 0 && effect < static_cast<int>(std::size(kEffectNames)) ? kEffectNames[effect]
                                                                             : kEffectNames[0];
}

bool LegendEntryCommand::Initialize(std::u16string_view parameters) {
    // Any text is accepted here; whatever number the name lookup gives becomes the effect.
    effect_ = GraphicTypeEffectFromName(parameters);
    return true;
}

std::u16string LegendEntryCommand::GetCommandText() const {
    return JoinCommandText(ClassName(), GraphicTypeEffectName(effect_));
}

bool LegendEntryCommand::IsEnabled() {
    if (!Session::GetInstance().IsOpen()) return false;
    const auto& typeExists = Hooks().documents.graphicTypeExists;
    if (!typeExists || !typeExists(Value(keys::kLegendTypeName))) return false;
    if (FindByName(kGroupType, Value(keys::kLegendGroupName)) == nullptr) return false;
    if (effect_ == kEffectSelect) return FindSpace(Value(keys::kViewName)) != nullptr;
    // These effects change the whole group, so they are disabled while the context names a
    // property of it.
    if (IsGroupEffect(effect_)) return Value(keys::kLegendPropName).empty();
    return true;
}

bool LegendEntryCommand::IsChecked() {
    // IsEnabled has already found the group, and the range check keeps the index below valid;
    // select is never shown as checked.
    if (!IsEnabled() || !IsGroupEffect(effect_)) return false;
    void* group = FindByName(kGroupType, Value(keys::kLegendGroupName));
    return GroupEffectOn(group, kEffectAttributes[effect_]);
}

void LegendEntryCommand::Execute() {
    if (!IsEnabled()) return;
    void* group = FindByName(kGroupType, Value(keys::kLegendGroupName));
    if (group == nullptr) return;
    void* space = FindSpace(Value(keys::kViewName));
    if (IsGroupEffect(effect_)) {
        const int code = kEffectAttributes[effect_];
        // An unset attribute counts as on, so the first toggle stores 0 and the next one stores 1.
        FSetGroupAttribute(group, code, GroupEffectOn(group, code) ? 0 : 1);
    } else {
        // Only selecting needs the view; a group effect is stored without one and merely skips the
        // redraw at the end.
        if (space == nullptr) return;
        FUnselectAll(nullptr);
        const std::u16string property = Value(keys::kLegendPropName);
        const std::u16string filter = Value(keys::kLegendPropFilterName);
        // Without a property the whole group is selected; with a property and a filter, the
        // objects of that filter entry. A property without a filter selects nothing, which leaves
        // the selection cleared.
        if (property.empty()) {
            FEventParameter selectable{};
            // Only a stored 0 bars the selection; a group whose selectability is unset can be
            // selected.
            if (FGetGroupAttribute(group, FSelectability, &selectable) &&
                selectable.kind != F_EVENT_NONE && selectable.integer == 0)
                return;
            const OwnedList members(FGetGroupMembers(group));
            if (!members) return;
            SelectAll(members.get());
        } else if (!filter.empty()) {
            const std::optional<int> number = ParseInteger(filter);
            // The filter must be a number, as it is the entry passed to the engine's filter
            // functions.
            if (!number || !SelectFilter(group, property, *number)) return;
        }
        // The listener is given a document, so a net that belongs to none is not announced.
        if (const auto doc = DocumentOfNet(Value(keys::kNetName)))
            Notify(Hooks().workspace.onSelectionChange, *doc, Value(keys::kViewName));
    }
    if (space != nullptr) {
        FDisplayNet(nullptr, space, FDisplayMode, 1, 0);
        FDisplayLegend(space, 1);
    }
}

} // namespace vesk::objectmodel::commands
