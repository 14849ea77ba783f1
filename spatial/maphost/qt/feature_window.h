// A window listing features with their fields and values: the identify window and the editor's
// attribute window of the map host. A feature that could not be read shows why.
#pragma once

#include "spatial/maphost/feature_list.h"

#include <QDialog>

class QTreeWidget;

namespace vesk::maphost::qt {

class FeatureWindow final : public QDialog {
  public:
    FeatureWindow(QWidget* parent, const QString& title);
    // Lists the features (replacing what it listed), shows the window and brings it up.
    void Show(const std::vector<ListedFeature>& features);

  private:
    QTreeWidget* tree_;
};

} // namespace vesk::maphost::qt
