/*
 * Implements two commands that act on engine properties named by text, as "Name" or
 * "Name,GraphicType". Initialize parses a "#"-separated text into references, a state and a label
 * display; Execute resolves the references anew at the time of the call, so no engine pointer is
 * kept between calls. GetCommandText writes the fields back in a form Initialize reads, and the
 * rename handlers edit the stored references so that the text follows. A label display of -1 means
 * no known keyword was given and leaves the engine's setting alone. The session check and the
 * repaint come from replaceable functions held in Layers().
 */
#include "property_state_commands.h"

#include "automation/layers.h"
#include "automation/property_list.h"
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model_text.h"
#include "vesk/vesk.h"

#include <memory>

namespace vesk::objectmodel {
namespace {

constexpr int kLabelDisplayMode = 1047;
constexpr int kStatus = 1046;

PropertyCommandLayers& Layers() {
    static PropertyCommandLayers layers;
    return layers;
}

bool SessionOpen() {
    return Layers().sessionOpen ? Layers().sessionOpen() : cvo::CurrentModel() != nullptr;
}

struct Keyword {
    std::u16string_view name;
    int value;
};
// Several names share a value; reading accepts them regardless of case, and writing uses the
// first, so F_ENABLED comes back as cvEnabled.
constexpr Keyword kStates[] = {
    {u"cvDisabled", 0}, {u"F_DISABLED", 0}, {u"cvEnabled", 1}, {u"F_ENABLED", 1}};
constexpr Keyword kLabelDisplays[] = {
    {u"cvDisplayFilterName", 2038}, {u"F_FILTER_NAME", 2038},  {u"cvDisplayPropertyValue", 2037},
    {u"F_PROPERTY_VALUE", 2037},    {u"cvDisplayDisabled", 0}, {u"F_DISABLED", 0}};

template <std::size_t N> int FromName(const Keyword (&table)[N], std::u16string_view name) {
    for (const Keyword& k : table)
        if (schema::EqualsNoCase(k.name, name)) return k.value;
    return -1;
}
// The first keyword of the value; empty for -1.
template <std::size_t N> std::u16string_view NameOf(const Keyword (&table)[N], int value) {
    for (const Keyword& k : table)
        if (k.value == value) return k.name;
    return {};
}

// Splits at "#" into at most maxParts parts (0: no limit); the last keeps the rest.
std::vector<std::u16string> Split(std::u16string_view text, std::size_t maxParts = 0) {
    std::vector<std::u16string> parts;
    for (;;) {
        const std::size_t hash = text.find(u'#');
        // With maxParts 3, "a#b#c#d" gives "a", "b" and "c#d". An empty text still gives one empty
        // part, so callers may read the first element unchecked.
        if (hash == std::u16string_view::npos || (maxParts && parts.size() + 1 == maxParts)) {
            parts.emplace_back(text);
            return parts;
        }
        parts.emplace_back(text.substr(0, hash));
        text.remove_prefix(hash + 1);
    }
}

std::pair<std::u16string, std::u16string> SplitReference(std::u16string_view reference) {
    const std::size_t comma = reference.find(u',');
    if (comma == std::u16string_view::npos) return {std::u16string(reference), {}};
    return {std::u16string(reference.substr(0, comma)),
            std::u16string(reference.substr(comma + 1))};
}

// The backslash, blanks and line break that continue a stored text on its next line: exactly
// as the command writes it, else as a text editor may have left it.
constexpr std::u16string_view kContinuation = u"\\ \n         ";

// The exact form is tried first and removes just the blanks the command wrote, so a name that
// itself starts with a blank keeps it. The looser form needs a backslash, optional blanks or a
// carriage return, and a line feed; without the line feed the text is returned whole, backslash
// included.
std::u16string_view WithoutContinuation(std::u16string_view text) {
    if (text.starts_with(kContinuation)) return text.substr(kContinuation.size());
    if (text.empty() || text.front() != u'\\') return text;
    std::size_t at = 1;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t' || text[at] == u'\r'))
        ++at;
    if (at == text.size() || text[at] != u'\n') return text;
    ++at;
    while (at < text.size() && (text[at] == u' ' || text[at] == u'\t'))
        ++at;
    return text.substr(at);
}

void SetLabelDisplay(void* property, int mode) {
    FSetPropertyAttribute(property, kLabelDisplayMode, mode, 0);
}

int IntegerOf(void* property, int code) {
    FEventParameter value{};
    // Preset to a kind other than 1, so that a call that fills nothing in yields 0.
    value.kind = -1;
    FGetPropertyAttribute(property, code, &value);
    return value.kind == 1 ? value.integer : 0;
}

} // namespace

void SetPropertyCommandLayers(PropertyCommandLayers layers) {
    Layers() = std::move(layers);
}

// A missing type, group or property is no error here: each failed step drops through to the
// engine-wide search by name.
void* ResolvePropertyReference(std::u16string_view reference) {
    const auto [name, typeName] = SplitReference(reference);
    if (!typeName.empty())
        if (schema::Model* model = cvo::CurrentModel())
            if (schema::GraphicType* type = model->FindGraphicType(typeName))
                if (void* group = schema::FindGroup(*type, true)) {
                    std::unique_ptr<FObjectList, void (*)(FObjectList*)> list(
                        FGetGroupProperties(group), [](FObjectList* l) {
                            if (l) FDeleteList(l);
                        });
                    for (FListCell* c = list ? list->first : nullptr; c; c = c->next)
                        if (cvo::EnginePropertyName(c->value) == name) return c->value;
                }
    return FGetObjectByName(F_PROPERTY_TYPE, reinterpret_cast<const FChar*>(name.c_str()));
}

int PropertyStateFromName(std::u16string_view name) {
    return FromName(kStates, name);
}

int LabelDisplayFromName(std::u16string_view name) {
    return FromName(kLabelDisplays, name);
}

// "Gas,Node#cvDisabled#cvDisplayFilterName" gives property Gas, type Node, state 0 and label
// display 2038. A bare name keeps the defaults, state 1 and label display 0.
bool SetPropertyStateCommand::Initialize(std::u16string_view parameters) {
    property_.clear();
    type_.clear();
    state_ = 1;
    labelDisplay_ = 0;
    const std::vector<std::u16string> fields = Split(parameters);
    std::tie(property_, type_) = SplitReference(fields[0]);
    if (fields.size() < 2) return true;
    // An unknown state keyword counts as enabled, whereas an unknown label keyword becomes -1 and
    // leaves the labels as they are.
    state_ = PropertyStateFromName(fields[1]) == 0 ? 0 : 1;
    if (fields.size() > 2) labelDisplay_ = LabelDisplayFromName(fields[2]);
    return true;
}

void SetPropertyStateCommand::Execute() {
    void* property = ResolvePropertyReference(type_.empty() ? property_ : property_ + u"," + type_);
    if (!property) return;
    if (labelDisplay_ != -1) SetLabelDisplay(property, labelDisplay_);
    if (state_ == 1)
        FEnableProperty(property);
    else
        FDisableProperty(property);
}

void SetPropertyStateCommand::OnTypeRenamed(int, std::u16string_view oldName,
                                            std::u16string_view newName) {
    if (type_ == oldName) type_ = newName;
}

void SetPropertyStateCommand::OnPropertyRenamed(std::u16string_view typeName,
                                                std::u16string_view oldName,
                                                std::u16string_view newName) {
    // A reference without a type follows a rename in whichever type it happens.
    if (schema::EqualsNoCase(property_, oldName) && (type_.empty() || type_ == typeName))
        property_ = newName;
}

void SetPropertyStateCommand::ListHeldNames(HeldNames& names) const {
    names.types.push_back(type_);
    names.properties.push_back(property_);
}

std::u16string SetPropertyStateCommand::GetCommandText() const {
    std::u16string text(kClassName);
    text.append(u"#").append(property_);
    if (!type_.empty()) text.append(u",").append(type_);
    text.append(u"#").append(state_ == 0 ? u"cvDisabled" : u"cvEnabled");
    // For -1 this writes an empty field, which Initialize reads back as -1.
    text.append(u"#").append(NameOf(kLabelDisplays, labelDisplay_));
    return text;
}

bool SetPropertyStateCommand::IsEnabled() {
    return SessionOpen();
}

// The text is a list of references, a state and a label display, then optionally a second such
// group. "A#B,T#cvEnabled#cvDisplayFilterName#C#cvDisabled#cvDisabled" gives first_ the references
// A and "B,T" with 1 and 2038, and second_ the reference C with 0 and 0. An empty text is accepted
// and yields a command without references.
bool TogglePropertyStateCommand::Initialize(std::u16string_view parameters) {
    first_ = {};
    second_ = {};
    if (parameters.empty()) return true;
    std::u16string_view rest = parameters;
    for (;;) {
        const std::size_t hash = rest.find(u'#');
        const std::u16string_view before = rest.substr(0, hash);
        // The list has no count: the first state keyword ends it, and so does an empty field,
        // which is how a state of -1 is written. A property named like a state keyword would
        // therefore end the list too.
        if (before.empty() || PropertyStateFromName(before) != -1) break;
        if (hash == std::u16string_view::npos || hash + 1 == rest.size()) return false;
        first_.references.emplace_back(before);
        rest.remove_prefix(hash + 1);
    }
    // Limits the split to three so that the whole second group stays together in the last part;
    // the label field must be present, though it may be empty.
    const std::vector<std::u16string> parts = Split(rest, 3);
    if (parts.size() < 2) return false;
    first_.state = PropertyStateFromName(parts[0]);
    first_.labelDisplay = LabelDisplayFromName(parts[1]);
    if (parts.size() == 3) {
        const std::vector<std::u16string> fields = Split(WithoutContinuation(parts[2]));
        if (fields.size() > 2) {
            // Read from the back, because the last two fields are the state and label and
            // everything before them is a reference. A second group of fewer than three fields is
            // ignored.
            second_.state = PropertyStateFromName(fields[fields.size() - 2]);
            second_.labelDisplay = LabelDisplayFromName(fields.back());
            second_.references.assign(fields.begin(), fields.end() - 2);
        }
    }
    return true;
}

// The first reference speaks for the whole toggle. Its label display mode is tested when the
// command sets one, otherwise its status; a property that cannot be resolved counts as unchecked.
bool TogglePropertyStateCommand::IsChecked() {
    if (first_.references.empty()) return false;
    void* property = ResolvePropertyReference(first_.references.front());
    if (!property) return false;
    return IntegerOf(property, first_.labelDisplay == -1 ? kStatus : kLabelDisplayMode) != 0;
}

void TogglePropertyStateCommand::Execute() {
    auto each = [](const Side& side, auto run) {
        for (const std::u16string& reference : side.references)
            if (void* property = ResolvePropertyReference(reference)) run(property);
    };
    // Asked once before anything changes, since the changes below can alter its answer. Switching
    // off touches the first list alone; the second is left as it is.
    if (IsChecked()) {
        each(first_, [&](void* p) {
            if (first_.labelDisplay != -1) SetLabelDisplay(p, 0);
            if (first_.state != -1) FDisableProperty(p);
        });
    } else {
        each(first_, [&](void* p) {
            if (first_.labelDisplay != -1) SetLabelDisplay(p, first_.labelDisplay);
            // Switching on enables for state 1 alone, so a state of 0 changes at most the labels.
            if (first_.state == 1) FEnableProperty(p);
        });
        // The second list is switched off whatever its state keyword says.
        each(second_, [&](void* p) {
            if (second_.labelDisplay != -1) SetLabelDisplay(p, second_.labelDisplay);
            if (second_.state != -1) FDisableProperty(p);
        });
    }
    if (Layers().repaint) Layers().repaint();
}

void TogglePropertyStateCommand::OnTypeRenamed(int, std::u16string_view oldName,
                                               std::u16string_view newName) {
    for (Side* side : {&first_, &second_})
        for (std::u16string& reference : side->references) {
            // The parts are copies, so the stored reference can be overwritten while they are in
            // use.
            const auto [name, type] = SplitReference(reference);
            if (!type.empty() && type == oldName) reference = name + u"," + std::u16string(newName);
        }
}

void TogglePropertyStateCommand::OnPropertyRenamed(std::u16string_view typeName,
                                                   std::u16string_view oldName,
                                                   std::u16string_view newName) {
    for (Side* side : {&first_, &second_})
        for (std::u16string& reference : side->references) {
            const auto [name, type] = SplitReference(reference);
            if (name != oldName) continue;
            if (type.empty())
                reference = newName;
            else if (type == typeName)
                reference = std::u16string(newName) + u"," + std::u16string(typeName);
        }
}

void TogglePropertyStateCommand::ListHeldNames(HeldNames& names) const {
    for (const Side* side : {&first_, &second_})
        for (const std::u16string& reference : side->references) {
            auto [name, type] = SplitReference(reference);
            if (!type.empty()) names.types.push_back(std::move(type));
            names.properties.push_back(std::move(name));
        }
}

std::u16string TogglePropertyStateCommand::GetCommandText() const {
    std::u16string text(kClassName);
    text.append(u"#");
    auto side = [&](const Side& s) {
        for (const std::u16string& reference : s.references)
            text.append(reference).append(u"#");
        text.append(NameOf(kStates, s.state))
            .append(u"#")
            .append(NameOf(kLabelDisplays, s.labelDisplay));
    };
    side(first_);
    if (!second_.references.empty()) {
        text.append(u"#").append(kContinuation);
        side(second_);
    }
    return text;
}

bool TogglePropertyStateCommand::IsEnabled() {
    return SessionOpen();
}

// kClassName also heads the command text, so the registered name and the written one stay the
// same.
void RegisterPropertyStateCommands(ClassRegistry& registry) {
    RegisterCommandClass<SetPropertyStateCommand>(
        registry, std::u16string(SetPropertyStateCommand::kClassName));
    RegisterCommandClass<TogglePropertyStateCommand>(
        registry, std::u16string(TogglePropertyStateCommand::kClassName));
}

} // namespace vesk::objectmodel
