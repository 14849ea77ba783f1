#include "builders/new_document_dialog.h"

namespace vesk::spatial::docgen {
namespace {

std::u16string Lower(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

DialogRunner& Runner() {
    static DialogRunner runner;
    return runner;
}

} // namespace

NewDocumentDialog::NewDocumentDialog(std::function<std::u16string(std::int32_t)> captions)
    : captions_(std::move(captions)) {
    cmdOk.Default = true;
    cmdCancel.Cancel = true;
    txtDocumentName.Move(165, 480, 2775, 285);
    lstExistingDocuments.Move(165, 1320, 2775, 2010);
    cmdOk.Move(3720, 435, 1215, 350);
    cmdCancel.Move(5520, 435, 1215, 350);
    optBuildMode.Move(3240, 960, 3975, 1935);
    chkSubType.Move(3240, 3000, 2535, 255);
    txtDocumentName.change = [this] {
        documentName_ = txtDocumentName.Text();
        cmdOk.SetEnabled(!documentName_.empty());
    };
    lstExistingDocuments.click = [this] {
        const int row = lstExistingDocuments.ListIndex();
        if (row < 0) return;
        const std::u16string name = lstExistingDocuments.List(row);
        txtDocumentName.SetText(name);
        const auto it = ids_.find(Lower(name));
        docId_ = it == ids_.end() ? 0 : it->second;
        cmdOk.SetEnabled(true);
    };
    optBuildMode.click = [this](int index) {
        if (generator_.setBuildMode) generator_.setBuildMode(static_cast<std::int16_t>(index + 1));
    };
    chkSubType.click = [this] {
        if (generator_.setCurrentSubType) generator_.setCurrentSubType(chkSubType.IsSet());
    };
    cmdOk.click = [this] { Ok(); };
    cmdCancel.click = [this] { Cancel(); };
}

void NewDocumentDialog::InitDoc(DocumentKind kind) {
    const auto text = [&](std::int32_t n) { return captions_ ? captions_(n) : std::u16string(); };
    caption = lblDocument = text(200);
    lblExistingDocuments = text(197);
    cmdOk.SetCaption(text(198));
    cmdCancel.SetCaption(text(199));
    fraBuildMode = text(202);
    for (int i = 0; i < 3; ++i)
        optionCaptions[i] = text(203 + i);
    subTypeCaption = text(221);
    if (kind == DocumentKind::Dynamic) {
        lstExistingDocuments.SetVisible(false);
        directBuildShown = false;
        optBuildMode.Move(3240, 960, 3975, 1935 - 405);
        chkSubType.Move(3240, 3000 - 400, 2535, 255);
        height -= 400;
    } else if (generator_.existingDocuments) {
        for (const std::u16string& entry : generator_.existingDocuments()) {
            const std::size_t dash = entry.find(u'-');
            if (dash == std::u16string::npos) continue;
            const std::u16string name = entry.substr(dash + 1);
            std::int32_t id = 0;
            for (std::size_t i = 0; i < dash; ++i)
                if (entry[i] >= u'0' && entry[i] <= u'9') id = id * 10 + (entry[i] - u'0');
            lstExistingDocuments.AddItem(name);
            // Names equal but for case keep the first one's id.
            ids_.emplace(Lower(name), id);
        }
    }
    // Mode 1 and subtype storing, in the controls and the generator.
    optBuildMode.Select(0);
    if (generator_.setBuildMode) generator_.setBuildMode(1);
    if (generator_.setCurrentSubType) generator_.setCurrentSubType(true);
    txtDocumentName.SetText(u"");
    documentName_.clear();
    cmdOk.SetEnabled(false);
    chkSubType.SetValue(forms::kChecked);
}

void NewDocumentDialog::Ok() {
    if (generator_.setCurrentDocName) generator_.setCurrentDocName(documentName_);
    shown_ = false;
}

void NewDocumentDialog::Cancel() {
    txtDocumentName.SetText(u"");
    documentName_.clear();
    shown_ = false;
}

DialogRunner SetDialogRunner(DialogRunner runner) {
    DialogRunner previous = std::move(Runner());
    Runner() = std::move(runner);
    return previous;
}

void RunDialog(NewDocumentDialog& dialog) {
    if (Runner())
        Runner()(dialog);
    else
        dialog.Close();
}

} // namespace vesk::spatial::docgen
