/*
 * Ties opening and saving a document to its positions in the schema tables, with the archive's
 * presence deciding whether they are read back.
 */
#include "spatial/plugin/document_events.h"

#include "spatial/plugin/schema_tables.h"

namespace vesk::plugin {

bool OnOpenDocument(SchemaDocument& document, const DocumentArchive& archive,
                    PositionProgress* progress) {
    if (archive.Exists()) return false;
    if (!IsFlagSet(document.Attribute("INITIALIZE").value_or(std::string()))) return false;
    RestorePositions(document, progress);
    return true;
}

bool OnSaveDocument(data::Connection* connection, SchemaDocument& document,
                    DocumentArchive& archive, SaveTarget target, const MessageSink& messages,
                    PositionProgress* progress) {
    if (target != SaveTarget::SchemaDatabase) return false;
    if (connection == nullptr) {
        messages("Error while getting connection.");
        return false;
    }
    SaveResult saved = SavePositions(*connection, document, messages, progress);
    // A save that went through but left links out also stops here, so the archive survives; its
    // deletion must stay after this test.
    if (!saved.saved || saved.links_not_saved > 0) return false;
    archive.Delete();
    return true;
}

} // namespace vesk::plugin
