// What the plug-in does when the workspace opens or saves a schema document. A document's
// saved layout lives either in its local archive or in the schema tables: opening restores
// from the tables only when there is no archive, and saving to the tables removes the archive
// only once every row is written.
#pragma once

#include "platform/data/connection.h"
#include "spatial/plugin/positions.h"
#include "spatial/plugin/schema_document.h"

namespace vesk::plugin {

class DocumentArchive {
  public:
    virtual ~DocumentArchive() = default;
    virtual bool Exists() const = 0;
    virtual void Delete() = 0;
};

enum class SaveTarget { Cancelled, LocalLayout, SchemaDatabase };

// True when positions were restored: no archive, and the document says they were saved.
bool OnOpenDocument(SchemaDocument& document, const DocumentArchive& archive,
                    PositionProgress* progress = nullptr);

// Saving to the schema tables: the archive goes only when the nodes, the links and the schema
// row were all written (a link whose vertices could not be kept keeps it too). True when the
// layout is in the tables.
bool OnSaveDocument(data::Connection* connection, SchemaDocument& document,
                    DocumentArchive& archive, SaveTarget target, const MessageSink& messages,
                    PositionProgress* progress = nullptr);

} // namespace vesk::plugin
