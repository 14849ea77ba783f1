#include "documents/object_row.h"

#include "data/query_request.h"
#include "documents/document.h"
#include "documents/graphic_object.h"

namespace vesk::documents {
namespace {

std::u16string KeyOf(const schema::ObjectType& type) {
    std::u16string key = type.QueryKey();
    for (const std::u16string& field : type.KeyFields())
        key.append(1, u'\x1f').append(field);
    return key;
}

} // namespace

ObjectRows& ObjectRows::Instance() {
    static ObjectRows rows;
    return rows;
}

ObjectRows::~ObjectRows() = default;

ObjectRows::Kept& ObjectRows::KeptFor(const GraphicObject& object) {
    const schema::GraphicType& type = object.Type();
    auto [at, added] = kept_.try_emplace(KeyOf(type));
    Kept& kept = at->second;
    if (added) {
        kept.keyFields = type.KeyFields();
        kept.request =
            std::make_unique<objectmodel::QueryRequest>(type.QueryKey(), &kept.keyFields);
    }
    return kept;
}

objectmodel::QueryRequest* ObjectRows::Find(const GraphicObject& object) {
    schema::GraphicType& type = object.Type();
    if (type.QueryText().empty()) return nullptr;
    Kept& kept = KeptFor(object);
    objectmodel::QueryRequest& request = *kept.request;
    if (!request.IsBound()) return nullptr;
    Document* document = object.Owner();
    const auto found = [&] { return request.FindByKey(object.Name()) && !request.IsEOF(); };
    const auto runAgain = [&] {
        if (document != nullptr) document->SetQueryParameters(type, request);
        kept.parametersOf = document;
        request.Refresh();
    };
    // Another document's rows may hold the same key for another row.
    const bool fresh = kept.parametersOf != document;
    if (fresh) {
        runAgain();
        kept.mayRunForMiss = true;
    }
    if (found()) return &request;
    // A key not among the rows runs the query once more, to find a row added since. Rows just
    // read would not change; a query that does not run would only fail again; and once such a
    // run found nothing, the rows it read serve the further misses, so that reading graphics
    // whose rows are gone does not run the query for each.
    if (fresh || !kept.mayRunForMiss || request.State() == data::CursorState::Closed)
        return nullptr;
    runAgain();
    kept.mayRunForMiss = found();
    return kept.mayRunForMiss ? &request : nullptr;
}

void ObjectRows::ForgetAll() {
    kept_.clear();
}

void ObjectRows::Forget(const objectmodel::DataSourceEntry& entry) {
    std::erase_if(kept_, [&](const auto& item) {
        const objectmodel::DataSourceEntry* reads = item.second.request->Entry();
        return reads == &entry || reads == nullptr;
    });
}

} // namespace vesk::documents
