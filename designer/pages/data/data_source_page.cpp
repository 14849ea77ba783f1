/*
 * Shows a data source as one tab of four read-only rows and sends changes to a dialog. The
 * constructor builds the rows with functions that read source_ when they are called, so Init must
 * bind the source before it shows the page. Edit finds a source by name, opens the dialog through
 * the page context and draws the page again; the Edit button reaches it through ClickOnEdit.
 */
#include "designer/pages/data/data_source_page.h"

#include "designer/fields/model_calls.h"
#include "designer/fields/query_source.h"
#include "designer/panel/control_manager.h"
#include "designer/strings/caption_table.h"
#include "platform/forms/buttons.h"

namespace vesk::designer::pages {

namespace c = caption;
using fields::Check;

namespace {

std::int32_t KindOf(cvo::ICvDataSource& source) {
    std::int32_t kind = -1;
    Check(source.GetType(&kind), "Type");
    return kind;
}

bool Linked(std::int32_t kind) {
    return kind == fields::kLinkWithParameters || kind == fields::kLinkWithoutParameters;
}

rows::Row ShownRow(std::u16string caption, std::function<std::optional<std::u16string>()> value) {
    rows::Row row;
    row.caption = std::move(caption);
    row.value = std::move(value);
    // Shown, never edited in place: the dialog makes every change.
    row.prepare = [](int) { return panel::Editor::None; };
    return row;
}

} // namespace

DataSourcePage::DataSourcePage(const PageContext& context)
    : RowPage(u"InfoDataSource"), context_(context) {
    // This and the following functions capture this and dereference source_, which is null until
    // Init. They may not run before that, and the page has to stay at its address while the table
    // is in use.
    rows::Row name = ShownRow(Caption(c::name), [this]() -> std::optional<std::u16string> {
        std::u16string text;
        Check(source_->GetName(&text), "Name");
        return text;
    });
    rows::Row type = ShownRow(Caption(c::TType), [this]() -> std::optional<std::u16string> {
        // Both link kinds share one caption; the parameter row below tells them apart. An unlisted
        // kind gives no value.
        switch (KindOf(*source_)) {
        case fields::kDatabaseFile:
            return Caption(c::DAOJetEngineDatabase);
        case fields::kOdbcDirect:
            return Caption(c::ADOOdbcDirectConnection);
        case fields::kLinkWithParameters:
        case fields::kLinkWithoutParameters:
            return Caption(c::ADOConnection);
        default:
            return std::nullopt;
        }
    });
    rows::Row parameter =
        ShownRow(Caption(c::parameter), [this]() -> std::optional<std::u16string> {
            return Caption(KindOf(*source_) == fields::kLinkWithParameters ? c::Yes : c::No);
        });
    // Only the two link kinds meet this condition, so a "No" in this row stands for
    // kLinkWithoutParameters.
    parameter.condition = [this] { return Linked(KindOf(*source_)); };
    rows::Row opened =
        ShownRow(Caption(c::SavedByCorvane), [this]() -> std::optional<std::u16string> {
            // "Yes" rests on the file name being non-empty; whether the file exists is not looked
            // at.
            std::u16string file;
            Check(source_->GetFileName(&file), "FileName");
            return Caption(file.empty() ? c::No : c::Yes);
        });
    rows::PageTable table;
    table.tabs = {{Caption(c::General), {name, type, parameter, opened}}};
    table.leftCaptions = true;
    SetTable(std::move(table));
}

void DataSourcePage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    source_ = args.first.As<cvo::ICvDataSource>();
    Show(container);
}

void DataSourcePage::InitTab(std::u16string_view tabKey) {
    RowPage::InitTab(tabKey);
    if (forms::Button* edit = Container().BtnEdit()) {
        edit->SetVisible(true);
        edit->SetCaption(Caption(c::Edit));
    }
}

void DataSourcePage::Display() {
    // Without a source (the tree's create command before OK) the grid stays as it is.
    if (!Bound()) return;
    RowPage::Display();
}

std::u16string DataSourcePage::Edit(std::u16string_view name, bool selectInTree) {
    std::u16string result(name);
    const auto workspace = context_.workspace ? context_.workspace() : nullptr;
    // If the workspace, the dialog callback or the container is missing, the name comes back
    // unchanged.
    if (!workspace || !context_.openDataSourceDialog || !HasContainer()) return result;
    com::Ptr<cvo::ICvDataSource> found;
    // An empty name leaves found null, and the dialog then opens without a source.
    if (!name.empty()) Check(workspace->GetDataSource(name, found.Put()), "GetDataSource");
    // A null result from the dialog keeps the name that was passed in.
    if (auto handed = context_.openDataSourceDialog(Container(), found, selectInTree))
        Check(handed->GetName(&result), "Name");
    // The selected tab is set up again before the redraw, which also restores the Edit button's
    // caption and visibility.
    if (selectInTree) InitTab(Manager().tabStrip.SelectedKey());
    Display();
    return result;
}

void DataSourcePage::ClickOnEdit() {
    std::u16string name;
    // With no source bound the name stays empty, so the button opens the dialog without a source.
    if (source_) Check(source_->GetName(&name), "Name");
    Edit(name, true);
}

} // namespace vesk::designer::pages
