/*
 * Opens or creates a database file in a folder and makes tables in it. Open and Create both turn a
 * name into a path through FileOf and check the disk before the constructor connects, so a wrong
 * name or a missing file is reported first. Errors of the data library are rethrown as this
 * namespace's Error with the file path added.
 */
#include "platform/gis/database_workspace.h"

namespace vesk::gis {
namespace {

std::filesystem::path FileOf(const std::filesystem::path& folder, std::string_view name) {
    // The length 3 is given because the set ends in a zero character, which a plain literal would
    // cut off. "roads" becomes roads.mdb in the folder, while "a/b" and ".." are refused.
    bool plain = !name.empty() && name != "." && name != ".." &&
                 name.find_first_of(std::string_view("/\\\0", 3)) == std::string_view::npos;
    if (!plain) throw Error("\"" + std::string(name) + "\" is not a plain database name");
    return folder / (std::string(name) + ".mdb");
}

} // namespace

DatabaseWorkspace::DatabaseWorkspace(std::filesystem::path file, bool create)
    : file_(std::move(file)) {
    data::Options options;
    options.create = create;
    try {
        db_ = data::Connection::Open("sqlite:" + file_.string(), options);
    } catch (const data::Error& e) {
        throw Error(file_.string() + ": " + e.what());
    }
}

std::unique_ptr<DatabaseWorkspace> DatabaseWorkspace::Open(const std::filesystem::path& folder,
                                                           std::string_view name) {
    std::filesystem::path file = FileOf(folder, name);
    if (!std::filesystem::is_regular_file(file))
        throw Error(file.string() + ": no such database file");
    return std::unique_ptr<DatabaseWorkspace>(new DatabaseWorkspace(file, false));
}

std::unique_ptr<DatabaseWorkspace> DatabaseWorkspace::Create(const std::filesystem::path& folder,
                                                             std::string_view name) {
    std::filesystem::path file = FileOf(folder, name);
    // Creating does not reuse a file: whatever already has this path, even a folder, makes the
    // call fail.
    if (std::filesystem::exists(file))
        throw Error(file.string() + ": the database file exists already");
    return std::unique_ptr<DatabaseWorkspace>(new DatabaseWorkspace(file, true));
}

void DatabaseWorkspace::CreateTable(std::string_view table, const std::vector<Field>& fields) {
    if (fields.empty()) throw Error("table \"" + std::string(table) + "\" needs a field");
    // The statement is built completely before it runs, so an error thrown in the loop leaves the
    // database as it was. An object-id field OID and a text field Name of length 20 give OID
    // INTEGER PRIMARY KEY, Name VARCHAR(20), with the names quoted.
    std::string sql = "CREATE TABLE " + data::QuoteIdentifier(table) + " (";
    bool keyed = false;
    for (std::size_t i = 0; i < fields.size(); ++i) {
        const Field& f = fields[i];
        sql += (i ? ", " : "") + data::QuoteIdentifier(f.name);
        switch (f.type) {
        case FieldType::ObjectId:
            // A column-level PRIMARY KEY may appear once in a table, so a second one is refused
            // here with a clearer message.
            if (keyed) throw Error("table \"" + std::string(table) + "\" has two object-id fields");
            keyed = true;
            sql += " INTEGER PRIMARY KEY";
            break;
        case FieldType::Integer:
            sql += " INTEGER";
            break;
        case FieldType::Double:
            sql += " DOUBLE";
            break;
        case FieldType::Text:
            sql += f.length > 0 ? " VARCHAR(" + std::to_string(f.length) + ")" : " TEXT";
            break;
        }
    }
    try {
        db_->Execute(sql + ")");
    } catch (const data::Error& e) {
        throw Error(file_.string() + ": table \"" + std::string(table) +
                    "\" cannot be made: " + e.what());
    }
}

} // namespace vesk::gis
