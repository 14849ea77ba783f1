/*
 * Passes an event on by firing it again for another target through the session's events.
 * DelegateCommand splits its parameters once, in Initialize; when an event arrives, Resolve works
 * out the target type and object from the event's source, the document hooks or the context.
 * DelegateSubTypeCommand keeps the meta type and object name and fires once for each type the
 * typesWithObject hook returns. An empty event name in the parameters means the incoming event's
 * own name is used.
 */
#include "commands/delegate.h"

#include "commands/command_exception.h"
#include "commands/command_hooks.h"
#include "commands/command_registry.h"
#include "commands/context_keys.h"
#include "commands/engine_view.h"
#include "platform/text/format.h"
#include "session/constant_names.h"
#include "session/context_store.h"
#include "session/session.h"
#include "session/split.h"
#include "session/trace.h"
#include "vesk/vesk.h"

#include <optional>

namespace vesk::objectmodel::commands {
namespace {

// The position in this array is the meta type number, so the order is fixed: index 3 must stay
// cvMetaTypeView.
constexpr std::u16string_view kMetaTypeNames[] = {
    u"cvMetaTypeGraphic", u"cvMetaTypeDocument",       u"cvMetaTypeLegendGroup",
    u"cvMetaTypeView",    u"cvMetaTypeLegendProperty", u"cvMetaTypeLegendPropertyFilter",
};

struct Target {
    std::u16string typeName;
    std::u16string objectName;
};

std::u16string OrElse(std::u16string_view value, std::u16string_view fallback) {
    return std::u16string(value.empty() ? fallback : value);
}

// Where an event of source meta type s goes for target meta type t; none
// when the delegation is impossible.
std::optional<Target> Resolve(int s, int t, std::u16string_view wanted, std::u16string_view type,
                              std::u16string_view object) {
    const auto& docs = Hooks().documents;
    switch (s) {
    case kMetaTypeGraphic:
        if (t == kMetaTypeGraphic) return Target{OrElse(wanted, type), std::u16string(object)};
        // The wanted type plays no part here: the target is the type and name of the document that
        // holds the graphic. Without the hook, or without such a document, the delegation is
        // impossible.
        if (t == kMetaTypeDocument && docs.documentOfGraphic)
            if (const auto doc = docs.documentOfGraphic(type, object))
                return Target{doc->typeName, doc->name};
        return std::nullopt;
    case kMetaTypeDocument:
        // A document passes its own name on unchanged, even to a view target; only the meta type
        // and possibly the type differ.
        if (t == kMetaTypeDocument || t == kMetaTypeView)
            return Target{OrElse(wanted, type), std::u16string(object)};
        return std::nullopt;
    case kMetaTypeView:
        if (t == kMetaTypeView) return Target{OrElse(wanted, type), std::u16string(object)};
        // The object name is a view's, so the way to its document runs from the space to its net
        // and from the net's name to the document.
        if (t == kMetaTypeDocument)
            if (void* space = FindSpace(object))
                if (const auto doc = DocumentOfNet(ObjectName(SpaceNet(space))))
                    return Target{doc->typeName, doc->name};
        return std::nullopt;
    // ExecuteEvent lets through 0 to 5 only, so this branch serves 2, 4 and 5. A legend entry's
    // own name says nothing of its document, so the net and view names must already be in the
    // context when the event runs.
    default: { // legend entries
        const ContextStore& context = ContextStore::GetInstance();
        const auto doc = DocumentOfNet(context.GetValue(keys::kNetName));
        if (!doc) return std::nullopt;
        if (t == kMetaTypeDocument) return Target{OrElse(wanted, doc->typeName), doc->name};
        if (t == kMetaTypeView)
            return Target{OrElse(wanted, doc->typeName), context.GetValue(keys::kViewName)};
        return std::nullopt;
    }
    }
}

} // namespace

std::u16string_view MetaTypeName(int metaType) {
    if (metaType < 0 || metaType >= static_cast<int>(std::size(kMetaTypeNames))) return u"NULL";
    return kMetaTypeNames[metaType];
}

bool DelegateCommand::Initialize(std::u16string_view parameters) {
    StringList parts;
    SplitStringByChar(parts, parameters, u'#', 0);
    // Pads missing parts with empty strings, so the three reads below stay in range, and drops a
    // fourth part or more. With one part given, type and event are empty and are taken from the
    // event later.
    parts.resize(3);
    // An empty first part means a graphic target, which GetCommandText then writes out by name.
    targetMetaType_ = parts[0].empty() ? kMetaTypeGraphic : MetaTypeFromName(parts[0]);
    targetType_ = parts[1];
    targetEvent_ = parts[2];
    return true;
}

// Writes all three parts even when they are empty: a view target without type or event gives
// "CVGCommandDelegate#cvMetaTypeView##".
std::u16string DelegateCommand::GetCommandText() const {
    std::u16string text = JoinCommandText(ClassName(), MetaTypeName(targetMetaType_));
    return text + u"#" + targetType_ + u"#" + targetEvent_;
}

void DelegateCommand::ExecuteEvent(int metaType, std::u16string_view typeName,
                                   std::u16string_view objectName, std::u16string_view eventName) {
    if (metaType < kMetaTypeGraphic || metaType > 5) return;
    const std::u16string event = OrElse(targetEvent_, eventName);
    const auto target = Resolve(metaType, targetMetaType_, targetType_, typeName, objectName);
    // An impossible delegation is traced and dropped; the event's sender gets no error.
    if (!target) {
        Trace(kTraceNote, text::Format(u"Delegate %d --> %s impossible", metaType, targetType_));
        return;
    }
    Trace(kTraceNote, text::Format(u"   delegate event  %s  %d/%s/%s", event, targetMetaType_,
                                   target->typeName, target->objectName));
    Session::GetInstance().Events().Fire(event, targetMetaType_, target->typeName,
                                         target->objectName);
}

void DelegateCommand::Execute() {
    throw CommandException("a delegation runs only for an event");
}

// Keeps the delegation pointing at its type after a rename. The meta type must match too, since a
// type of another meta type may bear the same name.
void DelegateCommand::OnTypeRenamed(int metaType, std::u16string_view oldName,
                                    std::u16string_view newName) {
    if (metaType == targetMetaType_ && targetType_ == oldName) targetType_ = newName;
}

void DelegateCommand::ListHeldNames(HeldNames& names) const {
    names.types.push_back(targetType_);
}

bool DelegateSubTypeCommand::Initialize(std::u16string_view parameters) {
    StringList parts;
    SplitStringByChar(parts, parameters, u'#', 0);
    // Just the first part counts; text after a further "#" is ignored and does not come back in
    // GetCommandText.
    targetEvent_ = parts.empty() ? std::u16string() : parts[0];
    return true;
}

std::u16string DelegateSubTypeCommand::GetCommandText() const {
    return JoinCommandText(ClassName(), targetEvent_);
}

void DelegateSubTypeCommand::ExecuteEvent(int metaType, std::u16string_view typeName,
                                          std::u16string_view objectName,
                                          std::u16string_view eventName) {
    const auto& types = Hooks().documents.typesWithObject;
    // Without the hook the derived types cannot be found, so the event ends here.
    if (!types) return;
    const std::u16string event = OrElse(targetEvent_, eventName);
    for (const std::u16string& type : types(metaType, typeName, objectName)) {
        Trace(kTraceNote, text::Format(u"   delegate event %s subtype %d/%s/%s", event, metaType,
                                       type, objectName));
        // The object name stays the same for each type, so the binding of every type in the list
        // sees the event under its own type name.
        Session::GetInstance().Events().Fire(event, metaType, type, objectName);
    }
}

void DelegateSubTypeCommand::Execute() {
    throw CommandException("a delegation runs only for an event");
}

} // namespace vesk::objectmodel::commands
