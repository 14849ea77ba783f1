// UI services for tests: answers come from a script, every call is recorded.
// With no scripted answer left, a call gets the headless answer.
#pragma once

#include <deque>
#include <optional>
#include <string>
#include <vector>

#include "platform/win/ui_services.h"

namespace vesk::win {

enum class UiKind {
    MessageBox,
    OpenFile,
    SaveFile,
    PrintDialog,
    ChooseColor,
    ChooseFont,
    Folder,
    PopupMenu,
};

struct UiCall {
    UiKind kind = UiKind::MessageBox;
    Hwnd owner = 0;
    std::u16string text;     // message text, dialog title
    std::u16string caption;  // message caption, file filter
    std::uint32_t flags = 0; // MB_*, OFN_* or PD_*; a colour picker's initial colour
    int answer = 0;          // the id returned, or IDOK / IDCANCEL for dialogs
};

class ScriptedUi final : public UiServices {
  public:
    // Installs itself for its lifetime.
    ScriptedUi();
    ~ScriptedUi() override;
    ScriptedUi(const ScriptedUi&) = delete;
    ScriptedUi& operator=(const ScriptedUi&) = delete;

    void AnswerMessageBox(int id) { boxes_.push_back(id); }
    // nullopt scripts a cancel.
    void AnswerFile(std::optional<FileDialogResult> r) { files_.push_back(std::move(r)); }
    void AnswerPrint(std::optional<PrintDialogResult> r) { prints_.push_back(std::move(r)); }
    void AnswerColor(std::optional<ColorRef> r) { colors_.push_back(r); }
    void AnswerFont(std::optional<FontChoice> r) { fonts_.push_back(std::move(r)); }
    void AnswerFolder(std::optional<std::u16string> r) { folders_.push_back(std::move(r)); }
    // The id of the item to pick; 0 dismisses.
    void AnswerPopupMenu(int id) { menuPicks_.push_back(id); }

    const std::vector<UiCall>& Calls() const { return calls_; }
    // Every popup menu shown, as asked for.
    const std::vector<PopupMenuRequest>& Menus() const { return menus_; }
    void ClearCalls() {
        calls_.clear();
        menus_.clear();
    }

    int MessageBox(const MessageBoxRequest& request) override;
    std::optional<FileDialogResult> OpenFile(const FileDialogRequest& request) override;
    std::optional<FileDialogResult> SaveFile(const FileDialogRequest& request) override;
    std::optional<PrintDialogResult> PrintDialog(const PrintDialogRequest& request) override;
    std::optional<ColorRef> ChooseColor(const ColorRequest& request) override;
    std::optional<FontChoice> ChooseFont(const FontRequest& request) override;
    std::optional<std::u16string> BrowseForFolder(const FolderRequest& request) override;
    int TrackPopupMenu(const PopupMenuRequest& request) override;

  private:
    std::optional<FileDialogResult> File(UiKind kind, const FileDialogRequest& request);
    void Record(UiKind kind, Hwnd owner, std::u16string text, std::u16string caption,
                std::uint32_t flags, int answer);

    std::deque<int> boxes_;
    std::deque<std::optional<FileDialogResult>> files_;
    std::deque<std::optional<PrintDialogResult>> prints_;
    std::deque<std::optional<ColorRef>> colors_;
    std::deque<std::optional<FontChoice>> fonts_;
    std::deque<std::optional<std::u16string>> folders_;
    std::deque<int> menuPicks_;
    std::vector<UiCall> calls_;
    std::vector<PopupMenuRequest> menus_;
    UiServices* previous_ = nullptr;
};

} // namespace vesk::win
