// Node and link rows, and the writer that appends them. Rows go in by column position in
// batches of one multi-row INSERT each, so a population of many elements prepares few
// statements; Flush writes what is pending.
#pragma once

#include "platform/data/connection.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::spatial::docgen {

// Bound parameter values.
data::OwnedValue IntParam(std::int64_t v);
data::OwnedValue RealParam(double v);

struct NodeRow {
    std::int32_t doc_id = 0;
    std::int32_t eid = 0;
    std::int32_t class_id = 0;
    std::int64_t oid = 0;
    std::int32_t sub_id = 0;
    double x = 0, y = 0;
    std::int32_t state = 1;
    std::string subtype;
};

struct LinkEnd {
    std::int32_t eid = 0;
    std::int32_t class_id = 0;
    std::int64_t oid = 0;
    std::int32_t sub_id = 0;
};

struct LinkRow {
    std::int32_t doc_id = 0;
    std::int32_t eid = 0;
    std::int32_t class_id = 0;
    std::int64_t oid = 0;
    std::int32_t sub_id = 0;
    LinkEnd from, to;
    std::int32_t state = 1;
    std::string subtype;
};

class RowWriter {
  public:
    enum class Table { Nodes, Links };
    RowWriter(data::Connection& db, Table table);
    // Pending rows are not written by the destructor: a caller that fails drops them.
    void Add(const NodeRow& row);
    void Add(const LinkRow& row);
    void Flush();
    std::size_t Written() const { return written_; }

  private:
    void Added();
    std::string Insert(std::size_t rows) const;

    data::Connection* db_;
    Table table_;
    std::size_t width_;
    std::string full_batch_;
    std::vector<data::OwnedValue> pending_;
    std::size_t written_ = 0;
};

// BEGIN on construction, ROLLBACK on destruction unless committed.
class Transaction {
  public:
    explicit Transaction(data::Connection& db);
    ~Transaction();
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;
    void Commit();

  private:
    data::Connection* db_;
    bool open_ = true;
};

} // namespace vesk::spatial::docgen
