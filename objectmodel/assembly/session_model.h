// The session's schematic model: read when a session opens, written when it
// is saved, released when it closes. Each behaviour is bound as its block is
// read, and one of "OnInitApplication" runs then, before the rest is read.
#pragma once

#include "data/data_source_table.h"
#include "objectmodel/schema/model.h"
#include "session/session.h"

#include <optional>
#include <string>
#include <string_view>

namespace vesk::objectmodel {

// The model of the open session; empty while none is open.
schema::Model& SessionModel();

// Reads the model file at path into the session's model, which is replaced
// only when the whole file was read; then sets the model version, the graphic
// folders, the execution mode and the engine's log recording. The behaviours
// are bound, and "OnInitApplication" run, while it reads. A failure is
// reported as a file error and sets state.error.
void ReadSessionModel(Session& session, std::u16string_view path, FileReadState& state);

// Writes the session's model at path, aside and renamed, with the session's
// graphic folders (their defaults when empty, created beside the file) and
// execution mode. A failure is shown and sets state.error; the old file stays.
void WriteSessionModel(Session& session, std::u16string_view path, FileReadState& state);

// Empties the model: its types, associations and behaviours.
void ReleaseSessionModel();

// The parent of a graphic type (graphic meta type) or document type
// (document and view meta types) of the session's model.
std::optional<std::u16string> ParentTypeName(int metaType, std::u16string_view typeName);

// Points the types and the query and point-list attributes that read from the
// entry (under from, or its name) at to, so that they read from its new
// connection or under its new key; the number of types and attributes changed.
int RenameDataSourceInTypes(const DataSourceEntry& entry, std::u16string_view from,
                            std::u16string_view to);

} // namespace vesk::objectmodel
