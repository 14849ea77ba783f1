/*
 * Backs the choice of a document type and of one of its stored schemas. Choosing or typing a type
 * sets current_ and runs Reload, which reads that type's rows from KVR_SCHEMA and sorts them;
 * TakeRow then picks one by its place in the sorted list. current_ points into types_, which the
 * constructor fills, so types_ must not be changed while a type is current.
 */
#include "spatial/plugin/new_document_model.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <set>

namespace vesk::plugin {

namespace {

std::string Entry(const SchemaType& t) {
    return t.description.empty() ? t.name : t.description;
}

std::string Upper(std::string text) {
    // toupper is undefined for negative values, which a plain char can hold, hence the cast to
    // unsigned char first.
    for (char& c : text)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return text;
}

} // namespace

// A type listed for both selection and tracing appears twice here; NewDocumentModel's constructor
// keeps the first.
std::vector<SchemaType> TypesForOpening(const SchemaTypes& types) {
    std::vector<SchemaType> all = types.ForSelection();
    all.insert(all.end(), types.ForTracing().begin(), types.ForTracing().end());
    return all;
}

NewDocumentModel::NewDocumentModel(data::Connection* connection, std::vector<SchemaType> types,
                                   MessageSink messages)
    : connection_(connection), messages_(std::move(messages)) {
    // The type box holds each entry once, where it first came.
    std::vector<std::string> seen;
    for (SchemaType& t : types) {
        std::string key = Upper(Entry(t));
        if (std::find(seen.begin(), seen.end(), key) != seen.end()) continue;
        seen.push_back(std::move(key));
        types_.push_back(std::move(t));
    }
}

std::vector<std::string> NewDocumentModel::TypeEntries() const {
    std::vector<std::string> entries;
    for (const SchemaType& t : types_)
        entries.push_back(Entry(t));
    return entries;
}

void NewDocumentModel::ChooseType(int index) {
    if (index < 0 || index >= static_cast<int>(types_.size())) {
        TypeText({});
        return;
    }
    current_ = &types_[static_cast<std::size_t>(index)];
    type_text_ = TypeEntries()[static_cast<std::size_t>(index)];
    Reload();
}

void NewDocumentModel::TypeText(std::string text) {
    const auto entries = TypeEntries();
    // The match is exact, letter case included. Text that is no entry leaves no current type, and
    // Reload then just empties the list.
    auto it = std::find(entries.begin(), entries.end(), text);
    current_ =
        it == entries.end() ? nullptr : &types_[static_cast<std::size_t>(it - entries.begin())];
    type_text_ = std::move(text);
    Reload();
}

void NewDocumentModel::Reload() {
    // Cleared before the early returns, so a missing type or a failed query never leaves the
    // former type's rows on show.
    name_.clear();
    taken_.reset();
    rows_.clear();
    if (current_ == nullptr) return;
    if (connection_ == nullptr) {
        messages_("Error while getting connection.");
        return;
    }
    const std::array<data::OwnedValue, 1> params{data::OwnedValue::Text(current_->name)};
    // A type named "TEST" lists the schemas of every type.
    const bool every_type = Upper(current_->name) == "TEST";
    data::Snapshot rows;
    try {
        if (every_type)
            connection_->Select(
                "SELECT SCHEMA_ID, SCHEMA_NAME, VERSION_NAME FROM KVR_SCHEMA ORDER BY SCHEMA_ID",
                {}, rows);
        else
            connection_->Select("SELECT SCHEMA_ID, SCHEMA_NAME, VERSION_NAME FROM KVR_SCHEMA "
                                "WHERE SCHEMA_TYPE_NAME = ? ORDER BY SCHEMA_ID",
                                params, rows);
    } catch (const data::Error& e) {
        messages_(e.what());
        return;
    }
    // One row per name, whatever its letter case: the first stored.
    std::set<std::string> names;
    for (std::size_t r = 0; r < rows.RowCount(); ++r) {
        data::Value id = rows.Cell(r, 0), name = rows.Cell(r, 1), version = rows.Cell(r, 2);
        if (id.kind != data::ValueKind::Int) continue;
        std::string text = name.kind == data::ValueKind::Text ? std::string(name.bytes) : "";
        // Names differing only in case count as one; the query's order makes the lowest SCHEMA_ID
        // win.
        if (!names.insert(Upper(text)).second) continue;
        rows_.push_back({static_cast<int>(id.i), std::move(text),
                         version.kind == data::ValueKind::Text ? std::string(version.bytes) : ""});
    }
    // SortBy flips the direction when given the column already sorted. Flipping it here first
    // cancels that, so a reload keeps the user's order: true becomes false here and true again in
    // SortBy.
    descending_ = !descending_;
    SortBy(sort_column_);
}

void NewDocumentModel::SortBy(int column) {
    // The same column again reverses the order; another column starts ascending.
    descending_ = column == sort_column_ ? !descending_ : false;
    sort_column_ = column;
    auto key = [column](const StoredSchemaRow& r) -> const std::string& {
        return column == 1 ? r.version : r.name;
    };
    // The sort is stable, so rows with equal keys, such as one shared version, keep the order they
    // had.
    std::stable_sort(rows_.begin(), rows_.end(), [&](const auto& a, const auto& b) {
        return descending_ ? key(b) < key(a) : key(a) < key(b);
    });
}

void NewDocumentModel::TakeRow(std::size_t index) {
    if (index >= rows_.size()) return;
    // A copy, so later sorting does not change what was taken.
    taken_ = rows_[index];
    name_ = taken_->name;
}

std::optional<StoredSchemaRow> NewDocumentModel::Taken() const {
    // A taken row whose stored name is empty counts as nothing taken.
    if (name_.empty()) return std::nullopt;
    return taken_;
}

} // namespace vesk::plugin
