// The commands that act on the view of the context: engine view operations
// (print, delete and copy the selection), repaint, print through the host or a
// behaviour, clearing the selection of every view, and arranging the view
// windows.
#pragma once

#include "commands/command_base.h"

#include <string>
#include <string_view>

namespace vesk::objectmodel::commands {

inline constexpr int kPrintView = 14;
inline constexpr int kRedrawView = 15;
inline constexpr int kDeleteSelection = 20;
inline constexpr int kCopySelection = 21;

// Hands its operation code to the engine's view command dispatcher. The
// selection of a document's view is never deleted this way: the document's
// graphic objects would keep engine objects that no longer exist.
class OnViewCommand : public RegisteredCommand {
  public:
    explicit OnViewCommand(std::u16string_view className = u"CVGCommandOnView", int code = 0)
        : RegisteredCommand(className), code_(code) {}
    // An empty text keeps the code; any other is read as a decimal number (0 when none).
    bool Initialize(std::u16string_view parameters) override;
    std::u16string GetCommandText() const override;
    void Execute() override;
    bool IsEnabled() override;
    int Code() const { return code_; }

  private:
    int code_;
};

class PrintStdCommand final : public OnViewCommand {
  public:
    PrintStdCommand() : OnViewCommand(u"CVGCommandPrintStd", kPrintView) {}
};

class CopyCommand final : public OnViewCommand {
  public:
    CopyCommand() : OnViewCommand(u"CVGCommandCopy", kCopySelection) {}
};

// Enabled only on a view of a net that no open document owns.
class DeleteCommand final : public OnViewCommand {
  public:
    DeleteCommand() : OnViewCommand(u"CVGCommandDelete", kDeleteSelection) {}
    bool IsEnabled() override;
};

class RepaintCommand final : public RegisteredCommand {
  public:
    RepaintCommand() : RegisteredCommand(u"CVGCommandRepaint") {}
    // "F_NO_REDRAW" or "cvRedrawChange" (any case) repaint the changes; any other text all.
    bool Initialize(std::u16string_view parameters) override;
    std::u16string GetCommandText() const override;
    void Execute() override;
    bool IsEnabled() override;

  private:
    bool partial_ = false;
};

// Leaves printing to the host when it asks, else to the document type's
// "OnOverridePrintDocument" behaviour, else prints the view.
class PrintCommand final : public RegisteredCommand {
  public:
    PrintCommand() : RegisteredCommand(u"CVGCommandPrint") {}
    void Execute() override;
    bool IsEnabled() override;
};

class UnselectAllCommand final : public RegisteredCommand {
  public:
    UnselectAllCommand() : RegisteredCommand(u"CVGCommandUnselectAll") {}
    void Execute() override;
    bool IsEnabled() override;
};

class TileWindowsCommand final : public RegisteredCommand {
  public:
    TileWindowsCommand() : RegisteredCommand(u"CVGCommandTileWindows") {}
    bool Initialize(std::u16string_view parameters) override;
    std::u16string GetCommandText() const override;
    std::u16string GetToolTipText() const override;
    std::u16string GetStatusText() const override;
    void Execute() override;
    bool IsEnabled() override;
    int Mode() const { return mode_; }

  private:
    int mode_ = 0;
};

// Gives every class of this folder its creator in the command table.
void ProvideViewCommandClasses();

} // namespace vesk::objectmodel::commands
