// The shapefile folder dialog on Qt: the folder tree on the forms layer's tree widget, the
// folder field kept in step with the tree, OK (also Enter in the field) and Cancel.
#pragma once

#include "spatial/commands/folder_tree.h"

#include <QDialog>
#include <optional>
#include <string>

class QLineEdit;

namespace vesk::maphost::qt {

class FolderDialog final : public QDialog {
  public:
    explicit FolderDialog(spatial::FolderTree& tree, QWidget* parent = nullptr);
    QLineEdit& Field() const { return *field_; }
    // The field as the tree left it.
    void Refresh();

  private:
    spatial::FolderTree& tree_;
    QLineEdit* field_ = nullptr;
};

// Shows the dialog modally: the folder on OK, nothing on Cancel.
std::optional<std::u16string> AskShapefileFolder(spatial::FolderTree& tree);

} // namespace vesk::maphost::qt
