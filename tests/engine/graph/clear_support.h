// A net holding one of each kind that clearing and duplication walk: named, numbered nodes, links
// with points, a drawing, a flag with its pole, a port, a trunk, a subnet; and a second net that
// must stay untouched.
#pragma once

#include <map>
#include <vector>

#include "edit_delete_support.h"

namespace vesk::testing {

class ClearTest : public EditTest {
  protected:
    void SetUp() override {
        EditTest::SetUp();
        other_ = static_cast<Record*>(FCreateNet(FObjectName, u"other", 0));
        FSetCurrentNet(other_);
        outside_ = Node(u"outside");
        FSetCurrentNet(net_);
        base_ = Live();
    }

    void BuildNet() {
        a_ = FCreateNode(0.0, 0.0, FObjectName, u"a", FObjectNumber, 1, 0);
        b_ = FCreateNode(10.0, 0.0, FObjectName, u"b", FObjectNumber, 2, 0);
        c_ = FCreateNode(20.0, 0.0, FObjectName, u"c", FObjectNumber, 3, 0);
        ab_ = FCreateLink(FOriginNode, a_, FExtremityNode, b_, FObjectName, u"ab", FObjectNumber,
                          12, 0);
        FAddLinkPoint(ab_, 1, FLinkPoint, 4.0, 1.0, 0);
        FAddLinkPoint(ab_, 2, FLinkPoint, 6.0, 1.0, 0);
        bc_ = Link(b_, c_);
        drawing_ = FCreateDrawing(5.0, 5.0, 0);
        flag_ = TypedFlag(a_);
        port_ = R(FCreatePort(b_, 1, 2027, 0));
        trunkGroup_ = Group(T_FAISCEAU);
        RecCreateFAISCEAU(trunkGroup_, R(a_), R(c_));
        axis_ = Link(a_, c_);
        Join(trunkGroup_, axis_);
        subnet_ = static_cast<Record*>(FCreateSubnet(net_, 0));
        FInsertObjectInSubnet(subnet_, a_, 0);
        ASSERT_EQ(FErrorCode, 0);
    }
    // A flag whose pole graphic says what it draws, so that its symbol goes with it.
    Record* TypedFlag(void* carrier) {
        Record* flag = Flag(carrier);
        Record* pole = FirstMemberOrNull(R_DRAPEAU_HAMPE, flag);
        for (Record* g : Graphics(pole))
            RecSetInt(g, A_OBJGRAPH_TYPEGRAPH, T_HAMPE);
        return flag;
    }
    std::vector<void*> Objects() const {
        return {a_,
                b_,
                c_,
                ab_,
                bc_,
                drawing_,
                static_cast<void*>(flag_),
                port_,
                axis_,
                static_cast<void*>(subnet_),
                static_cast<void*>(trunkGroup_)};
    }

    static std::map<int, int> CountCodes(const std::vector<PostedEvent>& events) {
        std::map<int, int> out;
        for (const auto& e : events)
            ++out[e.code];
        return out;
    }
    static int Count(Record* owner, int rel) {
        int n = 0;
        for (Record* m = RecFirstMember(rel, owner); m != nullptr && m != owner;
             m = RecNextMember(rel, m))
            ++n;
        return n;
    }

    Record* other_ = nullptr;
    void* outside_ = nullptr;
    std::size_t base_ = 0;
    void *a_ = nullptr, *b_ = nullptr, *c_ = nullptr, *ab_ = nullptr, *bc_ = nullptr,
         *drawing_ = nullptr, *axis_ = nullptr;
    Record *flag_ = nullptr, *port_ = nullptr, *trunkGroup_ = nullptr, *subnet_ = nullptr;
};

} // namespace vesk::testing
