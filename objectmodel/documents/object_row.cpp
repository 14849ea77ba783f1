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
    // The rows in hand are those of the parameters last given; a run with the document's own
    // finds rows added since, and drops those deleted.
    const auto runAgain = [&] {
        if (document != nullptr) document->SetQueryParameters(type, request);
        kept.parametersOf = document;
        request.Refresh();
    };
    // Another document's rows may hold the same key for another row.
    const bool fresh = kept.parametersOf != document;
    if (fresh) runAgain();
    if (found()) return &request;
    // Rows just read would not change; a query that does not run would only fail again.
    if (fresh || request.State() == data::CursorState::Closed) return nullptr;
    runAgain();
    return found() ? &request : nullptr;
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
