/*
 * Shows and edits a document type through one table of rows, built once in the constructor. The
 * rows hold callbacks that read type_ when they run, so the same table serves whichever type Init
 * binds last. Because they capture the page itself, the page must stay at its address while the
 * rows are in use.
 */
#include "designer/pages/types/document_type_page.h"

#include "designer/pages/types/type_rows.h"
#include "designer/panel/control_manager.h"
#include "designer/strings/caption_table.h"

namespace vesk::designer::pages {

namespace c = caption;
using panel::ThrowIfFailed;
using rows::Row;
using rows::Section;

DocumentTypePage::DocumentTypePage(const PageContext& context)
    : RowPage(u"InfoDocumentType"), context_(context) {
    Row name;
    name.caption = Caption(c::TypeName);
    name.value = [this]() -> std::optional<std::u16string> { return NameOf(*type_); };
    name.save = [this](const std::u16string& text) -> rows::CellText {
        const std::u16string current = NameOf(*type_);
        if (text == current) return std::nullopt;
        // The check runs before the name is written and returns nothing that is looked at, so a
        // refusal has to come as an exception, which leaves type and cell unchanged.
        CheckTypeName(*Workspace(), TypeKind::Document, current, text);
        ThrowIfFailed(type_->PutName(text), "Name");
        const std::u16string renamed = NameOf(*type_);
        Container().Refresh(renamed);
        return text;
    };
    Row parent;
    parent.caption = Caption(c::ParentName);
    parent.value = [this]() -> std::optional<std::u16string> {
        com::Ptr<cvo::ICvDocumentType> father;
        ThrowIfFailed(type_->GetFather(father.Put()), "Father");
        if (!father) return std::nullopt;
        return NameOf(*father);
    };
    // Without this the row would go to the panel's own editor table; returning None keeps the
    // parent's name read-only.
    parent.prepare = [](int) { return panel::Editor::None; };

    ElementRowsSource source;
    source.type = [this] { return com::Ptr<cvo::ICvElementType>(type_.Get()); };
    source.workspace = [this] { return Workspace(); };
    source.manager = [this]() -> panel::ControlManager& { return Manager(); };
    source.host = [this]() -> panel::IContainer& { return Container(); };
    source.context = &context_;

    rows::PageTable table;
    table.tabs = {
        {Caption(c::General),
         {Section(Caption(c::General)), name, parent, Section(Caption(c::Data)),
          DataSourceRow(source), QueryRow(source), IdentifierRow(source, false)}},
        {Caption(c::all), {}},
    };
    // The index relies on the "All" tab being second in the list above.
    table.tabs[1].all = true;
    SetTable(std::move(table));
}

com::Ptr<cvo::ICvWorkspace> DocumentTypePage::Workspace() {
    com::Ptr<cvo::ICvWorkspace> workspace = context_.workspace ? context_.workspace() : nullptr;
    if (!workspace) throw std::logic_error("the page has no workspace");
    return workspace;
}

// The type is bound before Show, as the rows read it through type_.
void DocumentTypePage::Init(panel::IContainer& container, const panel::PageArgs& args) {
    type_ = args.first.As<cvo::ICvDocumentType>();
    Show(container);
}

} // namespace vesk::designer::pages
