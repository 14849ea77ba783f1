// Printing a space: the page layout, the printer chosen with or without the dialog, the split
// confirmed, every size and status given back, drawings placed at a corner, and real PDF pages.
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "display/devices/printer/print_job.h"
#include "display/devices/printer_settings.h"
#include "graph/geometry.h"
#include "graph/graphic_status_chain.h"
#include "graph/transform.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/recording.h"
#include "platform/win/scripted_ui.h"
#include "spaces_support.h"
#include "temp_dir.h"
#include "vesk/errors.h"

namespace vesk::testing {
namespace {

namespace fs = std::filesystem;

// The recording printer: one DC per context asked for, its page the dialog's printable area at
// ten device units per millimetre.
gdi::HDC g_printer = 0;
// The size is cut to whole millimetres first, so 200 x 100 mm gives a page of 2000 x 1000 units.
// g_printer names the context made last, and Printed() reads that one only.
gdi::HDC MakeRecordingPrinter(const win::PrinterSettings& s) {
    const int w = static_cast<int>(s.printableWidthMm), h = static_cast<int>(s.printableHeightMm);
    g_printer = gdi::CreateRecordingDC({w * 10, h * 10, w, h});
    return g_printer;
}

// The whole paper is printable and the margins are 0, so positions in the recording need no
// offset.
win::PrintDialogResult Paper(int widthMm, int heightMm) {
    win::PrintDialogResult r;
    r.settings.paperWidthMm = r.settings.printableWidthMm = widthMm;
    r.settings.paperHeightMm = r.settings.printableHeightMm = heightMm;
    r.settings.marginLeftMm = r.settings.marginTopMm = 0;
    return r;
}

// Prints a small net of two linked nodes into recording contexts, so a test can count and read the
// drawing calls. The base fixture supplies the engine, and the maker set here replaces the real
// printer.
class PrintTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        previous_ = SetPrinterContextMaker(&MakeRecordingPrinter);
        // The nodes lie well inside the 200 x 100 window, and the link between them gives the job
        // a line to draw.
        a_ = Node(20, 20);
        b_ = Node(180, 80);
        FCreateLink(FOriginNode, a_, FExtremityNode, b_, 0);
        space_ = DrawnSpace(0, 200, 0, 100, 400, 200);
    }
    // The former maker returns before the engine is torn down, and g_printer goes back to 0, which
    // NothingToPrintOrABadHandleAsksNothing relies on to see that no context was made.
    void TearDown() override {
        SetPrinterContextMaker(previous_);
        SpaceTest::TearDown();
        g_printer = 0;
    }
    // Counts the lines that begin with the given text: rfind from position 0 can match only at the
    // start. A longer line with the same beginning counts too.
    static int Count(const std::vector<std::string>& lines, const std::string& start) {
        int n = 0;
        for (const std::string& l : lines)
            n += l.rfind(start, 0) == 0 ? 1 : 0;
        return n;
    }
    std::vector<std::string> Printed() const { return gdi::RecordedCalls(g_printer); }
    static int Kinds(const win::ScriptedUi& ui, win::UiKind kind) {
        int n = 0;
        for (const win::UiCall& c : ui.Calls())
            n += c.kind == kind ? 1 : 0;
        return n;
    }
    void SetPaperScale(double scale) {
        RecSetDouble(static_cast<Record*>(space_), A_ESPACE_ECHELLEPAPIER, scale);
    }

    PrinterContextMaker previous_ = nullptr;
    void* a_ = nullptr;
    void* b_ = nullptr;
    void* space_ = nullptr;
};

TEST(PrintLayoutTest, AreasFitThePaperOrSplitIntoWholeSheets) {
    struct Case {
        const char* what;
        PrintArea area;
        // 0 asks for a fit to one page. Any other scale is the number of world units on 10 mm of
        // paper, so 10 on a 200 mm wide sheet covers 200 units and 5 covers 100.
        double scale;
        int wmm, hmm;
        PrintArea laid;
        int columns, rows;
    };
    // An area of 200 x 100 on 210 x 297 paper must become 200 * 297 / 210 = 282.86 high. The
    // missing 182.86 is shared by top and bottom, about 91.43 each.
    const double grow = (2 / (210.0 / 297) - 1) * 100 / 2;
    const Case cases[] = {
        {"fit: wide area on portrait paper",
         {0, 200, 0, 100},
         0,
         210,
         297,
         {0, 200, -grow, 100 + grow},
         1,
         1},
        {"fit: tall area widens", {0, 100, 0, 100}, 0, 200, 100, {-50, 150, 0, 100}, 1, 1},
        {"split: three columns, one row centred",
         {0, 450, 0, 200},
         10,
         200,
         280,
         {0, 600, -40, 240},
         3,
         1},
        {"split: exactly one sheet", {0, 200, 0, 280}, 10, 200, 280, {0, 200, 0, 280}, 1, 1},
    };
    // In the split case 450 units need three sheets of 200, so the area grows to 600 from its left
    // edge. The 200 units of height fit on one sheet of 280 and are centred, with 40 added on each
    // side.
    for (const Case& c : cases) {
        // The layout widens the area it is given in place, so each case works on a copy.
        PrintArea r = c.area;
        const PrintPages pages = LayOutPrintArea(r, c.scale, c.wmm, c.hmm);
        EXPECT_NEAR(r.x0, c.laid.x0, 1e-9) << c.what;
        EXPECT_NEAR(r.x1, c.laid.x1, 1e-9) << c.what;
        EXPECT_NEAR(r.y0, c.laid.y0, 1e-9) << c.what;
        EXPECT_NEAR(r.y1, c.laid.y1, 1e-9) << c.what;
        EXPECT_EQ(pages.columns, c.columns) << c.what;
        EXPECT_EQ(pages.rows, c.rows) << c.what;
    }
}

TEST_F(PrintTest, AFittedPageLeavesFiveMillimetresForItsTitle) {
    win::ScriptedUi ui;
    ui.AnswerPrint(Paper(200, 100));
    FPrint(nullptr, space_, 1, FTitle, u"Plan", 0);
    ASSERT_EQ(FErrorCode, 0);
    const std::vector<std::string> lines = Printed();
    // A one-page job records at least the start and end of the document and of the page; the check
    // also guards front() and back() below.
    ASSERT_GE(lines.size(), 4u);
    EXPECT_EQ(lines.front(), "StartDoc VESK ");
    EXPECT_EQ(lines.back(), "EndDoc");
    EXPECT_EQ(Count(lines, "StartPage"), 1);
    EXPECT_EQ(Count(lines, "EndPage"), 1);
    // The title hangs from the top centre; the frame goes round the printable area.
    EXPECT_EQ(Count(lines, "TextOut (1000,0) \"Plan\""), 1) << ::testing::PrintToString(lines);
    EXPECT_EQ(Count(lines, "Rectangle (0,0)-(2000,1000)"), 1) << ::testing::PrintToString(lines);
    // Nothing drawn reaches into the title's 5 mm (50 device units from the top).
    for (const std::string& l : lines) {
        if (l.rfind("Polyline", 0) != 0) continue;
        // Skips the eight letters of "Polyline" and reads the (x,y) pairs one by one; the loop
        // ends at the first text that is no such pair.
        std::istringstream s(l.substr(8));
        char open, comma, close;
        int x, y;
        while (s >> open >> x >> comma >> y >> close && open == '(')
            EXPECT_GE(y, 50) << l;
    }
}

TEST_F(PrintTest, WithoutADialogTheKeptPrinterPrintsEverySheetUnasked) {
    win::ScriptedUi ui;
    SetPaperScale(5); // a 200 x 287 mm sheet covers 100 x 143.5 world units
    FPrint(nullptr, space_, 0, 0);
    ASSERT_EQ(FErrorCode, 0);
    // The default printer is asked once and kept.
    EXPECT_EQ(Kinds(ui, win::UiKind::PrintDialog), 1);
    // The 200-wide window needs two sheets of 100 across, and its height of 100 fits within 143.5,
    // so one row is enough.
    const int pages = Count(Printed(), "StartPage");
    EXPECT_EQ(pages, 2);
    const gdi::HDC first = g_printer;
    // Empties the recording so that the last count covers the second job alone.
    gdi::ClearRecording(first);
    FPrint(nullptr, space_, 0, 0);
    EXPECT_EQ(Kinds(ui, win::UiKind::PrintDialog), 1) << "no dialog for the kept printer";
    EXPECT_EQ(Kinds(ui, win::UiKind::MessageBox), 0) << "no confirmation without a dialog";
    // The same handle shows that the second job drew into the kept context and did not ask the
    // maker for a new one.
    EXPECT_EQ(g_printer, first);
    EXPECT_EQ(Count(Printed(), "StartPage"), pages);
}

TEST_F(PrintTest, NoToTheSplitShowsTheDialogAgainAndACancelPrintsNothing) {
    win::ScriptedUi ui;
    SetPaperScale(5);
    // The answers are used up in this order: a paper that needs two sheets, No to the split, then
    // a cancel when the dialog returns.
    ui.AnswerPrint(Paper(200, 287));
    ui.AnswerMessageBox(win::IDNO);
    ui.AnswerPrint(std::nullopt);
    FPrint(nullptr, space_, 1, 0);
    const std::vector<win::UiCall>& calls = ui.Calls();
    ASSERT_EQ(calls.size(), 3u);
    EXPECT_EQ(calls[0].kind, win::UiKind::PrintDialog);
    EXPECT_EQ(calls[1].kind, win::UiKind::MessageBox);
    EXPECT_EQ(calls[1].text, u"Valider ce decoupage ?");
    EXPECT_EQ(calls[1].caption, u"Impression multi-pages");
    EXPECT_EQ(calls[1].flags, win::MB_YESNO | win::MB_ICONQUESTION);
    EXPECT_EQ(calls[2].kind, win::UiKind::PrintDialog);
    EXPECT_EQ(Count(Printed(), "StartDoc"), 0);

    // Yes prints the sheets.
    ui.ClearCalls();
    ui.AnswerPrint(Paper(200, 287));
    ui.AnswerMessageBox(win::IDYES);
    FPrint(nullptr, space_, 1, 0);
    // One dialog and one question, with no return to the dialog after Yes.
    EXPECT_EQ(ui.Calls().size(), 2u);
    EXPECT_EQ(Count(Printed(), "StartPage"), 2);
}

TEST_F(PrintTest, SizesStatusesAndBoxesComeBackAfterTheJob) {
    Record* s = static_cast<Record*>(space_);
    // Separate paper scales for texts and figures are set before the snapshot, so the sizes are
    // compared for a space that has its own print scales.
    RecSetDouble(s, A_ESPACE_ECHELLEPAPIERTEXTE, 2.0);
    RecSetDouble(s, A_ESPACE_ECHELLEPAPIERFIG, 3.0);
    // The order here must match the list read after the job, as the two vectors are compared
    // element by element. ZOOME is an integer and is widened only to fit in the same vector.
    const std::vector<double> sizes = {
        RecGetDouble(s, A_ESPACE_TAILLEFIG), RecGetDouble(s, A_ESPACE_TAILLETEXTE),
        RecGetDouble(s, A_ESPACE_ZOOMP), RecGetDouble(s, A_ESPACE_ZOOML),
        static_cast<double>(RecGetInt(s, A_ESPACE_ZOOME))};
    struct Kept {
        Record* g;
        int status;
        double box[4];
    };
    std::vector<Kept> before;
    // Notes the status and box of each graphic before printing, together with its record, so the
    // same records can be looked up again afterwards.
    ForEachMember(R_ESPACE_OBJGRAPH, s, [&](Record* g) {
        before.push_back({g,
                          RecGetInt(g, A_OBJGRAPH_STATUT),
                          {RecGetDouble(g, A_OBJGRAPH_XMIN), RecGetDouble(g, A_OBJGRAPH_XMAX),
                           RecGetDouble(g, A_OBJGRAPH_YMIN), RecGetDouble(g, A_OBJGRAPH_YMAX)}});
    });
    win::ScriptedUi ui;
    FPrint(nullptr, space_, 0, 0);
    // Makes sure that something was drawn; otherwise unchanged values would prove nothing.
    ASSERT_GT(Count(Printed(), "Polyline"), 0);
    EXPECT_EQ(sizes, (std::vector<double>{
                         RecGetDouble(s, A_ESPACE_TAILLEFIG), RecGetDouble(s, A_ESPACE_TAILLETEXTE),
                         RecGetDouble(s, A_ESPACE_ZOOMP), RecGetDouble(s, A_ESPACE_ZOOML),
                         static_cast<double>(RecGetInt(s, A_ESPACE_ZOOME))}));
    // The comparison is exact, without a tolerance, so values recomputed with a rounding error
    // would fail.
    for (const Kept& k : before) {
        EXPECT_EQ(RecGetInt(k.g, A_OBJGRAPH_STATUT), k.status);
        EXPECT_EQ(RecGetDouble(k.g, A_OBJGRAPH_XMIN), k.box[0]);
        EXPECT_EQ(RecGetDouble(k.g, A_OBJGRAPH_YMAX), k.box[3]);
    }
    // Number 0 marks a print window, so the first window left in the space must carry another
    // number.
    EXPECT_EQ(RecGetInt(FirstMemberOrNull(R_ESPACE_NUMFEN, s), A_NUMFEN_NUM) != 0, true)
        << "the print window is gone";
}

TEST_F(PrintTest, APlacedDrawingEndsAtItsCornerOfThePrintedArea) {
    void* drawing = FCreateDrawing(50.0, 50.0, FSymbol, u"#65", 0);
    ASSERT_NE(drawing, nullptr);
    FDisplayNet(nullptr, space_, 0);
    win::ScriptedUi ui;
    // A 200 x 100 area on 200 x 100 mm paper fits as it is.
    ui.AnswerPrint(Paper(200, 100));
    // The first request is placed although the second, which names a node, sets the error: one bad
    // drawing does not stop the rest of the job.
    FPrint(nullptr, space_, 1, FRectangle, 0.0, 200.0, 0.0, 100.0, FPrintDrawing, 34, drawing,
           FPrintDrawing, 34, a_, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_DRAWING) << "a node is no drawing";
    Record* g = FindObjectGraphic(Common(drawing), static_cast<Record*>(space_));
    // Read after the job, so the new position is kept by the drawing. With 34 its box must touch
    // xmax 200 and ymin 0, the lower right corner of the printed area.
    const Box box = GetSymbolBoxOfGraphic(g, GetElementTransform(g));
    EXPECT_NEAR(box.xmax, 200.0, 1e-9);
    EXPECT_NEAR(box.ymin, 0.0, 1e-9);
}

TEST_F(PrintTest, NothingToPrintOrABadHandleAsksNothing) {
    win::ScriptedUi ui;
    void* empty = FCreateNet(FObjectName, u"empty", 0);
    FPrint(empty, space_, 1, 0);
    EXPECT_EQ(FErrorCode, 0);
    // The rectangle has no width, which counts as nothing to print and sets no error, like the
    // empty net above. Only handles of the wrong kind do so.
    FPrint(nullptr, space_, 1, FRectangle, 0.0, 0.0, 0.0, 100.0, 0);
    EXPECT_EQ(FErrorCode, 0);
    FPrint(nullptr, a_, 1, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_SPACE);
    FPrint(a_, space_, 1, 0);
    EXPECT_EQ(FErrorCode, FERR_NO_SUCH_NETWORK_OR_SUBNETWORK);
    EXPECT_TRUE(ui.Calls().empty());
    EXPECT_EQ(g_printer, 0u);
}

TEST_F(PrintTest, TwoSheetsMakeATwoPagePdf) {
    // Without a maker of its own the job uses the regular printer context, which writes a PDF to
    // the output path in the settings. TearDown still puts the earlier maker back.
    SetPrinterContextMaker(nullptr);
    const fs::path folder = MakeTempDir("vesk_print");
    win::ScriptedUi ui;
    win::PrintDialogResult answer = Paper(200, 287);
    answer.settings.output = folder / "plan.pdf";
    ui.AnswerPrint(answer);
    ui.AnswerMessageBox(win::IDYES);
    SetPaperScale(5); // 100 x 143.5 world units a sheet: two across the 200-wide window
    FPrint(nullptr, space_, 1, 0);
    ASSERT_TRUE(fs::exists(folder / "plan.pdf"));
    std::ifstream in(folder / "plan.pdf", std::ios::binary);
    std::stringstream text;
    text << in.rdbuf();
    const std::string pdf = text.str();
    int pages = 0;
    // The page tree node "/Type /Pages" begins with the same text as a page, so a match counts
    // only if the twelfth character is not an s.
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1))
        pages += pdf.compare(at, 12, "/Type /Pages") == 0 ? 0 : 1;
    EXPECT_EQ(pages, 2);
    fs::remove_all(folder);
}

} // namespace
} // namespace vesk::testing
