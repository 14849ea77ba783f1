// Saving the layout of a schema document into its rows, and putting it back from the user data
// the document's rows give its graphics.
#pragma once

#include "platform/data/connection.h"
#include "spatial/plugin/schema_document.h"
#include "spatial/plugin/schema_store.h"

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::plugin {

// The document's "ID_SCHEMA": a 32-bit whole number naming a schema, else nothing.
std::optional<int> ParseSchemaId(std::string_view text);

struct SaveResult {
    bool saved = false;
    // Links whose vertices would not fit their column; each was reported and keeps the
    // vertices it had in the table.
    std::size_t links_not_saved = 0;
};

// What a long save or restore shows: a phase for the nodes, then one for the links, each with
// the number of graphics of its kind, and a step per item.
class PositionProgress {
  public:
    virtual ~PositionProgress() = default;
    virtual void Phase(const std::string& text, std::int32_t count) = 0;
    virtual void Step() = 0;
};

// Writes node places, link vertices and the view's scalings in one transaction, then the same
// values into the graphics' user data. A failure writes nothing and is told to messages.
SaveResult SavePositions(data::Connection& connection, SchemaDocument& document,
                         const MessageSink& messages, PositionProgress* progress = nullptr);

// Puts back the saved scalings, node places and rotations, and link vertices of the graphics
// marked saved; values that do not read as numbers are passed over.
void RestorePositions(SchemaDocument& document, PositionProgress* progress = nullptr);

} // namespace vesk::plugin
