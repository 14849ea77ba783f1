// FSaveContext: pattern models, groups and flag models, properties with their filters, and the
// flag creations, each section oldest first so that a load makes them in the same order.
#include <cstdarg>
#include <limits>
#include <string>
#include <vector>

#include "attributes/models/pattern_models.h"
#include "attributes/properties/properties.h"
#include "files/context/context_format.h"
#include "files/context/context_save.h"
#include "files/net/net_words.h"
#include "files/net/net_writers.h"
#include "files/text/saved_files.h"
#include "files/text/text_file.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/predefined.h"
#include "graph/open/symbols_default.h"
#include "store/call_frame.h"
#include "store/error_report.h"
#include "store/file_abort.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

// Holds one call's choices: which sections to write, whether references go by name or by number,
// and the name errors are reported under. journal repeats the option list in the order it was
// passed, values and closing 0 included, so that it can be appended as it stands to the journal
// entry of the call.
struct ContextOptions {
    bool properties = false, patternModels = false, flagModels = false, groups = false;
    int keyType = kKeyTypeName;
    const char16_t* caller = nullptr;
    std::vector<JournalArg> journal;
};

// Walks the optional arguments up to the 0 that ends them, so a list without that 0 would be read
// past its end. Each case that has a value must take exactly that value from args, or the next
// code would be read from the wrong place. For FGroups, FKeyType, kKeyTypeNumber, 0 the journal
// gets four entries and o has groups set with the number key.
ContextOptions ReadContextOptions(va_list args) {
    ContextOptions o;
    for (int code = va_arg(args, int); code != 0; code = va_arg(args, int)) {
        o.journal.push_back(JournalInt(code));
        switch (code) {
        case FProperties:
            o.properties = true;
            break;
        case FPatternModels:
            o.patternModels = true;
            break;
        case FFlagModels:
            o.flagModels = true;
            break;
        case FGroups:
            o.groups = true;
            break;
        case FKeyType:
            o.keyType = va_arg(args, int);
            o.journal.push_back(JournalInt(o.keyType));
            // The journal has just received the value as the caller gave it; it is narrowed only
            // afterwards, and whatever is not kKeyTypeNumber counts as the name key.
            if (o.keyType != kKeyTypeNumber) o.keyType = kKeyTypeName;
            break;
        case kCallerNameOption:
            o.caller = va_arg(args, const char16_t*);
            o.journal.push_back(JournalString(o.caller));
            break;
        default: // accepted and ignored, without a value
            break;
        }
    }
    o.journal.push_back(JournalInt(0));
    // Naming no section means all four, so a call that passes FKeyType alone still saves the whole
    // context. Naming one section switches the other three off.
    if (!o.properties && !o.patternModels && !o.flagModels && !o.groups)
        o.properties = o.patternModels = o.flagModels = o.groups = true;
    return o;
}

// Turns a null string into an empty view, so callers have one test, empty(), for both "no string"
// and "empty string". The view does not own its characters and must not outlive the string it was
// made from.
std::u16string_view Name(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

std::vector<Record*> OldestFirst(int type) {
    return LiveRecordsOldestFirst(type);
}

// The members of a relation, oldest first (new members go to the head).
std::vector<Record*> MembersOldestFirst(int rel, Record* owner) {
    std::vector<Record*> out = CollectMembers(rel, owner);
    return {out.rbegin(), out.rend()};
}

// Null counts as not predefined. Run gives a predefined group no section of its own, but
// properties and flag creations may still refer to one, which is why GroupHasKey lets it pass
// without looking at its name or number.
bool IsPredefinedGroup(Record* group) {
    return group != nullptr && RecGetInt(group, A_CLASSE_PREDEF) == 1;
}

// Codes of group effect entries that have a line (the others are fields of the group).
bool IsGroupEffectLine(int code) {
    // The two ranges depend on the numeric order of the effect codes, so a new code that lands
    // inside one is accepted without further change here. FSymbol is cut out of the first range
    // because CommonGroupLines writes the group's symbol itself.
    return (code >= FLineColor && code <= FXYScaling && code != FSymbol) || code == FVisibility ||
           code == FSeparator || code == FInterlineSpacing ||
           (code >= FFrameVisibility && code <= FYScaling);
}

// Writes the sections to out_ one object at a time. It keeps references to the stream and the
// options, so both must outlive it. When Run gives false, the text written so far remains in the
// stream, and it is for the caller to discard the file, as FSaveContext does through
// AbortFileOperation.
class ContextSave {
  public:
    ContextSave(NetOut& out, const ContextOptions& o, bool checking)
        : out_(out), o_(o), checking_(checking) {}

    // False at the first object without the identifier its references need.
    bool Run();

  private:
    // With checking off every object passes. With it on, the object must have the identifier that
    // the chosen key type calls for: under the number key, a name alone is not taken as given but
    // judged by HasSaveIdentifier with that key.
    bool HasKey(const char16_t* name, std::int32_t number) const {
        return !checking_ || HasSaveIdentifier(Name(name), number, o_.keyType);
    }
    bool GroupHasKey(Record* group) const {
        return IsPredefinedGroup(group) ||
               HasKey(RecGetString(group, A_CLASSE_NOM), RecGetInt(group, A_CLASSE_NUM));
    }
    bool PatternModel(Record* model);
    void CommonGroupLines(Record* group);
    void Identity(Record* group, bool withNotes);
    void FlagModel(Record* model);
    void Group(Record* group);
    bool Property(Record* property);
    void FilterEntryLines(Record* entry, int rel, int notes, int legendVisibility, int status);
    bool FlagCreations(Record* group);

    NetOut& out_;
    const ContextOptions& o_;
    bool checking_;
};

// The order of the sections matters because the reader creates objects as it reads. Groups refer
// to pattern models, properties refer to groups and flag models, and flag creations refer to both
// of these, so each section comes after those it refers to.
bool ContextSave::Run() {
    // The header states the key type that the identifier tests use, and it is written even when no
    // object follows.
    out_.Text(o_.keyType == kKeyTypeNumber ? u"FVERSION 610\nFKeyType\tF_NUMBER\n\n"
                                           : u"FVERSION 610\nFKeyType\tF_NAME\n\n");
    if (o_.patternModels)
        for (Record* model : OldestFirst(T_TYPEMOTIF))
            if (!PatternModel(model)) return false;
    // Flag models and groups are records of one type, so a single list serves both and their
    // blocks are interleaved by age. The list is kept for the last pass, which goes through all of
    // it: a predefined group has no block but its flag creations are still written.
    const std::vector<Record*> groups = OldestFirst(T_CLASSE);
    for (Record* group : groups) {
        if (IsPredefinedGroup(group)) continue;
        const int kind = RecGetInt(group, A_CLASSE_TYPECL);
        const bool flagModel = kind == T_DRAPEAU;
        // Only groups of nodes, links and drawings have a form in the file.
        if (!flagModel && kind != T_NOEUD && kind != T_ARC && kind != T_HABILLAGE) continue;
        // This choice comes before the identifier test, so an unnamed group of a kind that was not
        // asked for does not fail the save here.
        if (flagModel ? !o_.flagModels : !o_.groups) continue;
        if (!GroupHasKey(group)) return false;
        if (flagModel)
            FlagModel(group);
        else
            Group(group);
    }
    // A property block names its group whether or not groups were selected, so a file of
    // properties alone refers to groups it does not define.
    if (o_.properties)
        for (Record* property : OldestFirst(T_VARAPP))
            if (!Property(property)) return false;
    if (o_.flagModels)
        for (Record* group : groups)
            if (!FlagCreations(group)) return false;
    return true;
}

// The identifier is tested before the block is opened, so a refusal leaves no half-written model.
// Nothing after that point makes the method return false.
bool ContextSave::PatternModel(Record* model) {
    if (!HasKey(RecGetString(model, A_TYPEMOTIF_NOM), RecGetInt(model, A_TYPEMOTIF_NUM)))
        return false;
    out_.Text(u"BEGIN_PATTERN_MODEL\n");
    // The parameter is value-initialised so that the test below does not read an unset field. Only
    // a result of kind 3 with a non-null pointer counts as a text; otherwise the model is written
    // by its symbol, with an empty quoted name if it has none.
    FEventParameter text{};
    FGetPatternModelAttribute(model, FText, &text);
    if (text.kind == 3 && text.text != nullptr) {
        out_.Text(u"\tFText\t\t").Quoted(Name(text.text)).Text(u"\n");
    } else {
        Record* symbol = GetPatternModelSymbol(model);
        out_.Text(u"\tFSymbol\t\t")
            .Quoted(Name(symbol != nullptr ? RecGetString(symbol, A_FIGURINE_NOM) : nullptr))
            .Text(u"\n");
    }
    // Zero stands for "no number" and an empty name for "no name". Both identifiers are written
    // when present, whatever the key type; the key type matters for references.
    if (const std::int32_t number = RecGetInt(model, A_TYPEMOTIF_NUM); number != 0)
        out_.Text(u"\tFObjectNumber\t\t").Int(number).Text(u"\n");
    if (const auto name = Name(RecGetString(model, A_TYPEMOTIF_NOM)); !name.empty())
        out_.Text(u"\tFObjectName\t\t").Quoted(name).Text(u"\n");
    if (RecGetInt(model, A_TYPEMOTIF_INTER) == F_DISCONTINUOUS)
        out_.Text(u"\tFLinkDrawMode\t\tF_DISCONTINUOUS\n");
    if (RecGetInt(model, A_TYPEMOTIF_ORIENT) == F_NOT_ORIENTED)
        out_.Text(u"\tFOrientation\t\tF_NOT_ORIENTED\n");
    // The three fields are read whatever the mode, and the mode decides which of them mean
    // something. The counted forms use count and first, the others first and second: with a count
    // of 3, a first of 0.5 and mode 2095, the line is FRelativeSpacing, 3, 0.5, and second is left
    // out.
    const std::int32_t count = RecGetInt(model, A_TYPEMOTIF_ELTMAX);
    const double first = RecGetDouble(model, A_TYPEMOTIF_DIST);
    const double second = RecGetDouble(model, A_TYPEMOTIF_POS);
    const auto counted = [&](const char16_t* keyword) {
        out_.Text(keyword).Text(u"    ").Int(count).Text(u"    ").Real(first).Text(u"\n");
    };
    const auto two = [&](const char16_t* keyword) {
        out_.Text(keyword).Text(u"    ").Real(first).Text(u"    ").Real(second).Text(u"\n");
    };
    switch (RecGetInt(model, A_TYPEMOTIF_MODE)) {
    case 2047:
        out_.Text(u"\tFExtremity\n");
        break;
    case 2048:
        out_.Text(u"\tFOrigin\n");
        break;
    case 2067:
        counted(u"\tFSegmentRelativeSpacing");
        break;
    case 2068:
        two(u"\tFAbsoluteSpacing");
        break;
    case 2069:
        two(u"\tFSegmentAbsoluteSpacing");
        break;
    case 2095:
        counted(u"\tFRelativeSpacing");
        break;
    case 2096:
        two(u"\tFPatternWidthSpacing");
        break;
    // Other modes get no placement line.
    default:
        break;
    }
    if (RecGetInt(model, A_TYPEMOTIF_ASSERVI) == 1) out_.Text(u"\tFColorMode\t\tF_SLAVE\n");
    for (Record* entry : MembersOldestFirst(R_TYPEMOTIF_EFFTYPEMOTIF, model)) {
        const int code = RecGetInt(entry, A_EFFTYPEMOTIF_TYPEEFF);
        const GraphicLine* line = FindGraphicLine(code);
        // Entries in the Symbol and Char forms are passed over, as the block already opened with
        // the model's symbol or text.
        if (line == nullptr || line->form == LineForm::Symbol || line->form == LineForm::Char)
            continue;
        if (line->form == LineForm::Words) {
            const std::u16string_view word =
                WordOfValue(line->words, RecGetInt(entry, A_EFFTYPEMOTIF_VALINT));
            // The word is looked up before the keyword is written; the other way round, a value
            // without a word would leave a keyword with nothing after it.
            if (word.empty()) continue; // a value without a word is left out
            out_.Text(u"\t").Text(line->keyword).Text(u"   ").Text(word).Text(u"\n");
            continue;
        }
        out_.Text(u"\t").Text(line->keyword).Text(u"   ");
        if (line->form == LineForm::Real)
            out_.Real(RecGetDouble(entry, A_EFFTYPEMOTIF_VALFLOAT));
        else
            out_.Int(RecGetInt(entry, A_EFFTYPEMOTIF_VALINT));
        out_.Text(u"\n");
    }
    out_.Text(u"END_PATTERN_MODEL\n\n");
    return true;
}

// Flag models call this with withNotes false, so their notes and their legend visibility are not
// written. Groups call it with true.
void ContextSave::Identity(Record* group, bool withNotes) {
    if (const std::int32_t number = RecGetInt(group, A_CLASSE_NUM); number != 0)
        out_.Text(u"\tFObjectNumber\t").Int(number).Text(u"\n");
    if (const auto name = Name(RecGetString(group, A_CLASSE_NOM)); !name.empty())
        out_.Text(u"\tFObjectName\t").Quoted(name).Text(u"\n");
    if (!withNotes) return;
    if (const auto notes = Name(RecGetString(group, A_CLASSE_LIBELLE)); !notes.empty())
        out_.Text(u"\tFNotes\t").Quoted(notes).Text(u"\n");
    if (RecGetInt(group, A_CLASSE_VISILEG) == 0) out_.Text(u"\tFLegendVisibility\tF_INVISIBLE\n");
}

// Apart from the priority, which is written every time, a state gets a line only when it departs
// from the usual one. A visible, detectable group that is not highlighted has no line for any of
// those three, so a changed default in the reader would change what existing files mean.
void ContextSave::CommonGroupLines(Record* group) {
    Record* symbol = GetGroupSymbol(group);
    // The symbols are compared as records, not by name. A group drawn with the engine's default
    // symbol gets no line.
    if (symbol != nullptr && symbol != GetEngineDefaultSymbol())
        out_.Text(u"\tFSymbol\t\t").Quoted(Name(RecGetString(symbol, A_FIGURINE_NOM))).Text(u"\n");
    out_.Text(u"\tFPriority\t").Int(RecGetInt(group, A_CLASSE_PRIOR)).Text(u"\n");
    if (RecGetInt(group, A_CLASSE_DETEC) == 0) out_.Text(u"\tFDetectability\tF_UNDETECTABLE\n");
    if (RecGetInt(group, A_CLASSE_VISIB) == 0) out_.Text(u"\tFVisibility\tF_INVISIBLE\n");
    if (RecGetInt(group, A_CLASSE_EVID) == 1) out_.Text(u"\tFHighlighting\tF_HIGHLIGHTED\n");
    if (!IsSelectable(group)) out_.Text(u"\tFSelectability\tF_UNSELECTABLE\n");
    if (!IsMovable(group)) out_.Text(u"\tFMobility\tF_UNMOVABLE\n");
    // A link group that cannot be resized gets no line.
    if (!IsResizable(group) && RecGetInt(group, A_CLASSE_TYPECL) != T_ARC)
        out_.Text(u"\tFResizing\tF_UNRESIZABLE\n");
    for (Record* entry : MembersOldestFirst(R_CLASSE_EFFCLASSE, group)) {
        const FileEffect effect = GroupEffectOf(entry);
        const auto symbolName = Name(RecGetString(entry, A_EFFCLASSE_NOMFIG));
        const auto subsymbol = Name(RecGetString(entry, A_EFFCLASSE_NOMSSFIG));
        // A subsymbol's effects of any numeric code; the group's own behaviour is in its lines.
        const bool numeric = effect.form == EffectForm::Int || effect.form == EffectForm::Real;
        // The subsymbol decides which rule applies. Without one, the entry belongs to the group
        // itself and needs a code IsGroupEffectLine accepts, even if a symbol name is set. With
        // one, it needs a file effect code and an integer or real value, so an effect whose value
        // is of another form is dropped for a subsymbol.
        if (subsymbol.empty() ? !IsGroupEffectLine(effect.code)
                              : !IsFileEffectCode(effect.code) || !numeric)
            continue;
        if (!subsymbol.empty())
            WriteSubGraphicHead(out_, u"\tFSubGraphicEffect", symbolName, subsymbol, u" ");
        WriteEffectText(out_, effect, false);
    }
}

// Run has already tested the identifier. The shift and the position on the segment are written
// whatever their values, zero included, ahead of the lines shared with groups.
void ContextSave::FlagModel(Record* model) {
    out_.Text(u"BEGIN_FLAG_MODEL\n");
    Identity(model, false);
    out_.Text(u"\tFXYShift    ")
        .Real(RecGetDouble(model, A_CLASSE_DELTAX))
        .Text(u"    ")
        .Real(RecGetDouble(model, A_CLASSE_DELTAY))
        .Text(u"\n\tFPositionOnSegment    ")
        .Real(RecGetDouble(model, A_CLASSE_POURCENTARC))
        .Text(u"\n");
    CommonGroupLines(model);
    out_.Text(u"END_FLAG_MODEL\n\n");
}

void ContextSave::Group(Record* group) {
    out_.Text(u"BEGIN_GROUP\n");
    switch (RecGetInt(group, A_CLASSE_TYPECL)) {
    case T_NOEUD:
        out_.Text(u"\tFGroupObjectType\tF_NODE\n");
        break;
    case T_ARC:
        out_.Text(u"\tFGroupObjectType\tF_LINK\n");
        break;
    // Run lets only nodes, links and drawings through to this method, so what is left here is a
    // drawing group. A new kind accepted there needs its own case here, or it would be saved as
    // F_DRAWING.
    default:
        out_.Text(u"\tFGroupObjectType\tF_DRAWING\n");
        break;
    }
    Identity(group, true);
    if (Record* model = RecGetOwner(R_TYPEMOTIF_CLASSE, group)) {
        out_.Text(u"\tFPatternModel\t");
        WritePatternReference(out_, model, false);
        out_.Text(u"\n");
    }
    // The arrow mode of a link group would be lost otherwise; the reader has its line.
    if (const int arrow = RecGetInt(group, A_CLASSE_TYPEFLECHE);
        arrow != F_NO_ARROW && !WordOfValue(ValueWords::Arrow, arrow).empty())
        out_.Text(u"\tFArrowMode\t").Text(WordOfValue(ValueWords::Arrow, arrow)).Text(u"\n");
    CommonGroupLines(group);
    out_.Text(u"END_GROUP\n\n");
}

// Writes the lines that belong to the filter entry just written, indented one tab further. The
// attribute and relation codes are parameters because discrete values and ranges keep the same
// facts in different record types; a caller must pass codes of the type entry has.
void ContextSave::FilterEntryLines(Record* entry, int rel, int notes, int legendVisibility,
                                   int status) {
    if (const auto text = Name(RecGetString(entry, notes)); !text.empty())
        out_.Text(u"\t\tFNotes\t").Quoted(text).Text(u"\n");
    if (RecGetInt(entry, legendVisibility) == 0) out_.Text(u"\t\tFLegendVisibility\tF_INVISIBLE\n");
    if (RecGetInt(entry, status) == 0) out_.Text(u"\t\tFFilterStatus\tF_DISABLED\n");
    // Effects owned by the default legend are the ones that belong to the context.
    Record* context = GetDefaultLegend();
    for (Record* effect : MembersOldestFirst(rel, entry)) {
        // The legends' own effects go to the legend file.
        if (RecGetOwner(R_LEGENDE_EFFVAR, effect) != context) continue;
        const FileEffect e = FilterEffectOf(effect);
        if (!IsFileEffectCode(e.code)) continue;
        const auto symbol = Name(RecGetString(effect, A_EFFVAR_NOMFIG));
        const auto subsymbol = Name(RecGetString(effect, A_EFFVAR_NOMSSFIG));
        // Either name is enough to make this a subgraphic effect, unlike in CommonGroupLines,
        // where the subsymbol alone decides.
        if (symbol.empty() && subsymbol.empty())
            out_.Text(u"\t\tFGraphicEffect");
        else
            WriteSubGraphicHead(out_, u"\t\tFSubGraphicEffect", symbol, subsymbol, u" ");
        WriteEffectText(out_, e, true);
    }
}

// True means "go on", also for a property that was passed over; false means an identifier is
// missing and stops the whole save. Every test that can end the method early stands before
// BEGIN_PROPERTY, so no block is left open. A discrete property of value type 4, for example,
// writes nothing and returns true.
bool ContextSave::Property(Record* property) {
    const int kind = RecGetInt(property, A_VARAPP_MODEVAR);
    const int type = RecGetInt(property, A_VARAPP_TYPEVAR);
    const char16_t* kindWord = kind == F_DISCRETE  ? u"F_DISCRETE"
                               : kind == F_BOUNDED ? u"F_BOUNDED"
                               : kind == F_TEXTUAL ? u"F_TEXTUAL"
                               : kind == F_DIRECT  ? u"F_DIRECT"
                                                   : nullptr;
    const char16_t* typeWord = type == 1   ? u"F_INT"
                               : type == 2 ? u"F_FLOAT"
                               : type == 3 ? u"F_STRING"
                                           : nullptr;
    // A property of another kind or value type has no form that reads back.
    if (kindWord == nullptr || typeWord == nullptr) return true;
    Record* group = RecGetOwner(R_CLASSE_VARAPP, property);
    if (group == nullptr) return true;
    if (!GroupHasKey(group)) return false;
    // The flag model is optional, but once set it is written as a reference below and so must have
    // an identifier too.
    Record* flagModel = RecGetOwner(R_CLASSE_VARAPP_REF, property);
    if (flagModel != nullptr && !GroupHasKey(flagModel)) return false;

    out_.Text(u"BEGIN_PROPERTY\n\tFGroup\t");
    WriteGroupReference(out_, group);
    out_.Text(u"\n\tFPropertyType\t").Text(kindWord).Text(u"\n\tFValueType\t").Text(typeWord);
    out_.Text(u"\n");
    Record* filter = GetPropertyFilter(property);
    // A direct property has no list of values: its filter holds the effect it drives, so the first
    // member is read and only its keyword is written, without a value. With no filter or no effect
    // the line is left out.
    if (kind == F_DIRECT && filter != nullptr) {
        if (Record* effect = FirstMemberOrNull(R_VARDIR_EFFVAR, filter)) {
            const auto symbol = Name(RecGetString(effect, A_EFFVAR_NOMFIG));
            const auto subsymbol = Name(RecGetString(effect, A_EFFVAR_NOMSSFIG));
            if (symbol.empty() && subsymbol.empty())
                out_.Text(u"\tFGraphicEffect\t");
            else
                WriteSubGraphicHead(out_, u"\tFSubGraphicEffect", symbol, subsymbol, u"   ");
            out_.Text(EffectKeyword(RecGetInt(effect, A_EFFVAR_TYPEEFF))).Text(u"\n");
        }
    }
    if (const std::int32_t number = RecGetInt(property, A_VARAPP_NUM); number != 0)
        out_.Text(u"\tFObjectNumber\t").Int(number).Text(u"\n");
    if (const auto name = Name(RecGetString(property, A_VARAPP_NOM)); !name.empty())
        out_.Text(u"\tFObjectName\t").Quoted(name).Text(u"\n");
    if (const auto notes = Name(RecGetString(property, A_VARAPP_LIBELLE)); !notes.empty())
        out_.Text(u"\tFNotes\t").Quoted(notes).Text(u"\n");
    if (RecGetInt(property, A_VARAPP_VISILEG) == 0)
        out_.Text(u"\tFLegendVisibility\tF_INVISIBLE\n");
    if (RecGetInt(property, A_VARAPP_ETAT) == 0) out_.Text(u"\tFStatus\t\tF_DISABLED\n");
    switch (RecGetInt(property, A_VARAPP_TEXTE)) {
    case 0:
        out_.Text(u"\tFLabelDisplayMode\tF_DISABLED\n");
        break;
    case F_PROPERTY_VALUE:
        out_.Text(u"\tFLabelDisplayMode\tF_PROPERTY_VALUE\n");
        break;
    case F_FILTER_NAME:
        out_.Text(u"\tFLabelDisplayMode\tF_FILTER_NAME\n");
        break;
    // A mode outside these three gets no line.
    default:
        break;
    }
    if (flagModel != nullptr) {
        out_.Text(u"\tFDisplayFlagModel\t");
        WriteGroupReference(out_, flagModel);
        out_.Text(u"\n");
    }
    out_.Text(u"\tFLabelPort\t").Int(RecGetInt(property, A_VARAPP_PTATT)).Text(u"\n");
    const int placement = RecGetInt(property, A_VARAPP_POSITION);
    if (placement == F_ABOVE) out_.Text(u"\tFLabelPosition\tF_ABOVE\n");
    if (placement == F_BELOW) out_.Text(u"\tFLabelPosition\tF_BELOW\n");
    // The largest double marks a distance that was not set. The mode is stored as a double and
    // cast back to int for the comparison; a distance whose mode is neither absolute nor relative
    // is left out, since the line could not say how to read it.
    if (const double distance = RecGetDouble(property, A_VARAPP_DISTANCE);
        distance != std::numeric_limits<double>::max()) {
        const int mode = static_cast<int>(RecGetDouble(property, A_VARAPP_TYPEDISTANCE));
        if (mode == F_ABSOLUTE || mode == F_RELATIVE)
            out_.Text(mode == F_ABSOLUTE ? u"\tFLabelPositionOnLink\tF_ABSOLUTE\t"
                                         : u"\tFLabelPositionOnLink\tF_RELATIVE\t")
                .Real(distance)
                .Text(u"\n");
    }
    // Here -1 is the unset mark, not 0: a precision of 0 decimals is a real setting and is written
    // as 0.
    if (const std::int32_t n = RecGetInt(property, A_VARAPP_NBCAR); n != -1)
        out_.Text(u"\tFStringLength\t\t").Int(n).Text(u"\n");
    if (const std::int32_t n = RecGetInt(property, A_VARAPP_NBDEC); n != -1)
        out_.Text(u"\tFDecimalPrecision\t\t").Int(n).Text(u"\n");
    for (Record* entry : MembersOldestFirst(R_VARAPP_EFFTEXTE, property)) {
        const int code = RecGetInt(entry, A_EFFTEXTE_TYPEEFF);
        FileEffect e;
        e.code = code;
        e.i = RecGetInt(entry, A_EFFTEXTE_VALINT);
        e.d = RecGetDouble(entry, A_EFFTEXTE_VALFLOAT);
        // The background colour is written directly, before the FindGraphicLine lookup that the
        // other text effects must pass.
        if (code == FTextBkColor) {
            out_.Text(u"\tFTextBkColor\t").Int(e.i).Text(u"\n");
            continue;
        }
        const GraphicLine* line = FindGraphicLine(code);
        if (line == nullptr) continue;
        if (line->form == LineForm::Words && WordOfValue(line->words, e.i).empty()) continue;
        WriteEffectText(out_, e, true);
    }
    // type is 1, 2 or 3 by now, because any other returned early, so exactly one of the three
    // value writes below runs. The entry's own lines follow its head line and belong to it until
    // the next filter starts.
    if (filter != nullptr && kind == F_DISCRETE) {
        for (Record* value : MembersOldestFirst(R_VARCODEE_CODE, filter)) {
            out_.Text(u"\tFDiscreteFilter   ").Quoted(Name(RecGetString(value, A_CODE_NOM)));
            out_.Text(u"   ");
            if (type == 1) out_.Int(RecGetInt(value, A_CODE_VALINT));
            if (type == 2) out_.Real(RecGetDouble(value, A_CODE_VALFLOAT));
            if (type == 3) out_.Quoted(Name(RecGetString(value, A_CODE_VALSTR)));
            out_.Text(u"\n");
            FilterEntryLines(value, R_CODE_EFFVAR, A_CODE_LIBELLE, A_CODE_VISILEG, A_CODE_ETAT);
        }
    }
    // The lower bound comes before the upper one. An integer range from 10 to 20 gives the quoted
    // name, then 10, then 20. Textual and direct properties reach neither of the two filter loops.
    if (filter != nullptr && kind == F_BOUNDED) {
        for (Record* range : MembersOldestFirst(R_VARBORNEE_PLAGE, filter)) {
            out_.Text(u"\tFBoundedFilter   ").Quoted(Name(RecGetString(range, A_PLAGE_NOM)));
            out_.Text(u"   ");
            if (type == 1)
                out_.Int(RecGetInt(range, A_PLAGE_INFINT))
                    .Text(u"    ")
                    .Int(RecGetInt(range, A_PLAGE_SUPINT));
            if (type == 2)
                out_.Real(RecGetDouble(range, A_PLAGE_INFFLOAT))
                    .Text(u"    ")
                    .Real(RecGetDouble(range, A_PLAGE_SUPFLOAT));
            if (type == 3)
                out_.Quoted(Name(RecGetString(range, A_PLAGE_INFSTR)))
                    .Text(u"    ")
                    .Quoted(Name(RecGetString(range, A_PLAGE_SUPSTR)));
            out_.Text(u"\n");
            FilterEntryLines(range, R_PLAGE_EFFVAR, A_PLAGE_LIBELLE, A_PLAGE_VISILEG, A_PLAGE_ETAT);
        }
    }
    out_.Text(u"END_PROPERTY\n\n");
    return true;
}

// Each link between a group and a flag model becomes one block, the model's reference first.
// Identifiers are tested per link, so a group without flags needs none here. A link without a
// model is skipped, while a missing identifier returns false and leaves the earlier blocks in the
// stream.
bool ContextSave::FlagCreations(Record* group) {
    for (Record* a : MembersOldestFirst(R_CLASSE_ASSDRAP_1, group)) {
        Record* model = RecGetOwner(R_CLASSE_ASSDRAP_2, a);
        if (model == nullptr) continue;
        if (!GroupHasKey(model) || !GroupHasKey(group)) return false;
        out_.Text(u"BEGIN_FLAG_CREATION\n\t");
        WriteGroupReference(out_, model);
        out_.Text(u"\t");
        WriteGroupReference(out_, group);
        out_.Text(RecGetInt(a, A_ASSDRAP_MODEHAMPE) == 2075
                      ? u"\n\tFPoleCreationMode\tF_SHORTEST\n"
                      : u"\n\tFPoleCreationMode\tF_STANDARD\n");
        // Detectability, visibility and highlighting are written in both states here, unlike in
        // the group blocks, so these lines do not lean on a default.
        out_.Text(RecGetInt(a, A_ASSDRAP_DETEC) != 0 ? u"\tFDetectability\t\tF_DETECTABLE\n"
                                                     : u"\tFDetectability\t\tF_UNDETECTABLE\n");
        out_.Text(RecGetInt(a, A_ASSDRAP_VISIB) != 0 ? u"\tFVisibility\t\tF_VISIBLE\n"
                                                     : u"\tFVisibility\t\tF_INVISIBLE\n");
        out_.Text(u"\tFPriority\t\t").Int(RecGetInt(a, A_ASSDRAP_PRIOR)).Text(u"\n");
        out_.Text(RecGetInt(a, A_ASSDRAP_EVID) != 0 ? u"\tFHighlighting\t\tF_HIGHLIGHTED\n"
                                                    : u"\tFHighlighting\t\tF_NOT_HIGHLIGHTED\n");
        // For colour, style and width, -1 means not set and the line is dropped; colour 0 and
        // style 0 are values and are written. The exact comparison of the width works because a
        // double holds -1.0 exactly.
        if (const std::int32_t c = RecGetInt(a, A_ASSDRAP_COULIG); c != -1)
            out_.Text(u"\tFLineColor\t\t").Int(c).Text(u"\n");
        if (const std::int32_t s = RecGetInt(a, A_ASSDRAP_TYPELIG); s != -1)
            out_.Text(u"\tFLineStyle\t\t").Int(s).Text(u"\n");
        if (const double w = RecGetDouble(a, A_ASSDRAP_EPAISLIG); w != -1.0)
            out_.Text(u"\tFLineWidth\t\t").Real(w).Text(u"\n");
        out_.Text(u"END_FLAG_CREATION\n\n");
    }
    return true;
}

} // namespace

// The walk ends at null or on coming back to the head record, and it runs from the newest to the
// oldest, hence the reversal: C, B, A is returned as A, B, C. Records already being deleted are
// left out. The pointers are not owned and hold only as long as the records do.
std::vector<Record*> LiveRecordsOldestFirst(int type) {
    std::vector<Record*> out;
    Record* head = RecTypeHead(type);
    for (Record* r = RecFirstOfType(type); r != nullptr && r != head; r = RecNextOfType(type, r))
        if (!IsBeingDeleted(r)) out.push_back(r);
    return {out.rbegin(), out.rend()};
}

// Writes all four sections into a stream the caller has opened. It does not look at Unreadable or
// BadNumber and does not flush, so a true result says only that no identifier was missing; the
// rest stays with the caller.
bool WriteContext(NetOut& out, bool checking) {
    ContextOptions options;
    options.properties = options.patternModels = options.flagModels = options.groups = true;
    // The key type comes from the stream, so that the header and the identifier tests agree with
    // the stream that writes the references.
    options.keyType = out.KeyType();
    ContextSave save(out, options, checking);
    return save.Run();
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API void FSaveContext(const FChar* name, int reserved, ...) {
    (void)reserved; // not read
    // The optional arguments can be read only in the variadic function itself, not inside the
    // lambda, so they are turned into options first. reserved must stay the last named parameter
    // because va_start begins after it.
    va_list args;
    va_start(args, reserved);
    const ContextOptions options = ReadContextOptions(args);
    va_end(args);
    const std::u16string_view function =
        options.caller != nullptr ? options.caller : u"FSaveContext";
    RunExport(function, [&](CallFrame& f) {
        const std::u16string_view base = name != nullptr ? name : u"";
        const bool checking = GetArgumentChecking() != 0;
        // A call under another function's name skips the entry step, the length check and the
        // journal. For a direct call the length is checked before the journal is written, so a
        // rejected call leaves no entry.
        if (options.caller == nullptr) {
            if (!f.Enter()) return;
            f.Check(base.size() <= kMaxSavedNameLength, FERR_IO);
            if (f.Rejected()) return;
            // The entry holds the full argument list in call order: a call with a name, 0, FGroups
            // and 0 is recorded as those four values.
            std::vector<JournalArg> journal{JournalString(name), JournalInt(reserved)};
            journal.insert(journal.end(), options.journal.begin(), options.journal.end());
            f.Journal(journal);
        }
        // With the engine closed the call ends without an error set here and before any file is
        // opened.
        if (!IsEngineOpen()) return;
        // files and names gather what the opening does, so that each failure below can hand it to
        // AbortFileOperation. symbols stays empty in this function and is there for that call.
        SavedFileStreams files;
        SavedFileNames names;
        std::vector<Record*> symbols;
        std::u16string buffer;
        // Under its own name the name is the path; a caller's base gets ".CTX" in the engine
        // file folder.
        TextFile* file = options.caller == nullptr
                             ? OpenEngineFile(buffer, base, nullptr, kTextFileWrite, &names, &files)
                             : OpenNetFile(buffer, base, u".CTX", kTextFileWrite, &names, &files);
        if (file == nullptr) {
            AbortFileOperation(function, FERR_IO, files, names, symbols);
            return;
        }
        NetOut out(file, options.keyType);
        ContextSave save(out, options, checking);
        // A name holding a double quote would make the file unreadable: refused like a missing one.
        if (!save.Run() || out.Unreadable()) {
            AbortFileOperation(function, FERR_NO_IDENTIFIER, files, names, symbols);
            return;
        }
        // So would a number too large for the reader.
        if (out.BadNumber()) {
            AbortFileOperation(function, FERR_SAVE_FILES, files, names, symbols);
            return;
        }
        // The flush has to succeed before the commit; committing first could put an incomplete
        // file in place.
        if (!out.Flush()) {
            AbortFileOperation(function, FERR_IO, files, names, symbols);
            return;
        }
        names.clear();
        // A failed commit sets the error but does not go through AbortFileOperation.
        if (!CommitFileList(files)) SetEngineError(function, FERR_IO);
    });
}
