// The writers of what hangs on a net's objects: flags with their poles, relaters, rerouters and
// moved or restyled labels.
#include <vector>

#include "files/net/net_words.h"
#include "files/net/net_writers.h"
#include "graph/create/flag_create.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"
#include "graph/transform.h"
#include "store/call_frame.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

namespace {

// The code under which the default arrow of rerouters is looked up.
constexpr int kRerouterArrowMode = 1068;
// This and the next value stand in a pole's port field in place of a port number: -2 means that
// the end lies at a stored point, -1 that nothing is written for it.
constexpr int kFreePoleEnd = -2;
constexpr int kNoPoleEnd = -1;

// The object a relater end or a rerouter link hangs on, as its common record.
Record* OwnerCommon(Record* specific, std::initializer_list<int> relations) {
    // The first relation that has an owner wins, and null means that none has one. Callers
    // therefore list one relation for each kind of object that can stand at the end.
    for (int rel : relations)
        if (Record* owner = RecGetOwner(rel, specific)) return GetObjectCommonRecord(owner);
    return nullptr;
}

Record* RelaterEnd(Record* relater, bool origin) {
    if (origin)
        return OwnerCommon(relater, {R_NOEUD_TRAITUNION_1, R_ARC_TRAITUNION_1,
                                     R_DRAPEAU_TRAITUNION_1, R_HABILLAGE_TRAITUNION_1});
    return OwnerCommon(relater, {R_NOEUD_TRAITUNION_2, R_ARC_TRAITUNION_2, R_DRAPEAU_TRAITUNION_2,
                                 R_HABILLAGE_TRAITUNION_2});
}

// The members of a chain that runs newest first, oldest first.
template <class Take> std::vector<Record*> OldestFirst(int rel, Record* owner, Take take) {
    // The filter runs during the walk, and the kept records are then reversed, so they are written
    // in the order in which they were added.
    std::vector<Record*> items;
    ForEachMember(rel, owner, [&](Record* r) {
        if (take(r)) items.push_back(r);
    });
    return {items.rbegin(), items.rend()};
}

// With port 3 at the object end the line reads F_OBJECT_ENDPOINT FPortNumber 3; with -2 the stored
// coordinates follow FPoint instead; with -1 there is no line.
void WritePoleEnd(NetOut& out, Record* pole, bool objectEnd) {
    const std::int32_t port = RecGetInt(pole, objectEnd ? A_HAMPE_POBJET : A_HAMPE_PDRAPEAU);
    if (port == kNoPoleEnd) return;
    out.Text(objectEnd ? u"\tF_OBJECT_ENDPOINT\t" : u"\tF_FLAG_ENDPOINT\t");
    if (port == kFreePoleEnd)
        out.Text(u"FPoint\t")
            .Point(RecGetDouble(pole, objectEnd ? A_HAMPE_XOBJET : A_HAMPE_XDRAPEAU),
                   RecGetDouble(pole, objectEnd ? A_HAMPE_YOBJET : A_HAMPE_YDRAPEAU));
    else
        out.Text(u"FPortNumber\t").Int(port).Text(u"\n");
}

} // namespace

// Writes the model and then the carrier, the order in which the reader's Reference takes them. A
// flag without a model is written as one of the default model. The line is left open for the
// caller to end.
void WriteFlagReference(NetOut& out, Record* flagCommon) {
    Record* model = GetFlagModel(flagCommon);
    if (model == nullptr || model == GetDefaultFlagModel())
        out.Text(u"\tFDefaultFlagModel ");
    else
        out.Text(u"\tFLAG_MODEL (")
            .Key(RecGetString(model, A_CLASSE_NOM), RecGetInt(model, A_CLASSE_NUM))
            .Text(u")");
    Record* parent = RecGetOwner(R_OBJAPP_OBJAPP, flagCommon);
    Record* link = parent != nullptr && RecGetInt(parent, A_OBJAPP_TYPEAPP) == T_ARC
                       ? GetObjectSpecificRecord(parent)
                       : nullptr;
    // A link that folds others is named by the chain of links below it and not by its own key. The
    // test needs the specific record, on which the folding relation hangs.
    if (link != nullptr && FirstCompactedLink(link) != nullptr)
        WriteCompactedLinkChain(out, link);
    else
        WriteObjectReference(out, parent);
}

// Flags are named through their model and carrier, other objects by an object reference; the
// reader tells the two apart by the first word.
void WriteEndReference(NetOut& out, Record* common) {
    if (common != nullptr && RecGetInt(common, A_OBJAPP_TYPEAPP) == T_DRAPEAU)
        WriteFlagReference(out, common);
    else
        WriteObjectReference(out, common);
}

// False means that the flag's model is assigned to a group the parent belongs to. If the model is
// assigned to group G and the parent node is a member of G, no creation record is written; if no
// assignment reaches the parent, one is.
bool NeedsFlagCreationRecord(Record* flagCommon) {
    Record* model = GetFlagModel(flagCommon);
    Record* parent = RecGetOwner(R_OBJAPP_OBJAPP, flagCommon);
    // With no model or no parent there is no assignment to look for, so the record is written.
    if (model == nullptr || parent == nullptr) return true;
    const int kind = RecGetInt(parent, A_OBJAPP_TYPEAPP);
    bool assigned = false;
    ForEachMember(R_CLASSE_ASSDRAP_2, model, [&](Record* a) {
        // The walk is not broken off from inside, so once a match is found the remaining
        // assignments are passed over here.
        if (assigned) return;
        Record* group = RecGetOwner(R_CLASSE_ASSDRAP_1, a);
        if (group == nullptr) return;
        // The default groups match by the parent's kind alone, without a search through its
        // membership records.
        if ((group == GetDefaultNodeGroup() && kind == T_NOEUD) ||
            (group == GetDefaultLinkGroup() && kind == T_ARC)) {
            assigned = true;
            return;
        }
        ForEachMember(R_OBJAPP_ELTCLASSE, parent, [&](Record* m) {
            if (RecGetOwner(R_CLASSE_ELTCLASSE, m) == group) assigned = true;
        });
    });
    return !assigned;
}

void WriteFlagSections(NetOut& out, Record* flagCommon) {
    Record* flag = GetObjectSpecificRecord(flagCommon);
    // The offset counts in both sections and must not be added twice. For a flag at x = 130 with
    // dx = 30, the creation record gives 130 - 30 = 100 and the flag section gives 30, which leads
    // back to 130.
    const double dx = RecGetDouble(flag, A_DRAPEAU_DX), dy = RecGetDouble(flag, A_DRAPEAU_DY);
    if (NeedsFlagCreationRecord(flagCommon)) {
        out.Text(u"BEGIN_FLAG_CREATION\n");
        WriteFlagReference(out, flagCommon);
        out.Text(u"\n");
        Record* pole = GetFlagPole(flagCommon);
        WritePoleCreationMode(out, pole != nullptr ? RecGetInt(pole, A_HAMPE_MODE) : 0);
        // The place it was made at: the flag section's offset moves it on from there.
        if (RecGetInt(flag, A_DRAPEAU_POSITION) == 1)
            out.Text(u"\tFXYPosition\t")
                .Real(RecGetDouble(flagCommon, A_OBJAPP_X) - dx)
                .Text(u"\t")
                .Real(RecGetDouble(flagCommon, A_OBJAPP_Y) - dy)
                .Text(u"\n");
        out.Text(u"END_FLAG_CREATION\n\n");
    }
    // Written for flags without a creation record too, as it holds the offset and the flag's own
    // attributes.
    out.Text(u"BEGIN_FLAG\n");
    WriteFlagReference(out, flagCommon);
    out.Text(u"\n");
    if (dx != 0.0 || dy != 0.0)
        out.Text(u"\tFXYPosition\t").Real(dx).Text(u"\t").Real(dy).Text(u"\n");
    WriteObjectTail(out, flagCommon);
    out.Text(u"END_FLAG\n\n");
}

// A flag without a pole produces nothing. The section names the flag, because the reader finds the
// pole through the same model and object.
void WritePoleSection(NetOut& out, Record* flagCommon) {
    Record* pole = GetFlagPole(flagCommon);
    if (pole == nullptr) return;
    Record* poleCommon = GetObjectCommonRecord(pole);
    out.Text(u"BEGIN_POLE\n");
    WriteFlagReference(out, flagCommon);
    out.Text(u"\n");
    WriteObjectStates(out, poleCommon);
    WritePoleEnd(out, pole, true);
    WritePoleEnd(out, pole, false);
    WriteGraphicAttributes(out, poleCommon);
    out.Text(u"END_POLE\n\n");
}

void WriteRelaterSection(NetOut& out, Record* relater) {
    Record* common = GetObjectCommonRecord(relater);
    // No tab follows FOrigin or FExtremity, since a flag reference brings its own leading tab.
    out.Text(u"BEGIN_RELATER\n\tFOrigin");
    WriteEndReference(out, RelaterEnd(relater, true));
    out.Text(u"\n\tFExtremity");
    WriteEndReference(out, RelaterEnd(relater, false));
    out.Text(u"\n");
    const std::int32_t origin = RecGetInt(relater, A_TRAITUNION_NUMPT1);
    const std::int32_t extremity = RecGetInt(relater, A_TRAITUNION_NUMPT2);
    // A value of -1 means that no port is set at this end, and its line is then left out.
    if (origin != -1) out.Text(u"\tFOriginPortNumber\t").Int(origin).Text(u"\n");
    if (extremity != -1) out.Text(u"\tFExtremityPortNumber\t").Int(extremity).Text(u"\n");
    const int arrow = RecGetInt(relater, A_TRAITUNION_TYPEFLECHE);
    if (arrow != DefaultInt(FRelaterArrowMode)) WriteArrowMode(out, arrow);
    WriteObjectKey(out, common);
    WriteObjectStates(out, common);
    WriteGraphicAttributes(out, common);
    out.Text(u"END_RELATER\n\n");
}

void WriteRerouterSection(NetOut& out, Record* rerouter) {
    Record* common = GetObjectCommonRecord(rerouter);
    // A missing link or node is written with a null name and the number 0, which keeps the three
    // header lines in place.
    const auto key = [&](Record* c) {
        out.Key(c != nullptr ? RecGetString(c, A_OBJAPP_NOM) : nullptr,
                c != nullptr ? RecGetInt(c, A_OBJAPP_NUM) : 0);
    };
    out.Text(u"BEGIN_REROUTER\n\tFOriginLink\tLINK (");
    key(OwnerCommon(rerouter, {R_ARC_INDIC_1}));
    out.Text(u")\n\tFExtremityLink\tLINK (");
    key(OwnerCommon(rerouter, {R_ARC_INDIC_2}));
    out.Text(u")\n\tFNode\t\tNODE (");
    key(OwnerCommon(rerouter, {R_NOEUD_INDIC}));
    out.Text(u")\n");
    // The reader takes the position after this keyword only.
    const double position = RecGetDouble(rerouter, A_INDIC_DISTANCE);
    // Left out when it equals the engine default, like the arrow below.
    if (position != DefaultDouble(FRerouterPosition))
        out.Text(u"\tFPositionOnLink\t").Real(position).Text(u"\n");
    WriteObjectKey(out, common);
    const int arrow = RecGetInt(rerouter, A_INDIC_TYPEFLECHE);
    if (arrow != DefaultInt(kRerouterArrowMode)) WriteArrowMode(out, arrow);
    WriteObjectStates(out, common);
    WriteGraphicAttributes(out, common);
    out.Text(u"END_REROUTER\n\n");
}

void WritePatternRecords(NetOut& out, Record* pattern) {
    Record* model = RecGetOwner(R_TYPEMOTIF_MOTIF, pattern);
    Record* link = RecGetOwner(R_ARC_MOTIF, pattern);
    // Both the model and the link are needed to name the pattern, so without either one nothing is
    // written.
    if (model == nullptr || link == nullptr) return;
    Record* linkCommon = GetObjectCommonRecord(link);
    const auto reference = [&] {
        out.Text(u"\tPATTERN_MODEL (")
            .Key(RecGetString(model, A_TYPEMOTIF_NOM), RecGetInt(model, A_TYPEMOTIF_NUM))
            .Text(u")\tLINK (")
            .Key(RecGetString(linkCommon, A_OBJAPP_NOM), RecGetInt(linkCommon, A_OBJAPP_NUM))
            .Text(u")\n");
    };
    // The model must have an effect on this link for either record to be written.
    if (HasPatternModelEffect(linkCommon, model) == 0) return;
    out.Text(u"PATTERN");
    reference();
    // The PATTERN line above is complete in itself. The section with attributes follows just when
    // the pattern on this link is marked as modified.
    if (RecGetInt(pattern, A_MOTIF_MODIF) == 0) return;
    out.Text(u"BEGIN_PATTERN\n");
    reference();
    WriteGraphicAttributes(out, GetObjectCommonRecord(pattern));
    out.Text(u"END_PATTERN\n\n");
}

// Takes one of three forms: the background colour, a state with an on or off word, or a value
// line. Codes that LabelLine would refuse must not be written, because one such line fails the
// whole read.
void WriteLabelAttribute(NetOut& out, Record* entry) {
    const int code = RecGetInt(entry, A_EFFTEXTEGRAPH_TYPEEFF);
    const std::int32_t i = RecGetInt(entry, A_EFFTEXTEGRAPH_VALINT);
    const double d = RecGetDouble(entry, A_EFFTEXTEGRAPH_VALFLOAT);
    if (code == FTextBkColor) {
        out.Text(u"\tFTextBkColor\t").Int(i).Text(u"\n");
        return;
    }
    if (const StateLine* state = FindStateLine(code)) {
        // The priority can have a state line, but LabelLine does not name it among the label
        // attributes, so it is skipped.
        if (code == FPriority) return;
        out.Text(u"\t").Text(state->keyword).Text(u"\t").Text(i == 1 ? state->on : state->off);
        out.Text(u"\n");
        return;
    }
    const GraphicLine* line = FindGraphicLine(code);
    // The same range and extra codes as in LabelLine; change the two lists together.
    if (line == nullptr || !((code >= FTextColor && code <= FTextPath) || code == FSeparator ||
                             code == FInterlineSpacing))
        return;
    WriteValueLine(out, *line, i, d);
}

void WriteLabelSections(NetOut& out, Record* common) {
    // Labels are taken from the object's graphic in the default space; an object without one there
    // writes nothing.
    Record* graphic = FindObjectGraphic(common, GetDefaultSpace());
    if (graphic == nullptr) return;
    const bool onLink = RecGetInt(common, A_OBJAPP_TYPEAPP) == T_ARC;
    const auto labels = OldestFirst(R_OBJGRAPH_TEXTEGRAPH, graphic, [](Record* label) {
        // Labels marked as deleted are left out.
        return RecGetInt(label, A_TEXTEGRAPH_STATUT) != kLabelDelete;
    });
    for (Record* label : labels) {
        Record* text = RecGetOwner(R_TEXTEVAR_TEXTEGRAPH, label);
        Record* property = text != nullptr ? RecGetOwner(R_VARAPP_TEXTEVAR, text) : nullptr;
        // Without a property the label cannot be named in the file.
        if (property == nullptr) continue;
        const bool moved = RecGetInt(text, A_TEXTEVAR_DEPLACE) != 0;
        const auto entries =
            OldestFirst(R_TEXTEGRAPH_EFFTEXTEGRAPH, label, [](Record*) { return true; });
        // A label neither moved nor restyled needs no section.
        if (!moved && entries.empty()) continue;
        out.Text(u"BEGIN_LABELS\n");
        // The object goes first and the property second, as the reader's BEGIN_LABELS case expects
        // them.
        WriteEndReference(out, common);
        out.Text(u"\n");
        WritePropertyReference(out, property);
        out.Text(u"\n");
        if (moved) {
            Point at{RecGetDouble(label, A_TEXTEGRAPH_X), RecGetDouble(label, A_TEXTEGRAPH_Y)};
            // For a link the stored position is written as it stands; for other objects it first
            // goes through the transform of their graphic.
            if (!onLink) at = TransformPoint(at.x, at.y, GetElementTransform(graphic));
            out.Text(u"\tFXYPosition\t").Real(at.x).Text(u"\t").Real(at.y).Text(u"\n");
        }
        for (Record* e : entries)
            WriteLabelAttribute(out, e);
        out.Text(u"END_LABELS\n\n");
    }
}

} // namespace vesk
