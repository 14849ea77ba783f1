// Flag models, spaces of other zooms and symbols with pole attachment points and boundaries,
// for the flag, pole, relater and rerouter tests.
#pragma once

#include <vector>

#include "edit_move_support.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/pole_segment.h"
#include "store/event.h"

namespace vesk::testing {

class FlagTest : public EditTest {
  protected:
    static Record* Model(double dx = 3, double dy = 4, double fraction = 0.5) {
        Record* m = RecCreateCLASSE();
        RecSetInt(m, A_CLASSE_TYPECL, T_DRAPEAU);
        RecSetInt(m, A_CLASSE_VISIB, 1);
        RecSetDouble(m, A_CLASSE_DELTAX, dx);
        RecSetDouble(m, A_CLASSE_DELTAY, dy);
        RecSetDouble(m, A_CLASSE_POURCENTARC, fraction);
        return m;
    }
    static Record* Group(int kind) {
        Record* g = RecCreateCLASSE();
        RecSetInt(g, A_CLASSE_TYPECL, kind);
        return g;
    }
    // A space of the length zoom that shows the net.
    Record* Space(double zoom) {
        Record* s = RecCreateESPACE();
        RecSetDouble(s, A_ESPACE_TAILLEFIG, 1.0);
        RecSetDouble(s, A_ESPACE_ZOOML, zoom);
        RecSetDouble(s, A_ESPACE_ZOOMP, 1.0);
        RecSetDouble(s, A_ESPACE_PRECISION, 0.01);
        RecCreateRESESP(net_, s);
        return s;
    }
    // A symbol with pole attachment points and, for a radius above 0, a circular boundary about
    // its origin.
    static Record* Symbol(std::vector<Point> attachments, double radius = 0) {
        Record* symbol = RecCreateFIGURINE();
        for (const Point& p : attachments) {
            Record* item = RecCreateITEM(symbol);
            RecSetInt(item, A_ITEM_CODE, 906);
            Record* point = RecCreatePTHAMPE(item);
            RecSetDouble(point, A_PTHAMPE_X, p.x);
            RecSetDouble(point, A_PTHAMPE_Y, p.y);
        }
        if (radius > 0) {
            Record* c = RecCreateCTCL(symbol);
            RecSetDouble(c, A_CTCL_X2, 0);
            RecSetDouble(c, A_CTCL_Y2, radius);
        }
        return symbol;
    }

    static Record* Pole(void* flag) { return FirstMemberOrNull(R_DRAPEAU_HAMPE, R(flag)); }
    static Record* GraphicIn(void* object, Record* space) {
        return FindObjectGraphic(Common(object), space);
    }
    static Point At(Record* graphic) {
        return {RecGetDouble(graphic, A_OBJGRAPH_NEWX), RecGetDouble(graphic, A_OBJGRAPH_NEWY)};
    }
    // The line of the pole's graphic in the space.
    static PoleSegment Line(Record* pole, Record* space) {
        PoleSegment s{{-999, -999}, {-999, -999}};
        if (Record* g = FindObjectGraphic(Common(pole), space)) ReadPoleLine(g, s);
        return s;
    }
    // The flags bound to the object, newest first.
    static std::vector<Record*> FlagsOn(void* object) {
        std::vector<Record*> out;
        ForEachMember(R_OBJAPP_OBJAPP, Common(object), [&](Record* c) {
            if (RecGetInt(c, A_OBJAPP_TYPEAPP) == T_DRAPEAU)
                out.push_back(GetObjectSpecificRecord(c));
        });
        return out;
    }
};

#define EXPECT_POINT(p, ex, ey)                                                                    \
    do {                                                                                           \
        EXPECT_NEAR((p).x, (ex), 1e-9);                                                            \
        EXPECT_NEAR((p).y, (ey), 1e-9);                                                            \
    } while (0)

} // namespace vesk::testing
