// An open engine in a fresh folder, with readers of the symbols that CGM text builds.
#pragma once

#include <string>
#include <vector>

#include <gmock/gmock.h>

#include "files/symbols/cgm_reader.h"
#include "graph/open/symbols_default.h"
#include "open_support.h"
#include "store/constructors.h"
#include "store/record_attribute.h"
#include "store/relation.h"

namespace vesk::testing {

// Points compare through the tolerant operator== at the end of this header, which
// argument-dependent lookup finds when a gmock matcher compares two of them.
struct XY {
    double x;
    double y;
};

class CgmTest : public EngineTest {
  protected:
    // The parameter file and the sym folder it names as FSymbolPath are both in place before the
    // engine opens. The 610 expected from FOpenVesk is the number on the FVERSION line, so the two
    // change together.
    void SetUp() override {
        EngineTest::SetUp();
        Put("vesk.par", "FVERSION 610\nFSymbolPath \"sym\"\nFErrorFile \"vesk.log\"\n"
                        "FLogFile \"vesk.log\"\n");
        fs::create_directories("sym");
        ASSERT_EQ(FOpenVesk(u"vesk.par"), 610);
    }

    // Parses the text with no symbol given; 0 when accepted.
    int Parse(const std::string& cgm, CgmRead& read) {
        return ParseCgmText(text::FromUtf8(cgm), read);
    }
    // The one picture's symbol of an accepted text (null when refused).
    Record* Picture(const std::string& body, const std::string& name = "S") {
        CgmRead read;
        const std::string cgm = "BEGMF 'f'; MFVERSION 1; BEGPIC '" + name + "'; BEGPICBODY;\n" +
                                body + "\nENDPIC; ENDMF;";
        return Parse(cgm, read) == 0 ? read.symbol : nullptr;
    }

  public:
    // The items in drawing order (oldest first).
    static std::vector<Record*> Items(Record* symbol) {
        std::vector<Record*> out;
        // Walking from the last member back to the first yields the oldest item first. A walk ends
        // on null or when it comes back round to the owner, so both are tested.
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, symbol); i != nullptr && i != symbol;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            out.push_back(i);
        return out;
    }
    static std::vector<int> Codes(Record* symbol) {
        std::vector<int> out;
        for (Record* i : Items(symbol))
            out.push_back(RecGetInt(i, A_ITEM_CODE));
        return out;
    }
    static Record* Part(Record* item) {
        // An empty relation gives back the owner itself, which is turned into null here.
        Record* r = RecFirstMember(R_ITEM_SOUSFIG, item);
        return r == item ? nullptr : r;
    }
    // The points of a polyline, polymarker or polygon item, in order.
    static std::vector<XY> Points(Record* item) {
        struct Kind {
            int rel, x, y;
        };
        const int code = RecGetInt(item, A_ITEM_CODE);
        // Each kind keeps its points in its own relation and attributes. Codes other than 513 and
        // 515 are read as polygons, so callers must pass one of the three kinds.
        const Kind k = code == 513   ? Kind{R_POLYLINE_PTPL, A_PTPL_X, A_PTPL_Y}
                       : code == 515 ? Kind{R_POLYMARKER_PTPM, A_PTPM_X, A_PTPM_Y}
                                     : Kind{R_POLYGONE_PTPG, A_PTPG_X, A_PTPG_Y};
        Record* shape = Part(item);
        std::vector<XY> out;
        for (Record* p = RecLastMember(k.rel, shape); p != nullptr && p != shape;
             p = RecPrevMember(k.rel, p))
            out.push_back({RecGetDouble(p, k.x), RecGetDouble(p, k.y)});
        return out;
    }
    static std::vector<double> Box(Record* symbol) {
        // The order is xmin, xmax, ymin, ymax: both x bounds come before the y bounds.
        return {RecGetDouble(symbol, A_FIGURINE_XMIN), RecGetDouble(symbol, A_FIGURINE_XMAX),
                RecGetDouble(symbol, A_FIGURINE_YMIN), RecGetDouble(symbol, A_FIGURINE_YMAX)};
    }
};

inline bool operator==(const XY& a, const XY& b) {
    // The tolerance is absolute, 1e-9 on each axis, whatever the size of the coordinates.
    return std::abs(a.x - b.x) < 1e-9 && std::abs(a.y - b.y) < 1e-9;
}

} // namespace vesk::testing
