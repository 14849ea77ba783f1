// The logic of the "Select document to open" dialog, without widgets: a
// combo box of document types and one of the documents of the chosen type.
// OK is enabled exactly when a document name of the list is chosen.
#pragma once

#include <functional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::forms {

struct DocumentSelectionSource {
    // Document types in the order offered.
    std::vector<std::u16string> types;
    // The documents a type offers.
    std::function<std::vector<std::u16string>(std::u16string_view type)> documentsOf;
    // A help request, with the dialog's help context.
    std::function<void(int context)> help;
};

// One combo box with an edit field: its list, the selected entry (-1 none)
// and the text of its edit field.
struct ComboState {
    std::vector<std::u16string> items;
    int selected = -1;
    std::u16string text;
};

class DocumentSelection {
  public:
    static constexpr std::u16string_view kCaption = u"Select document to open";
    static constexpr int kHelpContext = 220;

    explicit DocumentSelection(DocumentSelectionSource source);

    const ComboState& Types() const { return types_; }
    const ComboState& Documents() const { return documents_; }
    bool OkEnabled() const { return okEnabled_; }

    // The user's actions.
    void EditTypeText(std::u16string_view text);
    void SelectType(int index);
    void EditDocumentText(std::u16string_view text);
    void SelectDocument(int index);
    void RequestHelp() const;

    // The chosen type and document: the texts of the two fields.
    std::u16string ChosenType() const { return types_.text; }
    std::u16string ChosenDocument() const { return documents_.text; }

  private:
    void FillDocuments(std::u16string_view type);

    DocumentSelectionSource source_;
    ComboState types_;
    ComboState documents_;
    bool okEnabled_ = false;
};

// The entry equal to text ignoring case, as a combo box's exact search
// finds it; -1 when none.
int FindExact(const std::vector<std::u16string>& items, std::u16string_view text);

} // namespace vesk::forms
