// The process-wide instance tables: for each document type its documents by name, for each
// graphic type its graphic objects by name. Objects are owned here and found by hash lookup.
#pragma once

#include "documents/name_index.h"
#include "objectmodel/schema/model.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::documents {

class Document;
class GraphicObject;

class GraphicTable {
  public:
    static GraphicTable& Instance();

    GraphicObject* Find(const schema::GraphicType& type, std::u16string_view name) const;
    // The object of that name in the type or in a type derived from it.
    GraphicObject* FindInTypeOrSubTypes(const schema::GraphicType& type,
                                        std::u16string_view name) const;
    // The object of that name, made of the kind the type's instance class names; null when
    // the class names no graphic object. made, when given, tells whether it was made here.
    // With likelyNew the object is made before the table is searched, so that a new one costs
    // one search, not two (an object already there is found all the same).
    GraphicObject* GetOrCreate(schema::GraphicType& type, std::u16string_view name,
                               bool* made = nullptr, bool likelyNew = false);
    // Destroys the object.
    void Remove(GraphicObject& object);
    // True when the object of that name held here is this one (the pointer is not followed).
    bool Holds(const GraphicObject* object, std::u16string_view name) const;
    std::size_t Count(const schema::GraphicType& type) const;
    // Room for n objects of the type, so that a load of n rows sizes its table once.
    void Reserve(schema::GraphicType& type, std::size_t n);
    // Fetches into the cache where the type's object of that name is looked for, ahead of its
    // GetOrCreate.
    void Prefetch(const schema::GraphicType& type, std::u16string_view name) const;
    std::size_t Count() const;
    // Releases every object of the type (before the type leaves the model): each leaves its
    // document; engine objects stay.
    void Clear(const schema::GraphicType& type);
    // Destroys every object; nothing is done in the engine or the documents.
    void Clear();

    ~GraphicTable();

  private:
    // The objects of each type, owned here: deleted when they leave the index.
    std::unordered_map<const schema::GraphicType*, NameIndex> types_;
    std::size_t count_ = 0;
};

class DocumentTable {
  public:
    static DocumentTable& Instance();

    Document* Find(const schema::ObjectType& type, std::u16string_view name) const;
    Document& GetOrCreate(const schema::Model& model, schema::ObjectType& type,
                          std::u16string_view name);
    void Remove(Document& document);
    // Every document of every type, by type then by name.
    std::vector<Document*> Documents() const;
    // The open documents with unsaved changes: those the session's close asks about.
    std::vector<Document*> ModifiedDocuments() const;
    // Closes every open document (as the session's close does, asking its questions).
    void CloseAll();

  private:
    std::unordered_map<const schema::ObjectType*,
                       std::unordered_map<std::u16string, std::unique_ptr<Document>>>
        types_;
};

} // namespace vesk::documents
