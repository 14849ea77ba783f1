// Enhanced metafiles: the records written and the file as a whole.
#include "faulty_disk.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/objects.h"
#include "platform/gdi/text.h"
#include "platform/win/clipboard.h"

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <gtest/gtest.h>
#include <map>
#include <unistd.h>

namespace {

using namespace vesk::gdi;
using Bytes = std::vector<std::uint8_t>;

// Reads four bytes little-endian, so 20 45 4D 46 gives 0x464D4520. The top byte is cast before its
// shift because a byte promotes to int, and a value of 0x80 or more shifted by 24 would run into
// the sign bit. There is no bounds check: the caller must know that at + 3 lies inside the buffer.
std::uint32_t U32(const Bytes& b, std::size_t at) {
    return b[at] | (b[at + 1] << 8) | (b[at + 2] << 16) |
           (static_cast<std::uint32_t>(b[at + 3]) << 24);
}
// Takes the same 32 bits as a signed number: FF FF FF FF reads as -1. Coordinates need this,
// counts and offsets use U32.
std::int32_t I32(const Bytes& b, std::size_t at) {
    return static_cast<std::int32_t>(U32(b, at));
}

// One record as found by Walk. Here at is the byte offset of its first byte in the whole file and
// size includes the eight bytes of type and size, so a field is read at r.at plus its offset
// within the record.
struct Record {
    std::uint32_t type;
    std::size_t at;
    std::uint32_t size;
};

// Walks the records, checking what every reader relies on.
std::vector<Record> Walk(const Bytes& emf) {
    std::vector<Record> out;
    EXPECT_GE(emf.size(), 108u);
    // A failed EXPECT does not leave the function, so this return is what keeps the header reads
    // below inside the buffer. ASSERT cannot be used here because the function returns a value.
    if (emf.size() < 108) return out;
    // The header is itself the first record, of type 1. Further in it holds the signature, the
    // size of the file in bytes (48), the number of records (52) and the 16-bit number of handles
    // (56).
    EXPECT_EQ(U32(emf, 0), 1u);
    EXPECT_EQ(U32(emf, 40), 0x464D4520u);
    EXPECT_EQ(U32(emf, 48), emf.size());
    std::size_t at = 0;
    while (at + 8 <= emf.size()) {
        const std::uint32_t type = U32(emf, at), size = U32(emf, at + 4);
        EXPECT_EQ(size % 4, 0u);
        EXPECT_GE(size, 8u);
        // A size of 0 would keep the loop on the same record for ever, and one too large would let
        // later reads leave the buffer, so the walk stops at either.
        if (size < 8 || at + size > emf.size()) {
            ADD_FAILURE() << "record " << type << " runs past the end";
            break;
        }
        out.push_back({type, at, size});
        at += size;
    }
    // The walk has to land exactly on the end. Up to seven stray bytes after the last record end
    // the loop quietly and show up here.
    EXPECT_EQ(at, emf.size());
    EXPECT_EQ(U32(emf, 52), out.size());
    if (!out.empty()) {
        EXPECT_EQ(out.back().type, 14u);
    }
    // Every object handle used is within the table the header declares.
    const std::uint32_t handles = emf[56] | (emf[57] << 8);
    for (const Record& r : out) {
        // Types 37 and 40 select and delete an object. A handle with the top bit set names a stock
        // object, which has no place in the table, so it is left out of the range check.
        if (r.type == 37 || r.type == 40) {
            const std::uint32_t h = U32(emf, r.at + 8);
            if (!(h & 0x80000000u)) {
                EXPECT_LT(h, handles);
            }
        }
        // These four types create a pen, a brush, a font and a geometric pen; each names the table
        // slot it fills in its first field after the size.
        if (r.type == 38 || r.type == 39 || r.type == 82 || r.type == 95) {
            EXPECT_LT(U32(emf, r.at + 8), handles);
        }
    }
    return out;
}

// Draws one fixed picture and returns its bytes; with the default empty path no file name is
// given. The coordinates are constants, so two calls can be compared byte for byte. The mapping
// mode has y growing upwards, which is why the frame and all shapes lie at negative y.
Bytes Draw(const std::filesystem::path& path = {}) {
    const HDC dc = CreateEnhMetaFile(GetScreenDC(), path, {0, -5000, 8000, 0});
    EXPECT_NE(dc, 0u);
    SetMapMode(dc, MM_HIMETRIC);
    SetBkMode(dc, TRANSPARENT);
    const HPEN pen = CreatePen(PS_DASH, 1, RGB(255, 0, 0));
    SelectObject(dc, pen);
    MoveToEx(dc, 0, 0, nullptr);
    LineTo(dc, 1000, -500);
    const Point tri[] = {{100, -100}, {2000, -100}, {1000, -3000}};
    const HBRUSH brush = CreateHatchBrush(HS_BDIAGONAL, RGB(0, 0, 255));
    SelectObject(dc, brush);
    Polygon(dc, tri);
    LogBrush lb{BS_SOLID, RGB(0, 128, 0), 0};
    const std::uint32_t dashes[] = {500, 500};
    const HPEN wide =
        ExtCreatePen(PS_GEOMETRIC | PS_USERSTYLE | PS_ENDCAP_FLAT | PS_JOIN_MITER, 50, lb, dashes);
    // This replaces the dashed pen but leaves the hatch brush selected, so the ellipse below uses
    // both the wide pen and the hatch, and no second brush record is due.
    SelectObject(dc, wide);
    Polyline(dc, tri);
    Ellipse(dc, 3000, -1000, 5000, -3000);
    LogFont lf;
    lf.height = 400;
    lf.faceName = std::u16string(u"Arial");
    const HFONT font = CreateFontIndirect(lf);
    SelectObject(dc, font);
    SetTextAlign(dc, TA_BASELINE | TA_LEFT);
    TextOut(dc, 500, -4000, u"Link A\u2192B");
    const HENHMETAFILE emf = CloseEnhMetaFile(dc);
    EXPECT_NE(emf, 0u);
    Bytes bytes;
    EXPECT_TRUE(GetEnhMetaFileBits(emf, &bytes));
    EXPECT_TRUE(DeleteEnhMetaFile(emf));
    // The objects are deleted after the DC is closed, because DeleteObject refuses one that is
    // still selected.
    for (HGDIOBJ o : {pen, brush, wide, font})
        DeleteObject(o);
    return bytes;
}

TEST(Metafile, LinesPolygonsAndTextMakeAValidFile) {
    const Bytes emf = Draw();
    const std::vector<Record> records = Walk(emf);
    std::map<std::uint32_t, int> count;
    for (const Record& r : records)
        ++count[r.type];
    EXPECT_EQ(count[1], 1);
    // LineTo is written as a polyline of two points, which together with the one Polyline call
    // makes two. Indexing the map yields 0 for a type that never occurred, so a missing record
    // fails its comparison.
    EXPECT_EQ(count[4], 2);  // polylines
    EXPECT_EQ(count[3], 1);  // polygon
    EXPECT_EQ(count[42], 1); // ellipse
    EXPECT_EQ(count[84], 1); // text
    EXPECT_EQ(count[82], 1); // its font
    EXPECT_EQ(count[38], 1); // the cosmetic pen
    EXPECT_EQ(count[95], 1); // the geometric pen
    EXPECT_EQ(count[39], 1); // the hatch brush
    // Frame in hundredths of a millimetre; device units are the same.
    EXPECT_EQ(I32(emf, 24), 0);
    EXPECT_EQ(I32(emf, 28), 0);
    EXPECT_EQ(I32(emf, 32), 8000);
    EXPECT_EQ(I32(emf, 36), 5000);
    // One device unit is a hundredth of a millimetre, so a screen 300 mm wide would be declared as
    // 30000 units.
    EXPECT_EQ(I32(emf, 72), GetDeviceCaps(GetScreenDC(), HORZSIZE) * 100); // szlDevice
    EXPECT_EQ(I32(emf, 80), GetDeviceCaps(GetScreenDC(), HORZSIZE));       // szlMillimeters
    // The first line, y flipped: (0,0)-(1000,500).
    for (const Record& r : records) {
        // The point count is at 24 and the points follow from 28, eight bytes each, so the second
        // point has its x at 36 and its y at 40. The LineTo was drawn first, and the break keeps
        // the three-point polyline from being held to these values.
        if (r.type != 4) continue;
        EXPECT_EQ(U32(emf, r.at + 24), 2u);
        EXPECT_EQ(I32(emf, r.at + 28), 0);
        EXPECT_EQ(I32(emf, r.at + 36), 1000);
        EXPECT_EQ(I32(emf, r.at + 40), 500);
        break;
    }
    // The text as UTF-16 with one advance per unit.
    for (const Record& r : records) {
        // The offsets at 48 (characters) and 72 (advances) count from the start of the record. The
        // string has 8 UTF-16 units: A is unit 5, at byte 10, and the arrow is unit 6, at bytes 12
        // and 13.
        if (r.type != 84) continue;
        EXPECT_EQ(I32(emf, r.at + 36), 500);
        EXPECT_EQ(I32(emf, r.at + 40), 4000);
        EXPECT_EQ(U32(emf, r.at + 44), 8u);
        const std::uint32_t off = U32(emf, r.at + 48);
        EXPECT_EQ(emf[r.at + off + 2 * 5], 'A');
        EXPECT_EQ(emf[r.at + off + 2 * 6] | (emf[r.at + off + 2 * 6 + 1] << 8), 0x2192);
        EXPECT_GT(I32(emf, r.at + U32(emf, r.at + 72)), 0);
    }
    // Bounds cover the drawing.
    EXPECT_LE(I32(emf, 8), 0);
    // The triangle and the ellipse both reach down to 3000 after the flip. The limits are
    // inequalities because pen width and the text at 4000 may widen the bounds.
    EXPECT_GE(I32(emf, 20), 3000);
}

TEST(Metafile, FileOnDiskAndFailures) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("vesk-emf-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const Bytes inMemory = Draw();
    const Bytes written = Draw(dir / "a.emf");
    std::ifstream in(dir / "a.emf", std::ios::binary);
    // The extra parentheses keep this from being parsed as a function declaration; the empty
    // braces make the end iterator.
    const Bytes onDisk((std::istreambuf_iterator<char>(in)), {});
    EXPECT_EQ(onDisk, written);
    EXPECT_EQ(written, inMemory);
    // The folder "no" does not exist, and this is reported when the DC is created, not at closing.
    EXPECT_EQ(CreateEnhMetaFile(GetScreenDC(), dir / "no" / "b.emf", {0, 0, 100, 100}), 0u);
    EXPECT_EQ(CloseEnhMetaFile(GetScreenDC()), 0u);
    // An empty picture is still a whole file.
    const HDC dc = CreateEnhMetaFile(0, {}, {0, 0, 0, 0});
    const HENHMETAFILE emf = CloseEnhMetaFile(dc);
    Bytes bytes;
    ASSERT_TRUE(GetEnhMetaFileBits(emf, &bytes));
    // With nothing drawn, the header and the closing record remain.
    EXPECT_EQ(Walk(bytes).size(), 2u);
    DeleteEnhMetaFile(emf);
    std::filesystem::remove_all(dir);
}

// Neither making the metafile nor a save that fails on the way harms the file already there.
TEST(Metafile, AFailedSaveKeepsTheOldFile) {
    const auto dir =
        std::filesystem::temp_directory_path() / ("vesk-emf-keep-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    const std::string old = "the picture of yesterday";
    // The unnamed stream is destroyed at the end of this statement, which flushes and closes the
    // file before anything reads it.
    std::ofstream(dir / "plan.emf", std::ios::binary) << old;
    auto read = [&] {
        std::ifstream in(dir / "plan.emf", std::ios::binary);
        return std::string((std::istreambuf_iterator<char>(in)), {});
    };
    const HDC dc = CreateEnhMetaFile(GetScreenDC(), dir / "plan.emf", {0, 0, 1000, 1000});
    ASSERT_NE(dc, 0u);
    EXPECT_EQ(read(), old);
    Rectangle(dc, 10, 10, 500, 500);
    HENHMETAFILE emf;
    {
        // The block ends the life of this object before the file is read back and the folder
        // removed, so the fault is confined to the closing call.
        const vesk::testing::FaultyDisk full(0);
        emf = CloseEnhMetaFile(dc);
    }
    EXPECT_EQ(emf, 0u);
    EXPECT_TRUE(read() == old);
    // A single entry means that plan.emf stands alone, with no partly written companion.
    EXPECT_EQ(std::distance(std::filesystem::directory_iterator(dir),
                            std::filesystem::directory_iterator()),
              1);
    std::filesystem::remove_all(dir);
}

TEST(Metafile, LibreOfficeOpensIt) {
    std::string office;
    for (const char* name : {"soffice", "libreoffice"}) {
        const std::string probe = std::string("command -v ") + name + " >/dev/null 2>&1";
        // The shell's exit status is 0 when the command is found. The loop does not stop at a hit,
        // so libreoffice is taken when both names exist.
        if (std::system(probe.c_str()) == 0) office = name;
    }
    if (office.empty()) GTEST_SKIP() << "LibreOffice is not installed";
    const auto dir =
        std::filesystem::temp_directory_path() / ("vesk-lo-" + std::to_string(getpid()));
    std::filesystem::create_directories(dir);
    Draw(dir / "picture.emf");
    // The profile lies inside the test's own folder, so the run does not share a user's profile
    // and is removed together with the picture.
    const std::string cmd = office + " --headless -env:UserInstallation=file://" + dir.string() +
                            "/profile --convert-to png --outdir " + dir.string() + " " +
                            (dir / "picture.emf").string() + " >/dev/null 2>&1";
    EXPECT_EQ(std::system(cmd.c_str()), 0);
    // This has to be an ASSERT, since file_size below throws when the file is missing.
    ASSERT_TRUE(std::filesystem::exists(dir / "picture.png"));
    EXPECT_GT(std::filesystem::file_size(dir / "picture.png"), 100u);
    std::filesystem::remove_all(dir);
}

TEST(Clipboard, TakesTheMetafileAsEmfBytes) {
    const HDC dc = CreateEnhMetaFile(0, {}, {0, 0, 100, 100});
    Rectangle(dc, 10, 10, 50, 50);
    const HENHMETAFILE emf = CloseEnhMetaFile(dc);
    Bytes original;
    ASSERT_TRUE(GetEnhMetaFileBits(emf, &original));
    EXPECT_FALSE(SetClipboardMetafile(emf)); // not open
    EXPECT_TRUE(IsGdiObject(emf));           // so still ours
    ASSERT_TRUE(vesk::win::OpenClipboard(0));
    EXPECT_TRUE(vesk::win::EmptyClipboard());
    // Success hands the metafile over: emf is no longer a live handle, so it is not deleted here.
    // The refused call above left ownership with the caller.
    EXPECT_TRUE(SetClipboardMetafile(emf));
    EXPECT_FALSE(IsGdiObject(emf)); // the clipboard took it
    EXPECT_TRUE(vesk::win::IsClipboardFormatAvailable(vesk::win::CF_ENHMETAFILE));
    const HENHMETAFILE copy = GetClipboardMetafile();
    Bytes back;
    ASSERT_TRUE(GetEnhMetaFileBits(copy, &back));
    EXPECT_EQ(back, original);
    // What GetClipboardMetafile returns is a separate metafile that the caller deletes.
    DeleteEnhMetaFile(copy);
    EXPECT_TRUE(vesk::win::EmptyClipboard());
    EXPECT_EQ(GetClipboardMetafile(), 0u);
    EXPECT_TRUE(vesk::win::CloseClipboard());
    EXPECT_EQ(GetClipboardMetafile(), 0u); // closed
}

} // namespace
