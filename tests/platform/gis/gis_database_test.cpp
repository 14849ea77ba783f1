// Database files of a workspace: made once, named only inside their folder, tables from fields.
#include "platform/gis/database_workspace.h"
#include "temp_dir.h"

#include <gtest/gtest.h>

namespace vesk::gis {
namespace {

// Takes one workspace through its life in a fresh temporary folder: create it, add a table with
// awkward names, read the field names back in order, then close it and open it again by name.
// Refusals are checked on the way, for tables while the workspace is open and for file names once
// it is closed.
TEST(GisDatabase, MakesTheFileAndTablesFromFields) {
    auto dir = vesk::testing::MakeTempDir("vesk_gis");
    auto ws = DatabaseWorkspace::Create(dir, "CvTemp");
    EXPECT_EQ(ws->File(), dir / "CvTemp.mdb");
    ws->CreateTable("CVIT_NODE \"x\"", {{"ID", "", FieldType::ObjectId, 0, {}},
                                        {"DOCID", "", FieldType::Integer, 0, {}},
                                        {"X", "", FieldType::Double, 0, {}},
                                        {"SUB'TYPE", "", FieldType::Text, 25, {}}});
    std::vector<std::string> names;
    for (const auto& c : ws->Connection().Fields("CVIT_NODE \"x\""))
        names.push_back(c.name);
    EXPECT_EQ(names, (std::vector<std::string>{"ID", "DOCID", "X", "SUB'TYPE"}));
    EXPECT_THROW(ws->CreateTable("CVIT_NODE \"x\"", {{"A", "", FieldType::Integer, 0, {}}}), Error);
    // Each field would do alone; two ObjectId fields in one table are what is refused.
    EXPECT_THROW(ws->CreateTable("two keys", {{"A", "", FieldType::ObjectId, 0, {}},
                                              {"B", "", FieldType::ObjectId, 0, {}}}),
                 Error);
    // Lets go of the workspace first, so the calls below meet only the file left on disk.
    ws.reset();

    EXPECT_THROW(DatabaseWorkspace::Create(dir, "CvTemp"), Error) << "never replaced";
    EXPECT_NO_THROW(DatabaseWorkspace::Open(dir, "CvTemp"));
    EXPECT_THROW(DatabaseWorkspace::Open(dir, "Missing"), Error);
    for (const char* bad : {"", ".", "..", "../up", "a/b", "a\\b"}) {
        EXPECT_THROW(DatabaseWorkspace::Create(dir, bad), Error) << bad;
        EXPECT_THROW(DatabaseWorkspace::Open(dir, bad), Error) << bad;
    }
    std::filesystem::remove_all(dir);
}

} // namespace
} // namespace vesk::gis
