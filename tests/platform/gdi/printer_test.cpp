// Printing to PDF, and the printer mapping seen through a recording DC.
#include "faulty_disk.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/printer.h"
#include "platform/gdi/recording.h"
#include "platform/gdi/text.h"
#include "platform/win/scripted_ui.h"

#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <iterator>
#include <regex>
#include <unistd.h>

namespace {

using namespace vesk::gdi;

// A file that cannot be opened gives an empty string, not an error, so a missing document shows up
// in the comparison that follows.
std::string ReadAll(const std::filesystem::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Counts page objects by plain text search. "/Type /Page" is also the beginning of "/Type /Pages",
// the node that holds the pages together, so each hit is checked over 12 characters: two pages
// under one node give three hits and a count of 2. It relies on the objects being uncompressed and
// written with exactly one space.
int CountPages(const std::string& pdf) {
    int n = 0;
    for (std::size_t at = pdf.find("/Type /Page"); at != std::string::npos;
         at = pdf.find("/Type /Page", at + 1)) {
        if (pdf.compare(at, 12, "/Type /Pages") != 0) ++n;
    }
    return n;
}

// Gives every test an empty folder of its own. The name carries the process id, so runs side by
// side do not meet, and TearDown removes the folder so that Entries starts from nothing in the
// next test.
class Printing : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = std::filesystem::temp_directory_path() / ("vesk-print-" + std::to_string(getpid()));
        std::filesystem::create_directories(dir);
    }
    void TearDown() override { std::filesystem::remove_all(dir); }

    // What the folder holds: no file is left half-written beside the documents.
    long Entries() const {
        return std::distance(std::filesystem::directory_iterator(dir),
                             std::filesystem::directory_iterator());
    }

    // One page: the frame and a centred title, in tenths of a millimetre.
    static void DrawPage(HDC dc, const char16_t* title) {
        SetMapMode(dc, MM_LOMETRIC);
        SetWindowOrgEx(dc, 0, 0, nullptr);
        // Millimetres times ten are logical units in this mapping mode: 200 by 287 mm gives 2000
        // by 2870. The y axis points up, so the lower edge of the page is at -h.
        const int w = GetDeviceCaps(dc, HORZSIZE) * 10, h = GetDeviceCaps(dc, VERTSIZE) * 10;
        LogBrush lb{BS_SOLID, 0, 0};
        // An inside-frame pen keeps its whole width within the rectangle, so the frame is not cut
        // off at the edge of the printable area.
        const HPEN frame = ExtCreatePen(PS_GEOMETRIC | PS_INSIDEFRAME, 2, lb);
        SelectObject(dc, frame);
        SelectObject(dc, GetStockObject(NULL_BRUSH));
        Rectangle(dc, 0, 0, w, -h);
        LogFont lf;
        lf.height = 50;
        lf.outPrecision = OUT_TT_PRECIS;
        const HFONT font = CreateFontIndirect(lf);
        SelectObject(dc, font);
        SetTextAlign(dc, TA_CENTER | TA_TOP);
        TextOut(dc, w / 2, 0, title);
        // Stock objects take the place of the pen and the font first, because an object that is
        // still selected cannot be deleted.
        SelectObject(dc, GetStockObject(BLACK_PEN));
        SelectObject(dc, GetStockObject(SYSTEM_FONT));
        DeleteObject(frame);
        DeleteObject(font);
    }

    std::filesystem::path dir;
};

TEST_F(Printing, TwoPagesGiveATwoPagePdfOfThePaperSize) {
    PrintSettings settings;
    settings.output = dir / "job.pdf";
    const HDC dc = CreatePrinterDC(settings);
    ASSERT_NE(dc, 0u);
    // The settings are left at their defaults here: the printable area is 200 by 287 mm, while the
    // page in the PDF below is the full sheet.
    EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 200);
    EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 287);
    EXPECT_EQ(GetDeviceCaps(dc, LOGPIXELSX), 600);
    ASSERT_GT(StartDoc(dc, {}), 0);
    for (const char16_t* title : {u"Page 1", u"Page 2"}) {
        ASSERT_GT(StartPage(dc), 0);
        DrawPage(dc, title);
        ASSERT_GT(EndPage(dc), 0);
    }
    ASSERT_GT(EndDoc(dc), 0);
    DeleteDC(dc);
    const std::string pdf = ReadAll(dir / "job.pdf");
    // Searching backwards from position 0 can match only at the very start, so this tests for a
    // prefix.
    ASSERT_EQ(pdf.rfind("%PDF", 0), 0u);
    EXPECT_EQ(CountPages(pdf), 2);
    // The match refers into the string it was made from, so pdf has to be a named variable that
    // outlives it.
    std::smatch m;
    ASSERT_TRUE(
        std::regex_search(pdf, m, std::regex(R"(/MediaBox \[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\])")));
    // 210 mm / 25.4 * 72 = 595.28 and 297 mm / 25.4 * 72 = 841.89.
    EXPECT_NEAR(std::stod(m[1]), 595.28, 0.01); // A4 in points
    EXPECT_NEAR(std::stod(m[2]), 841.89, 0.01);
    EXPECT_EQ(Entries(), 1);
}

// A document that cannot be written whole (the disk fills) leaves the earlier one as it was.
TEST_F(Printing, AFailedDocumentKeepsTheOldFile) {
    const std::string old = "%PDF-1.5 the document of yesterday";
    std::ofstream(dir / "job.pdf", std::ios::binary) << old;
    PrintSettings settings;
    settings.output = dir / "job.pdf";
    const HDC dc = CreatePrinterDC(settings);
    ASSERT_GT(StartDoc(dc, {}), 0);
    ASSERT_GT(StartPage(dc), 0);
    DrawPage(dc, u"Page 1");
    {
        // Set up after the page is drawn and gone before the checks, so that the failure meets
        // EndDoc alone. The page is still open at that point.
        const vesk::testing::FaultyDisk full(0);
        EXPECT_EQ(EndDoc(dc), -1);
    }
    DeleteDC(dc);
    EXPECT_TRUE(ReadAll(dir / "job.pdf") == old);
    // The one entry is the old job.pdf; nothing of the failed attempt may stay beside it.
    EXPECT_EQ(Entries(), 1);
}

TEST_F(Printing, PaperComesFromTheSettingsAndBadOnesAreRefused) {
    PrintSettings letter;
    // 215.9 by 279.4 mm is 8.5 by 11 inches, which at 72 points to the inch is the 612 by 792
    // looked for below.
    letter.paperWidthMm = 215.9;
    letter.paperHeightMm = 279.4;
    letter.printableWidthMm = 205;
    letter.printableHeightMm = 269;
    const HDC dc = CreatePrinterDC(letter);
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(StartPage(dc), -1); // no document yet
    DocInfo info;
    // Here the file is named by the document and not by the printer settings; both ways have to
    // work.
    info.output = (dir / "letter.pdf").u16string();
    ASSERT_GT(StartDoc(dc, info), 0);
    StartPage(dc);
    DrawPage(dc, u"Letter");
    EndDoc(dc); // ends the open page too
    DeleteDC(dc);
    const std::string pdf = ReadAll(dir / "letter.pdf");
    EXPECT_EQ(CountPages(pdf), 1);
    EXPECT_NE(pdf.find("612 792"), std::string::npos);

    // The unary plus turns each lambda into a plain function pointer, since the list needs one
    // common type. The cases are paper without width, a printable area without height, and a left
    // margin of 20 mm that with 200 mm of printable width makes 220, more than the 210 of the
    // sheet.
    for (auto broken : {+[](PrintSettings& s) { s.paperWidthMm = 0; },
                        +[](PrintSettings& s) { s.printableHeightMm = 0; },
                        +[](PrintSettings& s) { s.marginLeftMm = 20; }}) {
        PrintSettings s;
        broken(s);
        EXPECT_EQ(CreatePrinterDC(s), 0u);
    }
    // A job never ended leaves no file.
    PrintSettings s;
    s.output = dir / "dropped.pdf";
    const HDC dropped = CreatePrinterDC(s);
    StartDoc(dropped, {});
    StartPage(dropped);
    // Deleting the DC with its page and document still open drops the job: the file never appears
    // under its name, nor does any remainder.
    DeleteDC(dropped);
    EXPECT_FALSE(std::filesystem::exists(dir / "dropped.pdf"));
    EXPECT_EQ(Entries(), 1); // letter.pdf alone
}

// A landscape page as the print dialog gives it: the paper named upright, the printable area as
// the page lies. The page is the paper on its long side, not a refused printer.
TEST_F(Printing, ALandscapePageLiesOnTheLongSideOfItsPaper) {
    // The paper is given once upright, 210 by 297 with the landscape flag, and once already
    // turned, 297 by 210. Both must end as the same page of 841.89 by 595.28 points, so the flag
    // must not simply swap the sides.
    for (const bool named : {true, false}) {
        PrintSettings settings;
        settings.landscape = true;
        if (!named) std::swap(settings.paperWidthMm, settings.paperHeightMm);
        settings.printableWidthMm = 287;
        settings.printableHeightMm = 200;
        settings.output = dir / "wide.pdf";
        const HDC dc = CreatePrinterDC(settings);
        ASSERT_NE(dc, 0u) << named;
        EXPECT_EQ(GetDeviceCaps(dc, HORZSIZE), 287);
        EXPECT_EQ(GetDeviceCaps(dc, VERTSIZE), 200);
        ASSERT_GT(StartDoc(dc, {}), 0);
        ASSERT_GT(StartPage(dc), 0);
        DrawPage(dc, u"Wide");
        ASSERT_GT(EndDoc(dc), 0);
        DeleteDC(dc);
        const std::string pdf = ReadAll(dir / "wide.pdf");
        std::smatch m;
        ASSERT_TRUE(std::regex_search(
            pdf, m, std::regex(R"(/MediaBox \[\s*0 0 ([0-9.]+) ([0-9.]+)\s*\])")));
        EXPECT_NEAR(std::stod(m[1]), 841.89, 0.01) << named;
        EXPECT_NEAR(std::stod(m[2]), 595.28, 0.01) << named;
    }
}

TEST(PrinterService, TheDialogsSettingsMakeThePrinterDc) {
    // Headless: the default printer without a dialog, a cancel for the dialog itself.
    const auto def = vesk::win::PrintDlg({0, vesk::win::PD_RETURNDEFAULT});
    ASSERT_TRUE(def.has_value());
    // The same request succeeds further down, once an answer has been scripted for it.
    EXPECT_FALSE(vesk::win::PrintDlg({0, vesk::win::PD_PRINTSETUP}).has_value());
    const HDC a4 = CreatePrinterDC(def->settings);
    ASSERT_NE(a4, 0u);
    EXPECT_EQ(GetDeviceCaps(a4, HORZSIZE), 200);
    EXPECT_EQ(GetDeviceCaps(a4, VERTSIZE), 287);
    DeleteDC(a4);

    vesk::win::ScriptedUi ui;
    vesk::win::PrintDialogResult answer;
    answer.settings.printerName = u"Plotter";
    answer.settings.paperWidthMm = answer.settings.printableWidthMm = 420;
    answer.settings.paperHeightMm = answer.settings.printableHeightMm = 594;
    // The printable area is as large as the sheet, so there is no room for a margin; any other
    // value would make margin and area exceed the paper, which CreatePrinterDC refuses.
    answer.settings.marginLeftMm = answer.settings.marginTopMm = 0;
    ui.AnswerPrint(answer);
    const auto chosen = vesk::win::PrintDlg({0, vesk::win::PD_PRINTSETUP});
    ASSERT_TRUE(chosen.has_value());
    const HDC a2 = CreatePrinterDC(chosen->settings);
    EXPECT_EQ(GetDeviceCaps(a2, HORZSIZE), 420);
    EXPECT_EQ(GetDeviceCaps(a2, VERTSIZE), 594);
    DeleteDC(a2);
}

TEST(Recording, PrinterMappingAndTruncationTowardZero) {
    // 10 pixels per millimetre: one device unit per tenth of a millimetre.
    const HDC dc = CreateRecordingDC({2000, 2870, 200, 287});
    SetMapMode(dc, MM_LOMETRIC);
    SelectObject(dc, GetStockObject(NULL_BRUSH));
    Rectangle(dc, 0, 0, 2000, -2870);
    SetMapMode(dc, MM_HIMETRIC);
    // The y axis is flipped on the way to the device, so -15 becomes 1.5 and is cut to 1, and 19
    // becomes -1.9 and is cut to -1. Rounding down instead would give -2 for both negative values.
    MoveToEx(dc, 15, -15, nullptr);
    LineTo(dc, -15, 19); // 1.5 -> 1 and -1.5 -> -1, 1.9 -> 1
    SetMapMode(dc, MM_TEXT);
    // In this mode a device coordinate is the logical one minus the window origin plus the
    // viewport origin: x 10 becomes 10 - 10 + 5 = 5, x 20 becomes 15, and y 0 becomes 5.
    SetViewportOrgEx(dc, 5, 5, nullptr);
    SetWindowOrgEx(dc, 10, 0, nullptr);
    SetROP2(dc, R2_XORPEN);
    const HPEN pen = CreatePen(PS_DOT, 1, RGB(127, 127, 127));
    SelectObject(dc, pen);
    const Point pts[] = {{10, 0}, {20, 0}};
    Polyline(dc, pts);
    // A circle of radius 20 about (100, 50): the box excludes right and bottom.
    SetROP2(dc, R2_COPYPEN);
    SetWindowOrgEx(dc, 0, 0, nullptr);
    SetViewportOrgEx(dc, 0, 0, nullptr);
    // The box runs from 80 up to but not including 121, which is 41 pixels with 100 in the middle.
    // The added 1 is what makes the circle symmetrical.
    Ellipse(dc, 100 - 20, 50 - 20, 100 + 1 + 20, 50 + 1 + 20);
    // The log holds device coordinates and the pen, brush and raster operation in force at each
    // call; 13 is the copy mode and 7 is XOR.
    const std::vector<std::string> want = {
        "Rectangle (0,0)-(2000,2870) pen(cosmetic,solid,#000000) brush(null) rop=13",
        "Polyline (1,1) (-1,-1) pen(cosmetic,solid,#000000) rop=13",
        "Polyline (5,5) (15,5) pen(cosmetic,dot,#7f7f7f) rop=7",
        "Ellipse (80,30)-(121,71) pen(cosmetic,dot,#7f7f7f) brush(null) rop=13",
    };
    EXPECT_EQ(RecordedCalls(dc), want);
    ClearRecording(dc);
    EXPECT_TRUE(RecordedCalls(dc).empty());
    DeleteDC(dc);
    DeleteObject(pen);
}

TEST(Recording, PensBrushesAndClipAreLogged) {
    const HDC dc = CreateRecordingDC();
    // The colour is given as a palette index and logged as the colour it resolves to, #ff0000.
    LogBrush lb{BS_SOLID, PALETTEINDEX(13), 0};
    const std::uint32_t dashes[] = {5, 3, 2, 3, 2, 3};
    const HPEN pen =
        ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, 3, lb, dashes);
    const HBRUSH hatch = CreateHatchBrush(HS_VERTICAL, RGB(1, 2, 3));
    SelectObject(dc, pen);
    SelectObject(dc, hatch);
    const HRGN clip = CreateRectRgn(0, 0, 50, 40);
    SelectClipRgn(dc, clip);
    const Point tri[] = {{0, 0}, {10, 0}, {5, 8}};
    Polygon(dc, tri);
    // FillRect uses the brush passed to it, so the selected hatch does not appear in its line, nor
    // do pen, raster operation or fill mode. The clip applies to both calls.
    FillRect(dc, {1, 2, 3, 4}, GetStockObject(BLACK_BRUSH));
    const std::vector<std::string> want = {
        "Polygon (0,0) (10,0) (5,8) pen(geometric,w=3,user,flat,miter,dashes=5/3/2/3/2/3,#ff0000) "
        "brush(hatch1,#010203) rop=13 clip=(0,0)-(50,40) alternate",
        "FillRect (1,2)-(3,4) brush(solid,#000000) clip=(0,0)-(50,40)",
    };
    EXPECT_EQ(RecordedCalls(dc), want);
    DeleteDC(dc);
    // The DC goes first, because the pen and the brush are still selected in it.
    for (HGDIOBJ o : {pen, hatch, clip})
        DeleteObject(o);
}

} // namespace
