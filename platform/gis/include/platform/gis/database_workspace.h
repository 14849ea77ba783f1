// The platform's database files: one file per workspace, named by a folder, a name and ".mdb",
// holding tables made from field lists. Here the file is an SQLite database reached through
// platform/data, with the same tables and columns.
#pragma once

#include "platform/data/connection.h"
#include "platform/gis/dataset.h"

#include <filesystem>
#include <memory>
#include <string_view>
#include <vector>

namespace vesk::gis {

class DatabaseWorkspace {
  public:
    // The name must be one plain file name (no separator, not "." or ".."); the file is
    // FOLDER/NAME.mdb. Open wants an existing file; Create makes a new one and never replaces.
    static std::unique_ptr<DatabaseWorkspace> Open(const std::filesystem::path& folder,
                                                   std::string_view name);
    static std::unique_ptr<DatabaseWorkspace> Create(const std::filesystem::path& folder,
                                                     std::string_view name);

    const std::filesystem::path& File() const { return file_; }
    data::Connection& Connection() { return *db_; }
    // A table of the fields in order; an object-id field becomes its integer key.
    void CreateTable(std::string_view table, const std::vector<Field>& fields);

  private:
    DatabaseWorkspace(std::filesystem::path file, bool create);
    std::filesystem::path file_;
    std::unique_ptr<data::Connection> db_;
};

} // namespace vesk::gis
