/*
 * Runs symbol browsing and editing without tying them to a window: SymbolBrowser and SymbolEditor
 * prepare a SymbolBrowsing or SymbolEditing and hand it to whichever SymbolDialogs is installed.
 * The session object holds the state, while the dialog just drives it and answers true or false.
 * Until something is installed, the headless dialogs answer false, which callers treat as a
 * cancelled browse or an editor that closes at once. ScriptedSymbolDialogs installs itself for its
 * lifetime and puts the previous dialogs back.
 */
#include "designer/components/symbol_dialogs.h"

#include "platform/forms/installed.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"

namespace vesk::designer {
namespace {

class HeadlessSymbolDialogs final : public SymbolDialogs {
  public:
    bool Browse(SymbolBrowsing&) override { return false; }
    bool Edit(std::shared_ptr<SymbolEditing>) override { return false; }
};

// Declared before installed, which takes a reference to it: objects in one file are constructed in
// this order.
HeadlessSymbolDialogs headless;
forms::Installed<SymbolDialogs> installed(headless);

} // namespace

SymbolDialogs* SetSymbolDialogs(SymbolDialogs* dialogs) {
    return installed.Set(dialogs);
}

SymbolDialogs& GetSymbolDialogs() {
    return installed.Get();
}

SymbolBrowsing::SymbolBrowsing(const SymbolStore& store, std::u16string start, std::int32_t font)
    : names_(store.Names()), font_(font) {
    for (std::size_t i = 0; i < names_.size() && !start.empty(); ++i)
        if (text::EqualIgnoringCase(names_[i], start)) selected_ = static_cast<int>(i);
}

void SymbolBrowsing::Select(int index) {
    // An index outside the list means no selection: with three names, 3 and -5 both become -1, so
    // Chosen can index without a further check.
    selected_ = index >= 0 && index < static_cast<int>(names_.size()) ? index : -1;
}

std::u16string SymbolBrowsing::Chosen() const {
    return selected_ >= 0 ? names_[static_cast<std::size_t>(selected_)] : std::u16string();
}

SymbolEditing::SymbolEditing(SymbolStore& store, std::u16string name, std::u16string parent)
    : store_(store), name_(std::move(name)), parent_(std::move(parent)) {
    // A symbol that cannot be read starts as empty text, which the check refuses, so Save is
    // blocked until SetText brings a valid symbol.
    text_ = store_.Read(name_).value_or(std::string());
    problem_ = CheckSymbolText(text_);
}

void SymbolEditing::SetText(std::string text) {
    text_ = std::move(text);
    problem_ = CheckSymbolText(text_);
    if (changed) changed();
}

bool SymbolEditing::Save() {
    if (problem_) {
        message_ = "Not saved, the old symbol stays: " + *problem_;
        return false;
    }
    if (!store_.Save(name_, text_)) {
        message_ = "Not saved, the old symbol stays: the file " + store_.PathOf(name_).string() +
                   " cannot be written";
        return false;
    }
    message_ = "Saved " + text::ToUtf8(name_);
    if (saved) saved(name_);
    return true;
}

void SymbolEditing::Close() {
    if (closed_) return;
    // Set before the callback runs, so a handler that calls Close again returns at once and closed
    // fires a single time.
    closed_ = true;
    if (closed) closed();
}

ScriptedSymbolDialogs::ScriptedSymbolDialogs() : previous_(SetSymbolDialogs(this)) {}

ScriptedSymbolDialogs::~ScriptedSymbolDialogs() {
    SetSymbolDialogs(previous_);
}

bool ScriptedSymbolDialogs::Browse(SymbolBrowsing& browsing) {
    return browse && browse(browsing);
}

bool ScriptedSymbolDialogs::Edit(std::shared_ptr<SymbolEditing> editing) {
    if (!edit) return false;
    // Keeps a share of the session, which would otherwise end with the caller's pointer.
    editors.push_back(editing);
    edit(*editing);
    return true;
}

bool SymbolBrowser::Browse(std::u16string_view start, std::int32_t font, std::int32_t) {
    // The session copies the names when constructed, so the folder has to be read again first.
    store_.Refresh();
    SymbolBrowsing browsing(store_, std::u16string(start), font);
    // Accepting with nothing selected counts as a cancel, and selected_ keeps its earlier value.
    if (!GetSymbolDialogs().Browse(browsing) || browsing.Selected() < 0) return false;
    selected_ = browsing.Chosen();
    return true;
}

void SymbolEditor::OpenEditor(std::u16string_view name, std::uint32_t, std::u16string_view parent) {
    if (SymbolStore::IsBuiltIn(name)) return;
    SymbolStore::CheckName(name);
    auto editing =
        std::make_shared<SymbolEditing>(store_, std::u16string(name), std::u16string(parent));
    editing->saved = [this](const std::u16string& saved) {
        if (onSaveSymbol) onSaveSymbol(saved);
    };
    editing->closed = [this] {
        open_ = false;
        if (onCloseEditor) onCloseEditor();
    };
    // The window opens before the user can act in it.
    open_ = true;
    if (onOpenEditor) onOpenEditor();
    // When no dialog took the session, closing it here resets open_ and pairs onOpenEditor with
    // onCloseEditor.
    if (!GetSymbolDialogs().Edit(editing) && !editing->Closed()) editing->Close();
}

} // namespace vesk::designer
