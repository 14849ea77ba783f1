// Links with patterns shown in a second space (the default space builds no pattern pictures):
// pattern models drawing a symbol that runs from -1 to 2 along the link, and readers of the
// link's polylines.
#pragma once

#include <vector>

#include "display/render/link_graphics.h"
#include "edit_delete_support.h"
#include "graph/graphic_symbol.h"
#include "graph/symbol_shapes.h"
#include "vesk/codes.h"

namespace vesk::testing {

class PatternLinkTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        space_ = RecCreateESPACE();
        RecSetDouble(space_, A_ESPACE_TAILLEFIG, 1.0);
        RecCreateRESESP(net_, space_);
        symbol_ = RecCreateFIGURINE();
        RecSetDouble(symbol_, A_FIGURINE_XMIN, -1);
        RecSetDouble(symbol_, A_FIGURINE_XMAX, 2);
    }
    // A model of one occurrence per segment (segment absolute spacing, DIST 100): with POS 3.5
    // it stands 5 from the segment's start and covers 4 to 7.
    Record* Model(int inter, int orient, double pos = 3.5) {
        Record* model = RecCreateTYPEMOTIF();
        RecSetInt(model, A_TYPEMOTIF_MODE, 2069);
        RecSetInt(model, A_TYPEMOTIF_ORIENT, orient);
        RecSetInt(model, A_TYPEMOTIF_INTER, inter);
        RecSetDouble(model, A_TYPEMOTIF_DIST, 100);
        RecSetDouble(model, A_TYPEMOTIF_POS, pos);
        RecInsertMember(R_FIGURINE_TYPEMOTIF, symbol_, model);
        return model;
    }
    Record* LinkGraphic(void* link) { return FindObjectGraphic(Common(link), space_); }
    // The polylines of the link's symbol in the space as it stands, each as x + y of its points
    // in drawing order.
    std::vector<std::vector<double>> Lines(void* link) {
        std::vector<std::vector<double>> out;
        Record* s = GraphicSymbol(LinkGraphic(link));
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, s); i != nullptr && i != s;
             i = RecPrevMember(R_FIGURINE_ITEM, i)) {
            if (RecGetInt(i, A_ITEM_CODE) != kItemPolyline) continue;
            Record* line = RecFirstMember(R_ITEM_POLYLINE, i);
            std::vector<double> sums;
            for (Record* p = RecLastMember(R_POLYLINE_PTPL, line); p != nullptr && p != line;
                 p = RecPrevMember(R_POLYLINE_PTPL, p))
                sums.push_back(RecGetDouble(p, A_PTPL_X) + RecGetDouble(p, A_PTPL_Y));
            EXPECT_EQ(RecGetInt(line, A_POLYLINE_NBPOINT), static_cast<int>(sums.size()));
            out.push_back(sums);
        }
        return out;
    }

    Record* space_ = nullptr;
    Record* symbol_ = nullptr;
};

} // namespace vesk::testing
