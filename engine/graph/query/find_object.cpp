// Look-ups by name and number go through the node and link indexes, and groups by name through
// the group index; every other kind walks its type list, newest first, so a single look-up
// answers the newest match and a list runs oldest first.
#include "graph/query/find_object.h"

#include <algorithm>
#include <string_view>
#include <utility>
#include <vector>

#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "graph/query/object_list.h"
#include "graph/query/object_sets.h"
#include "store/call_frame.h"
#include "store/object_index.h"
#include "store/object_state.h"
#include "store/store.h"
#include "store/type_order.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// Decides two things for a row: which chain or index WalkMatches goes through, and which test
// Passes applies to the records met there.
enum class Scope : std::uint8_t {
    CurrentNet,     // a graph object of the current net, found through its common record
    Indexed,        // a node or link of the current net, found through an index
    Engine,         // any record of the type
    FlagModel,      // CLASSE of kind 19
    Group,          // CLASSE of another kind
    Trunk,          // CLASSE of kind 7
    Space,          // not the default space
    CurrentSubnets, // subnets of the current net
};

// One public type code's way of being looked up. The two index fields are read only for
// Scope::Indexed; other rows leave them at their defaults, which then mean nothing.
struct LookupRow {
    int type;
    int name;   // own NOM attribute; 0 for graph objects (the common record's)
    int number; // own NUM attribute
    Scope scope;
    ObjectIndex nameIndex = ObjectIndex::NodeName;
    ObjectIndex numberIndex = ObjectIndex::NodeNumber;
};

constexpr int kFirstCode = F_FLAG_TYPE;
constexpr int kFlagModelKind = 19;
constexpr int kTrunkKind = 7;

// The position in the table is the code: RowOf takes row code - kFirstCode, so 2006 lands on the
// seventh row, the node. Rows must stay in code order without gaps, and a new code goes at the
// end.
constexpr LookupRow kRows[] = {
    {T_DRAPEAU, 0, 0, Scope::CurrentNet},                     // 2000 flag
    {T_CLASSE, A_CLASSE_NOM, A_CLASSE_NUM, Scope::FlagModel}, // 2001 flag model
    {T_CLASSE, A_CLASSE_NOM, A_CLASSE_NUM, Scope::Group},     // 2002 group
    {T_LEGENDE, A_LEGENDE_NOM, A_LEGENDE_NUM, Scope::Engine}, // 2003 legend
    {T_ARC, 0, 0, Scope::Indexed, ObjectIndex::LinkName, ObjectIndex::LinkNumber},   // 2004 link
    {T_RESEAU, A_RESEAU_NOM, A_RESEAU_NUM, Scope::Engine},                           // 2005 net
    {T_NOEUD, 0, 0, Scope::Indexed, ObjectIndex::NodeName, ObjectIndex::NodeNumber}, // 2006
    {T_TYPEMOTIF, A_TYPEMOTIF_NOM, A_TYPEMOTIF_NUM, Scope::Engine},            // 2007 pattern model
    {T_HABILLAGE, 0, 0, Scope::CurrentNet},                                    // 2008 drawing
    {T_HAMPE, 0, 0, Scope::CurrentNet},                                        // 2009 pole
    {T_POINTOBJET, 0, 0, Scope::CurrentNet},                                   // 2010 port
    {T_VARAPP, A_VARAPP_NOM, A_VARAPP_NUM, Scope::Engine},                     // 2011 property
    {T_IMAGE, A_IMAGE_NOM, A_IMAGE_NUM, Scope::Engine},                        // 2012 raster image
    {T_TRAITUNION, 0, 0, Scope::CurrentNet},                                   // 2013 relater
    {T_INDIC, 0, 0, Scope::CurrentNet},                                        // 2014 rerouter
    {T_ESPACE, A_ESPACE_NOM, A_ESPACE_NUM, Scope::Space},                      // 2015 space
    {T_SOUSRESEAU, A_SOUSRESEAU_NOM, A_SOUSRESEAU_NUM, Scope::CurrentSubnets}, // 2016 subnet
    {T_CLASSE, A_CLASSE_NOM, A_CLASSE_NUM, Scope::Trunk},                      // 2017 trunk
    {T_FONDPLAN, A_FONDPLAN_NOM, A_FONDPLAN_NUM, Scope::Engine},               // 2018 vector image
};

// Gives null for a code outside the table: 2018 is the last one accepted, 2019 and -1 are not.
const LookupRow* RowOf(int code) {
    // Compared before subtracting: any int may come in.
    if (code < kFirstCode || code >= kFirstCode + static_cast<int>(std::size(kRows)))
        return nullptr;
    return &kRows[code - kFirstCode];
}

std::u16string_view TextOf(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

// Without a current net no object passes, so look-ups of graph objects then find nothing.
bool InCurrentNet(const Record* common) {
    Record* net = GetCurrentNet();
    return net != nullptr && RecGetOwner(R_RESEAU_OBJAPP, common) == net;
}

// Whether a record of the row's walk passes its filter (being deleted included).
bool Passes(const LookupRow& row, Record* r) {
    switch (row.scope) {
    case Scope::CurrentNet:
    case Scope::Indexed: {
        // Graph objects are judged by their common record, which holds both the deletion state and
        // the net.
        Record* common = GetObjectCommonRecord(r);
        return common != nullptr && IsBeingDeleted(common) == 0 && InCurrentNet(common);
    }
    case Scope::FlagModel:
        return IsBeingDeleted(r) == 0 && RecGetInt(r, A_CLASSE_TYPECL) == kFlagModelKind;
    // Anything but a flag model passes, trunks of kind 7 included. FGetObjectsByType is stricter
    // and leaves trunks out of the group list.
    case Scope::Group:
        return IsBeingDeleted(r) == 0 && RecGetInt(r, A_CLASSE_TYPECL) != kFlagModelKind;
    case Scope::Trunk:
        return IsBeingDeleted(r) == 0 && RecGetInt(r, A_CLASSE_TYPECL) == kTrunkKind;
    case Scope::Space:
        return r != GetDefaultSpace();
    case Scope::Engine:
    case Scope::CurrentSubnets:
        return IsBeingDeleted(r) == 0;
    }
    return false;
}

// What is searched for. With byName set only name counts, otherwise only number. The index
// look-ups are handed name.data(), so the view must cover a whole null-terminated string, not a
// piece cut from a longer one.
struct Key {
    bool byName;
    std::u16string_view name;
    std::int32_t number;
};

bool Matches(const LookupRow& row, Record* r, const Key& key) {
    // Zero marks a graph object, whose name and number live in its common record.
    if (row.name == 0) {
        Record* common = GetObjectCommonRecord(r);
        if (common == nullptr) return false;
        if (!key.byName) return RecGetInt(common, A_OBJAPP_NUM) == key.number;
        const char16_t* name = RecGetString(common, A_OBJAPP_NOM);
        // A graph object with no name matches no key, not even an empty one, whereas below a null
        // name is taken as empty.
        return name != nullptr && TextOf(name) == key.name;
    }
    if (!key.byName) return RecGetInt(r, row.number) == key.number;
    return TextOf(RecGetString(r, row.name)) == key.name;
}

// Passes for an indexed node or link: the entry remembers the common record, so the specific
// record itself is not read.
bool PassesIndexed(const IndexEntry* e) {
    // An entry that remembers no common record falls back to finding it through the specific one.
    Record* common = e->common != 0 ? e->Common() : GetObjectCommonRecord(e->Indexed());
    return common != nullptr && IsBeingDeleted(common) == 0 && InCurrentNet(common);
}

// These three scopes share the CLASSE type and with it the group name index; Passes then tells the
// kinds apart.
bool IsGroupScope(Scope scope) {
    return scope == Scope::FlagModel || scope == Scope::Group || scope == Scope::Trunk;
}

// Groups of the row's kind with the name, newest created first as their type list holds them.
// The index meets a name's groups in the order they took it, so several are put in creation
// order; one, the usual case, is passed on at once.
template <class Fn> void WalkGroupsByName(const LookupRow& row, const Key& key, Fn fn) {
    const char16_t* name = key.name.data();
    Record* only = nullptr;
    std::vector<Record*> several;
    // The entry's common record is the group itself.
    for (IndexEntry* e = FindNameEntry(ObjectIndex::GroupName, name); e != nullptr;
         e = NextNameEntry(e, name)) {
        Record* group = e->Common();
        if (!Passes(row, group)) continue;
        // The first group that passes waits in only, so a unique name never fills the vector.
        // Testing several as well matters from the third on: with A, B, C, only is empty again
        // after B has moved A across, and C must still join the vector.
        if (only == nullptr && several.empty()) {
            only = group;
            continue;
        }
        if (only != nullptr) several.push_back(std::exchange(only, nullptr));
        several.push_back(group);
    }
    // With a single group there is no walk to stop, so what fn returns is of no interest.
    if (only != nullptr) {
        fn(only);
        return;
    }
    // Descending keys put the newest first: 3, 9, 5 becomes 9, 5, 3.
    std::sort(several.begin(), several.end(),
              [](const Record* a, const Record* b) { return TypeOrderKey(a) > TypeOrderKey(b); });
    for (Record* group : several)
        if (!fn(group)) return;
}

// Calls fn on each record of the row's walk that has the key and passes the filter, in walk
// order, until fn returns false.
template <class Fn> void WalkMatches(const LookupRow& row, const Key& key, Fn fn) {
    // The index has already matched the key, so only the filter is left to apply.
    if (row.scope == Scope::Indexed) {
        if (key.byName) {
            for (IndexEntry* e = FindNameEntry(row.nameIndex, key.name.data()); e != nullptr;
                 e = NextNameEntry(e, key.name.data()))
                if (PassesIndexed(e) && !fn(e->Indexed())) return;
        } else {
            for (IndexEntry* e = FindNumberEntry(row.numberIndex, key.number); e != nullptr;
                 e = NextNumberEntry(e, key.number))
                if (PassesIndexed(e) && !fn(e->Indexed())) return;
        }
        return;
    }
    // The group index knows names only; groups looked up by number go on to the walk of the type
    // list.
    if (key.byName && IsGroupScope(row.scope)) {
        WalkGroupsByName(row, key, fn);
        return;
    }
    if (row.scope == Scope::CurrentSubnets) {
        Record* net = GetCurrentNet();
        if (!IsRecordOfType(T_RESEAU, net)) return;
        // The walk ends at null or when the chain comes back to the net that owns it.
        for (Record* s = RecFirstMember(R_RESEAU_SOUSRESEAU, net); s != nullptr && s != net;
             s = RecNextMember(R_RESEAU_SOUSRESEAU, s))
            if (Passes(row, s) && Matches(row, s, key) && !fn(s)) return;
        return;
    }
    // The type list may close on its head record, which is not an object and must end the walk.
    Record* head = g_types[row.type].head;
    for (Record* r = RecFirstOfType(row.type); r != nullptr && r != head;
         r = RecNextOfType(row.type, r))
        if (Matches(row, r, key) && Passes(row, r) && !fn(r)) return;
}

// Returning false ends the walk at the first match. An unknown code or a closed engine gives null,
// the same answer as no match.
void* FindOne(int code, const Key& key) {
    const LookupRow* row = RowOf(code);
    if (row == nullptr || !IsEngineOpen()) return nullptr;
    void* found = nullptr;
    WalkMatches(*row, key, [&](Record* r) {
        found = r;
        return false;
    });
    return found;
}

FObjectList* FindAll(int code, const Key& key) {
    const LookupRow* row = RowOf(code);
    if (row == nullptr || !IsEngineOpen()) return nullptr;
    ResultCell* chain = nullptr;
    WalkMatches(*row, key, [&](Record* r) {
        // Prepending turns the walk round: matches met as 9, 5, 3 are listed as 3, 5, 9.
        chain = PrependResult(r, chain);
        return true;
    });
    return WrapResultList(chain);
}

// The filter for listing by type, kept apart from Passes because the rules differ: graph objects
// count whatever their net, and predefined groups, flag models and trunks are left out.
bool IsListedByType(int code, Record* r) {
    switch (code) {
    case F_GROUP_TYPE:
    case F_FLAG_MODEL_TYPE:
    case F_TRUNK_TYPE: {
        if (IsBeingDeleted(r) != 0 || RecGetInt(r, A_CLASSE_PREDEF) != 0) return false;
        const int kind = RecGetInt(r, A_CLASSE_TYPECL);
        if (code == F_FLAG_MODEL_TYPE) return kind == kFlagModelKind;
        if (code == F_TRUNK_TYPE) return kind == kTrunkKind;
        // The three CLASSE codes split the kinds between them, so a record is listed under exactly
        // one: 19 as flag model, 7 as trunk, the rest as group.
        return kind != kFlagModelKind && kind != kTrunkKind;
    }
    case F_LEGEND_TYPE:
        return r != GetDefaultLegend();
    case F_SPACE_TYPE:
        return r != GetDefaultSpace();
    case F_NET_TYPE:
    case F_SUBNET_TYPE:
    case F_PROPERTY_TYPE:
    case F_PATTERN_MODEL_TYPE:
        return IsBeingDeleted(r) == 0;
    case F_RASTER_IMAGE_TYPE:
    case F_VECTOR_IMAGE_TYPE:
        return true;
    default: {
        Record* common = GetObjectCommonRecord(r);
        // No test of the net here, unlike the look-ups by name and number.
        return common != nullptr && IsBeingDeleted(common) == 0;
    }
    }
}

// The codes FGetObjectsInNetByType accepts: the eight kinds of graph object, and -1 for all of
// them together.
bool IsNetQueryCode(int code) {
    switch (code) {
    case F_LINK_TYPE:
    case F_FLAG_TYPE:
    case F_DRAWING_TYPE:
    case F_POLE_TYPE:
    case F_REROUTER_TYPE:
    case F_NODE_TYPE:
    case F_PORT_TYPE:
    case F_RELATER_TYPE:
    case -1:
        return true;
    default:
        return false;
    }
}

// Works on internal record types, not public codes, and guards the reading of a net through the
// common record.
bool HasNet(int type) {
    switch (type) {
    case T_NOEUD:
    case T_ARC:
    case T_DRAPEAU:
    case T_HABILLAGE:
    case T_HAMPE:
    case T_INDIC:
    case T_POINTOBJET:
    case T_TRAITUNION:
        return true;
    default:
        return false;
    }
}

} // namespace

void* FindObjectByName(int code, const char16_t* name) {
    // Making the view measures the string, which is why a null name must be stopped before this
    // point.
    return FindOne(code, {true, name, 0});
}

void* FindObjectByNumber(int code, std::int32_t number) {
    // The name stays an empty view and is not read, since byName is false.
    return FindOne(code, {false, {}, number});
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void* FGetObjectByName(int code, const FChar* name) {
    return RunExport<void*>(u"FGetObjectByName", nullptr, [&](CallFrame&) -> void* {
        // A null name is answered with null before a view is made from it, and no error is
        // reported.
        if (name == nullptr) return nullptr;
        return FindObjectByName(code, name);
    });
}

extern "C" VESK_API void* FGetObjectByNumber(int code, int number) {
    return RunExport<void*>(u"FGetObjectByNumber", nullptr,
                            [&](CallFrame&) -> void* { return FindObjectByNumber(code, number); });
}

extern "C" VESK_API FObjectList* FGetObjectsByName(int code, const FChar* name) {
    return RunExport<FObjectList*>(u"FGetObjectsByName", nullptr, [&](CallFrame&) -> FObjectList* {
        if (name == nullptr) return nullptr;
        return FindAll(code, {true, name, 0});
    });
}

extern "C" VESK_API FObjectList* FGetObjectsByNumber(int code, int number) {
    return RunExport<FObjectList*>(u"FGetObjectsByNumber", nullptr,
                                   [&](CallFrame&) -> FObjectList* {
                                       return FindAll(code, {false, {}, number});
                                   });
}

extern "C" VESK_API FObjectList* FGetObjectsByType(int code) {
    return RunExport<FObjectList*>(
        u"FGetObjectsByType", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            const LookupRow* row = RowOf(code);
            f.Check(row != nullptr, FERR_MODEL_OBJECT_TYPE);
            // The row is tested besides Rejected() because the code below reads through it and
            // needs it non-null whatever the check led to.
            if (f.Rejected() || row == nullptr || !IsEngineOpen()) return nullptr;
            ResultCell* chain = nullptr;
            Record* head = g_types[row->type].head;
            for (Record* r = RecFirstOfType(row->type); r != nullptr && r != head;
                 r = RecNextOfType(row->type, r))
                if (IsListedByType(code, r)) chain = PrependResult(r, chain);
            return WrapResultList(chain);
        });
}

extern "C" VESK_API FObjectList* FGetObjectsInNetByType(void* net, int code) {
    return RunExport<FObjectList*>(
        u"FGetObjectsInNetByType", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            f.Check(IsRecordOfType(T_RESEAU, net), FERR_NO_SUCH_NETWORK);
            f.Check(IsNetQueryCode(code), FERR_MODEL_OBJECT_TYPE);
            if (f.Rejected() || !IsRecordOfType(T_RESEAU, net) || !IsNetQueryCode(code))
                return nullptr;
            auto* owner = static_cast<Record*>(net);
            // For -1 the type is only a placeholder; the loop does not compare against it.
            const int type = code == -1 ? 0 : GetRecordTypeOfPublicType(code);
            ResultCell* chain = nullptr;
            for (Record* c = RecFirstMember(R_RESEAU_OBJAPP, owner); c != nullptr && c != owner;
                 c = RecNextMember(R_RESEAU_OBJAPP, c)) {
                if (IsBeingDeleted(c) != 0) continue;
                const int kind = RecGetInt(c, A_OBJAPP_TYPEAPP);
                // With -1 every kind but T_MOTIF is kept; with a code only its own type is, so
                // 2006 keeps nodes alone.
                if (code == -1 ? kind == T_MOTIF : kind != type) continue;
                // The list holds specific records, not common ones; an object without one is left
                // out.
                if (Record* object = GetObjectSpecificRecord(c))
                    chain = PrependResult(object, chain);
            }
            return WrapResultList(chain);
        });
}

extern "C" VESK_API FObjectList* FGetObjectsByCompareFunction(FObjectList* list, void* property,
                                                              FCompareFunction compare) {
    return RunExport<FObjectList*>(
        u"FGetObjectsByCompareFunctionCode", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            // A null list is allowed and means the members of the property's group; only a list
            // that is given has to be valid.
            if (list != nullptr) f.Check(IsObjectList(list), FERR_NO_SUCH_LIST);
            f.Check(IsRecordOfType(T_VARAPP, property), FERR_NO_SUCH_PROPERTY);
            if (f.Rejected() || compare == nullptr) return nullptr;
            // The call is recorded before the caller's function first runs.
            if (GetJournalRecording() != 0) {
                const JournalArg args[] = {JournalList(list), JournalObject(property),
                                           JournalObject(reinterpret_cast<void*>(compare))};
                JournalCall(u"FInterrogerObjetsVar", args, nullptr);
            }
            ResultCell* source = nullptr;
            // Says who frees the source cells: those of a list passed in stay the caller's, those
            // fetched from the group are freed here.
            bool owned = false;
            if (list != nullptr && IsObjectList(list)) {
                source = FirstCell(list);
            } else if (list == nullptr && IsRecordOfType(T_VARAPP, property)) {
                source =
                    GetGroupMembers(RecGetOwner(R_CLASSE_VARAPP, static_cast<Record*>(property)));
                owned = true;
            }
            ResultCell* chain = nullptr;
            for (ResultCell* c = source; c != nullptr; c = c->next) {
                auto* r = static_cast<Record*>(c->value);
                // Must come before the tag is read: the list may hold handles that are no longer
                // registered records.
                if (RecRegisteredType(r) == 0) continue;
                // The source may hold common or specific records; both are brought to the same
                // pair, and the predicate sees the specific one.
                Record* common = r->tag == T_OBJAPP ? r : GetObjectCommonRecord(r);
                if (common == nullptr || IsBeingDeleted(common) != 0) continue;
                Record* object = r->tag == T_OBJAPP ? GetObjectSpecificRecord(r) : r;
                // The next cell is read after the predicate returns, so the predicate must not
                // free or shorten the list being walked.
                if (compare(object, property) != 0) chain = PrependResult(object, chain);
            }
            if (owned) FreeResultList(source);
            FObjectList* out = WrapResultList(chain);
            // When nothing is kept the caller still gets a list, an empty one; null is left to the
            // early returns above.
            return out != nullptr ? out : NewObjectList();
        });
}

extern "C" VESK_API int FGetObjectType(void* handle) {
    return RunExport<int>(u"FGetObjectType", 0, [&](CallFrame&) {
        const int code = GetPublicObjectType(handle);
        // Negative answers are turned into 0, so callers see 0 for a handle without a public type.
        return code < 0 ? 0 : code;
    });
}

extern "C" VESK_API void* FGetObjectNet(void* object) {
    return RunExport<void*>(u"FGetObjectNet", nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        if (!f.Check(IsValidObjectHandle(object) != 0, FERR_NO_SUCH_OBJECT)) return nullptr;
        f.Check(HasNet(RecRegisteredType(object)), FERR_MEMBER_TYPE);
        // The type is tested again so that the cast and the common record are reached only by
        // kinds that can lie in a net.
        if (f.Rejected() || !HasNet(RecRegisteredType(object))) return nullptr;
        Record* common = GetObjectCommonRecord(static_cast<Record*>(object));
        return common != nullptr ? RecGetOwner(R_RESEAU_OBJAPP, common) : nullptr;
    });
}
