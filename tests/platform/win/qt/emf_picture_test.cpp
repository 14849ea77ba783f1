/*
 * Checks that enhanced metafiles recorded with the project's GDI layer become correct Qt images,
 * also when their bytes are damaged, and that the clipboard offers them as PNG too. A test records
 * a drawing, takes its bytes with Bytes, renders them with RenderEmf and samples single pixels at
 * positions given in millimetres. The metafile handle is separate from the copied bytes, so it can
 * be deleted before the picture is looked at.
 */
#include <QBuffer>
#include <QClipboard>
#include <QMimeData>

#include "emf_picture.h"
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/metafile.h"
#include "platform/gdi/objects.h"
#include "platform/win/clipboard.h"
#include "qt_host_fixture.h"

namespace vesk::testing {
namespace {

// A 50 x 30 mm picture: a red box from (10, 10) to (30, 20) mm on white, and a blue line
// along its top edge from 5 mm further left.
gdi::HENHMETAFILE RedBox() {
    // The frame is given in hundredths of a millimetre, so 5000 by 3000 makes 50 by 30 mm.
    const gdi::HDC dc = gdi::CreateEnhMetaFile(0, {}, gdi::Rect{0, 0, 5000, 3000});
    const gdi::HBRUSH red = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
    // The null pen leaves the box without an outline, so its edge adds no colour of its own.
    const gdi::HPEN none = gdi::CreatePen(gdi::PS_NULL, 0, 0);
    const gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, red);
    const gdi::HGDIOBJ oldPen = gdi::SelectObject(dc, none);
    gdi::Rectangle(dc, 1000, 1000, 3000, 2000);
    const gdi::HPEN blue = gdi::CreatePen(gdi::PS_SOLID, 30, gdi::RGB(0, 0, 255));
    gdi::SelectObject(dc, blue);
    gdi::MoveToEx(dc, 500, 1000, nullptr);
    gdi::LineTo(dc, 1000, 1000);
    // The old pen and brush go back first, because GDI objects should not be deleted while they
    // are selected into a device context.
    gdi::SelectObject(dc, oldPen);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(red);
    gdi::DeleteObject(none);
    gdi::DeleteObject(blue);
    // The caller gets the handle and has to delete it or pass it on.
    return gdi::CloseEnhMetaFile(dc);
}

// Returns a copy of the metafile's bytes that does not depend on the local vector. The handle
// stays with the caller.
QByteArray Bytes(gdi::HENHMETAFILE emf) {
    std::vector<std::uint8_t> bytes;
    EXPECT_TRUE(gdi::GetEnhMetaFileBits(emf, &bytes));
    return QByteArray(reinterpret_cast<const char*>(bytes.data()),
                      static_cast<qsizetype>(bytes.size()));
}

// At 96 pixels an inch this is about 3.78, so the point 20 mm across falls in pixel column 75.
constexpr double kPx = 96.0 / 25.4; // pixels a millimetre

// A y-up frame, as the engine's picture of a space gives: the drawing's device points run
// below zero and the mapping records bring them into the frame.
TEST_F(QtHostTest, AMetafileOfYUpDrawingIsDrawnInsideItsFrame) {
    const gdi::HDC dc = gdi::CreateEnhMetaFile(0, {}, gdi::Rect{0, -3000, 5000, 0});
    gdi::SetMapMode(dc, gdi::MM_HIMETRIC);
    const gdi::HBRUSH red = gdi::CreateSolidBrush(gdi::RGB(255, 0, 0));
    const gdi::HGDIOBJ oldBrush = gdi::SelectObject(dc, red);
    // 10 to 30 mm across, 10 to 20 mm up from the bottom.
    gdi::Rectangle(dc, 1000, 1000, 3000, 2000);
    gdi::SelectObject(dc, oldBrush);
    gdi::DeleteObject(red);
    const gdi::HENHMETAFILE emf = gdi::CloseEnhMetaFile(dc);
    const QImage picture = win::qt::RenderEmf(Bytes(emf));
    gdi::DeleteEnhMetaFile(emf);
    ASSERT_FALSE(picture.isNull());
    const auto at = [&](double xmm, double ymm) {
        // The mask drops the alpha byte, so only the colour is compared.
        return picture.pixel(static_cast<int>(xmm * kPx), static_cast<int>(ymm * kPx)) & 0xFFFFFF;
    };
    // In a frame 30 mm high, 10 to 20 mm up from the bottom is also 10 to 20 mm down from the top.
    // The point at 15 mm therefore lies in the box, and those at 5 and 25 mm lie on white.
    EXPECT_EQ(at(20, 15), 0xFF0000u) << "the box, 15 mm from the top";
    EXPECT_EQ(at(20, 5), 0xFFFFFFu);
    EXPECT_EQ(at(20, 25), 0xFFFFFFu);
}

TEST_F(QtHostTest, AMetafileIsDrawnAtItsSizeWithItsShapesAndColours) {
    const gdi::HENHMETAFILE emf = RedBox();
    const QImage picture = win::qt::RenderEmf(Bytes(emf));
    gdi::DeleteEnhMetaFile(emf);
    ASSERT_FALSE(picture.isNull());
    // 50 mm come to about 189 pixels and 30 mm to about 113, and the tolerance of 2 allows for
    // rounding.
    EXPECT_NEAR(picture.width(), 50 * kPx, 2);
    EXPECT_NEAR(picture.height(), 30 * kPx, 2);
    const auto at = [&](double xmm, double ymm) {
        return picture.pixel(static_cast<int>(xmm * kPx), static_cast<int>(ymm * kPx)) & 0xFFFFFF;
    };
    EXPECT_EQ(at(20, 15), 0xFF0000u);
    EXPECT_EQ(at(40, 15), 0xFFFFFFu);
    EXPECT_EQ(at(5, 15), 0xFFFFFFu);
    // The blue line runs from 5 to 10 mm across at 10 mm down, so this is its middle, outside the
    // box.
    EXPECT_EQ(at(7.5, 10), 0x0000FFu);
}

TEST_F(QtHostTest, DamagedMetafilesGiveNoPictureOrStopAtTheDamage) {
    const gdi::HENHMETAFILE emf = RedBox();
    const QByteArray good = Bytes(emf);
    gdi::DeleteEnhMetaFile(emf);
    QByteArray badSignature = good;
    // The signature field of the metafile header begins at byte 40, after the type, the size and
    // two rectangles: 4 + 4 + 16 + 16.
    badSignature[40] = 'X';
    QByteArray hugeRecord = good;
    // The first record after the header claims more bytes than there are.
    hugeRecord[108 + 4] = '\xF0';
    // A record starts with four bytes of type and then four of size, low byte first. After the
    // 108-byte header, these two bytes make the size at least 0xFFF0, or 65520.
    hugeRecord[108 + 5] = '\xFF';
    // Without a whole and valid header there is no picture at all. Damage further on only ends the
    // drawing there, and the picture made so far is still returned.
    const struct {
        const char* what;
        QByteArray bytes;
        bool picture;
    } cases[] = {
        {"empty", {}, false},
        {"a header cut short", good.left(60), false},
        {"another signature", badSignature, false},
        {"records cut short", good.left(good.size() - 37), true},
        {"a record longer than the file", hugeRecord, true},
    };
    for (const auto& c : cases)
        EXPECT_EQ(!win::qt::RenderEmf(c.bytes).isNull(), c.picture) << c.what;
}

TEST_F(QtHostTest, AMetafileOnTheClipboardAlsoReachesTheSystemAsPng) {
    const gdi::HENHMETAFILE emf = RedBox();
    const QByteArray bytes = Bytes(emf);
    ASSERT_TRUE(win::OpenClipboard(0));
    win::EmptyClipboard();
    ASSERT_TRUE(gdi::SetClipboardMetafile(emf));
    win::CloseClipboard();
    const QMimeData* mime = QApplication::clipboard()->mimeData();
    ASSERT_NE(mime, nullptr);
    EXPECT_EQ(mime->data(QStringLiteral("image/emf")), bytes);
    QImage png;
    ASSERT_TRUE(png.loadFromData(mime->data(QStringLiteral("image/png")), "PNG"));
    // The PNG reader chooses its own pixel format, so the image is brought to RGB32 before it is
    // compared with a fresh rendering of the same bytes.
    EXPECT_EQ(png.convertToFormat(QImage::Format_RGB32), win::qt::RenderEmf(bytes));
}

} // namespace
} // namespace vesk::testing
