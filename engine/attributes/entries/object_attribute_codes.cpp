/*
 * Decides, for an object type and an attribute code, whether the code can be set or unset on that
 * type and which kind of value it belongs to. Each type is matched to up to three code tables,
 * which one shared search checks in turn, and a type or code without a match gives OwnCode::None.
 * Setting and unsetting use separate tables, because some codes can be set but not withdrawn. Two
 * further tests tell which member types of a group are reached by each operation. Nothing here
 * reads or changes an object.
 */
#include "attributes/entries/object_attribute_codes.h"

#include <algorithm>
#include <span>

#include "store/store.h"

namespace vesk {
namespace {

// The integer and double tables of a type must stay disjoint and must list a code under the type
// its value has, since SetCodeOf passes that kind on to its caller.
constexpr int kNodeInt[] = {1000, 1001, 1003, 1004, 1006, 1007, 1008, 1009, 1011, 1013,
                            1015, 1017, 1019, 1126, 1186, 1187, 1188, 1189, 1190, 1192};
constexpr int kNodeDouble[] = {1002, 1005, 1010, 1012, 1014, 1016,
                               1018, 1020, 1127, 1191, 1193, 1194};
// Used for both setting and unsetting, so a code added here becomes available to both.
constexpr int kNodeOther[] = {1021, 1022, 1023, 1024, 1025, 1173, 1174, 1175, 1170, 1171};
// The flag tables match the node tables except that 1126 and 1127 are absent.
constexpr int kFlagInt[] = {1000, 1001, 1003, 1004, 1006, 1007, 1008, 1009, 1011, 1013,
                            1015, 1017, 1019, 1186, 1187, 1188, 1189, 1190, 1192};
constexpr int kFlagDouble[] = {1002, 1005, 1010, 1012, 1014, 1016, 1018, 1020, 1191, 1193, 1194};
constexpr int kLineInt[] = {1000, 1001, 1006, 1007, 1008};
constexpr int kPoleInt[] = {1000, 1001};
constexpr int kLineDouble[] = {1002};
constexpr int kLinkOther[] = {1022, 1023, 1024, 1025, 1030, 1031, 1170, 1171, 1173, 1174};
// 1093 and 1173 can be set on a rerouter but are missing from its unset table.
constexpr int kRerouterOther[] = {1022, 1023, 1024, 1025, 1031, 1093, 1170, 1171, 1173};
constexpr int kPoleOther[] = {1022, 1023, 1024, 1025, 1170, 1171, 1173};
constexpr int kFlagOther[] = {1021, 1022, 1023, 1024, 1025, 1170, 1171, 1173, 1174, 1175};
constexpr int kPortInt[] = {1003, 1004};
constexpr int kPortDouble[] = {1005};
constexpr int kPortOther[] = {1022, 1023, 1024, 1025, 1170, 1171, 1173, 1174};
constexpr int kRelaterOther[] = {1022, 1023, 1024, 1025, 1031, 1170, 1171, 1173, 1174};
// 1185 can be set but not unset.
constexpr int kNetOther[] = {1170, 1171, 1185};

// Unset: the graphic entries withdrawn, then the other codes.
constexpr int kNodeGraphic[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009, 1010,
                                1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019, 1020, 1126,
                                1127, 1186, 1187, 1188, 1189, 1190, 1191, 1192, 1193, 1194};
// The integer and double codes of a flag merged into one list; a code added to either belongs here
// too if it is to be withdrawn.
constexpr int kFlagGraphic[] = {1000, 1001, 1002, 1003, 1004, 1005, 1006, 1007, 1008, 1009,
                                1010, 1011, 1012, 1013, 1014, 1015, 1016, 1017, 1018, 1019,
                                1020, 1186, 1187, 1188, 1189, 1190, 1191, 1192, 1193, 1194};
// A link's own line values can be removed, its fill values not (set, they stay set).
constexpr int kLinkGraphic[] = {1000, 1001, 1002};
// Shared by rerouters and relaters, whose fill codes 1006 to 1008 can be withdrawn, unlike those
// of a link.
constexpr int kLineFillGraphic[] = {1000, 1001, 1002, 1006, 1007, 1008};
constexpr int kPoleGraphic[] = {1000, 1001, 1002};
constexpr int kPortGraphic[] = {1003, 1004, 1005};
constexpr int kLinkUnsetOther[] = {1022, 1023, 1024, 1025, 1030, 1031, 1170, 1171, 1173, 1174};
constexpr int kRerouterUnsetOther[] = {1022, 1023, 1024, 1025, 1031, 1170, 1171};
// Shorter than the set list: 1170, 1171 and 1173 cannot be unset on a pole.
constexpr int kPoleUnsetOther[] = {1022, 1023, 1024, 1025};
constexpr int kPortUnsetOther[] = {1022, 1023, 1024, 1025, 1170, 1171};
constexpr int kNetUnsetOther[] = {1170, 1171};

// The spans only point at the constant arrays above, so building a table for each call copies no
// codes.
struct Table {
    std::span<const int> integer, real, other;
};

// A plain linear search, so the tables need not be sorted, and an empty span never matches.
bool Has(std::span<const int> codes, int code) {
    return std::ranges::find(codes, code) != codes.end();
}

// The first table that holds the code wins, in the order integer, real, other.
OwnCode Classify(const Table& t, int code) {
    if (Has(t.integer, code)) return OwnCode::Integer;
    if (Has(t.real, code)) return OwnCode::Double;
    if (Has(t.other, code)) return OwnCode::Other;
    return OwnCode::None;
}

} // namespace

// The same code can differ by type: 1006 is Integer for T_ARC, but None for T_HAMPE, whose integer
// table stops at 1001.
OwnCode SetCodeOf(int type, int code) {
    switch (type) {
    case T_RESEAU:
    case T_SOUSRESEAU:
        return Classify({{}, {}, kNetOther}, code);
    case T_NOEUD:
    case T_HABILLAGE:
        return Classify({kNodeInt, kNodeDouble, kNodeOther}, code);
    case T_ARC:
        return Classify({kLineInt, kLineDouble, kLinkOther}, code);
    case T_INDIC:
        return Classify({kLineInt, kLineDouble, kRerouterOther}, code);
    case T_HAMPE:
        return Classify({kPoleInt, kLineDouble, kPoleOther}, code);
    case T_DRAPEAU:
        return Classify({kFlagInt, kFlagDouble, kFlagOther}, code);
    case T_POINTOBJET:
        return Classify({kPortInt, kPortDouble, kPortOther}, code);
    case T_TRAITUNION:
        return Classify({kLineInt, kLineDouble, kRelaterOther}, code);
    default:
        return OwnCode::None;
    }
}

// All graphic codes go into the integer place, as withdrawing one needs no value type. Integer
// therefore means any graphic code here: 1002 gives Integer, though SetCodeOf calls it Double, and
// Double is never returned.
OwnCode UnsetCodeOf(int type, int code) {
    switch (type) {
    case T_RESEAU:
    case T_SOUSRESEAU:
        return Classify({{}, {}, kNetUnsetOther}, code);
    case T_NOEUD:
    case T_HABILLAGE:
        return Classify({kNodeGraphic, {}, kNodeOther}, code);
    case T_ARC:
        return Classify({kLinkGraphic, {}, kLinkUnsetOther}, code);
    case T_INDIC:
        return Classify({kLineFillGraphic, {}, kRerouterUnsetOther}, code);
    case T_HAMPE:
        return Classify({kPoleGraphic, {}, kPoleUnsetOther}, code);
    case T_DRAPEAU:
        return Classify({kFlagGraphic, {}, kFlagOther}, code);
    case T_POINTOBJET:
        return Classify({kPortGraphic, {}, kPortUnsetOther}, code);
    case T_TRAITUNION:
        // Uses the rerouter's list, so 1173 and 1174 can be set on this type but not unset.
        return Classify({kLineFillGraphic, {}, kRerouterUnsetOther}, code);
    default:
        return OwnCode::None;
    }
}

bool SetsGroupMembers(int memberType) {
    return memberType == T_NOEUD || memberType == T_ARC || memberType == T_HABILLAGE ||
           memberType == T_TRAITUNION || memberType == T_INDIC;
}

// Differs from setting by one type: T_INDIC members are set through a group but not unset through
// it.
bool UnsetsGroupMembers(int memberType) {
    return memberType == T_NOEUD || memberType == T_ARC || memberType == T_HABILLAGE ||
           memberType == T_TRAITUNION;
}

} // namespace vesk
