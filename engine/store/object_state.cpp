/*
 * Reads and writes the state bits of records, and maps between public object type codes and record
 * types. Constant tables indexed by record type drive most of it: one says where a type keeps its
 * mask and which bits it uses, another which core relation leads from a graph object to its common
 * record. The bit functions work on the record they are given, so a graph object must first go
 * through GetStateRecord; passed directly, it has no bits to read or set. Raw handles are checked
 * against the live-record registry before any field is read.
 */
#include "store/object_state.h"

#include <array>

#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/relation.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// Which records carry MASQUEETAT, in which attribute, and which of its bits they use.
struct MaskSlot {
    int attribute;
    int bits;
};

constexpr auto kMaskSlots = [] {
    // Types not listed keep attribute 0 and no bits. GetStateRecord takes attribute 0 to mean that
    // the type has no mask, and MaskBit and SetMaskBit stop on the empty bits before they use the
    // attribute.
    std::array<MaskSlot, kTypeCount + 1> slots{};
    constexpr int kAll = kStateSelectable | kStateResizable | kStateMovable | kStateBeingDeleted;
    slots[T_RESEAU] = {A_RESEAU_MASQUEETAT, kStateBeingDeleted};
    slots[T_SOUSRESEAU] = {A_SOUSRESEAU_MASQUEETAT, kStateBeingDeleted};
    slots[T_CLASSE] = {A_CLASSE_MASQUEETAT, kAll};
    slots[T_OBJAPP] = {A_OBJAPP_MASQUEETAT, kAll};
    slots[T_VARAPP] = {A_VARAPP_MASQUEETAT, kStateBeingDeleted};
    slots[T_TYPEMOTIF] = {A_TYPEMOTIF_MASQUEETAT, kStateBeingDeleted};
    slots[T_ASSDRAP] = {A_ASSDRAP_MASQUEETAT, kStateSelectable | kStateBeingDeleted};
    return slots;
}();

// Graph objects keep their state in the common record that owns them through one of the
// core relations 11..19, which share the common record's one member field.
constexpr auto kCoreRelation = [] {
    std::array<int, kTypeCount + 1> rel{};
    rel[T_NOEUD] = R_OBJAPP_NOEUD;
    rel[T_ARC] = R_OBJAPP_ARC;
    rel[T_DRAPEAU] = R_OBJAPP_DRAPEAU;
    rel[T_HABILLAGE] = R_OBJAPP_HABILLAGE;
    rel[T_HAMPE] = R_OBJAPP_HAMPE;
    rel[T_INDIC] = R_OBJAPP_INDIC;
    rel[T_MOTIF] = R_OBJAPP_MOTIF;
    rel[T_POINTOBJET] = R_OBJAPP_POINTOBJET;
    rel[T_TRAITUNION] = R_OBJAPP_TRAITUNION;
    return rel;
}();

struct PublicType {
    int code;
    int record_type;
    int group_kind; // CLASSE.TYPECL that tells the kind apart; 0: any other kind
};

constexpr PublicType kPublicTypes[] = {
    {F_FLAG_TYPE, T_DRAPEAU, 0},
    {F_FLAG_MODEL_TYPE, T_CLASSE, 19},
    {F_GROUP_TYPE, T_CLASSE, 0},
    {F_LEGEND_TYPE, T_LEGENDE, 0},
    {F_LINK_TYPE, T_ARC, 0},
    {F_NET_TYPE, T_RESEAU, 0},
    {F_NODE_TYPE, T_NOEUD, 0},
    {F_PATTERN_MODEL_TYPE, T_TYPEMOTIF, 0},
    {F_DRAWING_TYPE, T_HABILLAGE, 0},
    {F_POLE_TYPE, T_HAMPE, 0},
    {F_PORT_TYPE, T_POINTOBJET, 0},
    {F_PROPERTY_TYPE, T_VARAPP, 0},
    {F_RASTER_IMAGE_TYPE, T_IMAGE, 0},
    {F_RELATER_TYPE, T_TRAITUNION, 0},
    {F_REROUTER_TYPE, T_INDIC, 0},
    {F_SPACE_TYPE, T_ESPACE, 0},
    {F_SUBNET_TYPE, T_SOUSRESEAU, 0},
    {F_TRUNK_TYPE, T_CLASSE, 7},
    {F_VECTOR_IMAGE_TYPE, T_FONDPLAN, 0},
};
constexpr int kFirstPublicType = F_FLAG_TYPE;
constexpr int kPublicTypeCount = static_cast<int>(std::size(kPublicTypes));

// GetRecordTypeOfPublicType indexes the table by code minus the first code, so the rows must
// follow the codes without a gap. A row added out of order fails the build.
constexpr bool PublicTypesInOrder() {
    for (int i = 0; i < kPublicTypeCount; ++i)
        if (kPublicTypes[i].code != kFirstPublicType + i) return false;
    return true;
}
static_assert(PublicTypesInOrder());

// The record types the interface hands out as objects of any kind, and the public code of
// each that needs no group kind.
constexpr auto kPublicCodeOfType = [] {
    std::array<int, kTypeCount + 1> code{};
    for (const PublicType& t : kPublicTypes)
        if (t.record_type != T_CLASSE) code[t.record_type] = t.code;
    // Three rows share T_CLASSE, so the loop skips them. The non-zero value set here lets a group
    // pass the test for a public kind in GetPublicObjectType, which then reads the group's kind.
    code[T_CLASSE] = F_GROUP_TYPE;
    return code;
}();

constexpr bool IsAnyKindObjectType(int type) {
    switch (type) {
    case T_RESEAU:
    case T_SOUSRESEAU:
    case T_CLASSE:
    case T_NOEUD:
    case T_ARC:
    case T_INDIC:
    case T_HAMPE:
    case T_DRAPEAU:
    case T_HABILLAGE:
    case T_POINTOBJET:
    case T_TRAITUNION:
    case T_VARAPP:
    case T_TYPEMOTIF:
    case T_LEGENDE:
    case T_ESPACE:
        return true;
    default:
        return false;
    }
}

int MaskBit(const Record* r, int bit) {
    if (r == nullptr) return 0;
    const MaskSlot& slot = kMaskSlots[r->tag];
    if ((slot.bits & bit) == 0) return 0;
    return (RecGetInt(r, slot.attribute) & bit) != 0 ? 1 : 0;
}

// Rewrites the whole mask with one bit changed, so the other bits survive: with mask 5, setting
// bit 8 stores 13 and clearing bit 4 stores 1.
void SetMaskBit(Record* r, int bit, bool on) {
    if (r == nullptr) return;
    const MaskSlot& slot = kMaskSlots[r->tag];
    if ((slot.bits & bit) == 0) return;
    const int mask = RecGetInt(r, slot.attribute);
    RecSetAttribute(r, slot.attribute, on ? (mask | bit) : (mask & ~bit));
}

} // namespace

int GetCoreRelationOfType(int type) {
    return IsValidType(type) ? kCoreRelation[static_cast<std::size_t>(type)] : 0;
}

Record* GetStateRecord(Record* object) {
    if (object == nullptr) return nullptr;
    // The relation is tried first because a graph object has no mask of its own. If it has no
    // common record the result is null, the same as for a type without state.
    if (int rel = kCoreRelation[object->tag]; rel != 0) return CommonOfCore(rel, object);
    return kMaskSlots[object->tag].attribute != 0 ? object : nullptr;
}

int IsValidObjectHandle(const void* p) {
    const int type = RecRegisteredType(p);
    return type != 0 && IsAnyKindObjectType(type) ? 1 : 0;
}

int IsBeingDeleted(const Record* r) {
    // Null counts as being deleted, whereas the other state tests answer 0 for it through MaskBit.
    if (r == nullptr) return 1;
    return MaskBit(r, kStateBeingDeleted);
}

int IsSelectable(const Record* r) {
    return MaskBit(r, kStateSelectable);
}

int IsResizable(const Record* r) {
    return MaskBit(r, kStateResizable);
}

int IsMovable(const Record* r) {
    return MaskBit(r, kStateMovable);
}

void SetSelectable(Record* r, int flag) {
    // Only 1 sets the bit; any other value, such as 2 or -1, clears it. SetBeingDeleted differs:
    // any non-zero value sets its bit.
    SetMaskBit(r, kStateSelectable, flag == 1);
}

void SetResizable(Record* r, int flag) {
    SetMaskBit(r, kStateResizable, flag == 1);
}

void SetMovable(Record* r, int flag) {
    SetMaskBit(r, kStateMovable, flag == 1);
}

void SetBeingDeleted(Record* r, int flag) {
    SetMaskBit(r, kStateBeingDeleted, flag != 0);
}

bool IsObjectAbsent(const void* p) {
    if (RecRegisteredType(p) == 0) return true;
    // The registry vouches for the record, so its fields may be read.
    return IsRegisteredObjectAbsent(static_cast<const Record*>(p));
}

// A type with neither a mask nor a core relation, such as T_LEGENDE, is present for as long as it
// is registered.
bool IsRegisteredObjectAbsent(const Record* r) {
    Record* state = GetStateRecord(const_cast<Record*>(r));
    if (state == nullptr) return kCoreRelation[r->tag] != 0; // a graph object without common record
    return IsBeingDeleted(state) != 0;
}

int GetRecordTypeOfPublicType(int code) {
    // The flag model and the trunk keep the record types of their own specific records here.
    if (code == F_FLAG_MODEL_TYPE) return T_TYPEDRAPEAU;
    if (code == F_TRUNK_TYPE) return T_FAISCEAU;
    // Values outside the table, record types among them, pass through unchanged. Inside it the
    // offset picks the row: 2006 gives row 6, the node, hence T_NOEUD.
    if (code < kFirstPublicType || code >= kFirstPublicType + kPublicTypeCount) return code;
    return kPublicTypes[code - kFirstPublicType].record_type;
}

int GetPublicObjectType(const void* p) {
    const int type = RecRegisteredType(p);
    if (type == 0 || kPublicCodeOfType[type] == 0) return -1;
    if (type != T_CLASSE) return kPublicCodeOfType[type];
    const int kind = RecGetInt(static_cast<const Record*>(p), A_CLASSE_TYPECL);
    // Kind 7 finds the trunk row and 19 the flag model row. A kind with no row of its own falls
    // out of the loop and is reported as a plain group.
    for (const PublicType& t : kPublicTypes)
        if (t.record_type == T_CLASSE && t.group_kind == kind) return t.code;
    return F_GROUP_TYPE;
}

} // namespace vesk
