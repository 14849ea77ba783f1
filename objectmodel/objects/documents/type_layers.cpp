/*
 * Connects type objects to the document table through four callbacks placed in the layers
 * structure. Listing and closing share one filter over the table, opening runs the open command,
 * and document objects come from NewDocumentObject. The callbacks capture nothing, so each call
 * sees the table as it is at that moment.
 */
#include "type_layers.h"

#include "document_commands.h"
#include "document_object.h"
#include "documents/document.h"
#include "documents/instance_tables.h"

namespace vesk::cvo {
namespace {

// Types are compared by address, so an equal name on another type object does not match.
std::vector<documents::Document*> OpenDocumentsOfType(const schema::ObjectType& type) {
    std::vector<documents::Document*> open;
    for (documents::Document* document : documents::DocumentTable::Instance().Documents())
        if (&document->Type() == &type && document->IsOpen()) open.push_back(document);
    return open;
}

} // namespace

void FillDocumentTypesLayers(TypesLayers& layers) {
    layers.documentObject = [](ICvDocumentType* type, std::u16string_view name) {
        return NewDocumentObject(com::Ptr<ICvDocumentType>(type), name);
    };
    layers.openDocuments = [](const schema::ObjectType& type) {
        std::vector<std::u16string> names;
        for (documents::Document* document : OpenDocumentsOfType(type))
            names.push_back(document->Name());
        return names;
    };
    layers.openDocument = [](const schema::ObjectType& type, std::u16string_view name,
                             bool restore) {
        objectmodel::commands::OpenDocumentCommand(true, restore)
            .ExecuteEvent(objectmodel::commands::kMetaTypeDocument, type.Name(), name, u"");
    };
    layers.closeDocuments = [](const schema::ObjectType& type) {
        // The loop walks a separate list, so a change of the table during Close does not disturb
        // the iteration.
        for (documents::Document* document : OpenDocumentsOfType(type))
            document->Close(true);
    };
}

} // namespace vesk::cvo
