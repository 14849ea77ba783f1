// FSaveNet: one net written to its net, dependency and property files, pass after pass so that
// every reference in them points back to an object written before it.
#include <cstdarg>
#include <memory>
#include <string>
#include <vector>

#include "files/net/net_contents.h"
#include "files/net/net_writers.h"
#include "files/symbols/cgm_writer.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "graph/create/flag_create.h"
#include "graph/graphic_status_chain.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "store/call_frame.h"
#include "store/error_report.h"
#include "store/file_abort.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

// What one save was asked for. The six flags pick the sections, keyType says whether references go
// by name or number, and caller is set when another entry point makes the save under its own name.
// The journal collects the options as they were passed, to be appended to the call's entry in
// FSaveNet.
struct SaveOptions {
    bool topology = false, dependency = false, propertyValues = false, drawings = false,
         rerouters = false, labels = false;
    int keyType = kKeyTypeName;
    void* space = nullptr;
    const char16_t* caller = nullptr;
    std::vector<JournalArg> journal;
};

// Walks the option list up to its closing 0. A code that carries a value must have that value read
// here, or the loop would take it for the next code. For example FTopology, FKeyType, k, 0 sets
// topology, stores k in keyType and journals four entries. The list is used up on return, so the
// caller can do no more with it than va_end.
SaveOptions ReadSaveOptions(va_list args) {
    SaveOptions o;
    for (int code = va_arg(args, int); code != 0; code = va_arg(args, int)) {
        o.journal.push_back(JournalInt(code));
        switch (code) {
        case FTopology:
            o.topology = true;
            break;
        case FDependency:
            o.dependency = true;
            break;
        case FPropertyValues:
            o.propertyValues = true;
            break;
        case FDrawings:
            o.drawings = true;
            break;
        case FRerouters:
            o.rerouters = true;
            break;
        case kLabelsOption:
            o.labels = true;
            break;
        case FKeyType:
            o.keyType = va_arg(args, int);
            o.journal.push_back(JournalInt(o.keyType));
            break;
        // The pointer goes into the journal and has no effect on what is saved.
        case FNet: // read for its value only
            o.journal.push_back(JournalObject(va_arg(args, void*)));
            break;
        case FSpace:
            o.space = va_arg(args, void*);
            o.journal.push_back(JournalObject(o.space));
            break;
        case kCallerNameOption:
            o.caller = va_arg(args, const char16_t*);
            o.journal.push_back(JournalString(o.caller));
            break;
        default: // accepted and ignored, without a value
            break;
        }
    }
    // The terminator is journalled too, so the entry has the same shape as the call's own
    // arguments.
    o.journal.push_back(JournalInt(0));
    // No section named means all of them: a call with just FKeyType and its value still saves all
    // six. Naming a single section switches this default off.
    if (!o.topology && !o.dependency && !o.propertyValues && !o.drawings && !o.rerouters &&
        !o.labels)
        o.topology = o.dependency = o.propertyValues = o.drawings = o.rerouters = o.labels = true;
    return o;
}

// A bare cast that checks nothing; FSaveNet tests the handle's type before using it.
Record* AsRecord(void* handle) {
    return static_cast<Record*>(handle);
}

// One save of one net, used once: Run opens the files, sorts the net's contents, checks keys,
// writes the sections and commits. The writers don't abort by themselves. They clear keysOk and
// stop where they are, and Run turns that into a Fail, so a half-written section is given up with
// the rest of the save.
class NetSave {
  public:
    NetSave(std::u16string_view function, const SaveOptions& options, bool checking)
        : function_(function), o_(options), checking_(checking) {}
    // A save that did not get to its end drops what it wrote.
    ~NetSave() {
        for (TextFile* file : files_)
            DiscardTextFile(file);
    }

    bool Run(Record* net, std::u16string_view name);

  private:
    TextFile* Open(std::u16string_view name, const char16_t* extension);
    // Ends the save with an error code, handing over the open streams, the file names and the
    // pictures named so far. It returns false so that Run can leave with "return Fail(...)".
    bool Fail(int code) {
        AbortFileOperation(function_, code, files_, names_, symbols_);
        return false;
    }
    // Whether the identifier the key type needs is there (always, with checks off).
    bool KeyOk(const char16_t* name, std::int32_t number) const {
        // A null name is tested as an empty one, so with checks on the outcome depends on the
        // number and the key type.
        return !checking_ || HasSaveIdentifier(name != nullptr ? name : u"", number, o_.keyType);
    }
    void WriteSpace(NetOut& out);
    void WriteGroupLines(NetOut& out, const NetContents& c, bool& keysOk);
    void WriteNetFile(NetOut& out, const NetContents& c);
    void WritePropertyValues(NetOut& out, const NetContents& c, bool& keysOk);
    void WriteFlags(NetOut& out, const NetContents& c, bool& keysOk);

    std::u16string_view function_;
    // A reference, not a copy: the options must outlive the save, as the local in FSaveNet does.
    const SaveOptions& o_;
    bool checking_;
    SavedFileStreams files_;
    SavedFileNames names_;
    // Records that NamePictures gave names for this save. Kept as a member so that Fail can pass
    // them on from wherever the save stops.
    std::vector<Record*> symbols_;
    std::u16string varName_, depName_, resName_;
};

// A save made for another caller adds to the files; a direct one starts them anew. OpenNetFile
// also gets the addresses of names_ and files_, the lists that the commit, the abort and the
// destructor work from. Null means the file could not be opened, which Run reports as FERR_IO.
TextFile* NetSave::Open(std::u16string_view name, const char16_t* extension) {
    std::u16string buffer;
    const int mode = o_.caller != nullptr ? kTextFileAppend : kTextFileWrite;
    return OpenNetFile(buffer, name, extension, mode, &names_, &files_);
}

void NetSave::WriteSpace(NetOut& out) {
    // The section is optional: without a live space record in the options the net file simply has
    // none.
    if (!IsRecordOfType(T_ESPACE, o_.space) || IsObjectAbsent(o_.space)) return;
    FEventParameter v{};
    out.Text(u"BEGIN_SPACE\n");
    FGetSpaceAttribute(o_.space, FSymbolScaling, &v);
    out.Text(u"FSymbolScaling     ").Real(v.real).Text(u"\n");
    // The label size as shown: times the space's label zoom, which a load sets back to 1.
    FGetSpaceAttribute(o_.space, FLabelScaling, &v);
    // With a label scaling of 2 and a zoom of 1.5 the file gets 3, which still gives the same size
    // once the zoom is back at 1.
    const double zoom = RecGetDouble(static_cast<Record*>(o_.space), A_ESPACE_ZOOMP);
    out.Text(u"FLabelScaling      ").Real(v.real * zoom).Text(u"\n");
    FGetSpaceAttribute(o_.space, FBackgroundColor, &v);
    out.Text(u"FBackgroundColor   ").Int(v.integer).Text(u"\nEND_SPACE\n\n\n");
}

// Writes one line per pair of object and group. The caller passes keysOk as true; it is cleared at
// the first group without a usable key, and the end line is then left out.
void NetSave::WriteGroupLines(NetOut& out, const NetContents& c, bool& keysOk) {
    out.Text(u"BEGIN_OBJECTS_INTO_GROUP\n");
    std::vector<Record*> groups;
    // Only what has a reference form; flags are named through their model.
    for (Record* common : c.grouped) {
        groups.clear();
        // Memberships are gathered first because they arrive newest first and must be written in
        // reverse: visited as C, B, A, they go out as A, B, C. The vector is shared by all
        // objects, hence the clear. Groups of type 7 are passed over.
        ForEachMember(R_OBJAPP_ELTCLASSE, common, [&](Record* m) {
            Record* group = RecGetOwner(R_CLASSE_ELTCLASSE, m);
            if (group != nullptr && RecGetInt(group, A_CLASSE_TYPECL) != 7) groups.push_back(group);
        });
        // Oldest membership first, so a load gives them back in the same order.
        for (auto it = groups.rbegin(); it != groups.rend(); ++it) {
            Record* group = *it;
            const char16_t* groupName = RecGetString(group, A_CLASSE_NOM);
            if (!KeyOk(groupName, RecGetInt(group, A_CLASSE_NUM))) {
                keysOk = false;
                return;
            }
            out.Text(RecGetInt(group, A_CLASSE_TYPECL) == 19 ? u"\tFLAG_MODEL (" : u"\tGROUP (")
                .Key(groupName, RecGetInt(group, A_CLASSE_NUM))
                .Text(u")");
            WriteObjectReference(out, common);
            out.Text(u"\n");
        }
    }
    out.Text(u"END_OBJECTS_INTO_GROUP\n\n");
}

void NetSave::WritePropertyValues(NetOut& out, const NetContents& c, bool& keysOk) {
    out.Text(u"BEGIN_PROPERTY_VALUES\n");
    std::vector<Record*> values;
    for (Record* common : c.valued) {
        // The VAR file is also opened for labels alone. The section then has its begin and end
        // lines with nothing between them.
        if (!o_.propertyValues) break;
        values.clear();
        ForEachMember(R_OBJAPP_VALVAR, common, [&](Record* v) { values.push_back(v); });
        // Oldest first, so that a load sets them in the same order.
        for (auto it = values.rbegin(); it != values.rend(); ++it) {
            Record* property = RecGetOwner(R_VARAPP_VALVAR, *it);
            // A value that cannot be written, for want of a property or of a type from 1 to 3, is
            // skipped before the key test, so it cannot make the save fail.
            if (property == nullptr) continue;
            const int type = RecGetInt(property, A_VARAPP_TYPEVAR);
            // A value of another type has no form in the file.
            if (type < 1 || type > 3) continue;
            const char16_t* name = RecGetString(property, A_VARAPP_NOM);
            if (!KeyOk(name, RecGetInt(property, A_VARAPP_NUM))) {
                keysOk = false;
                return;
            }
            // Each line holds the property, the object and then the value: an integer for type 1,
            // a real for type 2, a quoted string for type 3.
            WritePropertyReference(out, property);
            WriteObjectReference(out, common);
            if (type == 1) out.Text(u"\t").Int(RecGetInt(*it, A_VALVAR_VALINT)).Text(u"\n");
            if (type == 2) out.Text(u"\t").Real(RecGetDouble(*it, A_VALVAR_VALFLOAT)).Text(u"\n");
            if (type == 3) {
                // A null string is written as an empty quoted one, so the line keeps its value
                // field.
                const char16_t* text = RecGetString(*it, A_VALVAR_VALSTR);
                out.Text(u"\t").Quoted(text != nullptr ? text : u"").Text(u"\n");
            }
        }
    }
    out.Text(u"END_PROPERTY_VALUES\n\n");
}

// A relater with a flag at either end goes with the flags; the others with the net file.
bool HasFlagEnd(Record* relaterCommon) {
    // WriteFlags writes a relater when this is true and WriteNetFile skips it on the same test, so
    // the two must keep sharing it: otherwise a relater could land in both files or in neither.
    bool flag = false;
    Record* relater = GetObjectSpecificRecord(relaterCommon);
    for (int rel : {R_DRAPEAU_TRAITUNION_1, R_DRAPEAU_TRAITUNION_2}) {
        Record* end = RecGetOwner(rel, relater);
        if (end != nullptr && end->tag == T_DRAPEAU) flag = true;
    }
    return flag;
}

// Fills the dependency file in the order its references need: flags, the ports on them, poles,
// patterns, then relaters with a flag end. Moving a pass up could make it name something the file
// does not hold yet.
void NetSave::WriteFlags(NetOut& out, const NetContents& c, bool& keysOk) {
    for (Record* flag : c.flags) {
        Record* model = GetFlagModel(flag);
        // The model needs a key only if the flag's creation record will name it. A flag with no
        // model, with the default one, or without need of such a record passes untested.
        if (checking_ && model != nullptr && model != GetDefaultFlagModel() &&
            NeedsFlagCreationRecord(flag)) {
            const char16_t* name = RecGetString(model, A_CLASSE_NOM);
            if (!KeyOk(name, RecGetInt(model, A_CLASSE_NUM))) {
                keysOk = false;
                return;
            }
        }
        WriteFlagSections(out, flag);
    }
    // Ports on flags only; WriteNetFile takes those on nodes, links and drawings.
    for (Record* p : c.ports)
        if (ObjectKind(RecGetOwner(R_OBJAPP_OBJAPP, p)) == T_DRAPEAU)
            WritePortSection(out, GetObjectSpecificRecord(p));
    // A second walk over the flags, so that poles come after all flags and their ports.
    for (Record* flag : c.flags)
        WritePoleSection(out, flag);
    for (Record* t : c.trunks) {
        Record* model = RecGetOwner(R_TYPEMOTIF_CLASSE, t);
        if (model == nullptr) continue;
        const char16_t* modelName = RecGetString(model, A_TYPEMOTIF_NOM);
        if (!KeyOk(modelName, RecGetInt(model, A_TYPEMOTIF_NUM))) {
            keysOk = false;
            return;
        }
        // The trunk's own key is not tested here: Run has already tested the trunks' keys, as it
        // does whenever dependency is on.
        out.Text(u"PATTERN\tPATTERN_MODEL (")
            .Key(RecGetString(model, A_TYPEMOTIF_NOM), RecGetInt(model, A_TYPEMOTIF_NUM))
            .Text(u")\tTRUNK (")
            .Key(RecGetString(t, A_CLASSE_NOM), RecGetInt(t, A_CLASSE_NUM))
            .Text(u")\n\n");
    }
    for (Record* p : c.patterns) {
        Record* model = RecGetOwner(R_TYPEMOTIF_MOTIF, GetObjectSpecificRecord(p));
        const char16_t* modelName =
            model != nullptr ? RecGetString(model, A_TYPEMOTIF_NOM) : nullptr;
        // A pattern without a model is still written and just skips the key test, whereas a trunk
        // without one gets no line at all.
        if (model != nullptr && !KeyOk(modelName, RecGetInt(model, A_TYPEMOTIF_NUM))) {
            keysOk = false;
            return;
        }
        WritePatternRecords(out, GetObjectSpecificRecord(p));
    }
    for (Record* r : c.relaters)
        if (HasFlagEnd(r)) WriteRelaterSection(out, GetObjectSpecificRecord(r));
}

// The order of the passes is the order of dependence. A sublink, for one, names its parent link
// and both end nodes, so it comes after the nodes, the links and the nodes on links. A new kind of
// object belongs after all it can refer to.
void NetSave::WriteNetFile(NetOut& out, const NetContents& c) {
    if (o_.drawings)
        for (Record* d : c.drawings) {
            out.Text(u"BEGIN_DRAWING\n");
            WriteDrawingBody(out, d);
            out.Text(u"END_DRAWING\n\n");
        }
    if (o_.topology) {
        WriteFetched<false>(c.nodes, [&](Record* n, std::size_t) {
            out.Text(u"BEGIN_NODE\n");
            WritePosition(out, n);
            WriteObjectTail(out, n);
            out.Text(u"END_NODE\n\n");
        });
        for (Record* t : c.trunks)
            WriteTrunkSection(out, t);
        WriteFetched<true>(c.links, [&](Record* l, std::size_t i) {
            // linksOnTrunk runs parallel to links, so i must be the link's position in that list.
            // The return below ends this link only, not the pass.
            if (c.linksOnTrunk[i]) {
                out.Text(u"BEGIN_TRUNK_LINK\n");
                WriteTrunkLinkBody(out, GetObjectSpecificRecord(l));
                out.Text(u"END_TRUNK_LINK\n\n");
                return;
            }
            out.Text(u"BEGIN_LINK\n");
            WriteLinkBody(out, GetObjectSpecificRecord(l), false);
            out.Text(u"END_LINK\n\n");
        });
        for (Record* l : c.parallelLinks) {
            out.Text(u"BEGIN_PARALLEL_LINK\n");
            WriteParallelLinkBody(out, GetObjectSpecificRecord(l));
            out.Text(u"END_PARALLEL_LINK\n\n");
        }
        for (Record* n : c.nodesOnLinks) {
            // The lists mostly hold common records. The owner and the tail are taken from the
            // common record n, the position and its mode from the specific one.
            Record* node = GetObjectSpecificRecord(n);
            out.Text(u"BEGIN_NODE_ON_LINK\n");
            WriteObjectReference(out, RecGetOwner(R_OBJAPP_OBJAPP, n));
            out.Text(u"   ").Real(RecGetDouble(node, A_NOEUD_POSITIONARC)).Text(u"    ");
            out.Text(RecGetInt(node, A_NOEUD_ASSERVISSEMENT) == F_ABSOLUTE ? u"F_ABSOLUTE\n"
                                                                           : u"F_RELATIVE\n");
            WriteObjectTail(out, n);
            out.Text(u"END_NODE_ON_LINK\n\n");
        }
        for (Record* l : c.sublinks) {
            // The parent is two steps up: from the link to its section, then from the section to
            // the link it belongs to. References take common records, so the parent and both ends
            // are converted back before they are written.
            Record* link = GetObjectSpecificRecord(l);
            Record* section = RecGetOwner(R_TRONCON_ARC, link);
            Record* parent = RecGetOwner(R_ARC_TRONCON, section);
            out.Text(u"BEGIN_SUBLINK\n");
            WriteObjectReference(out, GetObjectCommonRecord(parent));
            WriteObjectReference(out, GetObjectCommonRecord(RecGetOwner(R_NOEUD_ARC_ORIG, link)));
            WriteObjectReference(out, GetObjectCommonRecord(RecGetOwner(R_NOEUD_ARC_EXT, link)));
            out.Text(u"\n");
            WriteLinkBody(out, link, true);
            out.Text(u"END_SUBLINK\n\n");
        }
        // Made in the order they were: what a fold names is there before it.
        for (Record* k : c.compactions) {
            if (ObjectKind(k) == T_NOEUD)
                WriteCompactionNodeSection(out, GetObjectSpecificRecord(k));
            else
                WriteCompactionLinkSection(out, GetObjectSpecificRecord(k));
        }
        for (Record* l : c.chainLinks)
            WriteCompactionNodeLinkSection(out, GetObjectSpecificRecord(l));
        out.Text(u"BEGIN_BOUND_OBJECTS\n");
        // Writes one line per child bound to the parent, in reverse of the visiting order like the
        // groups above. Children of other kinds, such as ports, are passed over, and drawings
        // count only when the file holds drawings, since a line must not name an object that was
        // left out.
        auto bindings = [&](Record* parent) {
            std::vector<Record*> bound;
            ForEachMember(R_OBJAPP_OBJAPP, parent, [&](Record* child) {
                const int kind = ObjectKind(child);
                if ((kind == T_NOEUD || (kind == T_HABILLAGE && o_.drawings)) &&
                    !IsBeingDeleted(child))
                    bound.push_back(child);
            });
            for (auto it = bound.rbegin(); it != bound.rend(); ++it) {
                WriteObjectReference(out, parent);
                WriteObjectReference(out, *it);
                out.Text(u"\n");
            }
        };
        for (Record* common : c.parents)
            if (ObjectKind(common) == T_NOEUD || o_.drawings) bindings(common);
        out.Text(u"END_BOUND_OBJECTS\n\n");
    }
    for (Record* p : c.ports) {
        // A port follows the option that saves its owner: topology for nodes and links, drawings
        // for drawings. One on a flag matches neither case.
        const int owner = ObjectKind(RecGetOwner(R_OBJAPP_OBJAPP, p));
        if (((owner == T_NOEUD || owner == T_ARC) && o_.topology) ||
            (owner == T_HABILLAGE && o_.drawings))
            WritePortSection(out, GetObjectSpecificRecord(p));
    }
    // Relaters and rerouters come after the ports their ends may name.
    for (Record* r : c.relaters) {
        if (HasFlagEnd(r)) continue;
        Record* relater = GetObjectSpecificRecord(r);
        // One drawing end is enough to put the relater under the drawings option. With topology
        // alone, a relater from a node to a drawing is left out, as its drawing is not in the
        // file.
        bool drawing = false;
        for (int rel : {R_HABILLAGE_TRAITUNION_1, R_HABILLAGE_TRAITUNION_2}) {
            Record* end = RecGetOwner(rel, relater);
            if (end != nullptr && end->tag == T_HABILLAGE) drawing = true;
        }
        if (drawing ? o_.drawings : o_.topology) WriteRelaterSection(out, relater);
    }
    if (o_.rerouters)
        for (Record* r : c.rerouters)
            WriteRerouterSection(out, GetObjectSpecificRecord(r));
}

bool NetSave::Run(Record* net, std::u16string_view name) {
    // Three files serve six options: property values and labels share VAR; topology, rerouters and
    // drawings share RES; dependency has DEP to itself. A save of labels alone thus opens just
    // VAR. A null stream is an error only if its file was wanted.
    const bool withVar = o_.propertyValues || o_.labels;
    const bool withRes = o_.topology || o_.rerouters || o_.drawings;
    TextFile* var = withVar ? Open(name, u".VAR") : nullptr;
    if (withVar && var == nullptr) return Fail(FERR_IO);
    TextFile* dep = o_.dependency ? Open(name, u".DEP") : nullptr;
    if (o_.dependency && dep == nullptr) return Fail(FERR_IO);
    TextFile* res = withRes ? Open(name, u".RES") : nullptr;
    if (withRes && res == nullptr) return Fail(FERR_IO);

    // A new file holds its mark; where the files are appended to, what they hold is not known.
    const std::size_t before = o_.caller != nullptr ? 0 : 1;
    NetOut varOut(var, o_.keyType, before), depOut(dep, o_.keyType, before),
        resOut(res, o_.keyType, before);
    // Starts a file that is open. The key type line must come first, as the net reference right
    // after it is already written by key.
    const auto head = [&](NetOut& out, const char16_t* begin) {
        if (!out.Open()) return;
        if (o_.keyType == kKeyTypeName) out.Text(u"FKeyType\tF_NAME\n\n");
        if (o_.keyType == kKeyTypeNumber) out.Text(u"FKeyType\tF_NUMBER\n\n");
        out.Text(begin);
        WriteNetReference(out, net);
        out.Text(u"\n\n");
    };
    head(varOut, u"BEGIN_NET_PROPERTIES\t");
    head(depOut, u"BEGIN_NET_DEPENDENCIES\t");
    head(resOut, u"BEGIN_NET\t");
    if (resOut.Open()) {
        const char16_t* netName = RecGetString(net, A_RESEAU_NOM);
        if (!KeyOk(netName, RecGetInt(net, A_RESEAU_NUM))) return Fail(FERR_NO_IDENTIFIER);
        // A zero number or an empty name counts as absent and gets no line.
        if (RecGetInt(net, A_RESEAU_NUM) != 0)
            resOut.Text(u"FObjectNumber\t").Int(RecGetInt(net, A_RESEAU_NUM)).Text(u"\n\n");
        if (netName != nullptr && netName[0] != 0)
            resOut.Text(u"FObjectName\t").Quoted(netName).Text(u"\n\n");
        WriteSpace(resOut);
    }

    NetContents c;
    // Sorts the net once into the lists that the passes below read, and notes on the way which
    // kinds have an object without a key. Labelled objects are asked for only if there is a VAR
    // file to hold them.
    SortNetContents(c, net, {checking_, o_.keyType, o_.labels && varOut.Open(), GetDefaultSpace()});
    // Every object a pass names by its key must have one.
    bool keysOk = true;
    // Each option answers only for the kinds it writes: a node without a key stops a topology save
    // but not one of property values alone. Once keysOk is false the later tests leave it so.
    if (o_.topology)
        keysOk = !c.keylessNodes && !c.keylessLinks && !c.keylessParallelLinks &&
                 !c.keylessNodesOnLinks && !c.keylessSublinks;
    if (keysOk && (o_.topology || o_.dependency))
        for (Record* t : c.trunks) {
            const char16_t* trunkName = RecGetString(t, A_CLASSE_NOM);
            if (!KeyOk(trunkName, RecGetInt(t, A_CLASSE_NUM))) keysOk = false;
        }
    if (keysOk && o_.drawings) keysOk = !c.keylessDrawings;
    if (keysOk && (o_.drawings || o_.topology || o_.dependency))
        keysOk = !c.keylessPorts && !c.keylessRelaters;
    if (keysOk && o_.rerouters) keysOk = !c.keylessRerouters;
    if (!keysOk) return Fail(FERR_NO_IDENTIFIER);

    // Private pictures go to the set's CGM file under the names the net file gives them.
    std::vector<Record*> owners;
    // Gathers the picture owners of the chosen sections into one list, so that NamePictures names
    // them all in a single call.
    const auto own = [&](const RecordRun& objects) {
        for (Record* common : objects)
            owners.push_back(common);
    };
    if (o_.drawings) own(c.drawingPictures);
    if (o_.topology) own(c.nodePictures);
    if (o_.dependency) own(c.flagPictures);
    // Must come before the sections are written, as they refer to the pictures by these names.
    symbols_ = NamePictures(owners);
    // A session writes the pictures of all its nets at its end.
    SessionPictures* session = SessionPictures::Active();
    // With checks on, pictures need an open RES file. A save of dependencies alone whose flags
    // have private pictures ends here.
    if (!symbols_.empty() && checking_ && !resOut.Open()) return Fail(FERR_IO);
    if (!symbols_.empty() && session == nullptr) {
        TextFile* cgm = Open(name, u".CGM");
        if (cgm == nullptr) return Fail(FERR_IO);
        // The CGM file gets the last part of the path as its name: "maps/city" gives "city", and a
        // name without a slash is used whole.
        const std::size_t slash = name.find_last_of(u'/');
        WriteCgmFile(nullptr, symbols_, slash == name.npos ? name : name.substr(slash + 1), *cgm,
                     0.0, 0.0);
    }

    if (depOut.Open()) {
        WriteGroupLines(depOut, c, keysOk);
        if (!keysOk) return Fail(FERR_NO_IDENTIFIER);
    }
    if (depOut.Open()) {
        WriteFlags(depOut, c, keysOk);
        if (!keysOk) return Fail(FERR_NO_IDENTIFIER);
    }
    if (varOut.Open()) {
        WritePropertyValues(varOut, c, keysOk);
        if (!keysOk) return Fail(FERR_NO_IDENTIFIER);
        for (Record* common : c.labelled)
            WriteLabelSections(varOut, common);
    }
    if (resOut.Open()) WriteNetFile(resOut, c);

    // The names have to last until the flag and net sections are out. Without a session they are
    // taken back here; a session still needs them for the pictures it writes later.
    if (session != nullptr)
        session->Take(symbols_);
    else
        UnnamePictures(symbols_);
    varOut.Text(u"END_NET_PROPERTIES\n\n");
    depOut.Text(u"END_NET_DEPENDENCIES\n\n");
    resOut.Text(u"END_NET\n\n");
    // Every file is flushed, whichever fails.
    const bool varWritten = varOut.Flush();
    const bool depWritten = depOut.Flush();
    const bool resWritten = resOut.Flush();
    if (!varWritten || !depWritten || !resWritten) return Fail(FERR_IO);
    // A name the files cannot hold would come back as a refused load: the previous set stays.
    if (varOut.Unreadable() || depOut.Unreadable() || resOut.Unreadable())
        return Fail(FERR_NO_IDENTIFIER);
    // So would a coordinate too large for the reader.
    if (varOut.BadNumber() || depOut.BadNumber() || resOut.BadNumber())
        return Fail(FERR_SAVE_FILES);
    names_.clear();
    // A failed commit sets the error directly instead of going through Fail.
    if (!CommitFileList(files_)) {
        SetEngineError(function_, FERR_IO);
        return false;
    }
    return true;
}

} // namespace

} // namespace vesk

using namespace vesk;

// Entry point for a direct call and for other entry points that save a net through it. The options
// are pairs or single codes closed by 0.
extern "C" VESK_API void FSaveNet(void* netHandle, const FChar* name, ...) {
    va_list args;
    va_start(args, name);
    const SaveOptions options = ReadSaveOptions(args);
    va_end(args);
    // A view, not a copy: the caller's string must last until the save is over.
    const std::u16string_view function = options.caller != nullptr ? options.caller : u"FSaveNet";
    RunExport(function, [&](CallFrame& f) {
        const std::u16string_view base = name != nullptr ? name : u"";
        const bool checking = GetArgumentChecking() != 0;
        // Entering, checking the arguments and journalling are for direct calls only. A call with
        // a caller name skips them.
        if (options.caller == nullptr) {
            if (!f.Enter()) return;
            f.CheckRecord(T_RESEAU, netHandle, FERR_NO_SUCH_NETWORK);
            f.Check(base.size() <= kMaxSavedNameLength, FERR_IO);
            if (f.Rejected()) return;
            std::vector<JournalArg> journal{JournalObject(netHandle), JournalString(name)};
            journal.insert(journal.end(), options.journal.begin(), options.journal.end());
            f.Journal(journal);
        }
        // Calls that skipped the checks above still need this test before the handle is used as a
        // record. It returns without setting an error.
        if (!IsEngineOpen() || !IsRecordOfType(T_RESEAU, netHandle) || IsObjectAbsent(netHandle))
            return;
        NetSave save(function, options, checking);
        // The result can be dropped, as Run has already passed on the function name and error code
        // on each path that returns false.
        save.Run(AsRecord(netHandle), base);
    });
}
