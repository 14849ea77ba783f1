// PostScript files of a space: the page layouts, the file's fixed text against golden files,
// the errors, and a file an interpreter renders.
#include <cairo.h>

#include <algorithm>
#include <clocale>
#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <unistd.h>

#include "checkout.h"
#include "display/devices/device_dispatch.h"
#include "display/devices/postscript/postscript_device.h"
#include "display/devices/postscript/postscript_file.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "platform/text/path.h"
#include "spaces_support.h"

namespace vesk::testing {
namespace {

namespace fs = std::filesystem;

// Prints spaces to PostScript and checks the result at three depths: the computed layout, the text
// of the file, and the pixels Ghostscript makes of it. The fixture works in a scratch folder that
// is also the current one, so that relative file names and the default name land there. Its
// TearDown checks after each test that printing gave the window device back and let go of the
// space. Text checks read the file through ReadBytes, which returns an empty string for a file
// that cannot be opened. The rendering helpers turn a file into rows of pixels from the top, and
// tests convert page points, which count from the bottom, to match.
std::string ReadBytes(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// The golden file's text; with VESK_UPDATE_GOLDEN set the golden file takes the text instead.
std::string Golden(const std::string& name, const std::string& actual) {
    const fs::path golden = SourcePath("tests/engine/display/postscript_golden") / name;
    if (std::getenv("VESK_UPDATE_GOLDEN") != nullptr)
        std::ofstream(golden, std::ios::binary) << actual;
    // The golden file is read back even after an update, so that run compares the text with
    // itself. A golden file that is missing reads as empty and fails the comparison.
    return ReadBytes(golden);
}

// The ratio is width over height. On A4 the area is 532 by 800 from (30, 20), so ratio 4 gives 532
// by 133, and y = 20 + (800 - 133) / 2 = 353 after truncation. A title takes 40 off the long side,
// seen at ratio 0.25 as 760 by 190; at ratio 4 the width is the limit and nothing changes. In each
// row titleY is (y - 20) / 2 + height, in whole numbers.
TEST(PostscriptLayout, AreaAndPlaceOnThePage) {
    const struct {
        bool landscape, a3;
        std::u16string title;
        double ratio;
        int width, height, x, y, titleY;
    } cases[] = {
        {false, false, u"", 4.0, 532, 133, 30, 353, 166 + 133},
        {true, false, u"", 4.0, 800, 200, 20, 196, 88 + 200},
        {false, false, u"T", 4.0, 532, 133, 30, 353, 166 + 133},
        {false, false, u"T", 0.25, 190, 760, 201, 40, 10 + 760},
        {false, true, u"", 1.0, 780, 780, 30, 182, 81 + 780},
        {true, true, u"T", 1.0, 780, 780, 182, 30, 5 + 780},
        // No usable ratio: the whole area.
        {false, false, u"", 0.0 / 0.0, 532, 800, 30, 20, 0 + 800},
        {false, false, u"", -1.0, 532, 800, 30, 20, 0 + 800},
    };
    for (const auto& c : cases) {
        PostscriptPage page;
        page.landscape = c.landscape, page.a3 = c.a3, page.title = c.title;
        const PostscriptLayout l = LayOutPostscriptPage(page, c.ratio);
        EXPECT_EQ(l.width, c.width) << c.ratio << c.landscape << c.a3;
        EXPECT_EQ(l.height, c.height) << c.ratio << c.landscape << c.a3;
        EXPECT_EQ(l.x, c.x) << c.ratio << c.landscape << c.a3;
        EXPECT_EQ(l.y, c.y) << c.ratio << c.landscape << c.a3;
        EXPECT_EQ(l.titleY, c.titleY) << c.ratio << c.landscape << c.a3;
    }
}

// Gives each test an empty folder as the current one, and checks on the way out that printing left
// no global state. Tests must therefore close or restore what they change themselves, such as
// folder permissions.
class PostscriptFileTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        // The process number keeps test processes that run side by side out of each other's
        // folder.
        dir_ = fs::temp_directory_path() / ("vesk-ps-" + std::to_string(getpid()));
        fs::create_directories(dir_);
        previous_ = fs::current_path();
        fs::current_path(dir_);
    }
    void TearDown() override {
        // Printing switches the global device selector and hands the space to the PostScript
        // device. Either one left set would affect whatever is drawn next, so this is checked
        // after failing calls too.
        EXPECT_EQ(GetDeviceSelector(), kWindowDevice);
        EXPECT_EQ(PostscriptDevice().space, nullptr);
        // The old folder is made current again before the scratch one is removed, so that the
        // process is not left in a folder that is gone.
        fs::current_path(previous_);
        fs::remove_all(dir_);
        SpaceTest::TearDown();
    }
    // A space four times as wide as high, without a window and without a net.
    void* EmptySpace() { return FCreateSpace(0.0, 400.0, 0.0, 100.0, 0); }
    // Counts the space's windows with number 0. The tests expect none once a print has ended,
    // whether it succeeded or not.
    static int PrintWindows(void* space) {
        int n = 0;
        ForEachMember(R_ESPACE_NUMFEN, R(space),
                      [&](Record* w) { n += RecGetInt(w, A_NUMFEN_NUM) == 0; });
        return n;
    }
    std::vector<std::string> Files() const {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(dir_))
            names.push_back(e.path().filename().string());
        // A directory is listed in no particular order, so the names are sorted to be compared
        // with a fixed list.
        std::sort(names.begin(), names.end());
        return names;
    }

    fs::path dir_, previous_;
};

TEST_F(PostscriptFileTest, LayoutsAgainstGoldenFiles) {
    void* space = EmptySpace();
    ASSERT_NE(space, nullptr);
    // The net may be null: the page is then written with its frame and fixed text but no drawing.
    // The extension .ps is added to the name given.
    FCreatePostscriptFile(nullptr, space, FFileName, u"portrait", 0);
    EXPECT_EQ(FErrorCode, 0);
    const std::string portrait = ReadBytes("portrait.ps");
    EXPECT_EQ(portrait, Golden("a4_portrait.ps", portrait));

    // Parentheses and the backslash are special inside a PostScript string, and the accented
    // letters are not ASCII, so the golden file also fixes how a title is escaped.
    FCreatePostscriptFile(net_, space, FOrientation, F_LANDSCAPE, FTitle,
                          u"Net (A\\B) \u00e9t\u00e9", FBorder, FFileName, u"landscape", 0);
    const std::string landscape = ReadBytes("landscape.ps");
    EXPECT_EQ(landscape, Golden("a4_landscape_title_border.ps", landscape));

    // Unknown codes are single words; the last border code wins.
    FCreatePostscriptFile(nullptr, space, FPageSize, u"A3", 1001, FBorder, FNoBorder, FFileName,
                          u"a3", 0);
    const std::string a3 = ReadBytes("a3.ps");
    EXPECT_EQ(a3, Golden("a3.ps", a3));
    // The frame's stroke must be gone, since FNoBorder comes after FBorder in the call.
    EXPECT_EQ(a3.find("setgray stroke\n} def"), std::string::npos);
    EXPECT_EQ(PrintWindows(space), 0);
}

TEST_F(PostscriptFileTest, HeaderTrailerAndPageChoices) {
    void* space = EmptySpace();
    // The paper name in small letters is not taken as A3: the box expected below is A4's, and 30
    // 353 is where A4 places a drawing of ratio 4. No file name is given either, so the default
    // one is used.
    FCreatePostscriptFile(nullptr, space, FPageSize, u"a3", FTitle, u"", 0);
    const std::string text = ReadBytes("Corvane.ps");
    ASSERT_FALSE(text.empty());
    // Searching backwards from position 0 can match only at the very start, which makes this a
    // test for a prefix.
    EXPECT_EQ(text.rfind("%!PS-Adobe-2.0\n%%Title: Corvane.psw\n%%Creator: Corvane\n", 0), 0u);
    EXPECT_NE(text.find("%%BoundingBox: 0 0 595 842\n%%DocumentPaperSizers: A4\n"
                        "%%Orientation: Portrait\n%%EndComments\n"),
              std::string::npos);
    // An empty title is none: the full height and an empty header1.
    EXPECT_NE(text.find("/header1 {\n} def\ngsave\n30 353 translate\n"), std::string::npos);
    // The file ends right after the page count, without a newline.
    const std::string end = "%%Trailer\n%%DocumentFonts: Times-Italic Times-Roman Times-Roman "
                            "Times-Roman Times-Roman Times-Roman Times-Roman Times-Roman "
                            "Times-Roman\n%%Pages: 1";
    // Without this check a file shorter than the ending would make the unsigned subtraction below
    // wrap round and substr throw.
    ASSERT_GE(text.size(), end.size());
    EXPECT_EQ(text.substr(text.size() - end.size()), end);
}

// The header is the same whatever the caller asked, but for the box, which is the paper's; a
// landscape page is turned on the portrait paper.
TEST_F(PostscriptFileTest, TheHeaderIsFixedAndALandscapePageIsTurned) {
    void* space = EmptySpace();
    const struct {
        const char16_t* title;
        int orientation;
        const char16_t* paper;
        const char* box;
        const char* placing;
    } cases[] = {
        {u"Riverside (north)", F_PORTRAIT, u"A4", "0 0 595 842",
         "gsave\n30 353 translate\nheader\n"},
        {nullptr, F_LANDSCAPE, u"A4", "0 0 595 842",
         "gsave\n396 20 translate\n90 rotate\nheader\n"},
        {u"Two\nlines \u00e9", F_LANDSCAPE, u"A3", "0 0 842 1191", "90 rotate\nheader\n"},
    };
    for (const auto& c : cases) {
        // The arguments are a variable list of codes and values, so a case without a title leaves
        // out the code FTitle as well. Each case writes plan.ps anew.
        if (c.title != nullptr)
            FCreatePostscriptFile(nullptr, space, FOrientation, c.orientation, FTitle, c.title,
                                  FPageSize, c.paper, FFileName, u"plan", 0);
        else
            FCreatePostscriptFile(nullptr, space, FOrientation, c.orientation, FPageSize, c.paper,
                                  FFileName, u"plan", 0);
        ASSERT_EQ(FErrorCode, 0);
        const std::string text = ReadBytes("plan.ps");
        const std::string header = std::string("%!PS-Adobe-2.0\n%%Title: Corvane.psw\n"
                                               "%%Creator: Corvane\n%%For:\n"
                                               "%%DocumentFonts: (atend)\n%%Pages: (atend)\n"
                                               "%%BoundingBox: ") +
                                   c.box +
                                   "\n%%DocumentPaperSizers: A4\n%%Orientation: Portrait\n"
                                   "%%EndComments\n";
        EXPECT_EQ(text.rfind(header, 0), 0u) << c.box;
        EXPECT_NE(text.find(c.placing), std::string::npos) << c.placing;
        // The page is turned by rotating the drawing alone. The file must not ask the printer for
        // another page set-up.
        EXPECT_EQ(text.find("setpagedevice"), std::string::npos);
    }
}

TEST_F(PostscriptFileTest, NumbersKeepTheirPointUnderAnyLocale) {
    // Sides of 3 and 7 give a ratio that is not a whole number.
    void* space = FCreateSpace(0.0, 3.0, 0.0, 7.0, 0);
    // The name is copied at once, because the text setlocale returns may be overwritten by the
    // next call.
    const std::string before = std::setlocale(LC_ALL, nullptr);
    // A setlocale call that fails leaves the locale as it was, so the skip has nothing to restore.
    if (std::setlocale(LC_ALL, "de_DE.UTF-8") == nullptr &&
        std::setlocale(LC_ALL, "fr_FR.UTF-8") == nullptr)
        GTEST_SKIP() << "no locale with a decimal comma";
    FCreatePostscriptFile(nullptr, space, 0);
    // The locale belongs to the whole process and is put back before the checks, so that a failure
    // cannot carry it into later tests.
    std::setlocale(LC_ALL, before.c_str());
    const std::string text = ReadBytes("Corvane.ps");
    // The file holds no comma of its own in this case, so a single one would be a number written
    // with the locale's decimal sign.
    EXPECT_EQ(text.find(','), std::string::npos);
}

TEST_F(PostscriptFileTest, BadCallsWriteNothing) {
    void* space = EmptySpace();
    const struct {
        void* net;
        void* space;
        int error;
    } cases[] = {{space, space, 217}, {net_, nullptr, 901}, {net_, net_, 901}};
    for (const auto& c : cases) {
        FCreatePostscriptFile(c.net, c.space, 0);
        EXPECT_EQ(FErrorCode, c.error);
    }
    EXPECT_TRUE(Files().empty());
}

TEST_F(PostscriptFileTest, AFileThatCannotBeWrittenLeavesNothing) {
    void* space = EmptySpace();
    // The folder bears the full name with .ps, as that is the path the name u"folder" leads to.
    fs::create_directory("folder.ps");
    std::ofstream("keep.ps") << "old";
    // A missing folder, and a name that is a folder.
    for (const char16_t* name : {u"missing/folder/x", u"folder"}) {
        FCreatePostscriptFile(nullptr, space, FFileName, name, 0);
        EXPECT_EQ(FErrorCode, 16) << text::ToOsPath(name);
        EXPECT_EQ(PrintWindows(space), 0);
        EXPECT_EQ(GetDeviceSelector(), kWindowDevice);
    }
    // The exact list shows that a failed print leaves no half-written or temporary file beside the
    // two that were there.
    EXPECT_EQ(Files(), (std::vector<std::string>{"folder.ps", "keep.ps"}));
    EXPECT_EQ(ReadBytes("keep.ps"), "old");
    // Read-only folder, for a user the permissions hold for.
    fs::permissions(dir_, fs::perms::owner_read | fs::perms::owner_exec);
    // The superuser can write here in spite of the permissions, and the check would then fail for
    // no fault of the code, so it is asked first.
    if (access(dir_.c_str(), W_OK) != 0) {
        // The file keep.ps itself is still writable. Error 16 shows that a print needs the right
        // to write in the folder, and the old contents must survive.
        FCreatePostscriptFile(nullptr, space, FFileName, u"keep", 0);
        EXPECT_EQ(FErrorCode, 16);
        EXPECT_EQ(ReadBytes("keep.ps"), "old");
    }
    // Write permission has to come back, or TearDown could not remove the folder's contents.
    fs::permissions(dir_, fs::perms::owner_all);
}

TEST_F(PostscriptFileTest, NamesAreUsedAsGiven) {
    void* space = EmptySpace();
    FCreatePostscriptFile(nullptr, space, FFileName, u"a(b)\u0001c d", 0);
    EXPECT_EQ(FErrorCode, 0);
    // The octal escape ends after three digits, so the c that follows stays a letter. A
    // hexadecimal \x01c would take it in as a digit.
    EXPECT_EQ(Files(), std::vector<std::string>{"a(b)\001c d.ps"});
}

TEST_F(PostscriptFileTest, ADrawnNetIsWrittenWithItsWindowsUntouched) {
    Node(10, 10), Node(300, 80);
    int number = 0;
    void* space = DrawnSpace(0, 400, 0, 100, 400, 100, &number);
    FCreatePostscriptFile(net_, space, FFileName, u"net", 0);
    EXPECT_EQ(FErrorCode, 0);
    const std::string text = ReadBytes("net.ps");
    EXPECT_NE(text.find("closepath clip\n"), std::string::npos);
    // The clip line is 15 characters long, so a trailer more than 20 past its start leaves at
    // least 6 characters of drawing between them.
    EXPECT_GT(text.find("%%Trailer"), text.find("closepath clip\n") + 20);
    int windows = 0;
    ForEachMember(R_ESPACE_NUMFEN, R(space), [&](Record* w) {
        ++windows;
        // The window that was on screen must be the one that remains, with its own number and no
        // print window beside it.
        EXPECT_EQ(RecGetInt(w, A_NUMFEN_NUM), number);
    });
    EXPECT_EQ(windows, 1);
}

TEST_F(PostscriptFileTest, ADefaultColourPrintsAsTheSameColourSetByHand) {
    // Brown by default at 8, and set by hand at 30.
    FSetRGBColor(30, u"brown", 165.0, 42.0, 42.0);
    // The lines start at x = 58 and x = 80 and are 10 long, so neither covers the other and both
    // must be written.
    for (int colour : {8, 30}) {
        void* drawing = FCreateDrawing(50.0 + colour, 50.0, 0);
        FAddDrawingItem(drawing, 0, FPolyline, FPoint, 0.0, 0.0, FPoint, 10.0, 0.0, 0);
        FSetObjectAttribute(drawing, FLineColor, colour);
    }
    void* space = DrawnSpace(0, 400, 0, 100, 400, 100);
    FCreatePostscriptFile(net_, space, FFileName, u"brown", 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::string text = ReadBytes("brown.ps");
    // The parts are scaled from 255: 165 / 255 is 0.647 and 42 / 255 is 0.165. The grey for
    // printers without colour equals their mean, 83 / 255 or 0.325.
    const std::string brown = "{0.647 0.165 0.165 setrgbcolor}\n {0.325  setgray}";
    std::size_t found = 0;
    for (std::size_t at = text.find(brown); at != std::string::npos; at = text.find(brown, at + 1))
        ++found;
    EXPECT_EQ(found, 2u) << "both lines in brown";
    // This text would mean that a part was written as it was set, without being scaled to 0..1.
    EXPECT_EQ(text.find("165.000"), std::string::npos);
}

TEST_F(PostscriptFileTest, ASpaceWithoutAWindowIsPrintedAsItsNextDisplayWouldShowIt) {
    void* a = Node(10, 10);
    void* b = Node(300, 80);
    FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
    void* bare = FCreateSpace(0.0, 400.0, 0.0, 100.0, 0);
    FAssociateNetWithSpace(net_, bare);
    FCreatePostscriptFile(net_, bare, FFileName, u"bare", 0);
    EXPECT_EQ(FErrorCode, 0);
    const std::string text = ReadBytes("bare.ps");
    const std::size_t body = text.find("closepath clip\n");
    ASSERT_NE(body, std::string::npos);
    // The search starts at the clip line, so that a definition in the fixed text before it cannot
    // pass for a drawn line.
    EXPECT_NE(text.find(" gpl\n", body), std::string::npos) << "the link is drawn";
    ForEachMember(R_ESPACE_OBJGRAPH, R(bare), [&](Record* g) {
        // Printing must not count as displaying. Were the status changed, the space's first real
        // display could take these graphics for drawn and leave them out.
        EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), kGraphicNew) << "still to be displayed";
    });
    EXPECT_EQ(PrintWindows(bare), 0);
}

// The page rendered at 72 dots an inch on A4 paper, or the size the file asks for,
// as 0xRRGGBB from the top-left; empty when the file does not render at that size.
std::vector<std::uint32_t> Render(const fs::path& file, int* status, int width = 595,
                                  int height = 842) {
    const fs::path png = file.string() + ".png";
    const std::string command = "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 "
                                "-sPAPERSIZE=a4 -sOutputFile='" +
                                png.string() + "' '" + file.string() + "' >gs.log 2>&1";
    *status = std::system(command.c_str());
    std::vector<std::uint32_t> pixels;
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    // An image that is missing or of another size leaves the vector empty, so callers compare its
    // length with the size they expect before they index it.
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_width(s) == width && cairo_image_surface_get_height(s) == height) {
        // Cairo asks for a flush before the pixels are read directly.
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        // A row may be padded in memory, so rows are found by the stride in bytes and not by the
        // width. The top byte of a pixel is masked off, as it carries no colour.
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < height; ++y)
            for (int x = 0; x < width; ++x)
                pixels.push_back(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] &
                                 0xffffff);
    }
    cairo_surface_destroy(s);
    return pixels;
}

TEST_F(PostscriptFileTest, AnInterpreterRendersTheFile) {
    if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ghostscript";
    Node(10, 10), Node(300, 80);
    void* space = DrawnSpace(0, 400, 0, 100, 400, 100);
    // The title has parentheses, a backslash and characters outside ASCII, so a fault in its
    // escaping would show as an error of the interpreter.
    FCreatePostscriptFile(net_, space, FBorder, FTitle, u"Scene (1) \\ caf\u00e9 \u20ac", 0);
    int status = -1;
    const std::vector<std::uint32_t> pixels = Render(dir_ / "Corvane.ps", &status);
    EXPECT_EQ(status, 0) << ReadBytes("gs.log");
    ASSERT_EQ(pixels.size(), 595u * 842u) << ReadBytes("gs.log");
    // The frame's left side, 0.8 grey, at x 30 from y 353 to 353 + 133 - 40 (title).
    bool frame = false;
    // A thin line can fall on either side of a pixel edge, so the neighbouring columns are
    // accepted too. Row 841 - 400 is page height 400, well inside the frame's left side, and 0.8
    // of 255 is 204, or 0xcc.
    for (int x = 29; x <= 31; ++x)
        frame = frame || pixels[(841 - 400) * 595 + x] == 0xcccccc;
    EXPECT_TRUE(frame);
    EXPECT_EQ(pixels[(841 - 400) * 595 + 10], 0xffffffu);
}

// A landscape page comes out turned on the portrait paper: the area's left side runs across
// the page near its foot, its lower side up the page.
TEST_F(PostscriptFileTest, AnInterpreterShowsALandscapePageTurned) {
    if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ghostscript";
    void* space = EmptySpace();
    FCreatePostscriptFile(nullptr, space, FOrientation, F_LANDSCAPE, FBorder, FTitle, u"Plan", 0);
    int status = -1;
    const std::vector<std::uint32_t> pixels = Render(dir_ / "Corvane.ps", &status);
    EXPECT_EQ(status, 0) << ReadBytes("gs.log");
    ASSERT_EQ(pixels.size(), 595u * 842u) << ReadBytes("gs.log");
    // The area is 760 x 190 points, turned: x 201 to 391, y 40 to 800 on the page.
    const auto grey = [&](int x, int y) {
        // Looks at the 3 by 3 pixels round a page point. There is no check of the bounds, as the
        // points asked for below lie well inside the page.
        for (int dx = -1; dx <= 1; ++dx)
            for (int dy = -1; dy <= 1; ++dy)
                if (pixels[static_cast<std::size_t>(841 - y - dy) * 595 + x + dx] == 0xcccccc)
                    return true;
        return false;
    };
    EXPECT_TRUE(grey(391, 420));
    EXPECT_TRUE(grey(201, 420));
    EXPECT_TRUE(grey(296, 40));
    EXPECT_TRUE(grey(296, 800));
    // The centre has no grey, so the four hits above are lines of a frame and not a filled area.
    EXPECT_FALSE(grey(296, 420));
}

// The page rendered on a sheet the size of its bounding box, placed by it, as a program that
// takes the page in by its box does; empty when the file has no box or does not render.
std::vector<std::uint32_t> RenderInItsBox(const fs::path& file, int* width, int* height) {
    const std::string text = ReadBytes(file);
    int box[4] = {};
    // The first match is taken. In the scanning format a literal percent sign is doubled, hence
    // four signs there for the two searched for here.
    const std::size_t at = text.find("%%BoundingBox: ");
    if (at == std::string::npos || std::sscanf(text.c_str() + at, "%%%%BoundingBox: %d %d %d %d",
                                               &box[0], &box[1], &box[2], &box[3]) != 4)
        return {};
    *width = box[2] - box[0], *height = box[3] - box[1];
    const fs::path shown = file.string() + ".box.ps";
    // The offset is written ahead of the file's own text, so it is in force when the page is
    // drawn. It moves the lower left corner of the box to the corner of the sheet.
    std::ofstream(shown) << "<< /PageOffset [" << -box[0] << ' ' << -box[1]
                         << "] >> setpagedevice\n"
                         << text;
    const fs::path png = file.string() + ".box.png";
    // With fixed media the sheet keeps the size of the box whatever the file may ask for, so
    // anything outside the box is cut off.
    const std::string command =
        "gs -q -dSAFER -dBATCH -dNOPAUSE -sDEVICE=png16m -r72 -dFIXEDMEDIA -dDEVICEWIDTHPOINTS=" +
        std::to_string(*width) + " -dDEVICEHEIGHTPOINTS=" + std::to_string(*height) +
        " -sOutputFile='" + png.string() + "' '" + shown.string() + "' >gs.log 2>&1";
    if (std::system(command.c_str()) != 0) return {};
    std::vector<std::uint32_t> pixels;
    cairo_surface_t* s = cairo_image_surface_create_from_png(png.c_str());
    if (cairo_surface_status(s) == CAIRO_STATUS_SUCCESS &&
        cairo_image_surface_get_width(s) == *width &&
        cairo_image_surface_get_height(s) == *height) {
        cairo_surface_flush(s);
        const unsigned char* data = cairo_image_surface_get_data(s);
        const int stride = cairo_image_surface_get_stride(s);
        for (int y = 0; y < *height; ++y)
            for (int x = 0; x < *width; ++x)
                pixels.push_back(reinterpret_cast<const std::uint32_t*>(data + y * stride)[x] &
                                 0xffffff);
    }
    cairo_surface_destroy(s);
    return pixels;
}

// A program that takes the page in by its bounding box shows the whole frame: a full-height A4
// area reaches 820 points up, an A3 one 962, above any letter-size box.
TEST_F(PostscriptFileTest, TheBoundingBoxHoldsTheWholeDrawing) {
    if (std::system("command -v gs >/dev/null 2>&1") != 0) GTEST_SKIP() << "no ghostscript";
    const struct {
        double width, height;
        const char16_t* paper;
        int orientation;
        int left, bottom, right, top; // the frame on the page
    } cases[] = {
        {100, 400, u"A4", F_PORTRAIT, 196, 20, 396, 820},
        {400, 100, u"A4", F_LANDSCAPE, 196, 20, 396, 820},
        {100, 100, u"A3", F_PORTRAIT, 30, 182, 810, 962},
    };
    for (const auto& c : cases) {
        void* space = FCreateSpace(0.0, c.width, 0.0, c.height, 0);
        FCreatePostscriptFile(nullptr, space, FOrientation, c.orientation, FPageSize, c.paper,
                              FBorder, FFileName, u"boxed", 0);
        ASSERT_EQ(FErrorCode, 0);
        int w = 0, h = 0;
        const std::vector<std::uint32_t> pixels = RenderInItsBox(dir_ / "boxed.ps", &w, &h);
        ASSERT_EQ(pixels.size(), static_cast<std::size_t>(w) * h) << ReadBytes("gs.log");
        // A file without a box leaves w and h at 0, and an empty vector would then pass the size
        // check above. This one catches it.
        ASSERT_FALSE(pixels.empty());
        const auto grey = [&](int x, int y) {
            for (int dx = -1; dx <= 1; ++dx)
                for (int dy = -1; dy <= 1; ++dy) {
                    // Page heights count from the bottom and rows from the top. Each neighbour is
                    // checked against the sheet, because its size comes from the file and a box
                    // that is too small would put the frame outside it.
                    const int px = x + dx, py = h - 1 - y - dy;
                    if (px >= 0 && px < w && py >= 0 && py < h &&
                        pixels[static_cast<std::size_t>(py) * w + px] == 0xcccccc)
                        return true;
                }
            return false;
        };
        // Each side is tried at its middle, away from the corners, where a hit could belong to the
        // side next to it.
        const int midX = (c.left + c.right) / 2, midY = (c.bottom + c.top) / 2;
        EXPECT_TRUE(grey(c.left, midY)) << c.left;
        EXPECT_TRUE(grey(c.right, midY)) << c.right;
        EXPECT_TRUE(grey(midX, c.bottom)) << c.bottom;
        EXPECT_TRUE(grey(midX, c.top)) << c.top;
    }
}

} // namespace
} // namespace vesk::testing
