// The document commands: open (by name or through the selection dialog), save, close with its
// save question, refresh from the data and a further view. The four that act on the current
// document resolve it from the context key CVG_NetName; run for an event they first make the
// named document current.
#pragma once

#include "commands/command_base.h"

namespace vesk::objectmodel::commands {

inline constexpr int kMetaTypeDocument = 1;

class OnDocumentCommand : public RegisteredCommand {
  public:
    // True when a session is open and CVG_NetName names an open document.
    bool IsEnabled() override;
    // Makes the document named by the arguments current in the context, then runs Execute.
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;

  protected:
    OnDocumentCommand(std::u16string_view className, bool keepsContext)
        : RegisteredCommand(className), keepsContext_(keepsContext) {}

  private:
    bool keepsContext_;
};

class OpenDocumentCommand : public RegisteredCommand {
  public:
    OpenDocumentCommand() : RegisteredCommand(u"CVGCommandOpenDocument") {}
    // restore: a document with an archive opens from it; else from its data alone.
    explicit OpenDocumentCommand(bool display, bool restore = true)
        : RegisteredCommand(u"CVGCommandOpenDocument"), display_(display), restore_(restore) {}
    // Opens only through an event naming the document.
    void Execute() override {}
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;
    // Why the last run could not open the document because its data could not be read (the
    // document is then not open); empty otherwise.
    const std::u16string& Failure() const { return failure_; }

  private:
    bool display_ = true;
    bool restore_ = true;
    std::u16string failure_;
};

class OpenFormDocumentCommand : public RegisteredCommand {
  public:
    OpenFormDocumentCommand() : RegisteredCommand(u"CVGCommandOpenFormDocument") {}
    void Execute() override;
};

class SaveDocumentCommand : public OnDocumentCommand {
  public:
    SaveDocumentCommand() : OnDocumentCommand(u"CVGCommandSaveDocument", true) {}
    void Execute() override;
};

class CloseDocumentCommand : public OnDocumentCommand {
  public:
    CloseDocumentCommand() : OnDocumentCommand(u"CVGCommandCloseDocument", false) {}
    void Execute() override;
};

class RefreshDocumentCommand : public OnDocumentCommand {
  public:
    RefreshDocumentCommand() : OnDocumentCommand(u"CVGCommandRefreshDocument", true) {}
    // "NO_DISPLAY", in any case, refreshes without redisplay; any other text redisplays.
    bool Initialize(std::u16string_view parameters) override;
    void Execute() override;
    // Whether the last run found its document but could not read its data.
    bool Failed() const { return failed_; }

  private:
    bool display_ = true;
    bool failed_ = false;
};

class NewViewCommand : public OnDocumentCommand {
  public:
    NewViewCommand() : OnDocumentCommand(u"CVGCommandNewView", false) {}
    void Execute() override;
};

// Gives the command table the document and object command classes.
void ProvideDocumentCommands();

} // namespace vesk::objectmodel::commands
