// The new-document dialog without widgets: the user names the document a generation builds or
// picks a stored one to overwrite, and chooses the build mode and whether the current subtype
// is stored. Every choice goes to the generator at once; the builder reads back the name and
// the picked document's id. A Qt view binds the controls (qt/new_document_window.h); tests
// drive them directly.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/list_box.h"
#include "platform/forms/text_box.h"

#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::spatial::docgen {

// What the dialog tells the generator it serves.
struct DialogGenerator {
    // "<id>-<name>" per stored document; none for dynamic documents.
    std::function<std::vector<std::u16string>()> existingDocuments;
    std::function<void(std::int16_t)> setBuildMode;
    std::function<void(bool)> setCurrentSubType;
    std::function<void(std::u16string_view)> setCurrentDocName;
};

enum class DocumentKind : std::int16_t { InDatabase = 0, Dynamic = 1, Cgm = 2 };

class NewDocumentDialog {
  public:
    // captions: the object model's text of a message number.
    explicit NewDocumentDialog(std::function<std::u16string(std::int32_t)> captions);
    void SetGenerator(DialogGenerator generator) { generator_ = std::move(generator); }
    // Captions, the list of stored documents, mode 1 and subtype storing on.
    void InitDoc(DocumentKind kind);

    // The name as typed, not trimmed; empty after Cancel or the close box.
    const std::u16string& DocumentName() const { return documentName_; }
    // The picked document's id; 0 while none was picked.
    std::int32_t DocId() const { return docId_; }
    // Until OK, Cancel or the close box.
    bool Shown() const { return shown_; }
    void Close() { Cancel(); }

    std::u16string caption, lblDocument, lblExistingDocuments, fraBuildMode;
    forms::TextBox txtDocumentName;
    forms::ListBox lstExistingDocuments;
    forms::Button cmdOk, cmdCancel;
    forms::OptionGroup optBuildMode{3}; // modes 1, 2, 3
    std::u16string optionCaptions[3];
    bool directBuildShown = true; // the dynamic kind has no "Direct build"
    forms::CheckBox chkSubType;
    std::u16string subTypeCaption;
    // Height of the window in twips (the dynamic kind is lower).
    int height = 3495;

  private:
    void Ok();
    void Cancel();

    std::function<std::u16string(std::int32_t)> captions_;
    DialogGenerator generator_;
    std::unordered_map<std::u16string, std::int32_t> ids_; // by lower-case name
    std::u16string documentName_;
    std::int32_t docId_ = 0;
    bool shown_ = true;
};

// How a builder shows the dialog modally: the Qt host installs a window, tests a script. The
// default shows nothing and cancels. Returns the previous one.
using DialogRunner = std::function<void(NewDocumentDialog&)>;
DialogRunner SetDialogRunner(DialogRunner runner);
void RunDialog(NewDocumentDialog& dialog);

} // namespace vesk::spatial::docgen
