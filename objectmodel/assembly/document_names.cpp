/*
 * Lists the names a document type can open, either by reading its query row by row or by
 * collecting the archives in the graphic folder.
 */
#include "assembly/document_names.h"

#include "assembly/document_state.h"
#include "assembly/session_model.h"
#include "data/query_request.h"
#include "objectmodel/schema/model.h"

#include "platform/text/path.h"

#include <unordered_set>

namespace vesk::objectmodel {
namespace {

std::vector<std::u16string> RowKeys(const schema::ObjectType& type) {
    std::vector<std::u16string> names;
    std::unordered_set<std::u16string> seen;
    QueryRequest request(type.QueryKey(), &type.KeyFields());
    if (!request.Open()) return names;
    for (; !request.IsEOF(); request.MoveNext()) {
        std::u16string key = request.GetRowKey();
        // Only the folded key is kept in the set, while the list takes the spelling met first:
        // rows Main, MAIN and Aux give Main and Aux, in row order.
        if (seen.insert(text::FoldCase(key)).second) names.push_back(std::move(key));
    }
    request.Close();
    return names;
}

} // namespace

std::vector<std::u16string> DocumentNamesOf(std::u16string_view documentType) {
    const schema::ObjectType* type = SessionModel().FindDocumentType(documentType);
    if (type == nullptr) return {};
    if (!type->QueryKey().empty()) return RowKeys(*type);
    return schema::CollectArchivedDocumentNames(text::ToOsPath(SessionGraphicFolder()),
                                                type->Name());
}

} // namespace vesk::objectmodel
