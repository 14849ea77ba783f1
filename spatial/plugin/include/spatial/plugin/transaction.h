// A transaction that rolls back unless committed: nothing of a failed store stays behind.
#pragma once

#include "platform/data/connection.h"

namespace vesk::plugin {

class Transaction {
  public:
    explicit Transaction(data::Connection& connection) : connection_(connection) {
        connection_.Execute("BEGIN");
    }
    ~Transaction() {
        if (open_) {
            try {
                connection_.Execute("ROLLBACK");
            } catch (const data::Error&) {
                // The connection is gone; the server drops the transaction itself.
            }
        }
    }
    Transaction(const Transaction&) = delete;
    Transaction& operator=(const Transaction&) = delete;

    void Commit() {
        connection_.Execute("COMMIT");
        open_ = false;
    }

  private:
    data::Connection& connection_;
    bool open_ = true;
};

} // namespace vesk::plugin
