// The shapefile export read back with shapelib, a reader apart from the writer: the file set,
// shape types, field layout, values and NULLs, vertices and rings, composed rotations, cut
// names, and the folder's other files left alone.
#include "messages.h"
#include "platform/text/utf.h"
#include "shapefile_export.h"
#include "temp_dir.h"

#include <csignal>
#include <gtest/gtest.h>
#include <shapefil.h>
#include <sys/resource.h>

#include <cstdio>
#include <fstream>
#include <iterator>
#include <set>
#include <sys/wait.h>
#include <unistd.h>

namespace vesk::spatial::link::testing {
namespace {

namespace fs = std::filesystem;

// Longer than the 30-wide text fields, so V2's IDNODE and P1's FROM_NODE are both read back as N
// and 29 digits. Node and link cut alike, which keeps the two values equal in the files.
const std::u16string kLongName = u"N123456789012345678901234567890123456789"; // 40 characters

// The order of the seven types matters: tests rename types[1] and types[2], and the results list
// the written names in this order. Four are written. Hidden, Empty and Flags each give the export
// one reason to leave a type out.
ExportDocument Sample() {
    ExportDocument d;
    ExportType valves{u"Valves", kGraphicNode, true, 90.0, {}, {}};
    // Both filters match "open" but the first carries no rotation, so the search has to go on past
    // it to reach the 30 of the second.
    ExportProperty status{kDiscreteProperty, {}};
    status.filters.push_back({std::nullopt, ExportValue::Text(u"open"), {}, {}});
    status.filters.push_back({30.0, ExportValue::Text(u"open"), {}, {}});
    ExportProperty size{kBoundedProperty, {}};
    // V1's size sits on the lower end of this range and V2's on the upper. V1 still gets no 7, as
    // its expected 165 is just 90 + 30 + 45; V2, with no match among the status filters, gets 90 +
    // 7 = 97.
    size.filters.push_back({7.0, {}, ExportValue::Number(10), ExportValue::Number(20)});
    valves.properties = {status, size};
    ExportGraphic v1;
    v1.name = u"V1";
    v1.at = {10, 20};
    v1.ownRotation = 45;
    v1.feature = std::make_pair(12, std::int64_t{5});
    v1.propertyValues = {ExportValue::Text(u"open"), ExportValue::Number(10)};
    ExportGraphic v2;
    v2.name = kLongName;
    v2.at = {-5.5, -7};
    v2.propertyValues = {ExportValue::Text(u"shut"), ExportValue::Number(20)};
    // The container type is no column of the Valves table. Here it makes Stations a type that
    // another graphic names as its container.
    v2.containerType = u"Stations";
    valves.graphics = {v1, v2};

    ExportType stations{u"Stations", kGraphicNode, true, std::nullopt, {}, {}};
    ExportGraphic s1;
    s1.name = u"S1";
    // The corners are top left, then bottom right. They come back as a closed ring of five
    // vertices starting at the bottom left: (0,0), (0,10), (20,10), (20,0), (0,0). The rotation of
    // 5 goes to its own field and does not turn the ring.
    s1.box = std::make_pair(ExportPoint{0, 10}, ExportPoint{20, 0});
    s1.ownRotation = 5;
    stations.graphics = {s1};

    ExportType pipes{u"Pipes", kGraphicLink, true, std::nullopt, {}, {}};
    ExportGraphic p1;
    p1.name = u"P1";
    // The ends are held apart from the inner points, and the written line is from, points, to. P1
    // therefore has three vertices for its one inner point. P2 has no from end, so its line starts
    // at (3, 3) and its FROM_NODE is NULL.
    p1.from = ExportEnd{kLongName, {-5.5, -7}};
    p1.to = ExportEnd{u"V1", {10, 20}};
    p1.points = {{1, 1}};
    p1.feature = std::make_pair(30, std::int64_t{9});
    ExportGraphic p2;
    p2.name = u"P2";
    p2.to = ExportEnd{u"V1", {10, 20}};
    p2.points = {{3, 3}};
    pipes.graphics = {p1, p2};

    ExportType notes{u"Notes é", kGraphicDrawing, true, std::nullopt, {}, {}};
    ExportGraphic n1;
    // One byte for L and two for each of the 41 é make 83 bytes in UTF-8. A cut at 30 would fall
    // inside an é, so 1 + 14 * 2 = 29 bytes are kept.
    n1.name = u"Lé" + std::u16string(40, u'é');
    n1.at = {1, 2};
    notes.graphics = {n1};

    // Hidden and Flags hold V1, a graphic that is written under Valves, so what keeps them out is
    // the visible flag for one and the kind 1234 for the other, not a lack of content.
    ExportType hidden{u"Hidden", kGraphicNode, false, std::nullopt, {}, {v1}};
    ExportType empty{u"Empty", kGraphicNode, true, std::nullopt, {}, {}};
    ExportType other{u"Flags", 1234, true, std::nullopt, {}, {v1}};
    d.types = {valves, stations, pipes, notes, hidden, empty, other};
    return d;
}

// A column as compared in the layout test. The number of decimals is read but not kept, so a
// change of decimals alone goes unnoticed here.
struct Field {
    std::string name;
    DBFFieldType type;
    int width;
    bool operator==(const Field&) const = default;
};

// Takes the path without extension and opens the geometry and the table separately. The methods
// hand the handles straight to shapelib, so Open() has to be true before they are called.
class ShapefileReader {
  public:
    explicit ShapefileReader(const fs::path& base)
        : shp_(SHPOpen(base.c_str(), "rb")), dbf_(DBFOpen(base.c_str(), "rb")) {}
    ~ShapefileReader() {
        if (shp_) SHPClose(shp_);
        if (dbf_) DBFClose(dbf_);
    }
    bool Open() const { return shp_ && dbf_; }
    int ShapeType() const {
        int n = 0, type = 0;
        // SHPGetInfo fills four doubles per bound, for x, y, z and m, even when the shapes are
        // flat.
        double lo[4], hi[4];
        SHPGetInfo(shp_, &n, &type, lo, hi);
        return type;
    }
    // Counts table records, not shapes. The rows follow the order of the graphics in the type.
    int Count() const { return DBFGetRecordCount(dbf_); }
    std::vector<Field> Fields() const {
        std::vector<Field> out;
        for (int i = 0; i < DBFGetFieldCount(dbf_); ++i) {
            // Room for the eleven characters shapelib may return for a field name, and the
            // terminator.
            char name[12] = {};
            int width = 0, decimals = 0;
            const DBFFieldType type = DBFGetFieldInfo(dbf_, i, name, &width, &decimals);
            out.push_back({name, type, width});
        }
        return out;
    }
    // For a text field shapelib reports an empty value as NULL, so this cannot tell an empty
    // string from a missing one.
    bool Null(int row, const char* field) const {
        return DBFIsAttributeNULL(dbf_, row, DBFGetFieldIndex(dbf_, field));
    }
    // shapelib returns a pointer into a buffer it uses again, so the value is copied before the
    // next read. The field has to exist in the table.
    std::string Text(int row, const char* field) const {
        return DBFReadStringAttribute(dbf_, row, DBFGetFieldIndex(dbf_, field));
    }
    // A NULL also reads as 0 here; ask Null() where the difference matters.
    double Number(int row, const char* field) const {
        return DBFReadDoubleAttribute(dbf_, row, DBFGetFieldIndex(dbf_, field));
    }
    // Vertices of all parts in one list. A shape that cannot be read gives an empty list, which
    // then fails the comparison in the test.
    std::vector<std::pair<double, double>> Vertices(int row) const {
        std::vector<std::pair<double, double>> out;
        SHPObject* o = SHPReadObject(shp_, row);
        if (o == nullptr) return out;
        for (int i = 0; i < o->nVertices; ++i)
            out.emplace_back(o->padfX[i], o->padfY[i]);
        SHPDestroyObject(o);
        return out;
    }

  private:
    SHPHandle shp_;
    DBFHandle dbf_;
};

// Zero stands for no error, so a table of cases can hold good and bad input alike. Exceptions of
// other types are not caught and fail the test.
int ExportErrorOf(const std::function<void()>& f) {
    try {
        f();
    } catch (const ComponentError& e) {
        return e.Number();
    }
    return 0;
}

class ExportFixture : public ::testing::Test {
  protected:
    ExportFixture() : dir_(vesk::testing::MakeTempDir("vesk_export")) {}
    ~ExportFixture() override { fs::remove_all(dir_); }
    // Not created by the fixture: unless a test makes it first, the export has to.
    fs::path Folder() const { return dir_ / "out"; }
    // Lists folders as well as files, so a temporary folder left by the export would show up in
    // the comparison. The folder has to exist, or the iterator throws.
    std::set<std::string> Files() const {
        std::set<std::string> out;
        for (const auto& e : fs::directory_iterator(Folder()))
            out.insert(e.path().filename().string());
        return out;
    }
    // The answer is the reply to the question about overwriting. asked_ adds up over all calls in
    // a test, so a second export that asks brings it to 2.
    ExportResult Export(bool answer = true) {
        return ExportShapefiles(Sample(), Folder(), [&] {
            ++asked_;
            return answer;
        });
    }
    fs::path dir_;
    int asked_ = 0;
};

using ExportLayout = ExportFixture;

TEST_F(ExportLayout, FilesShapesAndFields) {
    const ExportResult result = Export();
    EXPECT_EQ(asked_, 0); // the folder held no shapefile
    EXPECT_EQ(result.written, (std::vector<std::string>{"Valves", "Stations", "Pipes", "Notes é"}));
    EXPECT_EQ(result.failedRecords, 0);
    // Four types with six files each, 24 names, compared as a whole set: a file too many fails
    // just as a missing one does.
    std::set<std::string> expected;
    for (const char* base : {"Valves", "Stations", "Pipes", "Notes é"})
        for (const char* ext : {".shp", ".shx", ".dbf", ".cpg", ".idm", ".ind"})
            expected.insert(std::string(base) + ext);
    EXPECT_EQ(Files(), expected); // no .prj, nothing left of the temporary folder

    using F = std::vector<Field>;
    const struct {
        const char* base;
        int shapeType;
        F fields;
    } layouts[] = {
        {"Valves", SHPT_POINT,
         F{{"IDNODE", FTString, 30},
           {"FeatureCID", FTInteger, 9},
           {"FeatureOID", FTInteger, 9},
           {"X", FTDouble, 24},
           {"Y", FTDouble, 24},
           {"Rotation", FTDouble, 24}}},
        {"Stations", SHPT_ARC, F{{"IDCONT", FTString, 30}, {"Rotation", FTDouble, 24}}},
        {"Pipes", SHPT_ARC,
         F{{"IDLINK", FTString, 30},
           {"FeatureCID", FTInteger, 9},
           {"FeatureOID", FTInteger, 9},
           {"FROM_NODE", FTString, 30},
           {"TO_NODE", FTString, 30}}},
        {"Notes é", SHPT_POINT,
         F{{"IDDRAWING", FTString, 30},
           {"FeatureCID", FTInteger, 9},
           {"FeatureOID", FTInteger, 9},
           {"X", FTDouble, 24},
           {"Y", FTDouble, 24},
           {"Rotation", FTDouble, 24}}},
    };
    for (const auto& l : layouts) {
        ShapefileReader r(Folder() / l.base);
        ASSERT_TRUE(r.Open()) << l.base;
        EXPECT_EQ(r.ShapeType(), l.shapeType) << l.base;
        EXPECT_EQ(r.Fields(), l.fields) << l.base;
    }
    std::ifstream cpg(Folder() / "Valves.cpg");
    std::string encoding;
    std::getline(cpg, encoding);
    EXPECT_EQ(encoding, "UTF-8");
}

TEST_F(ExportLayout, ValuesNullsVerticesAndRotations) {
    Export();
    ShapefileReader valves(Folder() / "Valves");
    ASSERT_EQ(valves.Count(), 2);
    EXPECT_EQ(valves.Text(0, "IDNODE"), "V1");
    EXPECT_EQ(valves.Number(0, "FeatureCID"), 12);
    EXPECT_EQ(valves.Number(0, "FeatureOID"), 5);
    // 90 of the type, 30 of the first matching filter with a rotation, 45 of its own.
    EXPECT_EQ(valves.Number(0, "Rotation"), 165);
    // No discrete match; the bounded filter includes its upper end.
    EXPECT_EQ(valves.Number(1, "Rotation"), 97);
    EXPECT_EQ(valves.Text(1, "IDNODE"), "N12345678901234567890123456789");
    // V2 has no feature, and that must be stored as NULL; Number() would read 0 either way.
    EXPECT_TRUE(valves.Null(1, "FeatureCID"));
    EXPECT_TRUE(valves.Null(1, "FeatureOID"));
    EXPECT_EQ(valves.Vertices(1), (std::vector<std::pair<double, double>>{{-5.5, -7}}));
    EXPECT_EQ(valves.Number(1, "X"), -5.5);

    ShapefileReader stations(Folder() / "Stations");
    ASSERT_EQ(stations.Count(), 1);
    EXPECT_EQ(stations.Vertices(0),
              (std::vector<std::pair<double, double>>{{0, 0}, {0, 10}, {20, 10}, {20, 0}, {0, 0}}));
    EXPECT_EQ(stations.Number(0, "Rotation"), 5);

    ShapefileReader pipes(Folder() / "Pipes");
    ASSERT_EQ(pipes.Count(), 2);
    EXPECT_EQ(pipes.Text(0, "FROM_NODE"), "N12345678901234567890123456789");
    EXPECT_EQ(pipes.Text(0, "TO_NODE"), "V1");
    EXPECT_EQ(pipes.Vertices(0),
              (std::vector<std::pair<double, double>>{{-5.5, -7}, {1, 1}, {10, 20}}));
    EXPECT_TRUE(pipes.Null(1, "FROM_NODE"));
    EXPECT_EQ(pipes.Vertices(1), (std::vector<std::pair<double, double>>{{3, 3}, {10, 20}}));

    // Non-ASCII names are cut on a character boundary within 30 bytes.
    ShapefileReader notes(Folder() / "Notes é");
    ASSERT_EQ(notes.Count(), 1);
    const std::string cut = notes.Text(0, "IDDRAWING");
    EXPECT_LE(cut.size(), 30u);
    EXPECT_EQ(cut, CutUtf8("Lééééééééééééééééééé", 30));
    EXPECT_EQ(cut.size(), 29u);
}

// The number of records ogrinfo finds in a shapefile of the folder with a where clause.
int OgrCount(const fs::path& folder, const std::string& layer, const std::string& where) {
    // Folder and layer stand in single quotes and the clause in double quotes, so that the clause
    // can hold SQL strings in single quotes. Error output joins the same pipe.
    const std::string command =
        "ogrinfo -ro -q '" + folder.string() + "' '" + layer + "' -where \"" + where + "\" 2>&1";
    FILE* pipe = ::popen(command.c_str(), "r");
    if (pipe == nullptr) return -1;
    int count = 0;
    char line[512];
    while (std::fgets(line, sizeof line, pipe) != nullptr)
        count += std::string_view(line).starts_with("OGRFeature(") ? 1 : 0;
    // A failed command gives -1, which no case expects, so a query that could not run is not
    // mistaken for one that found nothing.
    return ::pclose(pipe) == 0 ? count : -1;
}

// Each shapefile has an index over its identifier, which GDAL's reader uses to answer a query
// on it: made after the records, it finds every one of them.
TEST_F(ExportLayout, EachShapefileIsIndexedByItsIdentifierForOtherReaders) {
    Export();
    // The long name is looked up in its cut form, as that is what the table holds. The cases with
    // 0 found still need the query to succeed, for Notes é with a file name outside ASCII.
    const struct {
        const char* base;
        const char* field;
        const char* value;
        int found;
    } cases[] = {
        {"Valves", "IDNODE", "V1", 1}, {"Valves", "IDNODE", "N12345678901234567890123456789", 1},
        {"Valves", "IDNODE", "V3", 0}, {"Stations", "IDCONT", "S1", 1},
        {"Pipes", "IDLINK", "P2", 1},  {"Notes é", "IDDRAWING", "x", 0},
    };
    for (const auto& c : cases) {
        std::ifstream idm(Folder() / (std::string(c.base) + ".idm"));
        const std::string listed((std::istreambuf_iterator<char>(idm)), {});
        EXPECT_NE(listed.find("<FieldName>" + std::string(c.field) + "</FieldName>"),
                  std::string::npos)
            << c.base << ": " << listed;
        EXPECT_EQ(OgrCount(Folder(), c.base, std::string(c.field) + " = '" + c.value + "'"),
                  c.found)
            << c.base << " " << c.value;
    }
}

using ExportFolders = ExportFixture;

TEST_F(ExportFolders, OverwriteYesReplacesOnlyTheWrittenFilesAndNoChangesNothing) {
    fs::create_directories(Folder());
    // Each file holds three bytes that are no shapefile. A size of 3 later shows a file was left
    // alone, and a Valves that opens shows it was replaced.
    for (const char* file : {"unrelated.shp", "unrelated.shx", "unrelated.dbf", "Valves.shp",
                             "Valves.shx", "Valves.dbf", "Valves.prj"})
        std::ofstream(Folder() / file) << "old";
    const std::set<std::string> before = Files();
    EXPECT_TRUE(Export(false).cancelled);
    EXPECT_EQ(asked_, 1);
    EXPECT_EQ(Files(), before);
    EXPECT_EQ(fs::file_size(Folder() / "Valves.shp"), 3u);

    EXPECT_FALSE(Export(true).cancelled);
    EXPECT_EQ(asked_, 2);
    const std::set<std::string> after = Files();
    for (const char* file : {"unrelated.shp", "unrelated.shx", "unrelated.dbf"})
        EXPECT_TRUE(after.contains(file)) << file;
    EXPECT_FALSE(after.contains("Valves.prj")); // a stale companion of the replaced file
    EXPECT_TRUE(ShapefileReader(Folder() / "Valves").Open());
    EXPECT_EQ(fs::file_size(Folder() / "unrelated.shp"), 3u);
}

// An export killed half-way leaves its temporary folder: the next export into that folder
// removes it, and nothing that merely looks like one, nor the folder of an export running now.
TEST_F(ExportFolders, AKilledExportsTemporaryFolderGoesWithTheNextExport) {
    const pid_t gone = ::fork();
    // _exit ends the child without running the exit handlers and buffered output it shares with
    // the test process.
    if (gone == 0) ::_exit(0);
    ASSERT_GT(gone, 0);
    // The child has to be reaped first: until then it stays in the process table as a zombie and
    // its number still belongs to a process.
    ASSERT_EQ(::waitpid(gone, nullptr, 0), gone);
    const std::string killed = ".export-" + std::to_string(gone);
    const std::string running = ".export-" + std::to_string(::getppid());
    // The first two have no process number after the prefix; the third has the number of the
    // test's parent, which is still running.
    const std::string notOurs[] = {".export-notes", ".export-", running};
    for (const std::string& name : {killed, notOurs[0], notOurs[1], notOurs[2]}) {
        fs::create_directories(Folder() / name);
        std::ofstream(Folder() / name / "Valves.shp") << "half";
    }
    // Of the killed process but holding a folder: not what an export leaves.
    const std::string holding = ".export-" + std::to_string(gone) + "0";
    fs::create_directories(Folder() / holding / "inner");

    ASSERT_FALSE(Export(true).cancelled);
    const std::set<std::string> after = Files();
    EXPECT_FALSE(after.contains(killed));
    for (const std::string& name : notOurs)
        EXPECT_TRUE(fs::exists(Folder() / name / "Valves.shp")) << name;
    EXPECT_TRUE(fs::exists(Folder() / holding / "inner"));
}

// Relative folders are taken in the process's current folder (the test's own folder here);
// what is no folder, or cannot become one, raises 1010 and writes nothing.
TEST_F(ExportFolders, RelativeFoldersAreTakenInTheCurrentFolderAndBadOnesRaise1010) {
    std::ofstream(dir_ / "file") << "x";
    const fs::path previous = fs::current_path();
    // The current folder belongs to the whole process. The loop below uses EXPECT and not ASSERT,
    // because a fatal failure would return before the folder is set back.
    fs::current_path(dir_);
    const struct {
        fs::path target;
        int error;
        fs::path written; // where Valves.shp then is
    } cases[] = {
        {"relative/out", 0, dir_ / "relative" / "out"},
        {"made", 0, dir_ / "made"},
        {"file", kCannotCreateWorkspace, {}},
        {"file/out", kCannotCreateWorkspace, {}},
        {dir_ / "file" / "out", kCannotCreateWorkspace, {}},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(ExportErrorOf([&] { ExportShapefiles(Sample(), c.target, [] { return true; }); }),
                  c.error)
            << c.target;
        if (!c.written.empty())
            EXPECT_TRUE(ShapefileReader(c.written / "Valves").Open()) << c.target;
    }
    fs::current_path(previous);
    // Still the one byte written at the start: the refused targets did not replace the file that
    // stood in their way.
    EXPECT_EQ(fs::file_size(dir_ / "file"), 1u);
}

TEST(ExportNames, TypeNamesBecomeOnePlainFileName) {
    const std::pair<std::u16string, std::string> cases[] = {
        {u"Valves", "Valves"},
        {u"../x", "_._x"},
        {u"a/b", "a_b"},
        {u"", "_"},
        {u"..", "___"},
        {u"a\\b:c", "a_b_c"},
        {u"Vannes é", "Vannes é"},
        {u"12\" main", "12_ main"},
        {u"a<b>|c\t", "a_b__c_"},
    };
    for (const auto& [type, file] : cases)
        EXPECT_EQ(ShapefileName(type), file);
    // The limit cuts 300 characters to 200, leaving room for an extension within the 255 bytes
    // that common file systems allow a name.
    EXPECT_EQ(ShapefileName(std::u16string(300, u'x')).size(), 200u);
    // é takes two bytes, so a limit of 2 would split it and only "a" is kept; with 3 the whole
    // text fits.
    EXPECT_EQ(CutUtf8("aé", 2), "a");
    EXPECT_EQ(CutUtf8("aé", 3), "aé");
}

TEST_F(ExportFolders, ATypeNameHoldingAQuoteIsWritten) {
    ExportDocument d = Sample();
    // V2 still names Stations as its container type, which the document no longer has; all four
    // types are written all the same.
    d.types[1].name = u"12\" mains";
    const ExportResult r = ExportShapefiles(d, Folder(), [] { return true; });
    ASSERT_EQ(r.written.size(), 4u);
    EXPECT_EQ(r.written[1], "12_ mains");
    EXPECT_TRUE(fs::exists(Folder() / "12_ mains.shp"));
}

TEST_F(ExportFolders, ClashingNamesAreToldApart) {
    ExportDocument d = Sample();
    // Both names turn into a_b. The first keeps it and the second gets _2, though one type holds
    // nodes and the other links.
    d.types[1].name = u"a/b";
    d.types[2].name = u"a:b";
    const ExportResult r = ExportShapefiles(d, Folder(), [] { return true; });
    EXPECT_EQ(r.written, (std::vector<std::string>{"Valves", "a_b", "a_b_2", "Notes é"}));
}

// Files that may not grow beyond 200 bytes, as on a disk that refuses writes while it has room:
// the driver holds each record back until the next, so the valves' second record is refused.
// The node writer stops there with its message and the export goes on with the next types.
TEST_F(ExportFolders, ANodeRecordThatCannotBeStoredStopsItsWriterWithAMessage) {
    struct rlimit before {};
    ASSERT_EQ(::getrlimit(RLIMIT_FSIZE, &before), 0);
    struct rlimit small = before;
    // Only the soft limit is lowered, so the process may raise it again without special rights.
    small.rlim_cur = 200;
    // By default this signal ends the process. Ignored, it lets the write fail with an error the
    // export can report, so it has to be set before the limit.
    const auto signal_before = std::signal(SIGXFSZ, SIG_IGN);
    ASSERT_EQ(::setrlimit(RLIMIT_FSIZE, &small), 0);
    std::vector<std::pair<std::u16string, std::string>> told;
    ExportResult r;
    try {
        r = ExportShapefiles(
            Sample(), Folder(), [] { return true; },
            [&](std::u16string_view title, std::u16string_view text) {
                told.emplace_back(title, vesk::text::ToUtf8(text));
            });
    } catch (...) {
        ::setrlimit(RLIMIT_FSIZE, &before);
        // Limit and signal are put back on this path too, or later tests in the same process would
        // run under the 200 bytes.
        std::signal(SIGXFSZ, signal_before);
        throw;
    }
    ::setrlimit(RLIMIT_FSIZE, &before);
    std::signal(SIGXFSZ, signal_before);
    // Checked after the limit is restored, since a fatal failure returns at once; told[0] below
    // needs an entry.
    ASSERT_FALSE(told.empty());
    EXPECT_EQ(told[0].first, u"CreateFeatureNodes");
    EXPECT_NE(told[0].second.find("Valves"), std::string::npos) << told[0].second;
    for (const auto& [title, text] : told)
        EXPECT_NE(title, u"CreateFeatureLinks") << text;
    EXPECT_EQ(r.written, (std::vector<std::string>{"Valves", "Stations", "Pipes", "Notes é"}))
        << "the export goes on after the node writer stopped";
}

} // namespace
} // namespace vesk::spatial::link::testing
