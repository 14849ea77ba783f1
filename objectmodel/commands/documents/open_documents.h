// Finding open documents and their graphic objects by name, through the session model's types
// and the instance tables: every lookup is a hash lookup.
#pragma once

#include <string_view>

namespace vesk::schema {
class Model;
class ObjectType;
class GraphicType;
} // namespace vesk::schema

namespace vesk::documents {
class Document;
class GraphicObject;
} // namespace vesk::documents

namespace vesk::objectmodel::commands {

// The open session's model; null while no session is open.
schema::Model* OpenModel();

// The open document of that type and name; null when the type or the document is missing.
documents::Document* FindOpenDocument(std::u16string_view typeName, std::u16string_view name);
// The open document of a key: type "::#::" name, or a view name, which adds "::" and a suffix.
documents::Document* FindDocumentByKey(std::u16string_view key);
// The open document that the context key CVG_NetName names.
documents::Document* CurrentDocument();

// The loaded graphic object of that graphic type and name; null when either is missing.
documents::GraphicObject* FindLoadedGraphic(std::u16string_view typeName, std::u16string_view name);

} // namespace vesk::objectmodel::commands
