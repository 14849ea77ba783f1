// Where a graphic object's attributes read their fields once its document has loaded: the row
// of the object's key in its type's request. One request is kept per query and reused, so that
// reading the attributes of many objects runs the query once and finds each row by its key.
// Its rows are those of the last run: a load, a reload of an object or an object of another
// document has it run again, and so does a key that is not found, until such a run finds nothing.
#pragma once

#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace vesk::objectmodel {
class QueryRequest;
struct DataSourceEntry;
} // namespace vesk::objectmodel

namespace vesk::documents {

class Document;
class GraphicObject;

class ObjectRows {
  public:
    static ObjectRows& Instance();
    ~ObjectRows();

    // The type's request on the object's row; null when the type reads no data, its request
    // cannot be bound or no row has the object's key.
    objectmodel::QueryRequest* Find(const GraphicObject& object);
    // Drops every kept request: the next read runs its query again.
    void ForgetAll();
    // Drops the requests that read from the entry, and those that found no source: the entry
    // is about to get another connection or to go, or a source was added.
    void Forget(const objectmodel::DataSourceEntry& entry);

  private:
    struct Kept {
        // The request keeps a pointer to them.
        std::vector<std::u16string> keyFields;
        std::unique_ptr<objectmodel::QueryRequest> request;
        // The document whose values the parameters hold; null before the first run.
        const Document* parametersOf = nullptr;
        // False once a run for a key that was missing found nothing.
        bool mayRunForMiss = true;
    };
    Kept& KeptFor(const GraphicObject& object);

    // By query key and key fields.
    std::unordered_map<std::u16string, Kept> kept_;
};

} // namespace vesk::documents
