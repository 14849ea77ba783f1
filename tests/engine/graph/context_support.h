// An open engine with a net and a headless host, so that queued engine messages can be pumped,
// and builders for the records of a context: groups, properties, labels, pattern models.
#pragma once

#include <memory>
#include <vector>

#include "../store/store_support.h"
#include "graph/graphic_status.h"
#include "graph/graphic_symbol.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "open_support.h"
#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/event.h"
#include "store/object_state.h"
#include "store/store.h"

namespace vesk::testing {

class ContextTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        // The host exists before the engine opens, and TearDown releases it after the base class
        // has finished, so it is there for the engine's whole life. Keep that nesting when adding
        // steps to either method.
        host_ = std::make_unique<win::HeadlessHost>();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        net_ = static_cast<Record*>(FCreateNet(FObjectName, u"main", 0));
        // ASSERT leaves SetUp at the first failure, so the net becomes current only once it has
        // really been created. It must be current before a test creates nodes or drawings.
        ASSERT_NE(net_, nullptr);
        FSetCurrentNet(net_);
    }
    void TearDown() override {
        // The store is checked before the base class tears anything down, while the records of the
        // test are still there. A test that has closed the engine itself skips the check.
        if (IsEngineOpen()) {
            EXPECT_EQ(VerifyStore({}), "");
        }
        EngineTest::TearDown();
        host_.reset();
    }

    static Record* R(void* p) { return static_cast<Record*>(p); }
    static Record* Common(void* p) { return GetObjectCommonRecord(R(p)); }
    static bool Alive(const void* p) { return RecRegisteredType(p) != 0; }

    void* Node(double x, double y) { return FCreateNode(x, y, 0); }

    static Record* Group(int kind, int priority, Record* symbol = nullptr) {
        Record* g = RecCreateCLASSE();
        RecSetAttribute(g, A_CLASSE_TYPECL, kind);
        RecSetAttribute(g, A_CLASSE_PRIOR, priority);
        if (symbol != nullptr) SetGroupSymbol(g, symbol);
        return g;
    }
    static void Join(Record* group, void* object) { RecCreateELTCLASSE(Common(object), group); }
    static Record* Symbol() { return RecCreateFIGURINE(); }

    // Looks in the default space alone. A test that shows an object in a second space has to call
    // FindObjectGraphic with that space.
    static Record* MasterGraphic(void* object) {
        return FindObjectGraphic(Common(object), GetDefaultSpace());
    }
    static Record* SymbolOf(Record* graphic) { return GraphicSymbol(graphic); }
    static int Status(Record* graphic) { return RecGetInt(graphic, A_OBJGRAPH_STATUT); }

    std::unique_ptr<win::HeadlessHost> host_;
    Record* net_ = nullptr;
};

} // namespace vesk::testing
