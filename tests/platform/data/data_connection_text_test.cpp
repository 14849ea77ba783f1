// Connection texts as messages and names show them: the database and host only, read by libpq's
// parser whatever the form; a password noticed, never repeated.
#include "platform/data/connection_text.h"

#include <gtest/gtest.h>

namespace vesk::data {
namespace {

TEST(ConnectionText, DatabaseAndHostOnly) {
    const struct {
        const char* text;
        const char* database;
        const char* host;
        bool password;
        const char* described;
    } cases[] = {
        {"host=/tmp/pg user=vesk dbname=water", "water", "/tmp/pg", false,
         "database \"water\" on host \"/tmp/pg\""},
        {"dbname = 'my water'  host=db.example", "my water", "db.example", false,
         "database \"my water\" on host \"db.example\""},
        {"postgresql://gis@db:5433/water?sslmode=disable", "water", "db", false,
         "database \"water\" on host \"db\""},
        {"user=gis password=secret dbname=water", "water", "", true, "database \"water\""},
        {"postgresql://gis:secret@db/water", "water", "db", true,
         "database \"water\" on host \"db\""},
        {"user=gis", "", "", false, "a database"},
    };
    for (const auto& c : cases) {
        const std::optional<ConnectionTextParts> parts = ParseConnectionText(c.text);
        ASSERT_TRUE(parts) << c.text;
        EXPECT_EQ(parts->database, c.database) << c.text;
        EXPECT_EQ(parts->host, c.host) << c.text;
        EXPECT_EQ(parts->names_password, c.password) << c.text;
        EXPECT_EQ(DescribeConnectionText(c.text), c.described) << c.text;
    }
    // What libpq cannot read is described without a word of it.
    EXPECT_FALSE(ParseConnectionText("dbname='water password=secret"));
    EXPECT_EQ(DescribeConnectionText("dbname='water password=secret"), "a database");
    EXPECT_FALSE(ParseConnectionText("colour=blue dbname=water"));
}

} // namespace
} // namespace vesk::data
