// A net to edit: links with points, nodes bound to masters or placed on links, flags and
// ports, built on the creation exports and, for what has no export yet, on the store.
#pragma once

#include <functional>
#include <utility>
#include <vector>

#include "build_support.h"
#include "display/render/graphic_object.h"
#include "graph/create/node_create.h"
#include "graph/graphic_status.h"
#include "graph/move/move_objects.h"
#include "store/constructors.h"
#include "store/destructors.h"

namespace vesk::testing {

class EditTest : public BuildTest {
  protected:
    void TearDown() override {
        EXPECT_EQ(GetMovedObjects(), nullptr) << "the moved-objects list must end empty";
        BuildTest::TearDown();
    }

    using XY = std::pair<double, double>;

    void* Link(void* a, void* b, std::vector<XY> points = {}) {
        switch (points.size()) {
        case 0:
            return FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
        case 1:
            return FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, points[0].first,
                               points[0].second, 0);
        default:
            return FCreateLink(FOriginNode, a, FExtremityNode, b, FLinkPoint, points[0].first,
                               points[0].second, FLinkPoint, points[1].first, points[1].second, 0);
        }
    }
    // A link whose extremity is loose, with points.
    void* LooseLink(void* a, std::vector<XY> points) {
        return FCreateLink(FOriginNode, a, FLinkPoint, points[0].first, points[0].second,
                           FLinkPoint, points[1].first, points[1].second, 0);
    }

    static void Bind(void* master, void* bound) {
        RecInsertMember(R_OBJAPP_OBJAPP, Common(master), Common(bound));
    }
    static void PlaceOnLink(void* node, void* link, int mode, double position) {
        Bind(link, node);
        RecSetInt(R(node), A_NOEUD_ASSERVISSEMENT, mode);
        RecSetDouble(R(node), A_NOEUD_POSITIONARC, position);
    }

    // A flag with its pole on the object, through a throw-away flag-model assignment.
    static void* Flag(void* object) {
        Record* assignment = RecCreateASSDRAP(nullptr, nullptr);
        Record* flagCommon = CreateAssignedFlag(GetDefaultFlagModel(), R(object), assignment);
        RecDeleteRecord(assignment);
        return GetObjectSpecificRecord(flagCommon);
    }

    // A port of the kind and number on the element, at (x, y), drawn in the default space.
    Record* Port(void* element, int kind, int number, double x, double y) {
        Record* c = RecCreateOBJAPP(net_);
        RecSetInt(c, A_OBJAPP_TYPEAPP, T_POINTOBJET);
        RecSetDouble(c, A_OBJAPP_X, x);
        RecSetDouble(c, A_OBJAPP_Y, y);
        Record* port = RecCreatePOINTOBJET(c);
        RecSetInt(port, A_POINTOBJET_TYPEPOINT, kind);
        RecSetInt(port, A_POINTOBJET_NUM, number);
        RecInsertMember(R_OBJAPP_OBJAPP, Common(element), c);
        CreateObjectGraphics(c, nullptr);
        return port;
    }

    static XY Pos(void* object) {
        Record* c = Common(object);
        return {RecGetDouble(c, A_OBJAPP_X), RecGetDouble(c, A_OBJAPP_Y)};
    }
    // The link's points in polyline order (from the origin end).
    static std::vector<XY> Points(void* link) {
        std::vector<XY> out;
        for (Record* p = RecLastMember(R_ARC_POINTARC, R(link)); p != nullptr && p != R(link);
             p = RecPrevMember(R_ARC_POINTARC, p))
            out.emplace_back(RecGetDouble(p, A_POINTARC_X), RecGetDouble(p, A_POINTARC_Y));
        EXPECT_EQ(static_cast<int>(out.size()), RecGetInt(R(link), A_ARC_NBPOINTS));
        return out;
    }
    // Every graphic of the object: its NEWX, NEWY.
    static std::vector<XY> GraphicPositions(void* object) {
        std::vector<XY> out;
        for (Record* g : Graphics(object))
            out.emplace_back(RecGetDouble(g, A_OBJGRAPH_NEWX), RecGetDouble(g, A_OBJGRAPH_NEWY));
        return out;
    }
    static void SetStatuses(void* object, int status) {
        for (Record* g : Graphics(object))
            RecSetInt(g, A_OBJGRAPH_STATUT, status);
    }

    static FObjectList* List(const std::vector<void*>& objects) {
        FObjectList* list = FCreateList();
        for (void* o : objects)
            FInsertObjectInList(o, list, 0);
        return list;
    }
};

} // namespace vesk::testing
