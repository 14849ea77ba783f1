// What only the OGR sources face: damaged files and tables, names that need quoting, and
// shapefile folders.
#include "gis_sources.h"

#include <gdal_priv.h>

#include <sys/stat.h>

#include <fstream>
#include <iterator>

namespace vesk::gis::testing {
namespace {

// Puts damaged, oddly named and incomplete files before the OGR readers and checks that a failure
// comes back as an Error that says where it lies. The fixture gives its tests a temporary folder;
// Damaged copies the sample GeoPackage there and alters it with SQL, and ErrorOf turns a thrown
// Error into text to search for phrases. Slurp reads a whole file as bytes, both to cut the sample
// short and to show that reading left a file unchanged. The last two tests make folders of
// shapefiles through the workspace class and open them again.
std::string Slurp(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// gtest builds a new fixture for each test, so no test sees another's files, and TearDown removes
// the folder after a failed check too.
class GisOgrFiles : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = vesk::testing::MakeTempDir("vesk_gis"); }
    void TearDown() override { std::filesystem::remove_all(dir_); }

    // A copy of water.gpkg changed by SQL statements (separated by "; "), run through GDAL so
    // that the GeoPackage's own triggers work (they complain of a damaged blob, and go on).
    std::filesystem::path Damaged(const std::string& sql) {
        std::filesystem::path copy = CopyOfWater(dir_);
        // Drivers must be registered before the first open. Calling this again does no harm, so a
        // test need not count on another having run earlier.
        GDALAllRegister();
        GDALDatasetUniquePtr ds(GDALDataset::Open(copy.c_str(), GDAL_OF_VECTOR | GDAL_OF_UPDATE));
        // A plain runtime_error, thrown outside ErrorOf, ends the test as a failed setup and
        // cannot pass for an expected Error.
        if (!ds) throw std::runtime_error("cannot open the copy");
        // Takes one statement per round. After the last one find gives npos, min turns that into
        // the text's length, and at lands beyond the end, which stops the loop. A "; " inside a
        // quoted SQL string would be cut as well, so the statements must not contain one.
        for (std::size_t at = 0; at < sql.size();) {
            std::size_t end = std::min(sql.find("; ", at), sql.size());
            // Handlers form a stack; pushing and popping around the single call keeps later GDAL
            // messages from being silenced too.
            CPLPushErrorHandler(CPLQuietErrorHandler);
            OGRLayer* result = ds->ExecuteSQL(sql.substr(at, end - at).c_str(), nullptr, nullptr);
            CPLPopErrorHandler();
            // Only a statement with a result gives a layer. It belongs to the dataset and has to
            // be handed back before the dataset closes.
            if (result) ds->ReleaseResultSet(result);
            at = end + 2;
        }
        // Returning destroys ds, which closes the dataset, so the changes are in the file before
        // the caller opens it.
        return copy;
    }

    // Runs f and gives the message of the Error it throws, or "no error" when it returns. The
    // phrases the tests look for do not occur in "no error", so a refusal that fails to come also
    // fails the search. Exceptions of other kinds pass through and fail the test.
    static std::string ErrorOf(const std::function<void()>& f) {
        try {
            f();
        } catch (const Error& e) {
            return e.what();
        }
        return "no error";
    }

    std::filesystem::path dir_;
};

// GDAL's PostgreSQL driver takes active_schema=, schemas= and tables= out of the text in any
// letter case and wherever they stand, then hands the rest to libpq: only a plain key of its
// own is cut alike here; anywhere else the text is refused.
TEST(GisOgrConnectionText, WhatLibpqReadsOnceTheDriverKeysAreOut) {
    // A nullopt means the text is refused. A key that is cut leaves one space in its place beside
    // the separator already there, so "dbname=water active_schema=public" ends in two spaces.
    // Besides the keys inside values, the refused rows hold a quoted driver value, spaces around
    // "=", a capital letter in the key, a repeated key, an escaped space and the URL form.
    const std::pair<const char*, std::optional<std::string>> cases[] = {
        {"host=/s dbname=water", "host=/s dbname=water"},
        {"dbname=water active_schema=public", "dbname=water  "},
        {"tables=sch_map,sch_layer dbname=water schemas=a,b", "  dbname=water  "},
        // Inside a value the driver's cut would join "password=" to the keys libpq reads.
        {"dbname=water application_name=zzactive_schema=\\ password=secret", std::nullopt},
        {"dbname=water application_name=zzACTIVE_SCHEMA=\\ password=secret", std::nullopt},
        {"dbname=water application_name=zztables=a,b\\ password=secret", std::nullopt},
        {"dbname=water application_name='x schemas = y z' password=secret", std::nullopt},
        {"dbname=water active_schema='a b' password=secret", std::nullopt},
        {"dbname=water active_schema = public", std::nullopt},
        {"dbname=water Tables=sch_map", std::nullopt},
        {"dbname=water tables=a tables=b", std::nullopt},
        {"dbname=water active_schema=pu\\ blic", std::nullopt},
        {"postgresql:///water?tables=sch_map", std::nullopt},
        // A key name that is not followed by "=" is not the driver's.
        {"dbname=water application_name=mytables", "dbname=water application_name=mytables"},
    };
    for (const auto& [in, expected] : cases)
        EXPECT_EQ(ogr::LibpqText(in), expected) << in;
}

TEST_F(GisOgrFiles, DamagedTablesGiveOneErrorNamingTableAndRow) {
    struct Case {
        const char* name;
        const char* sql;
        std::vector<const char*> says;
    };
    // Most rows break one link or one value of the sample's own tables, and all phrases in says
    // must be found, leaving the wording between them free. The cycle takes two statements: layer
    // 100 is put under layer 1, then layer 1 under layer 100, so following parents runs 1, 100, 1.
    // The versions "1e10" and "1x" both begin with 1, so a reader that stopped at the first other
    // character would take them for version 1. The id 5000000000 is beyond the 4294967295 that 32
    // bits can reach.
    const Case cases[] = {
        {"element of a missing class",
         "UPDATE sch_net_element SET class_id = 99 WHERE eid = 5",
         {"\"sch_net_element\", row 5", "class 99 does not exist"}},
        {"edge ending at a missing junction",
         "UPDATE sch_net_edge SET to_eid = 999999 WHERE fid = 1",
         {"\"sch_net_edge\"", "end 999999 is not a junction"}},
        {"layer of a missing class",
         "UPDATE sch_layer SET class_id = 42 WHERE name = 'Hydrants'",
         {"\"sch_layer\", row", "class 42 does not exist"}},
        {"group-layer cycle",
         "INSERT INTO sch_layer(layer_id, map_id, parent_layer_id, position, kind, name, visible) "
         "VALUES (100, 1, 1, 9, 'group', 'Inner', 1); UPDATE sch_layer SET parent_layer_id = 100 "
         "WHERE layer_id = 1",
         {"\"sch_layer\", layer", "cycle"}},
        {"newer layout",
         "UPDATE sch_meta SET value = '2' WHERE name = 'version'",
         {"\"sch_meta\"", "version 2"}},
        {"version in exponent form",
         "UPDATE sch_meta SET value = '1e10' WHERE name = 'version'",
         {"\"sch_meta\"", "version 1e10"}},
        {"version followed by letters",
         "UPDATE sch_meta SET value = '1x' WHERE name = 'version'",
         {"\"sch_meta\"", "version 1x"}},
        {"class id past 32 bits",
         "UPDATE sch_feature_class SET class_id = 5000000000 WHERE class_id = 3",
         {"\"sch_feature_class\", row 3", "does not fit 32 bits"}},
        {"class of a missing table",
         "UPDATE sch_feature_class SET table_name = 'nowhere' WHERE class_id = 3",
         {"\"sch_feature_class\", row 3", "table \"nowhere\" does not exist"}},
        {"network edges stored as points",
         "UPDATE gpkg_geometry_columns SET geometry_type_name = 'POINT' WHERE table_name = 'pipes'",
         {"\"sch_feature_class\", row", "layer \"pipes\" holds points", "edges need lines"}},
        {"network junctions stored as lines",
         "UPDATE gpkg_geometry_columns SET geometry_type_name = 'LINESTRING' "
         "WHERE table_name = 'hydrants'",
         {"layer \"hydrants\" holds lines", "junctions need points"}},
        {"renderer value of a missing symbol",
         "UPDATE sch_renderer_value SET symbol_id = 777 WHERE fid = 2",
         {"\"sch_renderer_value\", row 2", "symbol 777 does not exist"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = Damaged(c.sql);
        // Opening alone has to fail: no class is searched here, so a broken link may not wait
        // until a feature is read.
        std::string error = ErrorOf([&] { ogr::Open(file.string()); });
        for (const char* part : c.says)
            EXPECT_NE(error.find(part), std::string::npos) << error;
        // The next case makes its copy in the same folder.
        std::filesystem::remove(file);
    }
}

TEST_F(GisOgrFiles, DamagedGeometryFailsTheReadNamingTableAndRow) {
    struct Case {
        const char* name;
        const char* sql;
    };
    // The blobs start with 4750, the letters GP, then version and flags. The first has version 01;
    // the second has flags 0B, which hold envelope kind 5. In the third the count E8030000 is
    // little-endian for 1000 points, while the 16 bytes after it hold one.
    const Case cases[] = {
        {"blob version 1", "UPDATE pipes SET geom = X'4750010100000000' WHERE fid = 3"},
        {"envelope flag 5", "UPDATE pipes SET geom = X'4750000B00000000' WHERE fid = 3"},
        {"point count beyond the bytes",
         "UPDATE pipes SET geom = "
         "X'47500001000000000102000000E8030000000000000000F03F000000000000F03F' WHERE fid = 3"},
        {"not a blob at all", "UPDATE pipes SET geom = X'00' WHERE fid = 3"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = Damaged(c.sql);
        // Opening must still succeed, since the damage lies in one feature's shape and comes to
        // light only when that row is read.
        auto data = ogr::Open(file.string());
        FeatureClass& pipes = *data->ClassByName("pipes");
        // This walk ends at the first Error, which gives the message; the second walk below shows
        // what happens after it.
        std::string error = ErrorOf([&] {
            Feature f;
            for (auto cursor = pipes.Search(); cursor->Next(f);) {
            }
        });
        EXPECT_NE(error.find("table \"pipes\", row 3"), std::string::npos) << error;
        // The reading goes on after the row it told.
        std::int64_t read = 0, failed = 0;
        // The try stands inside the loop, so after an Error the same cursor is asked again. That
        // needs a cursor which has already moved past the bad row: one that stayed on it would
        // throw for ever and the loop would not end.
        auto cursor = pipes.Search();
        for (Feature f;;) {
            try {
                if (!cursor->Next(f)) break;
                ++read;
            } catch (const Error&) {
                ++failed;
            }
        }
        EXPECT_EQ(failed, 1);
        // Count still includes row 3, so the rows read are one fewer.
        EXPECT_EQ(read, pipes.Count() - 1);
        EXPECT_NE(ErrorOf([&] { pipes.Find(3); }).find("row 3"), std::string::npos);
        EXPECT_TRUE(pipes.Find(4).has_value()) << "the other rows still read";
        std::filesystem::remove(file);
    }
}

TEST_F(GisOgrFiles, FilesThatAreNoGeoPackage) {
    std::string water = Slurp(WaterFile());
    struct Case {
        const char* name;
        std::string bytes;
    };
    // The truncated file still begins with a real SQLite header, so a look at the first bytes
    // alone would take it for a database.
    const Case cases[] = {
        {"text", "hello, map\n"},
        {"truncated", water.substr(0, 3000)},
        {"empty", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        std::filesystem::path file = dir_ / "bad.gpkg";
        // The unnamed stream is destroyed at the end of this statement, which flushes and closes
        // the file before Open reads it. Each case overwrites the bytes of the one before.
        std::ofstream(file, std::ios::binary) << c.bytes;
        std::string error = ErrorOf([&] { ogr::Open(file.string()); });
        EXPECT_NE(error.find(file.string()), std::string::npos) << error;
    }
    EXPECT_NE(ErrorOf([&] { ogr::Open((dir_ / "missing.gpkg").string()); }).find("no such file"),
              std::string::npos);
    // A host that begins with a slash is a socket folder to libpq. This one does not exist, so the
    // connection fails without a server or a network. The message must name the kind of source but
    // not carry the password.
    std::string pg =
        ErrorOf([&] { ogr::Open("PG:host=/nonexistent user=vesk password=secret dbname=x"); });
    EXPECT_NE(pg.find("PostGIS"), std::string::npos) << pg;
    EXPECT_EQ(pg.find("secret"), std::string::npos) << "a connection text is never repeated";
}

TEST_F(GisOgrFiles, GpkgContentsNamingAMissingTable) {
    // gpkg_contents is the GeoPackage's own list of tables, so here the broken link lies outside
    // the sch_ tables. The insert picks the row's number, so the check asks only that some row is
    // named.
    std::filesystem::path file = Damaged("INSERT INTO gpkg_contents(table_name, data_type, "
                                         "identifier) VALUES ('ghost', 'features', 'ghost')");
    std::string error = ErrorOf([&] { ogr::Open(file.string()); });
    EXPECT_NE(error.find("table \"gpkg_contents\", row "), std::string::npos) << error;
    EXPECT_NE(error.find("table \"ghost\" does not exist"), std::string::npos) << error;
}

TEST_F(GisOgrFiles, QuotedNamesRoundTripAndReadingChangesNothing) {
    // Builds the source in memory, writes it as a GeoPackage and reads that back. Both kinds of
    // quote stand in the table name, the field name and the value, so a place that failed to
    // escape them would break the statement or change the result.
    fake::Source s("quotes");
    ClassInfo info{
        7, "we\"ird 'pipes", "Weird", "", FeatureType::Simple, GeometryType::Polyline, "", {}};
    s.AddClass(info, {{"o'k \"f\"", "Quoted", FieldType::Text, 20, {}}});
    Feature f = s.ClassById(7)->Create();
    f.shape = Geometry::MakePolyline();
    f.shape.AppendPoint({0, 0});
    f.shape.AppendPoint({1, 1});
    f.values = {std::string("it's \"quoted\"")};
    s.Put(f);
    std::filesystem::path file = dir_ / "quotes.gpkg";
    samples::WriteGeoPackage(s, file);
    std::string before = Slurp(file);
    {
        auto data = ogr::Open(file.string());
        FeatureClass& c = *data->ClassById(7);
        EXPECT_EQ(c.Info().name, info.name);
        // The field was added as o'k "f", so the lookup must ignore letter case and keep the
        // quotes.
        EXPECT_EQ(c.FieldIndex("O'K \"F\""), 0);
        auto got = c.Find(1);
        ASSERT_TRUE(got);
        EXPECT_EQ(got->values, f.values);
        EXPECT_EQ(c.Count(), 1);
    }
    // The block above has ended and closed the source, so a write held back until closing would
    // show here as well.
    EXPECT_EQ(Slurp(file), before) << "a source opened to read is not written";
    // SQLite keeps its write-ahead log beside the database as quotes.gpkg-wal. The += lengthens
    // the file name, where / would add a folder level.
    std::filesystem::path wal = file;
    wal += "-wal";
    EXPECT_FALSE(std::filesystem::exists(wal));
}

TEST_F(GisOgrFiles, ShapefileFolderMakesListsAndDeletesClasses) {
    // Neither "export" nor "shapes" exists yet, so Create has to make the parent folder too.
    std::filesystem::path folder = dir_ / "export" / "shapes";
    auto ws = ogr::ShapefileWorkspace::Create(folder);
    EXPECT_TRUE(ws->ClassNames().empty());
    std::vector<Field> fields{{"IDNODE", "", FieldType::Text, 30, {}},
                              {"FeatureCID", "", FieldType::Integer, 0, {}},
                              {"X", "", FieldType::Double, 0, {}}};
    // The reference is used again after a second class has been made, so CreateClass must not move
    // classes it has already handed out.
    FeatureClass& nodes = ws->CreateClass("Pump", fields, GeometryType::Point);
    ws->CreateClass("Main", {{"IDLINK", "", FieldType::Text, 30, {}}}, GeometryType::Polyline);
    Feature n = nodes.Create();
    n.shape = Geometry::MakePoint({10, 20});
    // Values follow the order of fields. 0.125 is exact in binary and in decimal, so the text form
    // in the .dbf file can give it back without rounding and plain equality will do.
    n.values = {std::string("N1"), std::int64_t{123456789}, 0.125};
    // Stored with neither shape nor values set, to show that nulls survive: a null shape and a
    // null integer, not a zero.
    Feature empty = nodes.Create();
    ws->Data().StartEditing();
    nodes.Store(n);
    nodes.Store(empty);
    ws->Data().StopEditing(true);

    // A second workspace on the same folder takes its answers from the files, so StopEditing(true)
    // must have written them although ws is still open.
    auto reread = ogr::ShapefileWorkspace::Open(folder);
    auto names = reread->ClassNames();
    // The order in which classes are listed is not part of what is checked.
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Main", "Pump"}));
    FeatureClass& pump = *reread->Data().ClassByName("Pump");
    EXPECT_EQ(pump.Fields()[1].type, FieldType::Integer);
    std::vector<Feature> rows;
    Feature f;
    for (auto c = pump.Search(); c->Next(f);)
        rows.push_back(f);
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].values, n.values);
    EXPECT_EQ(rows[0].shape, n.shape);
    EXPECT_TRUE(rows[1].shape.IsNull());
    EXPECT_TRUE(IsNull(rows[1].values[1]));

    for (const char* bad : {"", ".", "..", "../up", "a/b", "a\\b", "12\" main", "a|b", "tab\there"})
        EXPECT_THROW(reread->CreateClass(bad, fields, GeometryType::Point), Error) << bad;
    EXPECT_THROW(reread->CreateClass("Pump", fields, GeometryType::Point), Error) << "exists";
    EXPECT_THROW(reread->DeleteClass("../Pump"), Error);

    reread->DeleteClass("Pump");
    EXPECT_EQ(reread->ClassNames(), std::vector<std::string>{"Main"});
    // A shapefile is several files that share one stem. Deleting Pump must take all of them; a
    // .dbf or .shx left behind would show up here by its stem.
    for (auto& entry : std::filesystem::directory_iterator(folder))
        EXPECT_EQ(entry.path().stem(), "Main") << entry.path();
    // A well-formed name whose class is gone gives NotFound.
    EXPECT_THROW(reread->DeleteClass("Pump"), NotFound);
    EXPECT_THROW(ogr::ShapefileWorkspace::Open(dir_ / "missing"), Error);
}

// A folder the driver could not read as it is: a pipe among the shapefile's files (which would
// block the open for ever) and a shapefile without its index (which it would leave out). Each is
// told by name; a pipe of another kind is passed over.
TEST_F(GisOgrFiles, ShapefileFolderWithAPipeOrWithoutAnIndexSaysSo) {
    // Makes a good folder with two classes, then removes the files in drop and puts a named pipe
    // at fifo unless that is null. The order matters: mkfifo fails on a path that exists, so
    // Pump.dbf has to go before a pipe can take its name.
    const auto folderWith = [&](const char* name, const std::vector<std::string>& drop,
                                const char* fifo) {
        const std::filesystem::path folder = dir_ / name;
        auto ws = ogr::ShapefileWorkspace::Create(folder);
        ws->CreateClass("Pump", {{"IDNODE", "", FieldType::Text, 30, {}}}, GeometryType::Point);
        ws->CreateClass("Main", {{"IDLINK", "", FieldType::Text, 30, {}}}, GeometryType::Polyline);
        // Closes the workspace first, so its files are written out and no longer in use when they
        // are removed or replaced.
        ws.reset();
        for (const std::string& file : drop)
            std::filesystem::remove(folder / file);
        if (fifo != nullptr) {
            // EXPECT and not ASSERT, because ASSERT returns without a value and this lambda has to
            // return a path.
            EXPECT_EQ(::mkfifo((folder / fifo).c_str(), 0600), 0);
        }
        return folder;
    };
    const struct {
        const char* name;
        std::vector<std::string> drop;
        const char* fifo;
        const char* says; // empty: opens
    } cases[] = {
        {"pipe", {"Pump.dbf"}, "Pump.dbf", "\"Pump.dbf\" is not a regular file"},
        {"noindex", {"Main.shx"}, nullptr, "shapefile \"Main\" has no index file"},
        {"otherpipe", {}, "notes.txt", ""},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        const std::filesystem::path folder = folderWith(c.name, c.drop, c.fifo);
        const std::string error = ErrorOf([&] { ogr::Open(folder.string()); });
        // A case with no phrase has to open, so its result is compared with what ErrorOf gives
        // after a normal return.
        if (*c.says == '\0') {
            EXPECT_EQ(error, "no error");
            continue;
        }
        EXPECT_NE(error.find(c.says), std::string::npos) << error;
        // The workspace has its own way into the folder and must give the same phrase as the
        // general Open above.
        EXPECT_NE(ErrorOf([&] { ogr::ShapefileWorkspace::Open(folder); }).find(c.says),
                  std::string::npos);
    }
}

} // namespace
} // namespace vesk::gis::testing
