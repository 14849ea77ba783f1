// A net of nodes and links built through the creation exports, with a headless host to pump
// deletion notifications, and small builders for what has no creation export yet (ports, flags,
// trunks), made with the store's constructors.
#pragma once

#include <memory>
#include <vector>

#include "build_support.h"
#include "graph/graphic_status_chain.h"
#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "store/constructors.h"
#include "store/destructors.h"

namespace vesk::testing {

class EditTest : public BuildTest {
  protected:
    void SetUp() override {
        host_ = std::make_unique<win::HeadlessHost>();
        BuildTest::SetUp();
    }
    void TearDown() override {
        BuildTest::TearDown();
        if (IsEngineOpen()) FCloseVesk();
        host_.reset();
    }

    void* Link(void* a, void* b, std::initializer_list<double> xs = {}) {
        void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
        int n = 0;
        for (double x : xs)
            FAddLinkPoint(link, ++n, FLinkPoint, x, 0.0, 0);
        return link;
    }
    // The x of each point, from point 1.
    static std::vector<double> Xs(void* link) {
        std::vector<double> out;
        Record* l = R(link);
        for (Record* p = RecLastMember(R_ARC_POINTARC, l); p != nullptr && p != l;
             p = RecPrevMember(R_ARC_POINTARC, p))
            out.push_back(RecGetDouble(p, A_POINTARC_X));
        EXPECT_EQ(RecGetInt(l, A_ARC_NBPOINTS), static_cast<int>(out.size()));
        return out;
    }

    // A sub-object (port, flag) of the carrier, of the kind, in the net.
    Record* SubObject(void* carrier, int kind) {
        Record* common = RecCreateOBJAPP(net_);
        RecSetInt(common, A_OBJAPP_TYPEAPP, kind);
        RecInsertMember(R_OBJAPP_OBJAPP, Common(carrier), common);
        return common;
    }
    // A port with a graphic drawn with a symbol of its own.
    Record* Port(void* carrier, int kind, int number) {
        Record* port = RecCreatePOINTOBJET(SubObject(carrier, T_POINTOBJET));
        RecSetInt(port, A_POINTOBJET_NUM, number);
        RecSetInt(port, A_POINTOBJET_TYPEPOINT, kind);
        Record* g = RecCreateOBJGRAPH(Common(port), GetDefaultSpace());
        RecSetInt(g, A_OBJGRAPH_STATUT, 2);
        RecInsertMember(R_FIGURINE_OBJGRAPH, RecCreateFIGURINE(), g);
        return port;
    }
    // A flag with its pole; the pole's graphic has a symbol built for it alone.
    Record* Flag(void* carrier) {
        Record* flag = RecCreateDRAPEAU(SubObject(carrier, T_DRAPEAU));
        Record* poleCommon = RecCreateOBJAPP(net_);
        RecSetInt(poleCommon, A_OBJAPP_TYPEAPP, T_HAMPE);
        Record* pole = RecCreateHAMPE(poleCommon, flag);
        Record* g = RecCreateOBJGRAPH(Common(pole), GetDefaultSpace());
        RecSetInt(g, A_OBJGRAPH_STATUT, 2);
        RecInsertMember(R_FIGURINE_OBJGRAPH, RecCreateFIGURINE(), g);
        return flag;
    }
    Record* Group(int kind) {
        Record* g = RecCreateCLASSE();
        RecSetInt(g, A_CLASSE_TYPECL, kind);
        return g;
    }
    static void Join(Record* group, void* object) { RecCreateELTCLASSE(Common(object), group); }

    static bool Gone(const void* p) { return RecRegisteredType(p) == 0; }

    std::unique_ptr<win::HeadlessHost> host_;
};

} // namespace vesk::testing
