// The trunk section and the trunk link body of the net file.
#include <vector>

#include "files/net/net_words.h"
#include "files/net/net_writers.h"
#include "graph/create/link_create.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

namespace {

constexpr int kTrunkGroupKind = 7;

// Writes name and number together, as WriteTrunkLinkBody needs them to name the trunk a link
// belongs to.
void WriteGroupKey(NetOut& out, Record* group) {
    out.Key(RecGetString(group, A_CLASSE_NOM), RecGetInt(group, A_CLASSE_NUM));
}

void WriteEndNode(NetOut& out, const char16_t* keyword, Record* node, const char16_t* port,
                  std::int32_t number) {
    // A missing node does not drop the line: the key is then written from a null name and number
    // 0, and the port number still follows.
    Record* common = node != nullptr ? GetObjectCommonRecord(node) : nullptr;
    out.Text(keyword).Text(u"NODE (");
    out.Key(common != nullptr ? RecGetString(common, A_OBJAPP_NOM) : nullptr,
            common != nullptr ? RecGetInt(common, A_OBJAPP_NUM) : 0);
    out.Text(u")\n").Text(port).Int(number).Text(u"\n");
}

} // namespace

// Takes the common record of a link, not the link itself, and looks through the groups it is a
// member of. The first group of kind kTrunkGroupKind is returned, or null when there is none,
// which WriteTrunkLinkBody allows for.
Record* GetTrunkGroup(Record* linkCommon) {
    Record* found = nullptr;
    ForEachMember(R_OBJAPP_ELTCLASSE, linkCommon, [&](Record* m) {
        Record* group = RecGetOwner(R_CLASSE_ELTCLASSE, m);
        if (found == nullptr && group != nullptr &&
            RecGetInt(group, A_CLASSE_TYPECL) == kTrunkGroupKind)
            found = group;
    });
    return found;
}

// Writes one BEGIN_TRUNK to END_TRUNK block, and nothing for a group without a trunk record. Ends,
// distances and arrow come from the trunk; number, name, states, priority and effects come from
// the group.
void WriteTrunkSection(NetOut& out, Record* group) {
    Record* trunk = FirstMemberOrNull(R_CLASSE_FAISCEAU, group);
    if (trunk == nullptr) return;
    out.Text(u"BEGIN_TRUNK\n");
    WriteEndNode(out, u"\tFOriginNode\t", RecGetOwner(R_NOEUD_FAISCEAU_ORIG, trunk),
                 u"\tFOriginPortNumber\t", RecGetInt(trunk, A_FAISCEAU_PORIG));
    WriteEndNode(out, u"\tFExtremityNode\t", RecGetOwner(R_NOEUD_FAISCEAU_EXT, trunk),
                 u"\tFExtremityPortNumber\t", RecGetInt(trunk, A_FAISCEAU_PEXT));
    out.Text(u"\tFDistanceBetweenLinks\t")
        .Real(RecGetDouble(trunk, A_FAISCEAU_DELTA1))
        .Text(u"\n\tFLinkPointShift\t")
        .Real(RecGetDouble(trunk, A_FAISCEAU_DELTA2))
        .Text(u"\n");
    const int arrow = RecGetInt(trunk, A_FAISCEAU_TYPEFLECHE);
    // Written just when it differs from the engine's default, so the file leaves a default arrow
    // mode unsaid.
    if (arrow != DefaultInt(kLinkArrowModeDefault)) WriteArrowMode(out, arrow);
    const double atOrigin = RecGetDouble(trunk, A_FAISCEAU_AFFORIG);
    const double atExtremity = RecGetDouble(trunk, A_FAISCEAU_AFFEXT);
    // Zero and negative positions are left out, so 0 stands for not set.
    if (atOrigin > 0) out.Text(u"\tFDrawAtOrigin\t").Real(atOrigin).Text(u"\n");
    if (atExtremity > 0) out.Text(u"\tFDrawAtExtremity\t").Real(atExtremity).Text(u"\n");
    const std::int32_t number = RecGetInt(group, A_CLASSE_NUM);
    if (number != 0) out.Text(u"\tFObjectNumber\t").Int(number).Text(u"\n");
    const char16_t* name = RecGetString(group, A_CLASSE_NOM);
    if (name != nullptr && name[0] != 0) out.Text(u"\tFObjectName\t").Quoted(name).Text(u"\n");
    // Exactly 1 writes the "on" word; 0 or another number writes the "off" word. The result of
    // FindStateLine is used without a null test, so a code passed here must have an entry there.
    const auto state = [&](int code, int attr) {
        const StateLine* line = FindStateLine(code);
        out.Text(u"\t").Text(line->keyword).Text(u"\t");
        out.Text(RecGetInt(group, attr) == 1 ? line->on : line->off).Text(u"\n");
    };
    state(FDetectability, A_CLASSE_DETEC);
    state(FVisibility, A_CLASSE_VISIB);
    state(FHighlighting, A_CLASSE_EVID);
    out.Text(u"\tFPriority\t").Int(RecGetInt(group, A_CLASSE_PRIOR)).Text(u"\n");
    // The set is walked newest first, so the effects are gathered and then written from the back.
    std::vector<Record*> effects;
    ForEachMember(R_CLASSE_EFFCLASSE, group, [&](Record* e) { effects.push_back(e); });
    // Oldest first, as they were set.
    for (auto it = effects.rbegin(); it != effects.rend(); ++it) {
        const int code = RecGetInt(*it, A_EFFCLASSE_TYPEEFF);
        // Codes other than these six are passed over before FindGraphicLine, whose result is
        // dereferenced at once.
        if (code != FLineColor && code != FLineStyle && code != FLineWidth && code != FFillColor &&
            code != FFillStyle && code != FHatchIndex)
            continue;
        WriteValueLine(out, *FindGraphicLine(code), RecGetInt(*it, A_EFFCLASSE_VALINT),
                       RecGetDouble(*it, A_EFFCLASSE_VALFLOAT));
    }
    out.Text(u"END_TRUNK\n\n");
}

// The arrow mode sits on the link record, while key, states and graphic attributes are written
// from its common record. A link in no trunk group still gets its line, as "TRUNK ()".
void WriteTrunkLinkBody(NetOut& out, Record* link) {
    Record* common = GetObjectCommonRecord(link);
    Record* group = GetTrunkGroup(common);
    out.Text(u"\tTRUNK (");
    if (group != nullptr) WriteGroupKey(out, group);
    out.Text(u")\n");
    WriteObjectKey(out, common);
    const int arrow = RecGetInt(link, A_ARC_TYPEFLECHE);
    if (arrow != DefaultInt(kLinkArrowModeDefault)) WriteArrowMode(out, arrow);
    WriteObjectStates(out, common);
    WriteGraphicAttributes(out, common);
}

} // namespace vesk
