// The check every engine target ends an input with: closed and opened again,
// the engine still creates a node and finds it by name and number.
#pragma once

#include "fuzz_support.h"
#include "vesk/vesk.h"

namespace vesk::fuzz {

// In the open engine: a node created in a new current net is found by its name and number.
inline void CheckNodeStillFound() {
    FSetCurrentNet(FCreateNet(FObjectName, u"probe net", 0));
    void* node = FCreateNode(1.0, 2.0, FObjectName, u"probe", FObjectNumber, 7, 0);
    if (node == nullptr || FGetObjectByName(F_NODE_TYPE, u"probe") != node ||
        FGetObjectByNumber(F_NODE_TYPE, 7) != node)
        Fail("the engine no longer creates and finds a node");
}

inline void CheckEngineStillWorks() {
    FCloseVesk();
    if (FOpenVesk(nullptr) != VESK_VERSION) Fail("the engine no longer opens");
    CheckNodeStillFound();
    FCloseVesk();
}

} // namespace vesk::fuzz
