/*
 * Keeps two process-wide sets of hooks: the defaults and the installed ones that Editing() hands
 * out. Both start from the answers for no workspace. Each set passes through Filled before it is
 * stored, so every member can be called and the commands need not test for an empty function.
 */
#include "commands/editing/editing_hooks.h"

namespace vesk::objectmodel::commands {
namespace {

// What the commands meet with no workspace: no model, digitising not allowed,
// every digitised object unnamed, the dialog cancelled.
EditingHooks NoWorkspace() {
    EditingHooks h;
    h.model = []() -> schema::Model* { return nullptr; };
    h.isDigitEnabled = [] { return false; };
    // True lets the mode command go on to the dialog hook, whose empty answer below then ends it.
    h.isDigitMadeByCorvane = [] { return true; };
    h.nameOfDigitNode = [](Text, Text, Text, double, double) { return std::u16string(); };
    h.nameOfDigitDrawing = [](Text, Text, Text, double, double) { return std::u16string(); };
    h.nameOfDigitLink = [](Text, Text, Text, void*, void*, int, int, std::span<const double>) {
        return std::u16string();
    };
    h.askForSelectInCorvane = [] {};
    h.askForSelectFromCorvane = [] {};
    h.chooseDigitType = []() -> std::optional<forms::DigitChoice> { return std::nullopt; };
    return h;
}

template <typename F> void Fill(F& member, const F& fallback) {
    if (!member) member = fallback;
}

// A hook added to EditingHooks needs a line here as well as an answer in NoWorkspace; otherwise an
// empty member stays empty and throws when called.
EditingHooks Filled(EditingHooks hooks, const EditingHooks& defaults) {
    Fill(hooks.model, defaults.model);
    Fill(hooks.isDigitEnabled, defaults.isDigitEnabled);
    Fill(hooks.isDigitMadeByCorvane, defaults.isDigitMadeByCorvane);
    Fill(hooks.nameOfDigitNode, defaults.nameOfDigitNode);
    Fill(hooks.nameOfDigitDrawing, defaults.nameOfDigitDrawing);
    Fill(hooks.nameOfDigitLink, defaults.nameOfDigitLink);
    Fill(hooks.askForSelectInCorvane, defaults.askForSelectInCorvane);
    Fill(hooks.askForSelectFromCorvane, defaults.askForSelectFromCorvane);
    Fill(hooks.chooseDigitType, defaults.chooseDigitType);
    return hooks;
}

EditingHooks& Defaults() {
    static EditingHooks defaults = NoWorkspace();
    return defaults;
}

EditingHooks& Installed() {
    // This is a copy taken at first use, so later changes to the defaults do not reach it by
    // themselves.
    static EditingHooks hooks = Defaults();
    return hooks;
}

} // namespace

EditingHooks DefaultEditingHooks() {
    return Defaults();
}

void SetDefaultEditingHooks(EditingHooks defaults) {
    // Gaps are filled from the no-workspace answers, not from the earlier defaults, so nothing of
    // an earlier call survives. The next line also replaces hooks set through SetEditingHooks.
    Defaults() = Filled(std::move(defaults), NoWorkspace());
    Installed() = Defaults();
}

EditingHooks SetEditingHooks(EditingHooks hooks) {
    // The old set is moved out before the new one is stored. It is complete, so passing it back to
    // SetEditingHooks restores it.
    EditingHooks previous = std::move(Installed());
    Installed() = Filled(std::move(hooks), Defaults());
    return previous;
}

const EditingHooks& Editing() {
    return Installed();
}

} // namespace vesk::objectmodel::commands
