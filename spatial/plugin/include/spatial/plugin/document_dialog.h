// The new-document and open-document dialogs without widgets: a type box over the offered
// schema types, the stored schemas of the chosen type in a two-column list (a click on a header
// sorts by it, a click on a row takes it, a double click accepts), the name (typed in the new
// dialog, taken from a row in the open dialog) and OK and Cancel. The controls are the forms'
// models, which the Qt window binds; the list's rule sits in NewDocumentModel.
#pragma once

#include "platform/forms/buttons.h"
#include "platform/forms/combo_box.h"
#include "platform/forms/grid.h"
#include "platform/forms/text_box.h"
#include "spatial/plugin/font_setup.h"
#include "spatial/plugin/new_document_model.h"

#include <optional>
#include <string>
#include <vector>

namespace vesk::plugin {

enum class DocumentDialogKind { Open, New };

class DocumentDialog {
  public:
    DocumentDialog(DocumentDialogKind kind, data::Connection* connection,
                   std::vector<SchemaType> types, MessageSink messages);
    DocumentDialog(const DocumentDialog&) = delete;
    DocumentDialog& operator=(const DocumentDialog&) = delete;

    DocumentDialogKind Kind() const { return kind_; }
    std::u16string Title() const;
    std::u16string TypeCaption() const;
    std::u16string NameCaption() const;
    std::u16string ListCaption() const;

    forms::ComboBox type_box{forms::ComboStyle::Editable};
    // Locked in the open dialog, where only a row names the schema.
    forms::TextBox name_box;
    // A header row, then one row per stored schema: name, version.
    forms::Grid list;
    forms::Button ok, cancel;

    // Until OK or Cancel; showing it again keeps what the user left.
    bool Shown() const { return shown_; }
    void ShowAgain() { shown_ = true; }
    // The close box: cancelled.
    void Close();

    bool IsCancel() const { return cancelled_; }
    // The current type's name and provider; empty without one.
    std::string DocType() const { return model_.DocType(); }
    std::string ClassId() const { return model_.ClassId(); }
    std::string DocName() const;
    // The stored schema taken from the list, while the name is not empty and not cancelled.
    std::optional<StoredSchemaRow> Chosen() const;

    const NewDocumentModel& Model() const { return model_; }

    DialogFont font;
    // Type box, name, list, OK, Cancel.
    std::vector<DialogFont> control_fonts{5};

  private:
    void TypeChanged();
    void FillList();
    void ListMouseUp(int x, int y);
    void Accept();
    void UpdateOk();

    DocumentDialogKind kind_;
    NewDocumentModel model_;
    bool shown_ = true;
    bool cancelled_ = true; // until OK
};

struct DocumentLayout {
    forms::Rect client;
    forms::Rect type_caption, type_box, name_caption, name, list_caption, list, ok, cancel;
};
DocumentLayout LayoutOf(DocumentDialogKind kind);

} // namespace vesk::plugin
