// The data dialogs as modal Qt forms over their controllers. Each form is built at once (a test
// drives it through its child widgets, found by object name) and Run shows it modally.
#pragma once

#include "designer/query/data_source_dialog.h"
#include "designer/query/identifier_editor.h"
#include "designer/query/query_editor.h"

#include <QDialog>
#include <functional>
#include <memory>

class QTableWidget;
class QWidget;

namespace vesk::designer::query::qt {

// Twips to pixels at the designer's 96 dots an inch.
inline int Pixels(std::int32_t twips) {
    return twips / 15;
}

class QueryEditorForm : public QDialog {
  public:
    QueryEditorForm(QueryEditor& editor, QWidget* parent = nullptr);
    ~QueryEditorForm() override;
    // Shows the controller's state in the widgets.
    void Sync();

  protected:
    void resizeEvent(QResizeEvent* event) override;

  private:
    struct Widgets;
    void LayOut();
    void FillGrid(QTableWidget& grid, const fields::PreviewPage& page, int pageNumber);
    void OpenCellEditor(int row, int column);
    QueryEditor& editor_;
    std::unique_ptr<Widgets> w_;
    bool syncing_ = false;
};

class DataSourceForm : public QDialog {
  public:
    DataSourceForm(DataSourceDialog& dialog, QWidget* parent = nullptr);
    ~DataSourceForm() override;
    void Sync();

  private:
    struct Widgets;
    DataSourceDialog& dialog_;
    std::unique_ptr<Widgets> w_;
    bool syncing_ = false;
};

class IdentifierForm : public QDialog {
  public:
    IdentifierForm(IdentifierEditor& editor, QWidget* parent = nullptr);
    ~IdentifierForm() override;
    void Sync();

  private:
    struct Widgets;
    IdentifierEditor& editor_;
    std::unique_ptr<Widgets> w_;
    bool syncing_ = false;
};

// Hosts that answer through the designer's message boxes, open-file dialog and a connection
// prompt on Qt.
class UiDataSourceHost : public DataSourceDialogHost {
  public:
    UiDataSourceHost(panel::Application& app,
                     std::function<com::Ptr<cvo::ICvWorkspace>()> workspace,
                     std::function<void()> refreshTree,
                     std::function<void(std::u16string_view)> selectInTree, QWidget* parent);
    panel::Application& App() override { return app_; }
    com::Ptr<cvo::ICvWorkspace> Workspace() override { return workspace_(); }
    void Message(std::u16string_view text) override;
    bool Confirm(std::u16string_view text) override;
    std::optional<std::u16string> BrowseFile(bool dao) override;
    std::optional<std::string> PromptConnection(std::string_view current) override;
    void RefreshTree() override { refreshTree_(); }
    void SelectInTree(std::u16string_view name) override { selectInTree_(name); }

  private:
    panel::Application& app_;
    std::function<com::Ptr<cvo::ICvWorkspace>()> workspace_;
    std::function<void()> refreshTree_;
    std::function<void(std::u16string_view)> selectInTree_;
    QWidget* parent_;
};

// Opens the data source dialog modally; the source it hands back, none when cancelled.
com::Ptr<cvo::ICvDataSource> RunDataSourceDialog(DataSourceDialogHost& host,
                                                 com::Ptr<cvo::ICvDataSource> source,
                                                 bool selectInTree, QWidget* parent);

// Opens the query editor modally on an element type or (when set) an attribute query.
void RunQueryEditor(panel::Application& app, std::function<com::Ptr<cvo::ICvWorkspace>()> workspace,
                    std::function<com::Ptr<cvo::ICvDataSource>(cvo::ICvDataSource*)> editSource,
                    std::function<void(bool written)> closed, com::Ptr<cvo::ICvElementType> type,
                    com::Ptr<cvo::ICvAttributeQuery> query, QWidget* parent);

// Opens the identifier field editor modally.
void RunIdentifierEditor(panel::Application& app, std::function<std::u16string()> shownList,
                         std::function<void()> redisplay, com::Ptr<cvo::ICvElementType> type,
                         com::Ptr<cvo::ICvAttributeField> field, QWidget* parent);

} // namespace vesk::designer::query::qt
