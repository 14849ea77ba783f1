/*
 * Carries a model dialog from loading to closing, with the derived dialog filling in OnLoad, OnOk
 * and OnClose. Load has to come first, because Ok and Close do nothing unless the state is Shown.
 * During OnOk the derived dialog registers an undo for what it creates; if OnOk throws, those
 * undos run before the error is shown and the dialog stays open. The helpers that reach the
 * workspace or the tree throw a Failure when it is absent, so they end an OK the same way.
 */
#include "designer/dialogs/frame/dialog_frame.h"

#include "designer/strings/designer_strings.h"
#include "platform/forms/keys.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

#include <exception>

namespace vesk::designer::dialogs {

const std::u16string& Str(std::int32_t id) {
    return DesignerStrings().Text(id);
}

std::u16string Trimmed(std::u16string_view text) {
    const auto first = text.find_first_not_of(u' ');
    // A text of spaces alone gives an empty string. Only the space character is trimmed; tabs and
    // line breaks stay.
    if (first == std::u16string_view::npos) return {};
    const auto last = text.find_last_not_of(u' ');
    return std::u16string(text.substr(first, last - first + 1));
}

DialogFrame::DialogFrame(TreeAccess* tree, int help) : tree_(tree), help_(help) {
    ok.Default = true;
    cancel.Cancel = true;
    ok.click = [this] { Ok(); };
    cancel.click = [this] { Cancel(); };
}

void DialogFrame::SetContainer(DialogHost* host) {
    if (host == nullptr && state_ == State::Shown) Close();
    container_ = host;
}

void DialogFrame::Load() {
    made_.clear();
    ok.SetCaption(Str(kOkText));
    cancel.SetCaption(Str(kCancelText));
    // Runs before the help numbers are given out, so a SetHelp call inside OnLoad still takes
    // effect.
    OnLoad();
    // Every control that takes a help number gets the dialog's, then the window.
    for (Field& field : fields_)
        field.control->SetHelpContext(help_);
    ok.SetHelpContext(help_);
    cancel.SetHelpContext(help_);
    // Set last, so Ok and Close are ignored while loading and a throwing OnLoad leaves the dialog
    // not shown.
    state_ = State::Shown;
}

void DialogFrame::Ok() {
    if (state_ != State::Shown) return;
    made_.clear();
    try {
        OnOk();
        // Success makes the undos void; they must not run for a later failure.
        made_.clear();
        return;
    } catch (const Failure& failure) {
        TakeBack();
        Box(failure.description, win::MB_OK);
    } catch (const std::exception& error) {
        TakeBack();
        Box(text::FromUtf8(error.what()), win::MB_OK);
    }
    com::TakeErrorInfo();
}

void DialogFrame::TakeBack() {
    bool left = false;
    // Newest first, since a later object may depend on an earlier one. A failing undo is noted but
    // does not stop the others.
    for (auto it = made_.rbegin(); it != made_.rend(); ++it) {
        if (com::Failed((*it)())) left = true;
        com::TakeErrorInfo();
    }
    made_.clear();
    if (!left) return;
    // The object model kept part of what was made: the user sees it and may save or remove it.
    MarkModified();
    try {
        Tree().RefreshTree();
    } catch (...) {
        // The error box below says what went wrong; the tree follows at its next rebuild.
    }
    com::TakeErrorInfo();
}

void DialogFrame::Cancel() {
    Close();
}

void DialogFrame::Key(int keyCode, bool onCancelButton) {
    if (keyCode == forms::kKeyReturn) {
        if (onCancelButton)
            Cancel();
        else
            Ok();
    } else if (keyCode == forms::kKeyEscape && escapeCancels_) {
        Cancel();
    }
}

void DialogFrame::Close() {
    if (state_ != State::Shown) return;
    // Changed before OnClose and closed run, so a Close from inside either returns at once.
    state_ = State::Closed;
    made_.clear();
    // Already gone when OnClose runs: there Workspace would throw and MarkModified would do
    // nothing.
    container_ = nullptr;
    OnClose();
    if (closed) closed();
}

void DialogFrame::AddField(FieldKind kind, forms::Placement& control) {
    // Stores the control's address, so the control must live as long as the frame uses its fields.
    fields_.push_back({kind, &control, {}});
}

void DialogFrame::SetLabel(const forms::Placement& control, std::u16string text) {
    for (Field& field : fields_)
        if (field.control == &control) field.label = std::move(text);
}

com::Ptr<cvo::ICvWorkspace> DialogFrame::Workspace() {
    com::Ptr<cvo::ICvWorkspace> workspace = container_ ? container_->Workspace() : nullptr;
    if (!workspace) throw Failure{com::E_POINTER, u"Session not open"};
    return workspace;
}

com::Ptr<cvo::ICvWorkspaceBuilder> DialogFrame::Builder() {
    auto builder = Workspace().As<cvo::ICvWorkspaceBuilder>();
    if (!builder) throw Failure{com::E_NOINTERFACE, u"Session not open"};
    return builder;
}

TreeAccess& DialogFrame::Tree() {
    if (tree_ == nullptr) throw Failure{com::E_POINTER, u"The model tree window is not open"};
    return *tree_;
}

void DialogFrame::MarkModified(bool modified) {
    if (container_ != nullptr) container_->SetModified(modified);
}

void DialogFrame::Refuse(std::u16string_view text) {
    Box(text, win::MB_OK);
}

void DialogFrame::Made(std::function<com::HResult()> undo) {
    // Register right after each creation; an object made but not registered stays behind when a
    // later step throws.
    made_.push_back(std::move(undo));
}

int DialogFrame::Box(std::u16string_view text, std::uint32_t type) {
    return win::MessageBox(0, text, kBoxTitle, type);
}

} // namespace vesk::designer::dialogs
