/*
 * Switches the status and label display of a property found by graphic type and name, and builds
 * the popup menu that offers both. A click reaches Sink, then OnClickOnProperty, which reads the
 * two names and calls ExecutePopupMenu; the menu's items name ToggleStatus and ToggleDisplayMode,
 * which look the property up afresh through Find. Initialize has to come first: without a
 * workspace Find returns null and the toggles do nothing. Calls into the workspace's objects are
 * mostly wrapped in Check inside Guarded, which gives the caller an HResult.
 */
#include "properties/property_management.h"

#include "containers/graphic_reads.h"
#include "cvo/enums.h"
#include "errors/call_failure.h"
#include "platform/text/utf.h"

#include <cstdio>

namespace vesk::tools {
namespace {

// Joins a menu caption to the procedure it runs. The class name in it has to stay equal to
// kPropertyManagementProgId.
constexpr char16_t kProcedurePrefix[] =
    u"#CVGCommandExecuteProcedure#CvToolsComp.CvPropertyManagement::";

// A failing question counts as "not set". Its error info is taken here because the failure goes no
// further.
bool IsSet(cvo::ICvProperty* p, std::int32_t effect) {
    std::int16_t set = 0;
    const bool ok = com::Succeeded(p->IsEffectSet(effect, &set)) && set != 0;
    com::TakeErrorInfo();
    return ok;
}

// An effect as an integer; the fallback when it was never set.
std::int32_t IntEffect(cvo::ICvProperty* p, std::int32_t effect, std::int32_t unset) {
    // Asking first matters: GetEffect is under Check, so a failure there would end the whole
    // operation instead of giving the fallback.
    if (!IsSet(p, effect)) return unset;
    com::Variant value, number;
    Check(p->GetEffect(effect, &value));
    Check(com::ChangeType(value, com::VarType::I4, number));
    return static_cast<std::int32_t>(number.IntegerValue());
}

// The status as the property holds it; one it does not hold is a failure for the caller, as
// the popup's state question takes it (the item shows unchecked).
std::int32_t StatusOf(cvo::ICvProperty* p) {
    com::Variant value, number;
    Check(p->GetEffect(cvo::cvPropertyStatus, &value));
    Check(com::ChangeType(value, com::VarType::I4, number));
    return static_cast<std::int32_t>(number.IntegerValue());
}

std::int32_t TypeOfProperty(cvo::ICvProperty* p) {
    std::int32_t type = 0;
    Check(p->GetType(&type));
    return type;
}

// Decides two things: whether a shown label may carry the filter's name, and whether the popup may
// have a status item.
bool IsFiltered(cvo::ICvProperty* p) {
    const std::int32_t type = TypeOfProperty(p);
    return type == cvo::cvDiscretePropertyType || type == cvo::cvBoundedPropertyType;
}

// Both values are compared as text, so they may be held in different variant types. Callers ask
// IsSet for both first, since a failing GetEffect is an error here.
bool SameValue(cvo::ICvProperty* a, cvo::ICvProperty* b, std::int32_t effect) {
    com::Variant va, vb, ta, tb;
    Check(a->GetEffect(effect, &va));
    Check(b->GetEffect(effect, &vb));
    Check(com::ChangeType(va, com::VarType::Bstr, ta));
    Check(com::ChangeType(vb, com::VarType::Bstr, tb));
    return ta.Text() == tb.Text();
}

// Whether q's label lies where p's does, by the class of q's graphic type.
bool SamePlace(cvo::ICvProperty* q, cvo::ICvProperty* p) {
    cvo::ICvGraphicType* raw = nullptr;
    Check(q->GetGraphicType(&raw));
    if (raw == nullptr) return false;
    const std::int32_t graphicClass = ClassOf(Adopt(raw).Get());
    if (graphicClass == cvo::cvGraphicNode || graphicClass == cvo::cvGraphicDrawing) {
        // Nodes and drawings place labels by port. If either side has no port set, the places
        // count as different.
        return IsSet(q, cvo::cvPropertyLabelPort) && IsSet(p, cvo::cvPropertyLabelPort) &&
               SameValue(q, p, cvo::cvPropertyLabelPort);
    }
    if (graphicClass != cvo::cvGraphicLink) return false;
    // On a link the placement must agree before any position is looked at.
    if (!(IsSet(q, cvo::cvPropertyLabelPlacement) && IsSet(p, cvo::cvPropertyLabelPlacement) &&
          SameValue(q, p, cvo::cvPropertyLabelPlacement)))
        return false;
    constexpr std::int32_t kAbsolute = cvo::cvPropertyLabelAbsolutePosition;
    // When both have an absolute position it alone decides, and the relative one is not consulted.
    if (IsSet(q, kAbsolute) && IsSet(p, kAbsolute)) return SameValue(q, p, kAbsolute);
    if (IsSet(q, cvo::cvPropertyLabelRelativePosition) &&
        IsSet(p, cvo::cvPropertyLabelRelativePosition))
        return SameValue(q, p, cvo::cvPropertyLabelRelativePosition);
    // With equal placement but no kind of position set on both sides, for example absolute on q
    // and relative on p, the labels count as being in the same place.
    return true;
}

// "#" separates the parts of one menu item and "&&" separates items. A single "&" is allowed.
bool HasDelimiter(std::u16string_view text) {
    return text.find(u'#') != std::u16string_view::npos ||
           text.find(u"&&") != std::u16string_view::npos;
}

} // namespace

// Receives workspace events for its owner. The owner is held as a plain pointer, so the
// subscription must end before the owner does; the destructor of PropertyManagement sees to that.
class PropertyManagement::Sink final : public com::Object<Sink, cvo::ICvWorkspaceEvents> {
  public:
    explicit Sink(PropertyManagement* owner) : owner_(owner) {}
    com::HResult Invoke(std::int32_t id, std::span<const com::Variant> args,
                        com::Variant*) override {
        // Other events, and a click with an unexpected number of arguments, are answered with S_OK
        // and ignored.
        if (id != static_cast<std::int32_t>(cvo::WorkspaceEvent::OnClickOnProperty) ||
            args.size() != 3)
            return com::S_OK;
        com::Variant click;
        if (com::Failed(com::ChangeType(args[0], com::VarType::I4, click))) return com::S_OK;
        // The property is the third argument. Without an object the pointer stays null, and
        // OnClickOnProperty ignores the click.
        const auto property = args[2].Object() != nullptr
                                  ? Query<cvo::ICvProperty>(args[2].Object())
                                  : com::Ptr<cvo::ICvProperty>();
        return owner_->OnClickOnProperty(static_cast<std::int32_t>(click.IntegerValue()),
                                         property.Get());
    }

  private:
    PropertyManagement* owner_;
};

PropertyManagement::~PropertyManagement() {
    // The sink points back at this object, so it has to be unsubscribed before the members go.
    StopFollowing();
}

void PropertyManagement::StopFollowing() {
    if (workspace_ && cookie_ != 0) workspace_->Unadvise(cookie_);
    // Zero stands for "not subscribed", which makes a second call harmless.
    cookie_ = 0;
}

void PropertyManagement::Initialize(com::Ptr<cvo::ICvWorkspace> workspace) {
    // The cookie belongs to the old workspace, so it has to be given back before workspace_ is
    // replaced. A null workspace simply ends the following.
    StopFollowing();
    workspace_ = std::move(workspace);
    if (workspace_) workspace_->Advise(com::Make<Sink>(this), &cookie_);
}

// Null means no workspace, no such type or no such property; callers take that as nothing to do,
// not as an error. A failing call goes through Check instead.
com::Ptr<cvo::ICvProperty> PropertyManagement::Find(std::u16string_view type,
                                                    std::u16string_view property) {
    if (!workspace_) return nullptr;
    com::Ptr<cvo::ICvGraphicType> graphicType;
    Check(workspace_->GetGraphicType(type, graphicType.Put()));
    if (!graphicType) return nullptr;
    cvo::ICvProperty* raw = nullptr;
    Check(graphicType->GetProperty(property, &raw));
    return Adopt(raw);
}

// Needs workspace_ to be set. Its callers get here only after Find has returned a property, which
// guarantees that. Having no active view is not an error.
void PropertyManagement::RedrawActiveView(bool refreshLegend) {
    com::Ptr<cvo::ICvView> view;
    Check(workspace_->GetActiveView(view.Put()));
    if (!view) return;
    Check(view->Redraw(cvo::cvRedrawChange));
    if (!refreshLegend) return;
    cvo::ICvLegend* legend = nullptr;
    Check(view->GetLegend(&legend));
    if (legend != nullptr) Check(Adopt(legend)->Refresh(cvo::cvLegendCountMode));
}

com::HResult PropertyManagement::ToggleStatus(std::u16string_view type,
                                              std::u16string_view property) {
    return Guarded([&] {
        const auto p = Find(type, property);
        if (!p) return;
        // Only 1 counts as enabled, so 1 becomes 0 and any other value becomes 1.
        const bool enabled = StatusOf(p.Get()) == 1;
        Check(p->SetEffect(cvo::cvPropertyStatus, com::Variant(std::int32_t{enabled ? 0 : 1})));
        // The legend is refreshed as well as the view, unlike after a change of label display.
        RedrawActiveView(true);
    });
}

com::HResult PropertyManagement::ToggleStatus_IsChecked(std::u16string_view type,
                                                        std::u16string_view property, bool* out) {
    *out = false;
    return Guarded([&] {
        // An unknown property leaves the answer false and the call successful.
        if (const auto p = Find(type, property)) *out = StatusOf(p.Get()) == 1;
    });
}

com::HResult PropertyManagement::ToggleStatus_IsEnabled(std::u16string_view type,
                                                        std::u16string_view property, bool* out) {
    *out = false;
    return Guarded([&] {
        if (const auto p = Find(type, property))
            *out = TypeOfProperty(p.Get()) != cvo::cvTextualPropertyType;
    });
}

com::HResult PropertyManagement::ToggleDisplayMode(std::u16string_view type,
                                                   std::u16string_view property,
                                                   bool displayPropertyValue) {
    return Guarded([&] {
        const auto p = Find(type, property);
        if (!p) return;
        // A display mode never set counts as hidden.
        if (IntEffect(p.Get(), cvo::cvPropertyLabelDisplayMode, 0) == 0) {
            // The flag counts only when a hidden label is being shown: a discrete or bounded
            // property gets the filter name unless the value was asked for, and other types get
            // the value. A label already shown in either mode is hidden instead.
            const std::int32_t mode = IsFiltered(p.Get()) && !displayPropertyValue
                                          ? cvo::cvDisplayFilterName
                                          : cvo::cvDisplayPropertyValue;
            Check(p->SetEffect(cvo::cvPropertyLabelDisplayMode, com::Variant(mode)));
            // Runs only on showing, so hiding a label does not bring back those it replaced.
            if (autoUndisplay) HideSamePlace(p.Get());
        } else {
            Check(p->SetEffect(cvo::cvPropertyLabelDisplayMode, com::Variant(std::int32_t{0})));
        }
        RedrawActiveView(false);
    });
}

// Sets the display mode to 0 for the other properties whose label would lie where the shown one
// does. The search covers the type's group, or the type alone when it has no group.
void PropertyManagement::HideSamePlace(cvo::ICvProperty* shown) {
    cvo::ICvGraphicType* rawType = nullptr;
    Check(shown->GetGraphicType(&rawType));
    if (rawType == nullptr) return;
    const auto type = Adopt(rawType);
    cvo::ICvGraphicType* rawGroup = nullptr;
    Check(type->GetGraphicGroup(&rawGroup));
    const auto group = rawGroup != nullptr ? Adopt(rawGroup) : type;
    std::u16string name;
    Check(shown->GetName(&name));
    cvo::ICvProperties* rawList = nullptr;
    Check(group->GetProperties(&rawList));
    const auto list = Adopt(rawList);
    for (const auto& q : ItemsOf(list.Get())) {
        std::u16string qName;
        Check(q->GetName(&qName));
        // Told apart by name, so the property just shown is not hidden again.
        if (qName == name) continue;
        if (SamePlace(q.Get(), shown))
            Check(q->SetEffect(cvo::cvPropertyLabelDisplayMode, com::Variant(std::int32_t{0})));
    }
}

com::HResult PropertyManagement::ToggleDisplayMode_IsChecked(std::u16string_view type,
                                                             std::u16string_view property,
                                                             bool* out) {
    *out = false;
    return Guarded([&] {
        if (const auto p = Find(type, property))
            *out = IntEffect(p.Get(), cvo::cvPropertyLabelDisplayMode, 0) != 0;
    });
}

std::u16string PropertyManagement::PopupText(std::u16string_view enabledCaption,
                                             std::u16string_view displayCaption,
                                             std::u16string_view type, std::u16string_view property,
                                             bool withStatus) {
    // Names and captions are pasted into the command text: one holding a delimiter would
    // add items or commands of its own, so no menu is made for it.
    for (const std::u16string_view part : {type, property, displayCaption})
        if (HasDelimiter(part)) return {};
    // The enabled caption matters only when it goes into the text, so a delimiter in it does not
    // block a menu without the status item.
    if (withStatus && HasDelimiter(enabledCaption)) return {};
    // With captions "On" and "Show", type "Pump" and property "Flow", the text is "On", the
    // prefix, "ToggleStatus#Pump#Flow", then "&&", then "Show", the prefix and
    // "ToggleDisplayMode#Pump#Flow". No third argument is passed, so displayPropertyValue is false
    // for a call from the menu.
    std::u16string text;
    if (withStatus) {
        text += enabledCaption;
        text += kProcedurePrefix;
        text += u"ToggleStatus#";
        text += type;
        text += u"#";
        text += property;
        text += u"&&";
    }
    text += displayCaption;
    text += kProcedurePrefix;
    text += u"ToggleDisplayMode#";
    text += type;
    text += u"#";
    text += property;
    return text;
}

com::HResult PropertyManagement::ExecutePopupMenu(std::u16string_view type,
                                                  std::u16string_view property,
                                                  std::u16string_view display,
                                                  std::u16string_view enabled) {
    return Guarded([&] {
        const auto p = Find(type, property);
        if (!p) return;
        // A caption given here replaces the stored one for later menus too; an empty one keeps
        // what is stored.
        if (!enabled.empty()) commandNameEnabled = enabled;
        if (!display.empty()) commandNameDisplay = display;
        const bool withStatus = IsFiltered(p.Get()) && popupWithStatus;
        const std::u16string text =
            PopupText(commandNameEnabled, commandNameDisplay, type, property, withStatus);
        // Refused text is reported on stderr only; the caller still gets success, with no menu.
        if (text.empty()) {
            std::fprintf(stderr,
                         "CvPropertyManagement: no popup for %s / %s: a name holds "
                         "\"#\" or \"&&\"\n",
                         text::ToUtf8(type).c_str(), text::ToUtf8(property).c_str());
            return;
        }
        // The previous command is released before Put takes the new one. The new one stays in the
        // member after this call returns.
        popup_ = nullptr;
        Check(workspace_->CreateCommand(popup_.Put()));
        // Name and parameter have to be in place before Execute.
        Check(popup_->PutName(u"CVGCommandPopupMenu"));
        Check(popup_->PutParameter(text));
        Check(popup_->Execute());
    });
}

// Only stores settings. The clicks themselves come through the sink set up by Initialize, so the
// two may be called in either order.
void PropertyManagement::StartPopupMenuOnClickOnProperty(std::u16string_view display,
                                                         std::u16string_view enabled,
                                                         std::int32_t mouseClick) {
    popupOn_ = true;
    if (!enabled.empty()) commandNameEnabled = enabled;
    if (!display.empty()) commandNameDisplay = display;
    popupClick_ = mouseClick;
}

com::HResult PropertyManagement::OnClickOnProperty(std::int32_t click, cvo::ICvProperty* property) {
    if (!popupOn_ || click != popupClick_ || property == nullptr) return com::S_OK;
    std::u16string typeName, name;
    const com::HResult hr = Guarded([&] {
        cvo::ICvGraphicType* raw = nullptr;
        Check(property->GetGraphicType(&raw));
        // A property without a graphic type leaves typeName empty, and the click then ends without
        // a menu.
        if (raw == nullptr) return;
        typeName = NameOf(Adopt(raw).Get());
        Check(property->GetName(&name));
    });
    if (com::Failed(hr) || typeName.empty()) return hr;
    // No captions are passed, so the stored ones are used. The call stands outside the block above
    // because ExecutePopupMenu has its own Guarded.
    return ExecutePopupMenu(typeName, name);
}

} // namespace vesk::tools
