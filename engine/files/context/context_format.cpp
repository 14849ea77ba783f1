/*
 * Maps context-file keywords to ids and turns stored graphic effects into text lines. The reader
 * takes its words from ContextKeywords and resolves number words through IntConstantOfWord. For
 * writing, GroupEffectOf and FilterEffectOf turn a store record into a FileEffect, whose form
 * tells which value field is filled, and WriteEffectText prints that as one tab-indented line.
 * Pattern model and arrow mode are handled by hand beside the FindGraphicLine and FindStateLine
 * lookups, so IsFileEffectCode, EffectKeyword and WriteEffectText have to agree on these special
 * cases.
 */
#include "files/context/context_format.h"

#include <iterator>
#include <vector>

#include "files/net/net_parser.h"
#include "files/net/net_words.h"
#include "files/net/net_writers.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/predefined.h"
#include "store/attribute_codes.h"
#include "store/store.h"
#include "vesk/codes.h"

namespace vesk {

namespace {

// Several spellings may share one id, so the parser treats them alike: FVERSION and FVersion,
// F_INT and VESK_INT, FLabelPosition and FLabelPlacement. Ids beginning with cw come from
// ContextWord, those beginning with kw are shared with the net files.
constexpr std::pair<std::u16string_view, int> kOwnWords[] = {
    {u"FKeyType", kwFKeyType},
    {u"FVERSION", cwFVERSION},
    {u"FVersion", cwFVERSION},
    {u"GROUP", kwGROUP},
    {u"FLAG_MODEL", kwFLAG_MODEL},
    {u"PATTERN_MODEL", kwPATTERN_MODEL},
    {u"PROPERTY", kwPROPERTY},
    {u"FDefaultFlagModel", kwFDefaultFlagModel},
    {u"FDefaultNodeGroup", cwFDefaultNodeGroup},
    {u"FDefaultLinkGroup", cwFDefaultLinkGroup},
    {u"FDefaultDrawingGroup", cwFDefaultDrawingGroup},
    {u"FObjectName", kwFObjectName},
    {u"FObjectNumber", kwFObjectNumber},
    {u"FSubGraphicEffect", kwFSubGraphicEffect},
    {u"FArrowMode", kwFArrowMode},
    {u"FOrigin", kwFOrigin},
    {u"FExtremity", kwFExtremity},
    {u"FTextBkColor", kwFTextBkColor},
    {u"BEGIN_FLAG_CREATION", kwBEGIN_FLAG_CREATION},
    {u"END_FLAG_CREATION", kwEND_FLAG_CREATION},
    {u"FPoleCreationMode", kwFPoleCreationMode},
    {u"F_SHORTEST", kwF_SHORTEST},
    {u"F_STANDARD", kwF_STANDARD},
    {u"BEGIN_PATTERN_MODEL", cwBEGIN_PATTERN_MODEL},
    {u"END_PATTERN_MODEL", cwEND_PATTERN_MODEL},
    {u"FText", cwFText},
    {u"FIGURINE", cwFIGURINE},
    {u"FLinkDrawMode", cwFLinkDrawMode},
    {u"F_DISCONTINUOUS", cwF_DISCONTINUOUS},
    {u"F_CONTINUOUS", cwF_CONTINUOUS},
    {u"FOrientation", cwFOrientation},
    {u"F_ORIENTED", cwF_ORIENTED},
    {u"F_NOT_ORIENTED", cwF_NOT_ORIENTED},
    {u"FSegmentRelativeSpacing", cwFSegmentRelativeSpacing},
    {u"FRelativeSpacing", cwFRelativeSpacing},
    {u"FAbsoluteSpacing", cwFAbsoluteSpacing},
    {u"FSegmentAbsoluteSpacing", cwFSegmentAbsoluteSpacing},
    {u"FPatternWidthSpacing", cwFPatternWidthSpacing},
    {u"FColorMode", cwFColorMode},
    {u"F_SLAVE", cwF_SLAVE},
    {u"F_NOT_SLAVE", cwF_NOT_SLAVE},
    {u"BEGIN_GROUP", cwBEGIN_GROUP},
    {u"END_GROUP", cwEND_GROUP},
    {u"FGroupObjectType", cwFGroupObjectType},
    {u"F_NODE", cwF_NODE},
    {u"F_LINK", cwF_LINK},
    {u"F_DRAWING", cwF_DRAWING},
    {u"BEGIN_FLAG_MODEL", cwBEGIN_FLAG_MODEL},
    {u"END_FLAG_MODEL", cwEND_FLAG_MODEL},
    {u"FNotes", cwFNotes},
    {u"FLegendVisibility", cwFLegendVisibility},
    {u"FPatternModel", cwFPatternModel},
    {u"FPolarShift", cwFPolarShift},
    {u"FXYShift", cwFXYShift},
    {u"FPositionOnSegment", cwFPositionOnSegment},
    {u"BEGIN_PROPERTY", cwBEGIN_PROPERTY},
    {u"END_PROPERTY", cwEND_PROPERTY},
    {u"FGroup", cwFGroup},
    {u"FPropertyType", cwFPropertyType},
    {u"F_DISCRETE", cwF_DISCRETE},
    {u"F_BOUNDED", cwF_BOUNDED},
    {u"F_TEXTUAL", cwF_TEXTUAL},
    {u"F_DIRECT", cwF_DIRECT},
    {u"FValueType", cwFValueType},
    {u"F_INT", cwF_INT},
    {u"F_FLOAT", cwF_FLOAT},
    {u"F_STRING", cwF_STRING},
    {u"VESK_INT", cwF_INT},
    {u"VESK_FLOAT", cwF_FLOAT},
    {u"VESK_STRING", cwF_STRING},
    {u"FGraphicEffect", cwFGraphicEffect},
    {u"FStatus", cwFStatus},
    {u"F_ENABLED", cwF_ENABLED},
    {u"F_DISABLED", cwF_DISABLED},
    {u"FLabelDisplayMode", cwFLabelDisplayMode},
    {u"F_PROPERTY_VALUE", cwF_PROPERTY_VALUE},
    {u"F_FILTER_NAME", cwF_FILTER_NAME},
    {u"NULL", cwNULL},
    {u"FDisplayFlagModel", cwFDisplayFlagModel},
    {u"FLabelPort", cwFLabelPort},
    {u"FLabelPosition", cwFLabelPosition},
    {u"FLabelPlacement", cwFLabelPosition},
    {u"F_ABOVE", cwF_ABOVE},
    {u"F_BELOW", cwF_BELOW},
    {u"FLabelPositionOnLink", cwFLabelPositionOnLink},
    {u"FStringLength", cwFStringLength},
    {u"FDecimalPrecision", cwFDecimalPrecision},
    {u"FDiscreteFilter", cwFDiscreteFilter},
    {u"FBoundedFilter", cwFBoundedFilter},
    {u"FFilterStatus", cwFFilterStatus},
};

// A row's place in kIntConstants gives the word its id, cwIntConstantBase plus the index, so
// F_DASHED in row 1 gets 801. Table building and lookup use the same array, hence rows can be
// added or moved without touching either.
struct IntConstant {
    std::u16string_view word;
    std::int32_t value;
};

// Line styles, fill styles (F_SOLID serves both with the same value), hatch indexes and the
// text background.
constexpr IntConstant kIntConstants[] = {
    {u"F_SOLID", 1},          {u"F_DASHED", 2},       {u"F_DOTTED", 3},
    {u"F_DASHED_DOTTED", 4},  {u"F_DASH_DOT_DOT", 5}, {u"F_HOLLOW", 0},
    {u"F_HATCH", 3},          {u"F_EMPTY", 4},        {u"F_HATCH_HORIZONTAL", 1},
    {u"F_HATCH_VERTICAL", 2}, {u"F_HATCH_45", 3},     {u"F_HATCH_135", 4},
    {u"F_OPAQUE", -1},        {u"F_TRANSPARENT", -2},
};

// Building a string_view from a null pointer is undefined behaviour, so a null string becomes an
// empty view here. The view borrows the characters and is valid only as long as they are.
std::u16string_view Name(const char16_t* s) {
    return s != nullptr ? std::u16string_view(s) : std::u16string_view();
}

} // namespace

const KeywordTable& ContextKeywords() {
    // Built once, on the first call, and then kept, so the returned reference stays valid for
    // later parsers.
    static const KeywordTable table = [] {
        std::vector<std::pair<std::u16string_view, int>> words(std::begin(kOwnWords),
                                                               std::end(kOwnWords));
        // Number words join the same table with ids from 800 up, above the other ContextWord ids,
        // which is how IntConstantOfWord can tell them apart.
        for (std::size_t i = 0; i < std::size(kIntConstants); ++i)
            words.emplace_back(kIntConstants[i].word, cwIntConstantBase + static_cast<int>(i));
        return MakeNetKeywordTable(words);
    }();
    return table;
}

bool IntConstantOfWord(int id, std::int32_t& value) {
    // Reverses the id arithmetic of ContextKeywords: id 801 gives index 1 and the value 2
    // (F_DASHED). With 14 rows, ids 800 to 813 are accepted; for another id value is left
    // untouched.
    const int index = id - cwIntConstantBase;
    if (index < 0 || index >= static_cast<int>(std::size(kIntConstants))) return false;
    value = kIntConstants[index].value;
    return true;
}

bool IsFileEffectCode(int code) {
    return FindGraphicLine(code) != nullptr || FindStateLine(code) != nullptr ||
           code == FPatternModel || code == FArrowMode;
}

std::u16string_view EffectKeyword(int code) {
    if (const GraphicLine* line = FindGraphicLine(code)) return line->keyword;
    if (const StateLine* state = FindStateLine(code)) return state->keyword;
    if (code == FPatternModel) return u"FPatternModel";
    if (code == FArrowMode) return u"FArrowMode";
    return {};
}

// A code that no branch and no lookup knows writes nothing at all, not even a line end, so it
// leaves no half-written line behind.
void WriteEffectText(NetOut& out, const FileEffect& e, bool patternRefGap) {
    if (e.code == FSymbol) {
        out.Text(u"\tFSymbol\t").Quoted(e.s).Text(u"\n");
        return;
    }
    if (e.code == FPatternModel) {
        out.Text(u"\tFPatternModel\t");
        // The object pointer is read as a Record here, which is what FilterEffectOf stores in it.
        // A null one is allowed and gives empty parentheses.
        WritePatternReference(out, static_cast<Record*>(e.object), patternRefGap);
        out.Text(u"\n");
        return;
    }
    if (e.code == FArrowMode) {
        out.Text(u"\tFArrowMode\t").Text(WordOfValue(ValueWords::Arrow, e.i)).Text(u"\n");
        return;
    }
    if (const StateLine* state = FindStateLine(e.code)) {
        out.Text(u"\t").Text(state->keyword).Text(u"\t");
        // FPriority sits among the state attributes but holds a number. The others write their on
        // word for a non-zero value and their off word for 0.
        if (e.code == FPriority)
            out.Int(e.i);
        else
            out.Text(e.i != 0 ? state->on : state->off);
        out.Text(u"\n");
        return;
    }
    const GraphicLine* line = FindGraphicLine(e.code);
    if (line == nullptr) return;
    out.Text(line->prefix);
    switch (line->form) {
    case LineForm::Int:
        out.Int(e.i);
        break;
    case LineForm::Real:
        out.Real(e.d);
        break;
    case LineForm::Char: {
        // The character is kept in the integer field: 65 comes out as 'A' between single quotes.
        // The array has no terminating zero, hence the explicit length of 3.
        const char16_t c[] = {u'\'', static_cast<char16_t>(e.i), u'\''};
        out.Text(std::u16string_view(c, 3));
        break;
    }
    case LineForm::Symbol:
        out.Quoted(e.s);
        break;
    case LineForm::Words:
        out.Text(WordOfValue(line->words, e.i));
        break;
    }
    out.Text(u"\n");
}

// Adds no line end of its own; whatever follows the subsymbol has to come from after or from a
// later write.
void WriteSubGraphicHead(NetOut& out, std::u16string_view head, std::u16string_view symbol,
                         std::u16string_view subsymbol, std::u16string_view after) {
    out.Text(head).Text(u"  ").Quoted(symbol).Text(u"   ").Quoted(subsymbol).Text(after);
}

namespace {

// Picks the field by the value kind of e.code, so the code must be set before the call. The form
// keeps its default, Int, unless the kind is 2.
void FillValue(FileEffect& e, std::int32_t i, double d) {
    switch (GetAttributeValueKind(e.code)) {
    case 2:
        e.form = EffectForm::Real;
        e.d = d;
        break;
    case 5:
        // Keeps the low 16 bits, so the value fits the char16_t that WriteEffectText makes of a
        // character: 65601 (0x10041) becomes 65.
        e.i = i & 0xFFFF;
        break;
    default:
        e.i = i;
        break;
    }
}

} // namespace

FileEffect GroupEffectOf(Record* entry) {
    FileEffect e;
    e.code = RecGetInt(entry, A_EFFCLASSE_TYPEEFF);
    // Both value fields are read from the entry, and FillValue keeps the one that fits the code.
    FillValue(e, RecGetInt(entry, A_EFFCLASSE_VALINT), RecGetDouble(entry, A_EFFCLASSE_VALFLOAT));
    return e;
}

// A symbol or pattern model is found as the record's owner in a relation, not in its value fields,
// so these two codes return before FillValue.
FileEffect FilterEffectOf(Record* effect) {
    FileEffect e;
    e.code = RecGetInt(effect, A_EFFVAR_TYPEEFF);
    if (e.code == FSymbol) {
        e.form = EffectForm::Text;
        Record* symbol = RecGetOwner(R_FIGURINE_EFFVAR, effect);
        // An effect without a linked symbol gets an empty name. The assignment copies the
        // characters, so the effect does not depend on the symbol record afterwards.
        e.s = Name(symbol != nullptr ? RecGetString(symbol, A_FIGURINE_NOM) : nullptr);
        return e;
    }
    if (e.code == FPatternModel) {
        e.form = EffectForm::Object;
        e.object = RecGetOwner(R_TYPEMOTIF_EFFVAR, effect);
        return e;
    }
    FillValue(e, RecGetInt(effect, A_EFFVAR_VALINT), RecGetDouble(effect, A_EFFVAR_VALFLOAT));
    return e;
}

// Predefined groups are recognised by identity and written as a bare word, without a key; the
// reader's ReadGroupReference accepts the same four words.
void WriteGroupReference(NetOut& out, Record* group) {
    if (group == GetDefaultNodeGroup()) {
        out.Text(u"FDefaultNodeGroup");
    } else if (group == GetDefaultLinkGroup()) {
        out.Text(u"FDefaultLinkGroup");
    } else if (group == GetDefaultDrawingGroup()) {
        out.Text(u"FDefaultDrawingGroup");
    } else if (group == GetDefaultFlagModel()) {
        out.Text(u"FDefaultFlagModel");
    } else {
        // The record's type field picks the word. A null group that matched no predefined one
        // counts as an ordinary group and comes out as GROUP().
        const bool flagModel = group != nullptr && RecGetInt(group, A_CLASSE_TYPECL) == T_DRAPEAU;
        out.Text(flagModel ? u"FLAG_MODEL(" : u"GROUP(");
        if (group != nullptr)
            out.Key(RecGetString(group, A_CLASSE_NOM), RecGetInt(group, A_CLASSE_NUM));
        out.Text(u")");
    }
}

// The gap changes the spacing, not the key. A null model leaves the parentheses empty.
void WritePatternReference(NetOut& out, Record* model, bool gap) {
    out.Text(gap ? u"PATTERN_MODEL (" : u"PATTERN_MODEL(");
    if (model != nullptr)
        out.Key(RecGetString(model, A_TYPEMOTIF_NOM), RecGetInt(model, A_TYPEMOTIF_NUM));
    out.Text(u")");
}

} // namespace vesk
