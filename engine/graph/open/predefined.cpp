/*
 * Builds the predefined groups from a constant table, along with the default space and legend. The
 * groups and the legend are remembered in one shared static state, and creating the groups also
 * fills the exported variables. Later the getters read that state and test the record type again
 * before returning a pointer. The space is not remembered here but handed to SetDefaultSpace.
 * ForgetPredefinedRecords clears the state and the exports together.
 */
#include "graph/open/predefined.h"

#include <array>
#include <string>
#include <string_view>

#include "graph/open/engine_defaults.h"
#include "store/call_frame.h"
#include "store/constructors.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/relation.h"
#include "vesk/vesk.h"

extern "C" {
VESK_API void* FDefaultNodeGroup = nullptr;
VESK_API void* FDefaultLinkGroup = nullptr;
VESK_API void* FDefaultDrawingGroup = nullptr;
VESK_API void* FDefaultFlagModel = nullptr;
}

namespace vesk {
namespace {

// The values index both kGroups and Predefined::groups, so a new group needs its enumerator and
// its table row at the same position.
enum GroupSlot : int { kNode, kLink, kFlagModel, kPole, kDrawing, kRerouter, kRelater, kSlots };

constexpr int kNoArrow = 2046;
constexpr int kAllMoves = kStateSelectable | kStateMovable | kStateResizable;

// A negative legend, arrow or percent means that CreateGroup leaves the attribute alone; zero is a
// real value and is written.
struct GroupRow {
    std::u16string_view name;
    int kind; // TYPECL
    int priority;
    int state;
    int legend;     // VISILEG, -1 when not set
    int arrow;      // TYPEFLECHE, -1 when not set
    double percent; // POURCENTARC, negative when not set
    // The address of the exported variable to fill, or null for a group without one.
    void** exported;
};

// In creation order. The relater group has the rerouter kind.
constexpr GroupRow kGroups[kSlots] = {
    {u"FDefaultNodeGroup", 12, 200, kAllMoves, 1, -1, -1, &FDefaultNodeGroup},
    {u"FDefaultLinkGroup", 13, 100, kAllMoves, 1, kNoArrow, -1, &FDefaultLinkGroup},
    {u"FDefaultFlagModel", 19, 300, kAllMoves, -1, -1, 0.5, &FDefaultFlagModel},
    {u"VeskClasseHampesDef", 18, 50, kStateSelectable, -1, -1, -1, nullptr},
    {u"FDefaultDrawingGroup", 20, 0, kAllMoves, 1, -1, -1, &FDefaultDrawingGroup},
    {u"VeskClasseIndicDef", 17, 150, kStateSelectable, -1, -1, -1, nullptr},
    {u"VeskClasseTraitsDef", 17, 150, kStateSelectable | kStateMovable, -1, -1, -1, nullptr},
};

struct Predefined {
    std::array<Record*, kSlots> groups{};
    Record* legend = nullptr;
};

Predefined& State() {
    static Predefined state;
    return state;
}

// Gives null for a slot not yet filled, and for a remembered pointer that no longer passes as a
// T_CLASSE record.
Record* Group(int slot) {
    Record* group = State().groups[static_cast<std::size_t>(slot)];
    return IsRecordOfType(T_CLASSE, group) ? group : nullptr;
}

// The node row, with legend 1 and the other two at -1, gets VISILEG alone of the three optional
// attributes; the flag model row gets only POURCENTARC, 0.5.
Record* CreateGroup(const GroupRow& row) {
    Record* group = RecCreateCLASSE();
    // The row holds a view, while RecSetString is given a bare pointer, so the copy supplies the
    // terminator.
    const std::u16string name(row.name);
    RecSetString(group, A_CLASSE_NOM, name.c_str());
    RecSetInt(group, A_CLASSE_TYPECL, row.kind);
    RecSetInt(group, A_CLASSE_PREDEF, 1);
    RecSetInt(group, A_CLASSE_PRIOR, row.priority);
    RecSetInt(group, A_CLASSE_DETEC, 1);
    RecSetInt(group, A_CLASSE_VISIB, 1);
    RecSetInt(group, A_CLASSE_EVID, 0);
    RecSetInt(group, A_CLASSE_MASQUEETAT, row.state);
    if (row.legend >= 0) RecSetInt(group, A_CLASSE_VISILEG, row.legend);
    if (row.arrow >= 0) RecSetInt(group, A_CLASSE_TYPEFLECHE, row.arrow);
    if (row.percent >= 0) RecSetDouble(group, A_CLASSE_POURCENTARC, row.percent);
    return group;
}

} // namespace

void CreatePredefinedGroups() {
    for (int slot = 0; slot < kSlots; ++slot) {
        const GroupRow& row = kGroups[slot];
        Record* group = CreateGroup(row);
        State().groups[static_cast<std::size_t>(slot)] = group;
        if (row.exported != nullptr) *row.exported = group;
    }
}

// Only drops the pointers; no record is deleted here.
void ForgetPredefinedRecords() {
    State() = {};
    for (const GroupRow& row : kGroups)
        if (row.exported != nullptr) *row.exported = nullptr;
}

Record* GetDefaultNodeGroup() {
    return Group(kNode);
}
Record* GetDefaultLinkGroup() {
    return Group(kLink);
}
Record* GetDefaultFlagModel() {
    return Group(kFlagModel);
}
Record* GetDefaultPoleGroup() {
    return Group(kPole);
}
Record* GetDefaultDrawingGroup() {
    return Group(kDrawing);
}
Record* GetDefaultRerouterGroup() {
    return Group(kRerouter);
}
Record* GetDefaultRelaterGroup() {
    return Group(kRelater);
}

// The old symbol is detached first, because GetGroupSymbol relies on the group having a single
// owner in this relation. A null symbol just detaches.
void SetGroupSymbol(Record* group, Record* symbol) {
    if (Record* old = GetGroupSymbol(group)) RecRemoveMember(R_FIGURINE_CLASSE, old, group);
    if (symbol != nullptr) RecInsertMember(R_FIGURINE_CLASSE, symbol, group);
}

Record* GetGroupSymbol(const Record* group) {
    return group != nullptr ? RecGetOwner(R_FIGURINE_CLASSE, group) : nullptr;
}

// After SetDefaultSpace, code elsewhere recognises this space by comparing with GetDefaultSpace,
// as CollectObstacles does to skip its graphics.
Record* CreateDefaultSpace() {
    Record* space = RecCreateESPACE();
    RecSetInt(space, A_ESPACE_NUM, -1);
    RecSetDouble(space, A_ESPACE_TAILLEFIG, DefaultDouble(1066));
    RecSetDouble(space, A_ESPACE_TAILLETEXTE, 1.0);
    RecSetDouble(space, A_ESPACE_ZOOMP, 1.0);
    RecSetDouble(space, A_ESPACE_ZOOML, 1.0);
    RecSetDouble(space, A_ESPACE_PRECISION, 1.0);
    RecSetPointer(space, A_ESPACE_MASQUETRAITDEF, nullptr);
    SetDefaultSpace(space);
    return space;
}

Record* CreateDefaultLegend() {
    Record* legend = RecCreateLEGENDE();
    RecSetInt(legend, A_LEGENDE_NUM, -1);
    RecSetString(legend, A_LEGENDE_NOM, u"");
    RecSetInt(legend, A_LEGENDE_ETAT, 1);
    // Kept in the same state as the groups, so ForgetPredefinedRecords drops it with them.
    State().legend = legend;
    return legend;
}

Record* GetDefaultLegend() {
    Record* legend = State().legend;
    return IsRecordOfType(T_LEGENDE, legend) ? legend : nullptr;
}

} // namespace vesk
