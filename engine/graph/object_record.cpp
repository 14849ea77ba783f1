/*
 * Moves between an object's common record and its specific record, net and graphics, and stores
 * node and link names and numbers together with their index entries. The lookups follow relations
 * between records and hold no state of their own. The setters write the common record first, then
 * reach the specific record through SpecificOfType, which lets only the expected kind into an
 * index.
 */
#include "graph/object_record.h"

#include "graph/graphic_status.h"
#include "store/call_frame.h"
#include "store/object_index.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/relation.h"

namespace vesk {
namespace {

// TYPEEFF of a pattern-model effect (FPatternModel).
constexpr int kPatternModelEffect = 1030;

// The specific record of the type under the common record, or null.
Record* SpecificOfType(const Record* common, int type) {
    // The tag test keeps kinds apart: SetNodeName on a link's common record stores the name but
    // makes no node index entry.
    Record* specific = GetObjectSpecificRecord(common);
    return specific != nullptr && specific->tag == type ? specific : nullptr;
}

void StoreName(Record* common, const char16_t* name) {
    // A null name is stored as an empty string, while the setters pass the null itself on to the
    // index call.
    RecSetString(common, A_OBJAPP_NOM, name != nullptr ? name : u"");
}

} // namespace

Record* GetObjectCommonRecord(const Record* record) {
    if (record == nullptr) return nullptr;
    // Relation 0 means the type has no common record above it, which is also how a common record
    // passed in by mistake ends as null.
    const int rel = GetCoreRelationOfType(record->tag);
    return rel == 0 ? nullptr : CommonOfCore(rel, record);
}

Record* GetObjectNet(const Record* record) {
    return RecGetOwner(R_RESEAU_OBJAPP, GetObjectCommonRecord(record));
}

Record* GetObjectSpecificRecord(const Record* common) {
    // The tag is tested first because the field read below has this meaning only in a common
    // record.
    if (common == nullptr || common->tag != T_OBJAPP) return nullptr;
    // The core relations share the common record's first-member field.
    return RecFirstMember(R_OBJAPP_NOEUD, common);
}

Record* FindObjectGraphic(const Record* common, const Record* space) {
    if (common == nullptr || space == nullptr) return nullptr;
    // The walk stops at null or on coming back to the owner, so it ends whichever way the chain
    // closes.
    for (Record* g = RecFirstMember(R_OBJAPP_OBJGRAPH, common); g != nullptr && g != common;
         g = RecNextMember(R_OBJAPP_OBJGRAPH, g)) {
        // Obsolete graphics are passed over, so a newer graphic further along in the same space
        // can still be found.
        if (RecGetOwner(R_ESPACE_OBJGRAPH, g) == space &&
            RecGetInt(g, A_OBJGRAPH_STATUT) != kGraphicObsolete)
            return g;
    }
    return nullptr;
}

// Each setter indexes the specific record anew under the new key.
void SetNodeName(Record* common, const char16_t* name) {
    StoreName(common, name);
    if (Record* node = SpecificOfType(common, T_NOEUD)) InsertNodeNameEntry(name, node);
}

void SetNodeNumber(Record* common, std::int32_t number) {
    RecSetInt(common, A_OBJAPP_NUM, number);
    if (Record* node = SpecificOfType(common, T_NOEUD)) InsertNodeNumberEntry(number, node);
}

void SetLinkName(Record* common, const char16_t* name) {
    StoreName(common, name);
    if (Record* link = SpecificOfType(common, T_ARC)) InsertLinkNameEntry(name, link);
}

void SetLinkNumber(Record* common, std::int32_t number) {
    RecSetInt(common, A_OBJAPP_NUM, number);
    if (Record* link = SpecificOfType(common, T_ARC)) InsertLinkNumberEntry(number, link);
}

int HasPatternModelEffect(const Record* common, const Record* model) {
    // Only the default space counts: an object drawn solely in other spaces gives 0.
    Record* graphic = FindObjectGraphic(common, GetDefaultSpace());
    if (graphic == nullptr) return 0;
    for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, graphic); e != nullptr && e != graphic;
         e = RecNextMember(R_OBJGRAPH_EFFDIR, e)) {
        // An effect owned through either of these relations was not given directly, so it is
        // skipped even when its model matches.
        if (RecGetOwner(R_EFFVAR_EFFDIR, e) != nullptr) continue;
        if (RecGetOwner(R_EFFCLASSE_EFFDIR, e) != nullptr) continue;
        if (RecGetInt(e, A_EFFDIR_TYPEEFF) == kPatternModelEffect &&
            RecGetOwner(R_TYPEMOTIF_EFFDIR, e) == model)
            return 1;
    }
    return 0;
}

} // namespace vesk
