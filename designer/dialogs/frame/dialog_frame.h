// The shape every model-object dialog shares. The opener sets the dialog's container and its
// objects, then shows it: loading sets the captions, fills the lists and gives the help
// number; OK reads and trims the fields, checks them (a refused field shows the validation box
// and the dialog stays open), calls the object model, marks the model modified, rebuilds the
// tree, selects the new object and closes. A failure of the object model shows its description
// in the error box and the dialog stays open. What an OK made before a failure is deleted
// again; what cannot be deleted stays, with the model marked modified and the tree rebuilt, so
// nothing half-made is hidden from the user.
//
// The controller holds the controls' models; a Qt form (dialogs/frame/qt) binds them.
#pragma once

#include "designer/dialogs/frame/dialog_host.h"
#include "designer/dialogs/frame/model_calls.h"
#include "platform/forms/buttons.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/text_box.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::designer::dialogs {

// The string-table text of an id.
const std::u16string& Str(std::int32_t id);

inline constexpr std::int32_t kOkText = 11599;
inline constexpr std::int32_t kCancelText = 11600;
inline constexpr std::u16string_view kBoxTitle = u"CvDesigner2.2";

class DialogFrame {
  public:
    enum class State { NotShown, Shown, Closed };
    enum class FieldKind { Text, Combo, Check };
    // A control with its label, in the order the form lays them out.
    struct Field {
        FieldKind kind;
        forms::Placement* control;
        std::u16string label;
    };

    DialogFrame(TreeAccess* tree, int help);
    virtual ~DialogFrame() = default;
    DialogFrame(const DialogFrame&) = delete;
    DialogFrame& operator=(const DialogFrame&) = delete;

    // The host window; nothing set while the dialog is shown closes it, as Cancel does.
    void SetContainer(DialogHost* host);
    DialogHost* Container() const { return container_; }

    // Loads and shows: captions, lists, help numbers. The form calls it when it opens; a test
    // calls it in place of showing.
    void Load();
    State CurrentState() const { return state_; }
    bool IsOpen() const { return state_ == State::Shown; }

    // The buttons and keys.
    void Ok();
    void Cancel();
    // Enter presses OK (except on the Cancel button), Escape Cancel where the dialog lets it.
    void Key(int keyCode, bool onCancelButton = false);
    bool EscapeCancels() const { return escapeCancels_; }
    // The window's close box, Cancel, OK's end and a container set to nothing.
    void Close();

    const std::u16string& Title() const { return title_; }
    int Help() const { return help_; }
    const std::vector<Field>& Fields() const { return fields_; }
    forms::Button ok;
    forms::Button cancel;

    // The form hides when the dialog closes, and lays out again when fields show or hide.
    std::function<void()> closed;
    std::function<void()> changed;

  protected:
    virtual void OnLoad() = 0;
    virtual void OnOk() = 0;
    // Gives up the dialog's own objects.
    virtual void OnClose() {}

    // Controls, in layout order; their labels are set at load.
    void AddField(FieldKind kind, forms::Placement& control);
    void SetLabel(const forms::Placement& control, std::u16string text);
    void SetTitle(std::u16string title) { title_ = std::move(title); }
    void SetHelp(int help) { help_ = help; }
    void SetEscapeCancels(bool cancels) { escapeCancels_ = cancels; }
    void NotifyChanged() {
        if (changed) changed();
    }

    // The workspace and its builder, afresh from the container; a Failure when there is none.
    com::Ptr<cvo::ICvWorkspace> Workspace();
    com::Ptr<cvo::ICvWorkspaceBuilder> Builder();
    TreeAccess& Tree();
    void MarkModified(bool modified = true);
    // The validation box: one text, OK only. The handler returns after it.
    void Refuse(std::u16string_view text);
    // Registers how to take back an object OK made, should a later step fail.
    void Made(std::function<com::HResult()> undo);
    // A message box with the designer's title.
    static int Box(std::u16string_view text, std::uint32_t type);

  private:
    void TakeBack();

    TreeAccess* tree_;
    DialogHost* container_ = nullptr;
    State state_ = State::NotShown;
    int help_;
    bool escapeCancels_ = true;
    std::u16string title_;
    std::vector<Field> fields_;
    std::vector<std::function<com::HResult()>> made_;
};

} // namespace vesk::designer::dialogs
