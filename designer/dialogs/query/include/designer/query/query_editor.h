// The query editor: edits the query of an element type (all its elements) or of an attribute
// (one value), with its data source and parameters. It lists the data source's catalogue,
// previews an entry or the query page by page, keeps one grid row per parameter marker and
// writes data source, query and parameters back together on OK.
//
// UI-free: a form shows its state and forwards the user's gestures. Nothing it runs changes
// data: previews read one page of a single query that reads, with the parameters bound.
#pragma once

#include "cvo/workspace.h"
#include "designer/fields/preview.h"
#include "designer/panel/application.h"

#include <functional>
#include <string>
#include <vector>

namespace vesk::designer::query {

// What the editor reaches outside itself.
class QueryEditorHost {
  public:
    virtual ~QueryEditorHost() = default;
    virtual panel::Application& App() = 0;
    virtual com::Ptr<cvo::ICvWorkspace> Workspace() = 0;
    // A message box with the text and the OK button.
    virtual void Message(std::u16string_view text) = 0;
    // The data source dialog on the source (none: a new one); the source it hands back, or none
    // when it was cancelled.
    virtual com::Ptr<cvo::ICvDataSource> EditDataSource(cvo::ICvDataSource* source) = 0;
    // The editor closed: the host refreshes itself, and after OK its page shows itself again.
    virtual void Closed(bool written) = 0;
};

// A row of the parameters grid.
struct ParameterRow {
    std::u16string name;           // the attribute that feeds the marker, as shown
    std::u16string textual = u"Y"; // "Y" or "N"
    std::u16string test = u"0";    // the value the preview binds
    bool operator==(const ParameterRow&) const = default;
};

enum class ParameterEditor { None, Name, Textual, Value };

class QueryEditor {
  public:
    explicit QueryEditor(QueryEditorHost& host) : host_(host) {}

    // The object edited, set before Open.
    void SetElementType(com::Ptr<cvo::ICvElementType> type);
    void SetAttributeQuery(com::Ptr<cvo::ICvAttributeQuery> query);

    // Fills the data source list (which selects the source and lists its catalogue), shows the
    // query text, the parameters and the query's first page.
    void Open();

    // Data source.
    const std::vector<std::u16string>& DataSourceNames() const { return sourceNames_; }
    int DataSourceIndex() const { return sourceIndex_; }
    void SelectDataSource(int index);
    cvo::ICvDataSource* DataSource() const { return source_.Get(); }
    void EditDataSource();

    // Catalogue.
    const std::vector<std::u16string>& Tables() const { return tables_; }
    int TableIndex() const { return tableIndex_; }
    bool SystemTables() const { return systemTables_; }
    void SetSystemTables(bool on);
    void SelectTable(int index);
    void NextTablesPage();
    void PreviousTablesPage();
    int TablesPage() const { return tablesPage_; }
    const fields::PreviewPage& TablesPreview() const { return tablesPreview_; }
    void AllRecords();

    // Query.
    const std::u16string& QueryText() const { return queryText_; }
    // The user changed the text: the model is modified and the parameters are counted again.
    void QueryTextChanged(std::u16string_view text);
    void ShowResults();
    void NextQueryPage();
    void PreviousQueryPage();
    int QueryPage() const { return queryPage_; }
    const fields::PreviewPage& QueryPreview() const { return queryPreview_; }

    // Parameters: rows 1..n of the grid are rows()[0..n-1].
    bool ParametersShown() const { return parametersShown_; }
    const std::vector<ParameterRow>& Parameters() const { return rows_; }
    const std::vector<std::u16string>& NameChoices() const { return nameChoices_; }
    // Starts editing a cell (row from 1) with the editor its column takes; key 32 (a click) or
    // 0..32 takes the cell's text, a typed character replaces it.
    void EditCell(int row, int column, int key = 32);
    ParameterEditor CurrentEditor() const { return editor_; }
    bool EditorVisible() const { return editorVisible_; }
    int EditRow() const { return editRow_; }
    int EditColumn() const { return editColumn_; }
    std::u16string& EditorText() { return editorText_; }
    // Focus leaves the editor: the cell takes its text (a list's change marks the model
    // modified; a test value's does not).
    void ValidateEditor();
    // Enter (13) or Escape (27) in the test value's box.
    void EditorKey(int key);
    // The grid scrolled: the editors hide; the current one stays chosen.
    void GridScrolled();
    void HideEditors();

    // Writes data source, query text and parameters, all or none; false (a message shown, the
    // editor stays open) when a parameter has no name or the model refused a value.
    bool Ok();
    void Cancel();

  private:
    bool DocumentQuery() const;
    void FillDataSources();
    void RefreshCatalogue();
    void ListCatalogue();
    void ShowTablesPage();
    void ShowQueryPage();
    void AnalyseParameters();
    void InitParameters();
    void PrepareRows(int n);
    void Modified();
    std::u16string ShownName(const std::u16string& stored) const;
    std::u16string StoredName(const std::u16string& shown) const;
    std::u16string CellText(int row, int column) const;
    void SetCell(int row, int column, const std::u16string& text);

    QueryEditorHost& host_;
    com::Ptr<cvo::ICvElementType> type_;
    com::Ptr<cvo::ICvAttributeQuery> attributeQuery_;
    com::Ptr<cvo::ICvDataSource> source_;
    std::vector<fields::QueryParameter> stored_;
    std::u16string queryText_;
    std::vector<std::u16string> sourceNames_;
    int sourceIndex_ = -1;
    std::vector<std::u16string> tables_;
    int tableIndex_ = -1;
    bool systemTables_ = false;
    int tablesPage_ = 1;
    fields::PreviewPage tablesPreview_;
    int queryPage_ = 1;
    fields::PreviewPage queryPreview_;

    bool parametersShown_ = false;
    std::vector<ParameterRow> rows_;
    std::vector<std::u16string> nameChoices_;
    ParameterEditor editor_ = ParameterEditor::None;
    bool editorVisible_ = false;
    int editRow_ = 0, editColumn_ = 0;
    std::u16string editorText_;
};

} // namespace vesk::designer::query
