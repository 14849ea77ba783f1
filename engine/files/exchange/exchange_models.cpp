// Model records: node and link groups with their looks, flag models and pattern models.
#include "files/exchange/exchange_import.h"
#include "graph/open/predefined.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

// The default node group's symbol name, for models made without one.
const char16_t* DefaultSymbolName() {
    // The text "NULL" stands in both when the default node group has no symbol and when the symbol
    // has no name, so the result can go straight into a creation call.
    Record* symbol = GetGroupSymbol(GetDefaultNodeGroup());
    const char16_t* name = symbol != nullptr ? RecGetString(symbol, A_FIGURINE_NOM) : nullptr;
    return name != nullptr ? name : u"NULL";
}

// The flag model is made on demand, so a NODE or LINK record may name one before its FLAG record
// comes; FlagModel then finds it by name and sets its symbol.
void PutFlag(void* group, const ExchangeLine& line, std::size_t field) {
    if (group == nullptr || !line.Given(field)) return;
    if (void* model = FindOrMakeFlagModel(line.Field(field))) FCreateFlag(model, 2056, group, 0);
}

// An empty field leaves the group's attribute as it is, so a later record can change one look
// without repeating the others. A field that is given but holds no number still counts: "abc" as a
// rotation sets 0.
void NodeModel(const ExchangeLine& line) {
    void* group = FindOrMakeGroup(line.Field(2), F_NODE_TYPE);
    if (group == nullptr) return;
    if (line.Given(3)) FSetGroupAttribute(group, FSymbol, Text(line.Field(3)).c_str());
    if (line.Given(4)) FSetGroupAttribute(group, FXYScaling, LeadingReal(line.Field(4)));
    if (line.Given(5)) FSetGroupAttribute(group, FRotation, LeadingReal(line.Field(5)));
    if (line.Given(6)) FSetGroupAttribute(group, FFillColor, LeadingInt(line.Field(6)));
    PutFlag(group, line, 7);
}

// Works as NodeModel does on a link group, but skips field 6: the pattern model is in field 7 and
// the flag model in field 8.
void LinkModel(const ExchangeLine& line) {
    void* group = FindOrMakeGroup(line.Field(2), F_LINK_TYPE);
    if (group == nullptr) return;
    if (line.Given(3)) FSetGroupAttribute(group, FLineColor, LeadingInt(line.Field(3)));
    if (line.Given(4)) FSetGroupAttribute(group, FLineStyle, LeadingInt(line.Field(4)));
    if (line.Given(5)) FSetGroupAttribute(group, FLineWidth, LeadingReal(line.Field(5)));
    if (line.Given(7)) {
        void* model = Find(F_PATTERN_MODEL_TYPE, line.Field(7));
        // A pattern model not yet known is made with the default node group's symbol, so that the
        // link group has something to refer to.
        if (model == nullptr)
            model = FCreatePatternModel(FSymbol, DefaultSymbolName(), FObjectName,
                                        Text(line.Field(7)).c_str(), 0);
        if (model != nullptr) FSetGroupAttribute(group, FPatternModel, model);
    }
    PutFlag(group, line, 8);
}

// The symbol in field 3 is required; without it the error is raised before any model is looked up
// or made.
void FlagModel(const ExchangeLine& line, const ExchangeImport& import) {
    if (!line.Given(3)) {
        import.RecordError(line, FERR_RECORD_NOT_DEFINED);
        return;
    }
    const std::u16string symbol = Text(line.Field(3));
    void* model = Find(F_FLAG_MODEL_TYPE, line.Field(2));
    // A new model gets its symbol on creation, a known one has it replaced; the attributes below
    // then apply to both alike.
    if (model == nullptr)
        model =
            FCreateFlagModel(FObjectName, Text(line.Field(2)).c_str(), FSymbol, symbol.c_str(), 0);
    else
        FSetFlagModelAttribute(model, FSymbol, symbol.c_str(), 0);
    if (model == nullptr) return;
    if (line.Given(4)) FSetFlagModelAttribute(model, FXYScaling, LeadingReal(line.Field(4)), 0);
    if (line.Given(5)) FSetFlagModelAttribute(model, FFillColor, LeadingInt(line.Field(5)), 0);
    // The shift is a pair: with just one of the two fields given, the model keeps the shift it
    // has.
    if (line.Given(6) && line.Given(7))
        FSetFlagModelAttribute(model, FPolarShift, LeadingReal(line.Field(6)),
                               LeadingReal(line.Field(7)), 0);
}

// Field 3 must be given even for a known model, though the symbol is used only when the model is
// made here.
void PatternModel(const ExchangeLine& line, const ExchangeImport& import) {
    if (!line.Given(3)) {
        import.PlainError(FERR_RECORD_NOT_DEFINED);
        return;
    }
    const std::u16string symbol = Text(line.Field(3));
    void* model = Find(F_PATTERN_MODEL_TYPE, line.Field(2));
    if (model == nullptr)
        model = FCreatePatternModel(FSymbol, symbol.c_str(), FObjectName,
                                    Text(line.Field(2)).c_str(), 0);
    if (model == nullptr) return;
    if (line.Given(4)) FSetPatternModelAttribute(model, FXYScaling, LeadingReal(line.Field(4)), 0);
    // Any nonzero number turns the mode on: "2" gives 1, while "0" or a field without a number
    // gives 0.
    if (line.Given(5))
        FSetPatternModelAttribute(model, FColorMode, LeadingInt(line.Field(5)) != 0 ? 1 : 0, 0);
    if (line.Given(6)) FSetPatternModelAttribute(model, FFillColor, LeadingInt(line.Field(6)), 0);
    // Field 8 decides whether spacing is set at all, field 7 which form it takes. Segments 3 with
    // spacing 0.5 set a relative spacing; an empty field 7 reads as 0 and makes 0.5 an absolute
    // spacing.
    if (line.Given(8)) {
        const int segments = LeadingInt(line.Field(7));
        const double spacing = LeadingReal(line.Field(8));
        if (segments != 0)
            FSetPatternModelAttribute(model, FSegmentRelativeSpacing, segments, spacing, 0);
        else
            // The spacing travels with the start position, which stays as it is.
            FSetPatternModelAttribute(model, FAbsoluteSpacing, spacing,
                                      RecGetDouble(static_cast<Record*>(model), A_TYPEMOTIF_POS),
                                      0);
    }
}

} // namespace

// The kind is compared exactly, capitals included; an empty or other word is reported with its
// line number and changes nothing.
void ImportModel(const ExchangeLine& line, const ExchangeImport& import) {
    const std::u16string_view kind = line.Field(1);
    if (kind == u"NODE")
        NodeModel(line);
    else if (kind == u"LINK")
        LinkModel(line);
    else if (kind == u"FLAG")
        FlagModel(line, import);
    else if (kind == u"PATTERN")
        PatternModel(line, import);
    else
        import.RecordError(line, FERR_MODEL_TYPE);
}

} // namespace vesk
