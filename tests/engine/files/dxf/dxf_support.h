// An open engine in a fresh folder, a DXF file read into a new symbol, and its items in words.
#pragma once

#include <cmath>
#include <cstdio>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "files/dxf/dxf_reader.h"
#include "graph/drawings/symbol_items.h"
#include "graph/open/symbols_default.h"
#include "open_support.h"
#include "store/constructors.h"
#include "store/record_attribute.h"
#include "store/relation.h"

namespace vesk::testing {

// Gives each test an open engine and turns symbols into plain strings, so that a test can state a
// whole drawing as a list of words. Read is the way in and Words the way out; Items, Describe and
// Num do the steps between.
class DxfTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // A fatal failure in SetUp keeps gtest from running the test body, so the tests can count
        // on the engine being open.
        ASSERT_EQ(FOpenVesk(PutParameters("").c_str()), 610);
    }

    // Reads the text as plan.dxf into a new symbol; the reader's result in `result`.
    Record* Read(const std::string& dxf, int* result = nullptr) {
        Put("plan.dxf", dxf);
        Record* symbol = RecCreateFIGURINE();
        // Without a result pointer a failed read goes unreported here and shows only in the items,
        // so tests of the return value must pass one.
        const int r = ReadDxfFile(u"plan.dxf", symbol);
        if (result != nullptr) *result = r;
        return symbol;
    }

    // The palette index the reader should give a colour.
    static int Palette(int red, int green, int blue) {
        // Asking the engine for the index spares the tests from fixing palette numbers that may
        // differ from one palette to another.
        return FindColorIndex(u"", red, green, blue);
    }

  public:
    static std::vector<Record*> Items(Record* symbol) {
        std::vector<Record*> out;
        // The walk ends at null or on coming back to the symbol itself. Though it goes from the
        // last member backwards, it yields file order: the tests find a line's colour ahead of the
        // line.
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, symbol); i != nullptr && i != symbol;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            out.push_back(i);
        return out;
    }

    static std::string Num(double v) {
        // Sines and cosines leave traces such as 6e-17 for the cosine of 90 degrees; these, and a
        // negative zero, must print as 0. Other values keep six significant digits.
        if (std::abs(v) < 1e-9) v = 0;
        char buffer[64];
        std::snprintf(buffer, sizeof buffer, "%g", v);
        return buffer;
    }

    // One item in words: its code, then its values.
    static std::string Describe(Record* item) {
        const int code = RecGetInt(item, A_ITEM_CODE);
        // The item holds only the code; the values are in a record of their own, whose attributes
        // depend on that code.
        Record* r = GetItemRecord(item);
        auto d = [&](int attr) { return Num(RecGetDouble(r, attr)); };
        auto i = [&](int attr) { return std::to_string(RecGetInt(r, attr)); };
        switch (code) {
        case 512: {
            std::string s = "512";
            // The points lie in one array as x and y in turn, so point k is at 2k and 2k + 1.
            const auto* xy = static_cast<const double*>(RecGetPointer(r, A_POLYLINE2_TABPOINTS));
            for (int k = 0; k < RecGetInt(r, A_POLYLINE2_NBPOINTS); ++k)
                s += " " + Num(xy[2 * k]) + "," + Num(xy[2 * k + 1]);
            return s;
        }
        case 519: {
            std::string s = "519";
            // Unlike a polyline, a polygon keeps each corner in its own record, walked in the same
            // way as the items of a symbol.
            for (Record* p = RecLastMember(R_POLYGONE_PTPG, r); p != nullptr && p != r;
                 p = RecPrevMember(R_POLYGONE_PTPG, p))
                s += " " + Num(RecGetDouble(p, A_PTPG_X)) + "," + Num(RecGetDouble(p, A_PTPG_Y));
            return s;
        }
        case 516:
            return "516 " + d(A_TEXTE_X) + "," + d(A_TEXTE_Y) + " " +
                   text::ToUtf8(RecGetString(r, A_TEXTE_MEMO));
        case 524:
            return "524 " + d(A_CERCLE_X1) + "," + d(A_CERCLE_Y1) + " " + d(A_CERCLE_X2) + "," +
                   d(A_CERCLE_Y2) + " " + d(A_CERCLE_RAYON);
        case 525:
            return "525 " + d(A_ARCCERCLE_XC) + "," + d(A_ARCCERCLE_YC) + " " + d(A_ARCCERCLE_X1) +
                   "," + d(A_ARCCERCLE_Y1) + " " + d(A_ARCCERCLE_X2) + "," + d(A_ARCCERCLE_Y2) +
                   " " + d(A_ARCCERCLE_R);
        case 900: {
            // The insertion does not hold the block's name; it is read from the symbol that owns
            // the insertion, and a symbol without a name prints as empty.
            Record* symbol = RecGetOwner(R_FIGURINE_SOUSFIG, r);
            const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
            return "900 " + text::ToUtf8(name != nullptr ? name : u"") + " " + d(A_SOUSFIG_XACCRO) +
                   "," + d(A_SOUSFIG_YACCRO) + " " + d(A_SOUSFIG_RO) + "," + d(A_SOUSFIG_TETA) +
                   " " + i(A_SOUSFIG_FLAG);
        }
        case 644:
            return "line " + i(A_PLCOLOR_N);
        case 663:
            return "fill " + i(A_PGFILLCOLOR_N);
        case 654:
            return "text " + i(A_TEXTECOLOR_N);
        case 655:
            return "height " + d(A_TEXTEHEIGHT_R);
        case 656:
            return "orient " + d(A_TEXTEORIENT_X2) + "," + d(A_TEXTEORIENT_Y2);
        case 662:
            return "style " + i(A_PGINTSTYLE_N);
        default:
            // A code with no wording still gives a word, so an unexpected item makes the
            // comparison fail instead of vanishing.
            return std::to_string(code);
        }
    }
    static std::vector<std::string> Describe(const std::vector<Record*>& items) {
        std::vector<std::string> out;
        for (Record* item : items)
            out.push_back(Describe(item));
        return out;
    }
    static std::vector<std::string> Words(Record* symbol) { return Describe(Items(symbol)); }

    // The masks of a line or text item.
    static std::pair<int, int> Masks(Record* item) {
        Record* r = GetItemRecord(item);
        if (RecGetInt(item, A_ITEM_CODE) == 512)
            return {RecGetInt(r, A_POLYLINE2_XMASK), RecGetInt(r, A_POLYLINE2_YMASK)};
        // Everything but a 512 is read as a text, so callers must pass only items of code 512 or
        // 516.
        return {RecGetInt(r, A_TEXTE_XMASK), RecGetInt(r, A_TEXTE_YMASK)};
    }
};

// DXF text from pairs written "code value" one per element.
inline std::string Dxf(std::initializer_list<std::pair<int, std::string>> pairs) {
    std::string out;
    // Each pair takes two lines, so {0, "LINE"} becomes a line with 0 and a line with LINE. Values
    // are written as they are, and a line end inside one would shift all the pairs after it.
    for (const auto& [code, value] : pairs)
        out += std::to_string(code) + "\n" + value + "\n";
    return out;
}

} // namespace vesk::testing
