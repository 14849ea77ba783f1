// Schema tables on each back end, records to store in them, and a connection that fails on
// cue as a server that goes away.
#pragma once

#include "backend_fixture.h"
#include "spatial/plugin/recordsets.h"
#include "spatial/plugin/schema_store.h"
#include "spatial/plugin/schema_tables.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::plugin::testing {

using data::MemoryRecordset;
using data::OwnedValue;

// Gives the store and flow tests their data, their database and their failures. Records is filled
// row by row in memory, PluginDatabase creates the schema tables on the back end under test and
// passes such recordsets to StoreSchema, and Rows reads the outcome back as lines of text.
// FailingConnection wraps a real connection and makes a chosen statement throw, so a test can
// afterwards inspect the tables through the unwrapped one.
struct Records {
    MemoryRecordset nodes, links;
    Records() {
        CreateNodesRecordset(nodes);
        CreateLinksRecordset(links);
    }
    void Node(const std::string& id, double x = 1.5) {
        nodes.AddNew();
        nodes.SetText("EXTERNAL_ID", id);
        nodes.SetReal("X_GEO", x);
        nodes.SetInt("OBJECT_OID", 42);
    }
    void Link(const std::string& id, const std::string& from, const std::string& to) {
        links.AddNew();
        links.SetText("EXTERNAL_ID", id);
        links.SetText("FROM_EID", from);
        links.SetText("TO_EID", to);
        links.SetText("LIST_POINTS", "1;2.5;3");
    }
};

class PluginDatabase : public data::testing::BackendTest {
  protected:
    void SetUp() override {
        BackendTest::SetUp();
        // Comes after the base SetUp, as it needs the connection prepared there.
        CreateSchemaTables(*db);
    }

    // Whatever the store reports is collected in messages, so a test can check the wording or that
    // nothing was said.
    StoreResult Store(Records& r, const std::string& name, int id = -1,
                      const std::string& selection = "", const std::string& type = "Water") {
        return StoreSchema(db.get(), &r.nodes, &r.links, {type, name, "", selection}, id,
                           [this](const std::string& m) { messages.push_back(m); });
    }

    // Rows of a query as text, "|" between cells, "~" for NULL.
    std::vector<std::string> Rows(const std::string& sql) {
        data::Snapshot rows;
        db->Select(sql, {}, rows);
        std::vector<std::string> out;
        for (std::size_t r = 0; r < rows.RowCount(); ++r) {
            std::string line;
            for (std::size_t c = 0; c < rows.Width(); ++c) {
                // The kind decides the text: a row of 5, NULL and 1.5 becomes "5|~|1.500000",
                // since std::to_string writes six decimals. The "~" keeps NULL apart from an empty
                // text, which leaves its cell blank.
                data::Value v = rows.Cell(r, c);
                if (c) line += "|";
                if (v.kind == data::ValueKind::Null)
                    line += "~";
                else if (v.kind == data::ValueKind::Int)
                    line += std::to_string(v.i);
                else if (v.kind == data::ValueKind::Real)
                    line += std::to_string(v.r);
                else
                    line += std::string(v.bytes);
            }
            out.push_back(line);
        }
        return out;
    }

    std::vector<std::string> messages;
};

// Passes statements to a real connection until it is told to fail, as a server that goes away.
class FailingConnection final : public data::Connection {
  public:
    // fail_at is the number of statements let through before the failure, so 0 fails the first
    // one. The inner connection is not owned and must outlive this object.
    FailingConnection(data::Connection& inner, int fail_at) : inner_(inner), left_(fail_at) {}
    data::Backend Kind() const override { return inner_.Kind(); }
    std::int64_t Execute(std::string_view sql, std::span<const OwnedValue> params) override {
        // A rollback is neither counted nor failed. The caller can thus still undo its work on the
        // real connection, which the test goes on using.
        bool ends = sql == "ROLLBACK";
        // With 2, two statements pass and the third throws. The counter is then below zero, so
        // later statements pass again: the failure happens once. Select and the other calls are
        // not counted.
        if (!ends && left_-- == 0) throw data::Error("server closed the connection");
        return inner_.Execute(sql, params);
    }
    void Select(std::string_view sql, std::span<const OwnedValue> params,
                data::Snapshot& out) override {
        inner_.Select(sql, params, out);
    }
    int ParameterCount(std::string_view sql) override { return inner_.ParameterCount(sql); }
    std::vector<data::Column> Describe(std::string_view sql) override {
        return inner_.Describe(sql);
    }
    void SelectPage(std::string_view sql, std::span<const OwnedValue> params, std::size_t skip,
                    std::size_t take, data::Snapshot& out, bool& more) override {
        inner_.SelectPage(sql, params, skip, take, out, more);
    }
    std::vector<std::string> SystemTables() override { return inner_.SystemTables(); }
    std::string_view RowIdSelect() const override { return inner_.RowIdSelect(); }
    std::string_view RowIdColumn() const override { return inner_.RowIdColumn(); }

  protected:
    const CatalogueSql& Catalogue() const override {
        // Static, because a reference to it is returned and must stay valid after the call.
        static const CatalogueSql none{"", "", "", ""};
        return none;
    }

  private:
    data::Connection& inner_;
    int left_;
};

} // namespace vesk::plugin::testing
