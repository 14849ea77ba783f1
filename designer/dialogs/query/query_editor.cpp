/*
 * Holds the state and rules of the query editor without any widgets. SetElementType or
 * SetAttributeQuery loads the object to edit, and Open then fills the data sources, the catalogue,
 * the parameter rows and the first preview. Choosing a source refreshes the table list and its
 * preview, while changing the query text counts its parameters again and resizes the rows. Edits
 * stay in members until Ok checks them and writes source, query and parameters to the object
 * together, putting the old values back on failure. Messages, the workspace and the closing notice
 * go through host_.
 */
#include "designer/query/query_editor.h"

#include "cvo/enums.h"
#include "designer/fields/attribute_list.h"
#include "designer/fields/model_calls.h"
#include "designer/query/dialog_texts.h"
#include "designer/query/query_text.h"
#include "platform/com/error_info.h"
#include "platform/text/utf.h"

#include <algorithm>
#include <exception>

namespace vesk::designer::query {
namespace {

using fields::Check;

// Folds only the letters a to z, so "Roads" equals "ROADS", while accented letters must match
// exactly.
bool EqualIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    auto fold = [](char16_t c) {
        return c >= u'a' && c <= u'z' ? static_cast<char16_t>(c - u'a' + u'A') : c;
    };
    for (std::size_t i = 0; i < a.size(); ++i)
        if (fold(a[i]) != fold(b[i])) return false;
    return true;
}

// Exception texts are read as UTF-8.
std::u16string QueryErrorText(const std::exception& e) {
    return text::FromUtf8(e.what());
}

} // namespace

// Makes an element type the target. Clearing attributeQuery_ matters, because DocumentQuery,
// InitParameters and Ok test it before type_. The stored parameters are kept aside in stored_
// until InitParameters has rows to put them in.
void QueryEditor::SetElementType(com::Ptr<cvo::ICvElementType> type) {
    type_ = std::move(type);
    attributeQuery_ = nullptr;
    Check(type_->GetDataSource(source_.Put()), "DataSource");
    com::Ptr<cvo::ICvParameters> parameters;
    Check(type_->GetParameters(parameters.Put()), "Parameters");
    stored_ = fields::ReadParameters(parameters.Get());
    Check(type_->GetQueryString(&queryText_), "QueryString");
}

// Makes an attribute query the target. type_ becomes the element type that owns the attribute,
// which serves for the name choices, and stays null when the object is not an attribute.
void QueryEditor::SetAttributeQuery(com::Ptr<cvo::ICvAttributeQuery> query) {
    attributeQuery_ = std::move(query);
    auto attribute = attributeQuery_.As<cvo::ICvAttribute>();
    type_ = nullptr;
    if (attribute) Check(attribute->GetElementType(type_.Put()), "ElementType");
    Check(attributeQuery_->GetDataSource(source_.Put()), "DataSource");
    com::Ptr<cvo::ICvParameters> parameters;
    Check(attributeQuery_->GetParameters(parameters.Put()), "Parameters");
    stored_ = fields::ReadParameters(parameters.Get());
    Check(attributeQuery_->GetQueryString(&queryText_), "QueryString");
}

// True only for an element type whose meta type is document. Such a query gets no parameter rows:
// InitParameters and AnalyseParameters return early for it.
bool QueryEditor::DocumentQuery() const {
    if (attributeQuery_ || !type_) return false;
    std::int32_t meta = 0;
    Check(type_->GetMetaType(&meta), "MetaType");
    return meta == cvo::cvMetaTypeDocument;
}

void QueryEditor::Modified() {
    host_.App().SetModified(true);
}

// The order matters. FillDataSources may drop the source that counting the parameters uses, and
// InitParameters clears the query preview, so the results are read last.
void QueryEditor::Open() {
    FillDataSources();
    InitParameters();
    ShowResults();
}

// Data source --------------------------------------------------------------------------------

void QueryEditor::FillDataSources() {
    sourceNames_.clear();
    auto workspace = host_.Workspace();
    if (workspace) {
        com::Ptr<cvo::ICvDataSources> sources;
        Check(workspace->GetDataSources(sources.Put()), "DataSources");
        std::int32_t count = 0;
        if (sources) Check(sources->Count(&count), "Count");
        // The collection counts from 1, the name list from 0.
        for (std::int32_t i = 1; i <= count; ++i) {
            com::Ptr<cvo::ICvDataSource> s;
            Check(sources->GetItem(i, s.Put()), "Item");
            std::u16string name;
            if (s) Check(s->GetName(&name), "Name");
            sourceNames_.push_back(std::move(name));
        }
    }
    // The empty entry leaves the query without a data source.
    sourceNames_.emplace_back();
    int index = -1;
    std::u16string name;
    // A source the workspace no longer knows is none.
    if (source_ && com::Failed(source_->GetName(&name))) {
        // The failure is handled here, so its error information is consumed.
        com::TakeErrorInfo();
        source_ = nullptr;
    }
    if (source_) {
        // With the names "A" and "B" plus the empty entry, a source named "B" gives index 1. A
        // name that is not listed drops the source.
        for (std::size_t i = 0; i < sourceNames_.size(); ++i)
            if (sourceNames_[i] == name) {
                index = static_cast<int>(i);
                break;
            }
        if (index < 0) source_ = nullptr;
    }
    sourceIndex_ = -1;
    if (index >= 0)
        SelectDataSource(index);
    else
        RefreshCatalogue();
}

// Fetches the source afresh by name. An index outside the list, such as -1 for no selection,
// changes nothing; the empty entry is valid and leaves source_ null.
void QueryEditor::SelectDataSource(int index) {
    if (index < 0 || index >= static_cast<int>(sourceNames_.size())) return;
    sourceIndex_ = index;
    source_ = nullptr;
    auto workspace = host_.Workspace();
    if (workspace && !sourceNames_[static_cast<std::size_t>(index)].empty())
        Check(
            workspace->GetDataSource(sourceNames_[static_cast<std::size_t>(index)], source_.Put()),
            "GetDataSource");
    RefreshCatalogue();
}

void QueryEditor::EditDataSource() {
    com::Ptr<cvo::ICvDataSource> edited = host_.EditDataSource(source_.Get());
    // Nothing handed back leaves the present source as it is.
    if (!edited) return;
    source_ = std::move(edited);
    // The edit may have added or renamed a source, so the names are read again and the edited one
    // is looked up among them.
    FillDataSources();
}

// Catalogue ----------------------------------------------------------------------------------

void QueryEditor::ListCatalogue() {
    tables_.clear();
    const auto db = fields::ConnectionOf(source_.Get());
    if (!db) return;
    try {
        for (const auto& name : db->Tables())
            tables_.push_back(text::FromUtf8(name));
        if (systemTables_)
            for (const auto& name : db->SystemTables())
                tables_.push_back(text::FromUtf8(name));
        for (const auto& name : db->StoredQueries())
            tables_.push_back(text::FromUtf8(name));
    } catch (const std::exception& e) {
        host_.Message(QueryErrorText(e));
    }
}

// Starts again for a changed source. Both previews are emptied first, since they show data of the
// former one, and without a source the lists stay empty.
void QueryEditor::RefreshCatalogue() {
    tables_.clear();
    tableIndex_ = -1;
    tablesPreview_ = {};
    queryPreview_ = {};
    if (!source_) return;
    ListCatalogue();
    const std::u16string wanted = TableNameOfQuery(queryText_);
    tablesPage_ = 1;
    // Selects the table that the query names, ignoring case: with "Roads" and "Rivers" listed and
    // "RIVERS" wanted, index 1 is chosen. Without a match the first table is taken, so that a
    // preview appears.
    int found = -1;
    for (std::size_t i = 0; i < tables_.size() && found < 0; ++i)
        if (EqualIgnoringCase(tables_[i], wanted)) found = static_cast<int>(i);
    if (found < 0 && !tables_.empty()) found = 0;
    if (found >= 0) SelectTable(found);
}

void QueryEditor::SetSystemTables(bool on) {
    systemTables_ = on;
    if (!source_) return;
    // The list only: the previews and the selection stay.
    ListCatalogue();
}

// A new table starts at page 1, because the page number belonged to the former one.
void QueryEditor::SelectTable(int index) {
    if (index < 0 || index >= static_cast<int>(tables_.size())) return;
    tableIndex_ = index;
    tablesPage_ = 1;
    ShowTablesPage();
}

void QueryEditor::NextTablesPage() {
    ++tablesPage_;
    ShowTablesPage();
}

// On page 1 the number stays and the page is simply read again.
void QueryEditor::PreviousTablesPage() {
    if (tablesPage_ > 1) --tablesPage_;
    ShowTablesPage();
}

void QueryEditor::ShowTablesPage() {
    // Emptied before reading, so that a failure leaves a blank preview and not the data of another
    // table.
    tablesPreview_ = {};
    if (tableIndex_ < 0 || tableIndex_ >= static_cast<int>(tables_.size())) return;
    const std::u16string& name = tables_[static_cast<std::size_t>(tableIndex_)];
    if (name.empty()) return;
    try {
        tablesPreview_ =
            fields::ReadPreviewPage(source_.Get(), AllRecordsQuery(name), {}, tablesPage_);
    } catch (const std::exception& e) {
        host_.Message(QueryErrorText(e));
    }
}

void QueryEditor::AllRecords() {
    if (tableIndex_ < 0 || tableIndex_ >= static_cast<int>(tables_.size())) return;
    const std::u16string& name = tables_[static_cast<std::size_t>(tableIndex_)];
    if (name.empty()) return;
    // Goes the same way as typed text, so the application is marked modified and the parameters
    // are counted again. ShowResults has to follow, because that analysis empties the preview.
    QueryTextChanged(AllRecordsQuery(name));
    ShowResults();
}

// Query --------------------------------------------------------------------------------------

void QueryEditor::QueryTextChanged(std::u16string_view text) {
    Modified();
    queryText_ = text;
    AnalyseParameters();
}

// A fresh run starts at page 1; the paging methods change the number and keep the query.
void QueryEditor::ShowResults() {
    queryPage_ = 1;
    ShowQueryPage();
}

void QueryEditor::NextQueryPage() {
    ++queryPage_;
    ShowQueryPage();
}

void QueryEditor::PreviousQueryPage() {
    if (queryPage_ > 1) --queryPage_;
    ShowQueryPage();
}

void QueryEditor::ShowQueryPage() {
    queryPreview_ = {};
    if (!source_) return;
    // The preview binds the test values, not the attribute names.
    std::vector<fields::QueryParameter> values;
    if (parametersShown_)
        for (const ParameterRow& r : rows_)
            values.push_back({r.test, r.textual == u"Y"});
    try {
        queryPreview_ = fields::ReadPreviewPage(source_.Get(), queryText_, values, queryPage_);
    } catch (const std::exception& e) {
        host_.Message(QueryErrorText(e));
    }
}

// Parameters ---------------------------------------------------------------------------------

std::u16string QueryEditor::ShownName(const std::u16string& stored) const {
    if (stored == DialogText(text_id::kStoredDocumentType))
        return DialogText(text_id::kShownDocumentType);
    if (stored == DialogText(text_id::kStoredDocumentName))
        return DialogText(text_id::kShownDocumentName);
    return stored;
}

std::u16string QueryEditor::StoredName(const std::u16string& shown) const {
    if (shown == DialogText(text_id::kShownDocumentType))
        return DialogText(text_id::kStoredDocumentType);
    if (shown == DialogText(text_id::kShownDocumentName))
        return DialogText(text_id::kStoredDocumentName);
    return shown;
}

// Brings the parameter rows in line with the query text. An open cell editor is closed first,
// since its row may disappear.
void QueryEditor::AnalyseParameters() {
    HideEditors();
    queryPreview_ = {};
    queryText_ = JoinQueryLines(queryText_);
    if (DocumentQuery()) return;
    const int n = fields::CountQueryParameters(queryText_, source_.Get());
    // A negative count leaves the rows and their visibility as they were.
    if (n < 0) return;
    // At zero the grid is hidden but the rows are kept, because PrepareRows returns early. Going
    // from two parameters to none and back to two restores both rows; going through one loses the
    // second.
    parametersShown_ = n > 0;
    PrepareRows(n);
}

void QueryEditor::PrepareRows(int n) {
    if (n <= 0) return;
    // Rows that stay keep their texts; new rows read "Y" and "0".
    rows_.resize(static_cast<std::size_t>(n));
    // Also refills texts that were emptied: a cleared test value reads "0" again after the next
    // analysis.
    for (ParameterRow& r : rows_) {
        if (r.textual.empty()) r.textual = u"Y";
        if (r.test.empty()) r.test = u"0";
    }
}

// Builds the name choices and the rows for a newly loaded target.
void QueryEditor::InitParameters() {
    HideEditors();
    parametersShown_ = false;
    rows_.clear();
    nameChoices_.clear();
    if (DocumentQuery()) return;
    if (attributeQuery_) {
        std::u16string own;
        // The attribute's own name is handed over together with its element type when the choices
        // are collected.
        Check(attributeQuery_->GetName(&own), "Name");
        if (type_) fields::AddElementTypeAttributes(nameChoices_, *type_, own);
    } else if (type_) {
        // A graphic type offers the attributes of its document types as names.
        if (auto graphic = type_.As<cvo::ICvGraphicType>()) {
            com::Ptr<cvo::ICvDocumentTypes> documents;
            Check(graphic->GetDocumentTypes(documents.Put()), "DocumentTypes");
            std::int32_t count = 0;
            if (documents) Check(documents->Count(&count), "Count");
            for (std::int32_t i = 1; i <= count; ++i) {
                com::Ptr<cvo::ICvDocumentType> d;
                Check(documents->GetItem(i, d.Put()), "Item");
                if (d) fields::AddElementTypeAttributes(nameChoices_, *d, u"");
            }
        }
        nameChoices_.push_back(DialogText(text_id::kShownDocumentType));
        nameChoices_.push_back(DialogText(text_id::kShownDocumentName));
    }
    // Creates the rows, so it must run before the stored values are copied in.
    AnalyseParameters();
    // Stored parameters are matched by position, up to the shorter list: with three stored and two
    // in the query, the third is left out. Test values are not stored, so they keep their default.
    for (std::size_t i = 0; i < stored_.size() && i < rows_.size(); ++i) {
        rows_[i].name = ShownName(stored_[i].name);
        rows_[i].textual = stored_[i].textual ? u"Y" : u"N";
    }
}

// Rows count from 1, because row 0 of the grid is the heading; a row outside the range reads as
// empty. Column 0 is the name, 1 the textual flag and 2 the test value.
std::u16string QueryEditor::CellText(int row, int column) const {
    if (row < 1 || row > static_cast<int>(rows_.size())) return {};
    const ParameterRow& r = rows_[static_cast<std::size_t>(row - 1)];
    return column == 0 ? r.name : column == 1 ? r.textual : r.test;
}

void QueryEditor::SetCell(int row, int column, const std::u16string& text) {
    if (row < 1 || row > static_cast<int>(rows_.size())) return;
    ParameterRow& r = rows_[static_cast<std::size_t>(row - 1)];
    (column == 0 ? r.name : column == 1 ? r.textual : r.test) = text;
}

// Opens the editor for a cell without touching the cell. The text goes to editorText_ and reaches
// the row through ValidateEditor or EditorKey.
void QueryEditor::EditCell(int row, int column, int key) {
    if (row < 1 || row > static_cast<int>(rows_.size()) || column < 0 || column > 2) return;
    editRow_ = row;
    editColumn_ = column;
    editor_ = column == 0   ? ParameterEditor::Name
              : column == 1 ? ParameterEditor::Textual
                            : ParameterEditor::Value;
    // Keys from 0 to 32 load the cell's text. A negative key counts as a character, since the cast
    // to char16_t maps it to the upper half of the range: -21504 becomes 0xAC00.
    if (key > 32 || key < 0) {
        // A typed character: the value box starts from it; the textual list takes it when it
        // is one of its entries; the name list keeps its text.
        const std::u16string typed(1, static_cast<char16_t>(key));
        if (editor_ == ParameterEditor::Value) editorText_ = typed;
        if (editor_ == ParameterEditor::Textual && (typed == u"Y" || typed == u"N"))
            editorText_ = typed;
    } else {
        editorText_ = CellText(row, column);
    }
    editorVisible_ = true;
}

// Commits the open editor to its cell and closes it. With no visible editor it does nothing, so a
// second call is harmless.
void QueryEditor::ValidateEditor() {
    if (editor_ == ParameterEditor::None || !editorVisible_) return;
    const std::u16string cell = CellText(editRow_, editColumn_);
    // Ok writes names and textual flags but not test values, so a new test value does not mark the
    // application modified here.
    if (editor_ != ParameterEditor::Value && editorText_ != cell) Modified();
    SetCell(editRow_, editColumn_, editorText_);
    HideEditors();
}

// Handles Return (13) and Escape (27) in the value box. Return commits the text and Escape
// restores the cell's text; other keys do nothing here. The editor kind stays set, so later calls
// rely on editorVisible_ to see that it is closed.
void QueryEditor::EditorKey(int key) {
    if (editor_ != ParameterEditor::Value || !editorVisible_) return;
    const std::u16string cell = CellText(editRow_, editColumn_);
    if (key == 13) {
        if (editorText_ != cell) Modified();
        SetCell(editRow_, editColumn_, editorText_);
        editorVisible_ = false;
    } else if (key == 27) {
        editorText_ = cell;
        editorVisible_ = false;
    }
}

void QueryEditor::GridScrolled() {
    editorVisible_ = false;
}

void QueryEditor::HideEditors() {
    editorVisible_ = false;
    editor_ = ParameterEditor::None;
}

// OK and Cancel ------------------------------------------------------------------------------

bool QueryEditor::Ok() {
    std::vector<fields::QueryParameter> parameters;
    if (parametersShown_) {
        for (std::size_t i = 0; i < rows_.size(); ++i) {
            // Each parameter needs a name. The message counts from 1, so an empty name at index 1
            // is reported as 2.
            if (rows_[i].name.empty()) {
                host_.Message(DialogText(text_id::kInvalidParameterName) +
                              text::FromUtf8(std::to_string(i + 1)));
                return false;
            }
            parameters.push_back({StoredName(rows_[i].name), rows_[i].textual == u"Y"});
        }
    }
    const std::u16string query = JoinQueryLines(queryText_);
    try {
        // Everything that can be refused is made before the first write.
        auto collection = fields::MakeParameters(parameters);
        // Generic because the attribute query and the element type offer the same calls without
        // sharing a type here. The old values are read before the first write, so that they can be
        // put back.
        auto write = [&](auto& target) {
            com::Ptr<cvo::ICvDataSource> oldSource;
            std::u16string oldQuery;
            com::Ptr<cvo::ICvParameters> oldParameters;
            Check(target.GetDataSource(oldSource.Put()), "DataSource");
            Check(target.GetQueryString(&oldQuery), "QueryString");
            Check(target.GetParameters(oldParameters.Put()), "Parameters");
            try {
                Check(target.PutDataSource(source_.Get()), "DataSource");
                Check(target.PutQueryString(query), "QueryString");
                Check(target.PutParameters(collection.Get()), "Parameters");
            } catch (...) {
                // All or nothing: what was written goes back.
                target.PutDataSource(oldSource.Get());
                // The results of these restoring calls are ignored, so the error that stopped the
                // write is the one reported.
                target.PutQueryString(oldQuery);
                target.PutParameters(oldParameters.Get());
                com::TakeErrorInfo();
                throw;
            }
        };
        // The attribute query goes first, since type_ may be set beside it as the owning element
        // type.
        if (attributeQuery_)
            write(*attributeQuery_);
        else if (type_)
            write(*type_);
    } catch (const std::exception& e) {
        host_.Message(QueryErrorText(e));
        return false;
    }
    host_.Closed(true);
    return true;
}

void QueryEditor::Cancel() {
    host_.Closed(false);
}

} // namespace vesk::designer::query
