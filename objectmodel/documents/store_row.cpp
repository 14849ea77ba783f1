// Storing an object's row: the row of its key in its type's data, added with the key when the
// data has none (an object the user drew). Other fields are written when their attributes are.
#include "data/query_request.h"
#include "documents/document.h"
#include "documents/graphic_object.h"
#include "platform/text/utf.h"
#include "session/trace.h"

#include <exception>

namespace vesk::documents {

bool Document::StoreRow(GraphicObject& object) {
    schema::GraphicType& type = object.Type();
    if (object.Owner() != this || type.QueryText().empty()) return false;
    objectmodel::QueryRequest request(type.QueryKey(), &type.KeyFields());
    SetQueryParameters(type, request);
    if (request.FindByKey(object.Name()) && !request.IsEOF()) return true;
    // Only a table's rows can be added; a query's are read-only.
    try {
        request.AddNew();
        const bool keys = request.SetFields(type.KeyFields(), object.Name());
        const bool written = request.Update() && keys;
        request.Close();
        return written;
    } catch (const std::exception& e) {
        objectmodel::Trace(objectmodel::kTraceCallFailure, u"Failed to store " + object.Name() +
                                                               u" of type " + type.Name() + u" : " +
                                                               text::FromUtf8(e.what()));
    }
    return false;
}

} // namespace vesk::documents
