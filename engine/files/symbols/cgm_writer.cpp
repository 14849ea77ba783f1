/*
 * Builds a whole CGM file from symbol records: the metafile header, one picture per symbol, and
 * the end mark. For each picture it first numbers the colours in use, then writes the reference
 * point, contour, frame and bounding box, and last hands the items one by one to WriteCgmItem.
 * CgmPicture carries the shared state through these steps: the output text, the offset added to
 * positions, and the map from palette colours to file indexes.
 */
#include "files/symbols/cgm_writer.h"

#include <vector>

#include "display/colour_table.h"
#include "files/symbols/cgm_text.h"
#include "files/symbols/cgm_writer_items.h"
#include "graph/drawings/drawing_symbol.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "store/store.h"

namespace vesk {
namespace {

constexpr int kFramePolygon = 1236;
constexpr int kFrameEllipse = 1237;

// Walks the item chain from the last member back to the first. The colour table and the items both
// go through here, so file indexes follow the order in which the items are written.
template <class Each> void ForEachItem(Record* symbol, Each&& each) {
    for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol); item != nullptr && item != symbol;
         item = RecPrevMember(R_FIGURINE_ITEM, item))
        each(item);
}

// File indexes from 0 for the palette colours the items use, in item order.
void WriteColorTable(CgmPicture& pic, Record* symbol) {
    pic.fileIndex.fill(-1);
    std::vector<int> used;
    ForEachItem(symbol, [&](Record* item) {
        const int palette = ItemColorIndex(item);
        // Skips items without a colour (-1), values outside the palette and colours already
        // numbered. Items coloured 7, 3, 7 give 7 the index 0 and 3 the index 1, and the table has
        // two rows.
        if (palette < 0 || palette >= kColorCount || pic.fileIndex[palette] >= 0) return;
        pic.fileIndex[palette] = static_cast<int>(used.size());
        used.push_back(palette);
    });
    if (used.empty()) return;
    pic.out << "COLRTABLE 0 ";
    for (int palette : used) {
        const ColorEntry* c = GetColorEntry(palette);
        pic.out << "\n\t";
        pic.out.Int(c->red) << ", ";
        pic.out.Int(c->green) << ", ";
        pic.out.Int(c->blue);
    }
    pic.out << ";\n";
}

// Polygonal and circular contours share the symbol's one contour slot.
void WriteContour(CgmPicture& pic, Record* symbol) {
    Record* contour = FirstMemberOrNull(R_FIGURINE_CTPG, symbol);
    if (contour == nullptr) return;
    if (contour->tag == T_CTPG) {
        pic.out << "GDP -3 ";
        WriteCgmPoints(pic, R_CTPG_PTCT, A_PTCT_X, A_PTCT_Y, contour, " ", " ", "\n ");
        pic.out << "'Polygonal Boundary' ;\n";
    } else if (contour->tag == T_CTCL) {
        pic.out << "GDP -4  ";
        pic.out.Pair(RecGetDouble(contour, A_CTCL_X1) + pic.dx,
                     RecGetDouble(contour, A_CTCL_Y1) + pic.dy)
            << "  ";
        pic.out.Pair(RecGetDouble(contour, A_CTCL_X2) + pic.dx,
                     RecGetDouble(contour, A_CTCL_Y2) + pic.dy)
            << "  'Circle Boundary' ;\n";
    }
}

void WriteFramePoint(CgmPicture& pic, double x, double y) {
    pic.out << " ";
    pic.out.Pair(x + pic.dx, y + pic.dy) << " ";
}

// A polygonal frame holds its n points; an elliptical one its 64 points, the centre and the
// half-axes (a, b).
void WriteFrame(CgmPicture& pic, Record* symbol) {
    Record* frame = FirstMemberOrNull(R_FIGURINE_CADRE, symbol);
    if (frame == nullptr) return;
    const auto* xy = static_cast<const double*>(RecGetPointer(frame, A_CADRE_TABPOINTS));
    const int n = RecGetInt(frame, A_CADRE_NBPOINTS);
    if (xy == nullptr || n < 0) return;
    switch (RecGetInt(frame, A_CADRE_FORME)) {
    case kFramePolygon:
        pic.out << "GDP -12 ";
        for (int i = 0; i < n; ++i) {
            WriteFramePoint(pic, xy[2 * i], xy[2 * i + 1]);
            // Breaks the line after points 0, 5, 10 and so on, so the first point stands alone on
            // its line.
            if (i % 5 == 0) pic.out << "\n ";
        }
        pic.out << " 'Polygonal Frame' ;\n";
        return;
    case kFrameEllipse: {
        // The four doubles behind the n points are cx, cy, a and b; with 64 points they sit at
        // indexes 128 to 131. The file gets the centre and one end of each axis: centre (10, 5)
        // with half-axes 4 and 2 gives (10, 5), (14, 5) and (10, 7).
        const double cx = xy[2 * n];
        const double cy = xy[2 * n + 1];
        pic.out << "GDP -13 ";
        WriteFramePoint(pic, cx, cy);
        WriteFramePoint(pic, cx + xy[2 * n + 2], cy);
        WriteFramePoint(pic, cx, cy + xy[2 * n + 3]);
        pic.out << " 'Elliptical Frame' ;\n";
        return;
    }
    default:
        return;
    }
}

void WritePicture(CgmPicture& pic, Record* symbol, std::u16string_view name, double x, double y) {
    CgmText& out = pic.out;
    out << "BEGPIC ";
    out.Quoted(name) << ";\nBEGPICBODY;\n";
    // Must come before the items: it resets and fills fileIndex, which WriteCgmItem reads to write
    // each colour.
    WriteColorTable(pic, symbol);
    out << "GDP -8 ";
    out.Pair(x, y) << " ' Reference Point' ;\n";
    WriteContour(pic, symbol);
    WriteFrame(pic, symbol);
    out << "GDP -5 ";
    // The pairs are ranges, not corners: (xmin, xmax) first, then (ymin, ymax), each shifted on
    // its own axis.
    out.Pair(RecGetDouble(symbol, A_FIGURINE_XMIN) + pic.dx,
             RecGetDouble(symbol, A_FIGURINE_XMAX) + pic.dx)
        << " ";
    out.Pair(RecGetDouble(symbol, A_FIGURINE_YMIN) + pic.dy,
             RecGetDouble(symbol, A_FIGURINE_YMAX) + pic.dy)
        << "  'Bounding Box' ;\n";
    ForEachItem(symbol, [&](Record* item) { WriteCgmItem(pic, item); });
    out << "ENDPIC;\n";
}

} // namespace

void WriteCgmFile(Record* drawing, std::span<Record* const> symbols, std::u16string_view name,
                  TextFile& stream, double x, double y) {
    // Its destructor flushes when the function returns, so the stream has to stay open until then.
    CgmText out(stream);
    out << "BEGMF ";
    std::u16string fileName(name);
    fileName += u".CGM";
    out.Quoted(fileName) << ";\nMFVERSION 1 ;\n";
    if (drawing != nullptr) {
        Record* common = GetObjectCommonRecord(drawing);
        CgmPicture pic{out, RecGetDouble(common, A_OBJAPP_X), RecGetDouble(common, A_OBJAPP_Y)};
        // A drawing without a symbol still gives a file, with its header and end mark but no
        // picture.
        if (Record* symbol = GetDrawingSymbol(drawing))
            WritePicture(pic, symbol, u"Figurine", x, y);
    } else {
        for (Record* symbol : symbols) {
            CgmPicture pic{out};
            const char16_t* own = RecGetString(symbol, A_FIGURINE_NOM);
            WritePicture(pic, symbol, own != nullptr ? own : u"", x, y);
        }
    }
    out << "ENDMF;\n";
}

} // namespace vesk
