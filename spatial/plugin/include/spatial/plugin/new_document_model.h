// What the new-document and open-document dialogs show and answer, without widgets: the type
// box over the offered schema types, the stored schemas of the current type (one row per
// schema, by its identifier), the name and the rule of the accept button. The open dialog
// takes its name only from a row (TakeRow); the new dialog's name may also be typed.
#pragma once

#include "platform/data/connection.h"
#include "spatial/plugin/schema_store.h"
#include "spatial/plugin/schema_types.h"

#include <optional>
#include <string>
#include <vector>

namespace vesk::plugin {

struct StoredSchemaRow {
    int schema_id = 0;
    std::string name;
    std::string version;
};

// The types the open dialog offers: those for the selection, then those for tracing.
std::vector<SchemaType> TypesForOpening(const SchemaTypes& types);

class NewDocumentModel {
  public:
    NewDocumentModel(data::Connection* connection, std::vector<SchemaType> types,
                     MessageSink messages);

    // The type box: the descriptions (the name when a type has none), in the offered order.
    std::vector<std::string> TypeEntries() const;
    // Choosing an entry, or typing a text that names none (no current type). Either way the
    // list is read again, the name box emptied and the row taken before forgotten.
    void ChooseType(int index);
    void TypeText(std::string text);
    const SchemaType* CurrentType() const { return current_; }

    // The stored schemas of the current type, in the list's order.
    const std::vector<StoredSchemaRow>& Rows() const { return rows_; }
    // Sorts by a column (0 name, 1 version); the same column again reverses the order.
    void SortBy(int column);

    void SetName(std::string name) { name_ = std::move(name); }
    const std::string& Name() const { return name_; }
    // Takes a listed schema: its name goes to the name box.
    void TakeRow(std::size_t index);

    bool CreateEnabled() const { return !name_.empty() && !type_text_.empty(); }

    // What the caller reads after Create: the type and provider (empty without a current
    // type), the typed name, and the schema taken from the list while the name box is not empty.
    std::string DocType() const { return current_ ? current_->name : std::string(); }
    std::string ClassId() const { return current_ ? current_->provider : std::string(); }
    std::optional<StoredSchemaRow> Taken() const;

  private:
    void Reload();

    data::Connection* connection_;
    std::vector<SchemaType> types_;
    MessageSink messages_;
    const SchemaType* current_ = nullptr;
    std::string type_text_;
    std::vector<StoredSchemaRow> rows_;
    std::optional<StoredSchemaRow> taken_;
    std::string name_;
    int sort_column_ = 0;
    bool descending_ = false;
};

} // namespace vesk::plugin
