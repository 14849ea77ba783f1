// The process-wide table of data sources, from name (exact, case-sensitive)
// to entry. Filled from the session file's connections and by the workspace;
// a session reset keeps it, so the next session naming a source reuses its
// open connection. Entries never move while they are in the table.
#pragma once

#include "platform/data/connection.h"

#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::objectmodel {

// The kinds of data source, as session files and callers name them.
inline constexpr int kDaoDatabase = 0;
inline constexpr int kDaoOdbcDirect = 1;
inline constexpr int kAdoWithParameters = 2;
inline constexpr int kAdoWithoutParameters = 3;

inline bool IsDaoKind(int kind) {
    return kind == kDaoDatabase || kind == kDaoOdbcDirect;
}

struct DataSourceEntry {
    std::u16string name;
    // The database file (kind 0) or data-link file (kinds 2 and 3) actually opened.
    std::u16string fileName;
    bool dao = false;
    int kind = kAdoWithoutParameters;
    // The open connection, whatever the kind; none when opening failed.
    std::shared_ptr<data::Connection> connection;
    // What the connection was opened with, written back into the data-link file.
    std::string connectionString;
};

class DataSourceTable {
  public:
    static DataSourceTable& Instance();

    DataSourceEntry* Find(std::u16string_view key);
    // The first entry in table order (the order of insertion); none when empty.
    DataSourceEntry* First();
    // Puts the entry under key, replacing nothing: an existing key keeps its
    // entry and that one is returned.
    DataSourceEntry& Insert(std::u16string key, DataSourceEntry entry);
    // Moves the entry under a new key, keeping its place in table order; false when there is
    // no entry under from or another one under to.
    bool Rekey(std::u16string_view from, std::u16string to);
    // The keys in table order.
    const std::vector<std::u16string>& Keys() const { return order_; }
    // Drops every entry and closes its connection.
    void Clear();

  private:
    std::unordered_map<std::u16string, std::unique_ptr<DataSourceEntry>> entries_;
    std::vector<std::u16string> order_;
};

} // namespace vesk::objectmodel
