// A small scene for the graphics tests: a net, the default space and a second space, and
// elements with graphics in chosen statuses. Everything made is released after each test and
// the live-record count must come back to where it started.
#pragma once

#include <gtest/gtest.h>

#include "../store/store_support.h"
#include "graph/graphic_status.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/store.h"

namespace vesk::testing {

class GraphicsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildSchema();
        baseline_ = GetStoreMemory().live_records;
        net_ = RecCreateRESEAU();
        space_ = NewSpace();
        other_ = NewSpace();
        SetDefaultSpace(space_);
    }

    void TearDown() override {
        EXPECT_EQ(VerifyStore({net_, space_, other_}), "");
        SetDefaultSpace(nullptr);
        RecDeleteRESEAU(net_);
        for (int type : {T_ESPACE, T_FIGURINE, T_CLASSE, T_FONDPLAN})
            while (Record* r = RecFirstOfType(type))
                RecDeleteRecord(r);
        EXPECT_EQ(GetStoreMemory().live_records, baseline_) << "records leaked";
    }

    static Record* NewSpace() {
        Record* s = RecCreateESPACE();
        RecSetDouble(s, A_ESPACE_TAILLEFIG, 1.0);
        RecSetDouble(s, A_ESPACE_ZOOML, 1.0);
        RecSetDouble(s, A_ESPACE_PRECISION, 0.01);
        return s;
    }

    // A common record of the kind joined to its specific record.
    Record* NewCommon(int type) {
        Record* c = RecCreateOBJAPP(net_);
        RecSetInt(c, A_OBJAPP_TYPEAPP, type);
        return c;
    }

    static Record* AddGraphic(Record* common, Record* space, int status, double x = 0,
                              double y = 0) {
        Record* g = RecCreateOBJGRAPH(common, space);
        RecSetInt(g, A_OBJGRAPH_TYPEGRAPH, RecGetInt(common, A_OBJAPP_TYPEAPP));
        RecSetInt(g, A_OBJGRAPH_STATUT, status);
        RecSetDouble(g, A_OBJGRAPH_NEWX, x);
        RecSetDouble(g, A_OBJGRAPH_NEWY, y);
        return g;
    }

    Record* NewNode(double x = 0, double y = 0) {
        Record* c = NewCommon(T_NOEUD);
        RecSetDouble(c, A_OBJAPP_X, x);
        RecSetDouble(c, A_OBJAPP_Y, y);
        return RecCreateNOEUD(c);
    }

    Record* NewLink(Record* from, Record* to) {
        Record* link = RecCreateARC(NewCommon(T_ARC));
        if (from) RecInsertMember(R_NOEUD_ARC_ORIG, from, link);
        if (to) RecInsertMember(R_NOEUD_ARC_EXT, to, link);
        return link;
    }

    static Record* CommonOf(Record* specific, int rel) { return RecGetOwner(rel, specific); }

    // The graphics of an element in a space, newest first.
    static std::vector<Record*> GraphicsIn(Record* common, Record* space) {
        std::vector<Record*> out;
        for (Record* g = RecFirstMember(R_OBJAPP_OBJGRAPH, common); g && g != common;
             g = RecNextMember(R_OBJAPP_OBJGRAPH, g))
            if (RecGetOwner(R_ESPACE_OBJGRAPH, g) == space) out.push_back(g);
        return out;
    }

    static std::vector<int> StatusesIn(Record* common, Record* space) {
        std::vector<int> out;
        for (Record* g : GraphicsIn(common, space))
            out.push_back(RecGetInt(g, A_OBJGRAPH_STATUT));
        return out;
    }

    Record* net_ = nullptr;
    Record* space_ = nullptr;
    Record* other_ = nullptr;
    std::size_t baseline_ = 0;
};

} // namespace vesk::testing
