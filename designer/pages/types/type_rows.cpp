/*
 * Checks the new name of a type and builds the data rows of an element type for the pages that
 * show one. Each row is a set of closures over its own copy of the ElementRowsSource, so the
 * getters run anew whenever the row is read, saved or extended, and the row follows the type its
 * page holds at that moment. The context in that copy is a plain pointer and must outlive the
 * rows. A failed object model call is thrown through ThrowIfFailed, while a name the user may not
 * choose is thrown as a rows::Refusal.
 */
#include "designer/pages/types/type_rows.h"

#include "cvo/data_source.h"
#include "designer/pages/types/identifier_list.h"
#include "designer/panel/control_manager.h"
#include "designer/strings/caption_table.h"
#include "platform/text/path.h"

namespace vesk::designer::pages {

namespace c = caption;
using panel::ThrowIfFailed;

namespace {

// Items named exactly `current` are passed over, so a type may keep its name or change only its
// letter case. Renaming "Road" to "ROAD" skips the entry "Road" itself, but a second type called
// "road" still counts as a clash.
template <typename Collection>
bool HoldsOtherName(Collection* items, std::u16string_view current, std::u16string_view name) {
    if (items == nullptr) return false;
    std::int32_t count = 0;
    ThrowIfFailed(items->Count(&count), "Count");
    // Items are numbered from 1, so the last index is `count` itself.
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<typename Collection::Item> item;
        ThrowIfFailed(items->GetItem(i, item.Put()), "Item");
        if (!item) continue;
        const std::u16string other = NameOf(*item);
        if (other != current && text::EqualIgnoringCase(other, name)) return true;
    }
    return false;
}

constexpr std::u16string_view kReservedGroups[] = {u"FDefaultDrawingGroup", u"FDefaultLinkGroup",
                                                   u"FDefaultNodeGroup"};

} // namespace

// The cheap checks come first, and the workspace is asked for its types only when a graphic type's
// name has passed them. Returning without a throw means that the name is acceptable here.
void CheckTypeName(cvo::ICvWorkspace& workspace, TypeKind kind, std::u16string_view current,
                   std::u16string_view name) {
    const CaptionTable captions;
    if (name.empty())
        throw rows::Refusal(captions(kind == TypeKind::Document ? c::TheDocumentTypeMustHaveAName
                                                                : c::TheGraphicTypeMustHaveAName));
    bool reserved = text::EqualIgnoringCase(name, u"NULL");
    if (kind == TypeKind::Graphic)
        for (std::u16string_view group : kReservedGroups)
            reserved = reserved || text::EqualIgnoringCase(name, group);
    if (reserved) throw rows::Refusal(captions(c::TheGraphicTypeNameIsReserved));
    // Document type names count their letter case, as the model file and the engine do; the
    // object model refuses a name another type has exactly.
    if (kind == TypeKind::Document) return;
    com::Ptr<cvo::ICvGraphicTypes> types;
    ThrowIfFailed(workspace.GetGraphicTypes(types.Put()), "GraphicTypes");
    if (HoldsOtherName(types.Get(), current, name))
        throw rows::Refusal(captions(c::ThisNameAlreadyExists));
}

// A type without a collection of fields gives an empty list, the same as one with an empty
// collection.
std::vector<std::u16string> FieldNames(cvo::ICvElementType& type) {
    com::Ptr<cvo::ICvNames> names;
    ThrowIfFailed(type.GetFieldNames(names.Put()), "FieldNames");
    std::vector<std::u16string> out;
    if (!names) return out;
    std::int32_t count = 0;
    ThrowIfFailed(names->Count(&count), "Count");
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvName> name;
        ThrowIfFailed(names->GetItem(i, name.Put()), "Item");
        // A null entry still takes its place as an empty name, so positions in the list match
        // those in the collection.
        out.push_back(name ? NameOf(*name) : std::u16string());
    }
    return out;
}

std::u16string DataSourceName(cvo::ICvElementType& type) {
    com::Ptr<cvo::ICvDataSource> source;
    ThrowIfFailed(type.GetDataSource(source.Put()), "DataSource");
    return source ? NameOf(*source) : std::u16string();
}

rows::Row DataSourceRow(const ElementRowsSource& source) {
    rows::Row row;
    row.caption = CaptionTable()(c::dataSource);
    row.value = [source]() -> std::optional<std::u16string> {
        return DataSourceName(*source.type());
    };
    // An empty text leaves `chosen` null, and putting null takes away the type's own source. A
    // lookup that fails throws before the type is touched.
    row.save = [source](const std::u16string& text) -> rows::CellText {
        com::Ptr<cvo::ICvDataSource> chosen;
        if (!text.empty())
            ThrowIfFailed(source.workspace()->GetDataSource(text, chosen.Put()), "GetDataSource");
        com::Ptr<cvo::ICvElementType> type = source.type();
        ThrowIfFailed(type->PutDataSource(chosen.Get()), "DataSource");
        // Without a source of its own the type inherits one: the row shows what applies.
        return DataSourceName(*type);
    };
    // Only the list is refilled and set here; this closure does not put the source on the type
    // itself.
    row.extension = [source](int) {
        panel::ControlManager& m = source.manager();
        // Read before the list is filled again below, because this name has to be selected once
        // more afterwards.
        std::u16string name = m.cmbList.Text();
        if (source.context != nullptr && source.context->openDataSourceDialog) {
            com::Ptr<cvo::ICvDataSource> current;
            if (!name.empty())
                ThrowIfFailed(source.workspace()->GetDataSource(name, current.Put()),
                              "GetDataSource");
            com::Ptr<cvo::ICvDataSource> result =
                source.context->openDataSourceDialog(source.host(), current, false);
            // Without a result the name from the list stands, so leaving the dialog empty-handed
            // keeps the earlier choice.
            if (result) name = NameOf(*result);
            if (m.pumpMessages) m.pumpMessages();
        }
        // The dialog may have changed which sources exist, so the list is filled again before a
        // name is selected in it.
        m.initCmbDataSource(m.cmbList);
        if (name.empty())
            m.cmbList.SetListIndex(-1);
        else
            m.cmbList.SetText(name);
        m.btnExt.SetVisible(true);
        m.cmbList.SetVisible(true);
    };
    return row;
}

rows::Row QueryRow(const ElementRowsSource& source) {
    rows::Row row;
    row.caption = CaptionTable()(c::Query);
    row.value = [source]() -> std::optional<std::u16string> {
        std::u16string query;
        ThrowIfFailed(source.type()->GetQueryString(&query), "QueryString");
        return query;
    };
    // The editor gets the type itself and writes to it. When the page was given no such callback,
    // the extension does nothing.
    row.extension = [source](int) {
        if (source.context != nullptr && source.context->openElementQueryEditor)
            source.context->openElementQueryEditor(source.host(), source.type());
    };
    return row;
}

rows::Row IdentifierRow(const ElementRowsSource& source, bool mapDocumentKeys) {
    rows::Row row;
    row.caption = CaptionTable()(c::ID);
    // The captions replace names only in this copied list; the type keeps its true keys. With
    // mapping on, the fields {TrueDocName, "Zone"} show as the DocName caption, a comma and
    // "Zone". The comparison is exact in letter case.
    row.value = [source, mapDocumentKeys]() -> std::optional<std::u16string> {
        std::vector<std::u16string> names = FieldNames(*source.type());
        if (mapDocumentKeys) {
            const CaptionTable captions;
            for (std::u16string& name : names) {
                if (name == captions(c::TrueDocName))
                    name = captions(c::DocName);
                else if (name == captions(c::TrueDocType))
                    name = captions(c::doctype);
            }
        }
        return JoinNames(names);
    };
    row.extension = [source](int) {
        if (source.context != nullptr && source.context->openIdentifierEditor)
            source.context->openIdentifierEditor(source.host(), source.type(), nullptr);
    };
    return row;
}

} // namespace vesk::designer::pages
