#include "store/destructors.h"

#include <cstdlib>

#include "store/lifecycle_plan.h"
#include "store/object_index.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/relation.h"
#include "store/type_list.h"

namespace vesk {

const RecordDestructor kRecDestructors[kTypeCount + 1] = {
    nullptr,
#define VESK_TYPE(no, name, list) &lifecycle_detail::Delete<no>::Call,
#include "store/schema_types.def"
#undef VESK_TYPE
};

namespace {

using lifecycle_plan::kPlan;
using lifecycle_plan::SharesOwnerField;

RasterRelease g_raster_release = nullptr;

// The relation of the group starting at `lead` whose member (or owner) type is the tag.
int GroupRelation(int lead, int tag, bool by_member) {
    for (int r = lead; r < kRelationCount && g_relations[r].group == lead; ++r)
        if ((by_member ? g_relations[r].member_type : g_relations[r].owner_type) == tag) return r;
    assert(false && "record of no type of the relation group");
    return lead;
}

// Link points belong to their link alone and are in no type list: a link that only unlinked
// them would leave them unreachable.
bool DestroysMembers(int rel) {
    return g_relations[rel].kind != RelationKind::Reference || rel == R_ARC_POINTARC;
}

void FreePointer(Record* r, int attr) {
    std::free(RecGetPointer(r, attr));
    RecSetPointer(r, attr, nullptr);
}

void FreeOwnedMemory(Record* r) {
    const TypeInfo& info = g_types[r->tag];
    for (int a = info.first_attribute; a < info.first_attribute + info.attribute_count; ++a) {
        if (g_attributes[a].kind != kString) continue;
        char16_t*& text = FieldAt<char16_t*>(r, g_attributes[a].offset);
        FreeRecordText(text);
        text = nullptr;
    }
    switch (r->tag) {
    case T_POLYLINE2:
        FreePointer(r, A_POLYLINE2_TABPOINTS);
        break;
    case T_CADRE:
        FreePointer(r, A_CADRE_TABPOINTS);
        break;
    case T_PARAMEVT:
        FreePointer(r, A_PARAMEVT_VALSTR);
        break;
    case T_IMAGE:
        if (void* raster = RecGetPointer(r, A_IMAGE_RASTER);
            raster != nullptr && g_raster_release != nullptr) {
            g_raster_release(raster);
            RecSetPointer(r, A_IMAGE_RASTER, nullptr);
        }
        break;
    default:
        break;
    }
}

void RemoveIndexEntries(Record* r) {
    if (r->tag == T_NOEUD) {
        RemoveNodeNameEntry(r);
        RemoveNodeNumberEntry(r);
    } else if (r->tag == T_ARC) {
        RemoveLinkNameEntry(r);
        RemoveLinkNumberEntry(r);
    } else if (r->tag == T_CLASSE) {
        RemoveGroupNameEntry(r);
    }
}

} // namespace

void RecDeleteRecord(Record* r) {
    assert(r != nullptr && RecRegisteredType(r) == r->tag);
    const int type = r->tag;
    // An owed graphic of an object that goes goes unmade; one whose space or symbol goes is made
    // first, while everything it is made from still stands.
    if (g_owedGraphicCount != 0) g_owedRecordGoing(r);
    if (type == T_OBJGRAPH) {
        ++g_graphicChanges;
        if (g_graphicWatch.removed != nullptr) g_graphicWatch.removed(r);
    }

    // Index entries are found through the common record: they go while the specific record
    // still hangs under it, whichever of the two is destroyed first.
    Record* indexed = type == T_OBJAPP ? RecFirstMember(R_OBJAPP_NOEUD, r) : r;
    if (indexed != nullptr) RemoveIndexEntries(indexed);

    // Always take the first member again: destroying one member may take others with it.
    for (int i = kPlan.owned_begin[type]; i < kPlan.owned_begin[type + 1]; ++i) {
        const int lead = kPlan.owned_rel[i];
        const RelationInfo& info = g_relations[lead];
        while (Record* member = OwnerLink(r, info, info.first)) {
            const int rel = SharesOwnerField(g_relations[lead].sharing)
                                ? GroupRelation(lead, member->tag, true)
                                : lead;
            RecRemoveMember(rel, r, member);
            if (DestroysMembers(rel)) kRecDestructors[member->tag](member);
        }
    }

    for (int i = kPlan.member_begin[type]; i < kPlan.member_begin[type + 1]; ++i) {
        const int lead = kPlan.member_rel[i];
        Record* owner = RecGetOwner(lead, r);
        if (owner == nullptr) continue;
        const int rel = g_relations[lead].sharing == Sharing::Member
                            ? GroupRelation(lead, owner->tag, false)
                            : lead;
        RecRemoveMember(rel, owner, r);
        // A common record without its specific record goes with it; when the common record
        // is the one being destroyed, it has already taken this record out of its chain.
        if (g_relations[rel].kind == RelationKind::Core && RecFirstMember(rel, owner) == nullptr)
            kRecDestructors[owner->tag](owner);
    }

    FreeOwnedMemory(r);
    if (g_types[type].list != ListForm::None)
        RecUnlinkAndFree(type, r);
    else
        RecFree(r);
}

void SetImageRasterRelease(RasterRelease release) {
    g_raster_release = release;
}

} // namespace vesk
