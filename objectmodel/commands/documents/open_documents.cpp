/*
 * Turns type and name texts into open documents and loaded graphic objects. The session model
 * first resolves the type name to a type object, then the instance table is asked for that type
 * and name. A context key is split into the two parts before it takes the same path. A step that
 * finds nothing ends the lookup with null, so callers test the result.
 */
#include "open_documents.h"

#include "automation/layers.h"
#include "commands/context_keys.h"
#include "documents/document.h"
#include "documents/instance_tables.h"
#include "session/context_store.h"

namespace vesk::objectmodel::commands {

schema::Model* OpenModel() {
    return cvo::CurrentModel();
}

documents::Document* FindOpenDocument(std::u16string_view typeName, std::u16string_view name) {
    schema::Model* model = OpenModel();
    if (model == nullptr) return nullptr;
    schema::ObjectType* type = model->FindDocumentType(typeName);
    if (type == nullptr) return nullptr;
    documents::Document* document = documents::DocumentTable::Instance().Find(*type, name);
    // The table may still hold a document that is not open; it counts as missing here.
    return document != nullptr && document->IsOpen() ? document : nullptr;
}

documents::Document* FindDocumentByKey(std::u16string_view key) {
    static constexpr std::u16string_view kSeparator = u"::#::";
    const std::size_t at = key.find(kSeparator);
    if (at == std::u16string_view::npos) return nullptr;
    const std::u16string_view typeName = key.substr(0, at);
    const std::u16string_view rest = key.substr(at + kSeparator.size());
    // The whole rest is tried before any suffix is cut, so a document whose own name contains "::"
    // is still found.
    if (documents::Document* document = FindOpenDocument(typeName, rest)) return document;
    // A view name: the net name followed by "::" and a suffix.
    const std::size_t suffix = rest.rfind(u"::");
    // Searching from the right cuts one suffix only: "A::B::2" is retried as "A::B".
    if (suffix == std::u16string_view::npos) return nullptr;
    return FindOpenDocument(typeName, rest.substr(0, suffix));
}

documents::Document* CurrentDocument() {
    return FindDocumentByKey(ContextStore::GetInstance().GetValue(keys::kNetName));
}

documents::GraphicObject* FindLoadedGraphic(std::u16string_view typeName,
                                            std::u16string_view name) {
    schema::Model* model = OpenModel();
    if (model == nullptr) return nullptr;
    schema::GraphicType* type = model->FindGraphicType(typeName);
    return type != nullptr ? documents::GraphicTable::Instance().Find(*type, name) : nullptr;
}

} // namespace vesk::objectmodel::commands
