// Exporting a space and its legend as enhanced metafiles.
#include <algorithm>
#include <cstdint>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <map>
#include <string>
#include <unistd.h>
#include <utility>
#include <vector>

#include "display/devices/metafile_export.h"
#include "faulty_disk.h"
#include "platform/gdi/dc.h"
#include "platform/win/scripted_ui.h"
#include "spaces_support.h"

namespace vesk::testing {
namespace {

// Record types as they stand in the first four bytes of each metafile record.
constexpr std::int32_t kPolyline = 4;
constexpr std::int32_t kTextOut = 84;
constexpr std::int32_t kEndOfFile = 14;

// Record counts by type of a metafile whose header and record chain agree; empty otherwise
// (the failures say why).
std::map<std::int32_t, int> RecordTypes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // Copies the bytes out, so that the offset needs no alignment. It checks no bounds: callers
    // make sure that at + 4 bytes exist.
    const auto word = [&](std::size_t at) {
        std::int32_t v = 0;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        return v;
    };
    std::map<std::int32_t, int> types;
    // The size test must come first, since it makes the header words up to offset 52 readable here
    // and further down.
    if (bytes.size() < 88 || word(0) != 1 || word(40) != 0x464D4520) {
        ADD_FAILURE() << file << ": no metafile header";
        return {};
    }
    // The header is itself a record, so the walk starts at 0 and counts it, as the header's own
    // count does.
    std::size_t at = 0, records = 0;
    std::int32_t last = 0;
    while (at + 8 <= bytes.size()) {
        last = word(at);
        const auto length = static_cast<std::size_t>(word(at + 4));
        // Each record holds at least its type and length, 8 bytes. A length of 0 would keep the
        // walk on the same record for ever.
        if (length < 8 || length % 4 != 0) {
            ADD_FAILURE() << file << ": record " << records << " of length " << length;
            return {};
        }
        ++types[last];
        at += length;
        ++records;
    }
    // The lengths must add up to the file's size exactly. A last record that claims too much would
    // carry the walk past the end, and stray bytes would stop it short.
    EXPECT_EQ(at, bytes.size()) << file;
    EXPECT_EQ(last, kEndOfFile) << file;
    EXPECT_EQ(word(48), static_cast<std::int32_t>(bytes.size())) << file << ": header's size";
    EXPECT_EQ(word(52), static_cast<std::int32_t>(records)) << file << ": header's count";
    EXPECT_GT(word(32) - word(24), 0) << file << ": the frame's width";
    EXPECT_GT(word(36) - word(28), 0) << file << ": the frame's height";
    return types;
}

// Gives each test a folder of its own for the exported files, so that a test can count what an
// export leaves behind. The process id in the folder's name keeps test runs at the same time
// apart, and TearDown empties the place for the next test in the process.
class MetafileExportTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        dir_ = std::filesystem::temp_directory_path() / ("vesk-emf-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir_);
    }
    void TearDown() override {
        SpaceTest::TearDown();
        std::filesystem::remove_all(dir_);
    }
    // Widens the path one byte at a time, which gives the right name only for ASCII paths.
    std::u16string Name(const char* leaf) const {
        const std::string s = (dir_ / leaf).string();
        return {s.begin(), s.end()};
    }
    // Counts everything in the folder, so a temporary file left by an export shows up as one entry
    // too many.
    long Entries() const {
        return std::distance(std::filesystem::directory_iterator(dir_),
                             std::filesystem::directory_iterator());
    }
    // Two named stations joined by a link, shown in a windowed space.
    void* Net() {
        void* a = FCreateNode(10.0, 10.0, FObjectName, u"North", 0);
        void* b = FCreateNode(80.0, 60.0, FObjectName, u"South", 0);
        EXPECT_NE(FCreateLink(FOriginNode, a, FExtremityNode, b, 0), nullptr);
        return DrawnSpace(0, 100, 0, 100, 200, 200);
    }

    std::filesystem::path dir_;
};

// The file holds the text as UTF-16.
bool HoldsText(const std::filesystem::path& file, std::u16string_view text) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    // The text is compared as raw bytes, two for each char16_t in the machine's own order,
    // anywhere in the file and without regard to record borders.
    const std::string wanted(reinterpret_cast<const char*>(text.data()), text.size() * 2);
    return bytes.find(wanted) != std::string::npos;
}

TEST_F(MetafileExportTest, TheSpaceIsWrittenWithTheNetsLinesAndTexts) {
    void* space = Net();
    void* drawing = FCreateDrawing(0.0, 0.0, 0);
    FAddDrawingItem(drawing, 0, FPolyline, FPoint, 20.0, 80.0, FPoint, 60.0, 80.0, FTextSize, 8.0,
                    FText, 30.0, 85.0, u"Depot", 0);
    // The export writes what the window shows.
    FDisplayNet(nullptr, space, 0);
    // Taken after the net is displayed, so that records made by displaying are not blamed on the
    // export.
    const std::size_t records = GetStoreMemory().live_records;

    FCreateEmfFile(space, Name("plan.emf").c_str());
    EXPECT_EQ(FErrorCode, 0);
    const auto types = RecordTypes(dir_ / "plan.emf");
    EXPECT_EQ(types.count(kPolyline) ? types.at(kPolyline) : 0, 2)
        << "the link and the drawing's line";
    // Only the drawing's Depot is written as text. The names North and South identify the stations
    // and are not drawn.
    EXPECT_EQ(types.count(kTextOut) ? types.at(kTextOut) : 0, 1);
    EXPECT_TRUE(HoldsText(dir_ / "plan.emf", u"Depot"));
    EXPECT_EQ(Entries(), 1) << "no legend space, no legend file, nothing left aside";
    // Nothing stays open or recorded after the export.
    EXPECT_EQ(GetCurrentDrawingSpace(), nullptr);
    EXPECT_FALSE(IsPrintingOrRecording());
    EXPECT_EQ(GetStoreMemory().live_records, records);

    // Written again, while another device is selected, the file is replaced whole.
    SetDeviceSelector(kPostscriptDevice);
    FCreateEmfFile(space, Name("plan.emf").c_str());
    EXPECT_EQ(GetDeviceSelector(), kPostscriptDevice);
    SetDeviceSelector(kWindowDevice);
    // Equal counts for every record type show that the second export neither added to the first
    // file nor left part of it behind.
    EXPECT_EQ(RecordTypes(dir_ / "plan.emf"), types);
    EXPECT_EQ(Entries(), 1);
}

// What a reader places where: the header's frame and bounds, and every point of the lines and
// boxes drawn, carried through the mapping records to device units (which are 0.01 mm here).
struct Placed {
    // Both rectangles are in the order left, top, right, bottom.
    std::int32_t frame[4] = {}, bounds[4] = {};
    bool mapped = false;
    std::vector<std::pair<double, double>> points;
};

Placed PlacedPoints(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    const std::string bytes{std::istreambuf_iterator<char>(in), {}};
    const auto word = [&](std::size_t at) {
        std::int32_t v = 0;
        std::memcpy(&v, bytes.data() + at, sizeof v);
        return v;
    };
    Placed out;
    // A file too short for a header gives no points and no mapping, which the tests then report as
    // failures.
    if (bytes.size() < 88) return out;
    for (int i = 0; i < 4; ++i) {
        out.bounds[i] = word(8 + 4 * i);
        out.frame[i] = word(24 + 4 * i);
    }
    // Until a mapping record comes, coordinates pass through unchanged. The extents start at 1
    // because place divides by the window's.
    double windowOrg[2] = {0, 0}, viewportOrg[2] = {0, 0}, windowExt[2] = {1, 1},
           viewportExt[2] = {1, 1};
    // Shifts by the window origin, scales by the ratio of the extents and adds the viewport
    // origin. With both origins 0, a window extent of 200 and a viewport extent of 5000, x = 100
    // lands at 2500.
    const auto place = [&](std::int32_t x, std::int32_t y) {
        out.points.emplace_back((x - windowOrg[0]) * viewportExt[0] / windowExt[0] + viewportOrg[0],
                                (y - windowOrg[1]) * viewportExt[1] / windowExt[1] +
                                    viewportOrg[1]);
    };
    for (std::size_t at = 0; at + 8 <= bytes.size();) {
        const std::int32_t type = word(at), length = word(at + 4);
        if (length < 8) break;
        switch (type) {
        // The four mapping records share one layout, a pair of numbers at offsets 8 and 12, and
        // differ only in which pair they set. Since the walk follows the file's order, each point
        // is placed with the mapping in force when it was drawn.
        case 9:
        case 10:
        case 11:
        case 12: {
            double* pair = type == 9    ? windowExt
                           : type == 10 ? windowOrg
                           : type == 11 ? viewportExt
                                        : viewportOrg;
            pair[0] = word(at + 8), pair[1] = word(at + 12);
            out.mapped = true;
            break;
        }
        // The point count is at offset 24 and the points start at 28, 8 bytes each, so point 2 has
        // its x at 44 and its y at 48.
        case kPolyline:
            for (std::int32_t i = 0; i < word(at + 24); ++i)
                place(word(at + 28 + 8 * i), word(at + 32 + 8 * i));
            break;
        case 42: // ellipse
        case 43: // rectangle
            // Two opposite corners are enough, as only the extent of the shape matters to the
            // tests.
            place(word(at + 8), word(at + 12));
            place(word(at + 16), word(at + 20));
            break;
        default:
            break;
        }
        at += static_cast<std::size_t>(length);
    }
    return out;
}

TEST_F(MetafileExportTest, TheDrawingLiesInsideItsFrame) {
    void* space = Net();
    FDisplayNet(nullptr, space, 0);
    FCreateEmfFile(space, Name("plan.emf").c_str());
    ASSERT_EQ(FErrorCode, 0);
    const Placed p = PlacedPoints(dir_ / "plan.emf");
    EXPECT_TRUE(p.mapped) << "mapping records follow the header";
    const auto* f = p.frame;
    EXPECT_EQ(f[0], 0);
    EXPECT_EQ(f[1], 0);
    EXPECT_GT(f[2], 0);
    EXPECT_GT(f[3], 0);
    // The bounds cover the drawing inside the frame.
    const auto* b = p.bounds;
    EXPECT_LE(b[0], b[2]);
    EXPECT_LE(b[1], b[3]);
    // The bounds must lie within the frame exactly, while the points below may be one unit outside
    // it to allow for rounding.
    EXPECT_TRUE(b[0] >= f[0] && b[1] >= f[1] && b[2] <= f[2] && b[3] <= f[3])
        << "bounds (" << b[0] << ", " << b[1] << ")-(" << b[2] << ", " << b[3] << ")";
    ASSERT_FALSE(p.points.empty());
    for (const auto& [x, y] : p.points)
        EXPECT_TRUE(x >= f[0] - 1 && y >= f[1] - 1 && x <= f[2] + 1 && y <= f[3] + 1)
            << "(" << x << ", " << y << ")";
}

// A reader shows the picture at the window's size on the screen: the frame is the window's
// pixels in hundredths of a millimetre, and the net fills it as it fills the window (the link
// runs from 10 to 80 across and from 10 to 60 up a space of 100 by 100), not as a speck of one
// unit a pixel in its corner.
TEST_F(MetafileExportTest, TheNetFillsTheFrameAtTheWindowsSize) {
    void* space = Net();
    FCreateEmfFile(space, Name("plan.emf").c_str());
    ASSERT_EQ(FErrorCode, 0);
    const Placed p = PlacedPoints(dir_ / "plan.emf");
    const gdi::HDC screen = gdi::GetScreenDC();
    // The screen's width in millimetres times 100, over its width in pixels. A screen 320 mm and
    // 1280 pixels wide would give 25 units a pixel, and a window of 200 pixels a frame of 5000.
    const double unitsPerPixel = gdi::GetDeviceCaps(screen, gdi::HORZSIZE) * 100.0 /
                                 gdi::GetDeviceCaps(screen, gdi::HORZRES);
    const double width = p.frame[2] - p.frame[0], height = p.frame[3] - p.frame[1];
    // Within the pixel or two the space's edges round to.
    EXPECT_NEAR(width, 200 * unitsPerPixel, 2 * unitsPerPixel);
    // The height uses the horizontal scale as well, so the check counts on square pixels.
    EXPECT_NEAR(height, 200 * unitsPerPixel, 2 * unitsPerPixel);
    ASSERT_FALSE(p.points.empty());
    // Each extreme starts at the opposite edge, so that the first point already replaces it.
    double left = width, right = 0, top = height, bottom = 0;
    for (const auto& [x, y] : p.points) {
        left = std::min(left, x), right = std::max(right, x);
        top = std::min(top, y), bottom = std::max(bottom, y);
    }
    // The stations' symbols stand a little beyond the link's ends.
    EXPECT_NEAR(left / width, 0.1, 0.05);
    EXPECT_NEAR(right / width, 0.8, 0.05);
    // Device y runs downwards while the space's y runs up. The link's upper end at 60 is therefore
    // 0.4 of the height from the top, and its lower end at 10 is 0.9.
    EXPECT_NEAR(top / height, 0.4, 0.05);
    EXPECT_NEAR(bottom / height, 0.9, 0.05);
    // The header's bounds say the same.
    EXPECT_GT(p.bounds[2] - p.bounds[0], 0.6 * width);
}

TEST_F(MetafileExportTest, TheLegendSpaceGoesToItsOwnFile) {
    void* space = Net();
    const int n = FCreateWindow(0, FVeskWindow, 0, 0, 100, 100, 0);
    // No legend is displayed here. A space that bears the legend's name for this space is enough
    // for the export to find it and write it.
    const std::u16string legendName = LegendSpaceName(R(space));
    void* legend =
        FCreateSpace(0.0, 10.0, 0.0, 10.0, FWindowNumber, n, FObjectName, legendName.c_str(), 0);
    ASSERT_NE(legend, nullptr);
    // Makes sure that the name leads back to this space, so that a missing file below cannot come
    // from a failed lookup.
    ASSERT_EQ(FGetObjectByName(F_SPACE_TYPE, legendName.c_str()), legend);

    FCreateEmfFile(space, Name("plan.emf").c_str());
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_FALSE(RecordTypes(dir_ / "plan.emf").empty());
    // The legend's file ends in .wmf but must pass the same enhanced metafile checks as the plan.
    EXPECT_FALSE(RecordTypes(dir_ / "plan_Legend.wmf").empty());
    FCreateEmfFile(space, Name("net").c_str());
    EXPECT_FALSE(RecordTypes(dir_ / "net").empty());
    EXPECT_FALSE(RecordTypes(dir_ / "net_Legend.wmf").empty());
    // Two exports of two files each, and nothing besides.
    EXPECT_EQ(Entries(), 4);
}

// A disk that fills up, or a rename that fails, is an I/O error, and the picture written before
// stays whole; the legend's file is reported the same way.
TEST_F(MetafileExportTest, AFileThatCannotBeWrittenIsReportedAndTheOldOneStays) {
    void* space = Net();
    const int n = FCreateWindow(0, FVeskWindow, 0, 0, 100, 100, 0);
    const std::u16string legendName = LegendSpaceName(R(space));
    ASSERT_NE(
        FCreateSpace(0.0, 10.0, 0.0, 10.0, FWindowNumber, n, FObjectName, legendName.c_str(), 0),
        nullptr);
    FCreateEmfFile(space, Name("plan.emf").c_str());
    ASSERT_EQ(FErrorCode, 0);
    const auto read = [&](const char* leaf) {
        std::ifstream in(dir_ / leaf, std::ios::binary);
        return std::string{std::istreambuf_iterator<char>(in), {}};
    };
    // The bytes of a good export are kept, to be compared after each failed one.
    const std::string plan = read("plan.emf"), legend = read("plan_Legend.wmf");

    struct Case {
        // The number of bytes the disk takes before it is full, and the name of the call that is
        // made to fail.
        std::size_t room;
        const char* failing;
    };
    // With no room nothing can be written; with 100 bytes the 88 byte header fits but not the
    // whole picture; with plenty of room the data is written and the rename fails.
    for (const Case& c : {Case{0, ""}, Case{100, ""}, Case{1 << 20, "rename"}}) {
        SCOPED_TRACE(c.room);
        {
            // The faults last only as long as this object. The block ends before the files are
            // read back and counted.
            const FaultyDisk disk(c.room, c.failing);
            FCreateEmfFile(space, Name("plan.emf").c_str());
        }
        EXPECT_EQ(FErrorCode, FERR_IO);
        EXPECT_EQ(read("plan.emf"), plan);
        EXPECT_EQ(read("plan_Legend.wmf"), legend);
        EXPECT_EQ(Entries(), 2) << "nothing left aside";
    }
    // The picture fits and the legend does not.
    {
        // The 16 bytes left after the plan are fewer than the legend's header needs, so this
        // failure falls on the second file. Only the legend is compared with its old bytes here.
        const FaultyDisk disk(plan.size() + 16);
        FCreateEmfFile(space, Name("plan.emf").c_str());
    }
    EXPECT_EQ(FErrorCode, FERR_IO);
    EXPECT_EQ(read("plan_Legend.wmf"), legend);
    EXPECT_EQ(Entries(), 2);
    EXPECT_EQ(GetCurrentDrawingSpace(), nullptr);
    EXPECT_FALSE(IsPrintingOrRecording());
}

TEST_F(MetafileExportTest, LegendFileNamesKeepTheirFolder) {
    // The extension starts at the last dot of the last path part: net.tar.emf loses only .emf, and
    // the dot in maps.v2 is left alone. Both kinds of slash end a folder. A dot that opens the
    // name starts no extension, so .emf is kept whole.
    const std::pair<std::u16string, std::u16string> cases[] = {
        {u"plan.emf", u"plan_Legend.wmf"},
        {u"plan", u"plan_Legend.wmf"},
        {u"a.b", u"a_Legend.wmf"},
        {u"net.tar.emf", u"net.tar_Legend.wmf"},
        {u"maps.v2/plan", u"maps.v2/plan_Legend.wmf"},
        {u"C:\\maps.d\\plan.emf", u"C:\\maps.d\\plan_Legend.wmf"},
        {u"maps/.emf", u"maps/.emf_Legend.wmf"},
        {u"p", u"p_Legend.wmf"},
    };
    for (const auto& [file, legend] : cases)
        EXPECT_EQ(LegendFileName(file), legend) << std::string(file.begin(), file.end());
}

TEST_F(MetafileExportTest, BadSpacesAndNamesWriteNothing) {
    void* space = Net();
    void* node = FCreateNode(1.0, 1.0, 0);
    void* windowless = FCreateSpace(0.0, 10.0, 0.0, 10.0, 0);
    void* deleted = FCreateSpace(0.0, 10.0, 0.0, 10.0, 0);
    // The handle is kept after the deletion on purpose, to show that a stale space is refused like
    // an object of the wrong type.
    FDeleteSpace(deleted);
    struct Case {
        void* space;
        std::u16string name;
        int error;
    };
    // A space without a window is no error, it just writes nothing. Handles that are not live
    // spaces give 901, and names that cannot be opened give the file error.
    const Case cases[] = {
        {nullptr, Name("a.emf"), 901},       {node, Name("b.emf"), 901},
        {deleted, Name("c.emf"), 901},       {windowless, Name("d.emf"), 0},
        {space, u"", FERR_CANNOT_OPEN_FILE}, {space, Name("missing/e.emf"), FERR_CANNOT_OPEN_FILE},
    };
    // Must exist before the loop, so that the message box is recorded in it.
    win::ScriptedUi ui;
    for (const Case& c : cases) {
        FCreateEmfFile(c.space, c.name.c_str());
        EXPECT_EQ(FErrorCode, c.error) << std::string(c.name.begin(), c.name.end());
    }
    // The metafile that could not be created is also told in a message box.
    ASSERT_EQ(ui.Calls().size(), 1u);
    EXPECT_EQ(ui.Calls()[0].kind, win::UiKind::MessageBox);
    // A null name is passed over without an error and without a file, unlike a name that cannot be
    // opened.
    FCreateEmfFile(space, nullptr);
    EXPECT_EQ(FErrorCode, 0);
    EXPECT_EQ(Entries(), 0);
    EXPECT_EQ(GetCurrentDrawingSpace(), nullptr) << "a failed metafile is not left open";

    FCloseVesk();
    // After closing, the error is 10 even with a good file name, and still nothing is written.
    FCreateEmfFile(space, Name("f.emf").c_str());
    EXPECT_EQ(FErrorCode, 10);
    EXPECT_EQ(Entries(), 0);
}

} // namespace
} // namespace vesk::testing
