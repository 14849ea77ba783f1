// What the document type and graphic type pages share: the name checks of a rename, and the
// data rows of an element type (its data source, query and identifier fields).
#pragma once

#include <string>
#include <string_view>
#include <vector>

#include "cvo/types.h"
#include "cvo/workspace.h"
#include "designer/pages/page_factory.h"
#include "designer/pages/rows/row_page.h"
#include "designer/panel/cvo_panel.h"

namespace vesk::designer::pages {

enum class TypeKind { Document, Graphic };

// Refuses a new name of a type with the page's message: empty, reserved in any letter case
// ("NULL"; for graphic types also the three default groups), or, for a graphic type, the name of
// another graphic type in any letter case. The object model checks the rest.
void CheckTypeName(cvo::ICvWorkspace& workspace, TypeKind kind, std::u16string_view current,
                   std::u16string_view name);

// The element type's identifier fields in order.
std::vector<std::u16string> FieldNames(cvo::ICvElementType& type);
// The name of the type's data source (inherited included), "" for none.
std::u16string DataSourceName(cvo::ICvElementType& type);

// The "Data Source", "Query" and "Identifier" rows of the element type the getter gives. Query
// and identifier fields are written only by their dialogs, never from another row's editor.
struct ElementRowsSource {
    std::function<com::Ptr<cvo::ICvElementType>()> type;
    std::function<com::Ptr<cvo::ICvWorkspace>()> workspace;
    std::function<panel::ControlManager&()> manager;
    std::function<panel::IContainer&()> host;
    const PageContext* context = nullptr;
};
rows::Row DataSourceRow(const ElementRowsSource& source);
rows::Row QueryRow(const ElementRowsSource& source);
// mapDocumentKeys: the document keys shown by their captions (graphic types).
rows::Row IdentifierRow(const ElementRowsSource& source, bool mapDocumentKeys);

// A model object's name; a failure is an error with the object model's message.
template <typename T> std::u16string NameOf(T& object) {
    std::u16string name;
    panel::ThrowIfFailed(object.GetName(&name), "Name");
    return name;
}

} // namespace vesk::designer::pages
