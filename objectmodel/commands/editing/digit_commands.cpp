/*
 * Starts the engine's creating tools for a chosen graphic type. A digitising command takes its
 * type name in Initialize; Execute checks the type, hands its engine group to the tool, records
 * the name as the current digit type and switches the interactor mode. That recorded name is
 * shared by the whole process and is read again when a drawn object is adopted. The mode command
 * reaches the same path through the digit-type dialog.
 */
#include "commands/editing/digit_commands.h"

#include "commands/command_hooks.h"
#include "commands/command_registry.h"
#include "commands/context_keys.h"
#include "commands/editing/editing_hooks.h"
#include "commands/engine_view.h"
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model.h"
#include "session/context_store.h"
#include "session/session.h"
#include "vesk/vesk.h"

#include <memory>

namespace vesk::objectmodel::commands {
namespace {

std::u16string& DigitType() {
    static std::u16string type;
    return type;
}

struct DigitClass {
    std::u16string_view className;
    std::u16string_view modeName;
    int toolMask;
};

// In the order of the digit-type dialog's kinds.
constexpr DigitClass kOwned[] = {
    {u"CVGCommandDigitNode", u"cvDigitNode", 128},
    {u"CVGCommandDigitConnectedLink", u"cvDigitConnectedLink", 256},
    {u"CVGCommandDigitLink", u"cvDigitLink", 256},
    {u"CVGCommandDigitDrawing", u"cvDigitDrawing", 67108864},
};

std::shared_ptr<DigitCommand> MakeDigit(const DigitClass& c) {
    return std::make_shared<DigitCommand>(c.className, c.modeName, c.toolMask);
}

// The host is asked last, so its hook runs only when a session is open and the net name denotes a
// document.
bool DigitisingAllowed() {
    if (!Session::GetInstance().IsOpen()) return false;
    const std::u16string net = ContextStore::GetInstance().GetValue(keys::kNetName);
    if (!DocumentOfNet(net)) return false;
    return Editing().isDigitEnabled();
}

} // namespace

const std::u16string& CurrentDigitType() {
    return DigitType();
}

// Any text is accepted, even an empty one. An unknown type shows only in Execute, which then does
// nothing.
bool DigitCommand::Initialize(std::u16string_view parameters) {
    typeName_ = parameters;
    return true;
}

std::u16string DigitCommand::GetCommandText() const {
    return JoinCommandText(ClassName(), typeName_);
}

bool DigitCommand::IsEnabled() {
    return DigitisingAllowed();
}

void DigitCommand::Start() {
    // The type is stored before the mode changes, so an object finished in the new mode is adopted
    // with this type.
    DigitType() = typeName_;
    // The qualified call is needed: a plain Execute() would dispatch back to DigitCommand::Execute
    // and recurse without end.
    SetInteractorCommand::Execute();
}

void DigitCommand::Execute() {
    // A zero mask is the plain CVGCommandDigit, which has no creating tool to prepare, so its type
    // name is stored unchecked.
    if (toolMask_ == 0) return Start();
    schema::Model* model = Editing().model();
    schema::GraphicType* type = model ? model->FindGraphicType(typeName_) : nullptr;
    if (!type) return;
    // Types of these two classes are refused before anything changes: the previous digit type,
    // tool group and mode stay.
    const int graphicClass = type->GraphicClass();
    if (graphicClass == schema::kGraphicNodeOnLink || graphicClass == schema::kGraphicSubLink)
        return;
    FSetEventProcedurePreference(toolMask_, FGroup, schema::FindGroup(*type, false));
    Start();
}

// The kind indexes kOwned, so the order of that table must match the dialog's kinds: 2 gives the
// cvDigitLink command. The static array keeps ownership; callers must not delete the pointer.
DigitCommand* OwnDigitCommand(int kind) {
    // Made once, kept for the process: the dialog's choices run these.
    static const std::shared_ptr<DigitCommand> owned[] = {
        MakeDigit(kOwned[0]), MakeDigit(kOwned[1]), MakeDigit(kOwned[2]), MakeDigit(kOwned[3])};
    if (kind < 0 || kind >= static_cast<int>(std::size(owned))) return nullptr;
    return owned[kind].get();
}

bool SetDigitModeCommand::IsEnabled() {
    return DigitisingAllowed();
}

// Checked while any of the four owned commands is, whichever of them was started.
bool SetDigitModeCommand::IsChecked() {
    for (int kind = 0; kind < static_cast<int>(std::size(kOwned)); ++kind)
        if (OwnDigitCommand(kind)->IsChecked()) return true;
    return false;
}

void SetDigitModeCommand::Execute() {
    if (!Editing().isDigitMadeByCorvane()) return;
    const std::optional<forms::DigitChoice> choice = Editing().chooseDigitType();
    if (!choice) return;
    DigitCommand* command = OwnDigitCommand(choice->kind);
    if (!command) return;
    // Made after the dialog has returned, so the user does not choose under a wait cursor.
    WaitCursor wait;
    command->Initialize(choice->TypeName());
    command->Execute();
}

void ProvideDigitCommands() {
    ProvideCommandClass<DigitCommand>(u"CVGCommandDigit");
    // The drawing command has no row of its own: only the dialog starts it.
    for (const DigitClass& c : kOwned)
        ProvideCommandClass(c.className, [c] { return MakeDigit(c); });
    // The creators registered above make commands of their own, separate from those
    // OwnDigitCommand keeps, so a type set on one does not reach the other.
    ProvideCommandClass<SetDigitModeCommand>(u"CVGCommandSetDigitMode");
}

} // namespace vesk::objectmodel::commands
