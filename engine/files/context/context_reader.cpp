/*
 * Parses a context file token by token and builds its pattern models, groups, flag models,
 * properties and flags through the F... calls as it goes. ReadContextFile runs Parse, which hands
 * each BEGIN word to its section method; the section reads a fixed header, creates the object,
 * then applies one line after another until the END word. Effect lines go through ReadEffect into
 * a FileEffect, and PassValue or PassNumber gives the value to the setter with its proper C++
 * type. Parsing stops at the first syntax error, when the objects of earlier lines have already
 * been created.
 */
#include "files/context/context_reader.h"

#include <string>

#include "attributes/filters/filter_family.h"
#include "attributes/filters/filter_lookup.h"
#include "files/context/context_format.h"
#include "files/net/net_parser.h"
#include "graph/open/predefined.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

constexpr int kTextKind = 1109;

// The kind of value the property holds (kFilterInt, kFilterDouble or kFilterString); 0 for what
// is no property.
int ValueKind(void* property) {
    // The type is checked before the cast because the handle is a plain void pointer. With 0 as
    // the kind, a bounded entry is a syntax error, and so is a discrete one unless its value is a
    // character.
    if (!IsRecordOfType(T_VARAPP, property)) return 0;
    return PropertyValueType(static_cast<const Record*>(property));
}
constexpr int kShortestPoles = 2075;
constexpr int kStandardPoles = 2056;

// Hands the effect's value to pass in the form its code takes (an int, a double, a string or a
// handle), so that the operation reads it as the code's kind.
template <class Pass> void PassValue(const FileEffect& e, Pass pass) {
    switch (e.form) {
    case EffectForm::Int:
        pass(e.i);
        break;
    case EffectForm::Real:
        pass(e.d);
        break;
    case EffectForm::Text:
        pass(e.s.c_str());
        break;
    case EffectForm::Object:
        pass(e.object);
        break;
    }
}

// Numbers only: what subsymbols and label texts take.
template <class Pass> void PassNumber(const FileEffect& e, Pass pass) {
    if (e.form == EffectForm::Int) pass(e.i);
    if (e.form == EffectForm::Real) pass(e.d);
}

// None means that the current property has no filter entry yet, so effect and status lines have
// nothing to apply to.
enum class FilterKind { None, Discrete, Bounded };

using FilterSet = void (*)(void*, int, ...);

// None would select the bounded setter, so callers test for it first.
FilterSet FilterSetter(FilterKind kind) {
    return kind == FilterKind::Discrete ? FSetDiscreteFilterAttribute : FSetBoundedFilterAttribute;
}

// A recursive-descent parser over the tokens of NetParser. A section method returns false on a
// syntax error. The data members belong to the property section alone and are set afresh for each
// property, since one parser reads the whole file.
class ContextParser : public NetParser {
  public:
    explicit ContextParser(TextFile& file) : NetParser(file, ContextKeywords()) {}
    bool Parse();

  private:
    bool ReadIntValue(std::int32_t& value);
    bool ReadTwoState(int& value);
    // 0 when the token starts no effect (nothing read), 1 when one was read, -1 on a syntax
    // error.
    int ReadEffect(FileEffect& e);
    bool ReadEffectKeyword(int& code);
    bool ReadGroupReference(void*& group);
    bool ReadPatternReference(void*& model);
    bool PatternModelSection();
    // The result tells whether the line's keyword was recognised, ok whether its value could be
    // read. The section loop stops on either failure. PropertyLine works the same way.
    bool PatternModelLine(void* model, bool& ok);
    bool GroupSection(bool flagModel);
    bool PropertySection();
    bool PropertyLine(bool& ok);
    bool FlagCreationSection();

    // The property being read, its next entry numbers and the kind of the last entry added.
    void* property_ = nullptr;
    // Holds the number the next discrete entry will get, counted from 1; the latest entry is
    // therefore this minus 1. bounded_ counts the bounded entries separately.
    int discrete_ = 1;
    int bounded_ = 1;
    FilterKind last_ = FilterKind::None;
};

// Accepts a constant word wherever a number may stand: F_DASHED gives 2, just as a written 2 does.
// The word is consumed only when it is a known constant; otherwise the token is left to ReadInt.
bool ContextParser::ReadIntValue(std::int32_t& value) {
    if (Peek().kind == TokenKind::Keyword && IntConstantOfWord(Peek().keyword, value)) {
        Advance();
        return true;
    }
    return ReadInt(value);
}

// Accepts F_ENABLED and F_DISABLED as well as the value words for 1 and 0, and sets value only on
// success.
bool ContextParser::ReadTwoState(int& value) {
    int v = 0;
    if (Peek().kind != TokenKind::Keyword) return false;
    if (Peek().keyword == cwF_ENABLED || Peek().keyword == cwF_DISABLED) {
        value = Peek().keyword == cwF_ENABLED ? 1 : 0;
        Advance();
        return true;
    }
    // The id is saved first, because ReadValueWord moves past the token and the range check below
    // still needs it.
    const std::int32_t id = Peek().keyword;
    if (!ReadValueWord(ValueWords::None, v)) return false;
    // Only the words that stand for 1 and 0 (F_VISIBLE ... F_UNRESIZABLE).
    if ((v != 0 && v != 1) || id < kValueWordBase) return false;
    value = v;
    return true;
}

// Results 0 and -1 differ in what has been consumed: on 0 the token is still there and the caller
// may report an unknown line, on -1 the keyword is gone. Once a keyword is seen, e is reset, so no
// value from an earlier effect survives.
int ContextParser::ReadEffect(FileEffect& e) {
    if (Peek().kind != TokenKind::Keyword) return 0;
    const int word = Peek().keyword;
    e = FileEffect{};
    // Pattern model and arrow mode have keyword ids of their own that differ from the attribute
    // codes, so they are mapped by hand. The state and graphic lookups below take the keyword id
    // directly as the code.
    if (word == cwFPatternModel) {
        Advance();
        e.code = FPatternModel;
        e.form = EffectForm::Object;
        return ReadPatternReference(e.object) ? 1 : -1;
    }
    if (word == kwFArrowMode) {
        Advance();
        e.code = FArrowMode;
        int v = 0;
        if (!ReadValueWord(ValueWords::Arrow, v)) return -1;
        e.i = v;
        return 1;
    }
    if (const StateLine* state = FindStateLine(word)) {
        Advance();
        e.code = state->code;
        // Priority is a number among the two-state attributes, matching the exception in
        // WriteEffectText.
        if (e.code == FPriority) return ReadIntValue(e.i) ? 1 : -1;
        int v = 0;
        if (!ReadTwoState(v)) return -1;
        e.i = v;
        return 1;
    }
    const GraphicLine* line = FindGraphicLine(word);
    if (line == nullptr) return 0;
    Advance();
    e.code = line->code;
    switch (line->form) {
    case LineForm::Int:
        return ReadIntValue(e.i) ? 1 : -1;
    case LineForm::Real:
        e.form = EffectForm::Real;
        return ReadReal(e.d) ? 1 : -1;
    case LineForm::Char: {
        char16_t c = 0;
        if (!ReadChar(c)) return -1;
        // A character travels as an integer: 'A' becomes 65 with the form left at Int, so
        // PassValue hands it over as an int.
        e.i = c;
        return 1;
    }
    case LineForm::Symbol:
        e.form = EffectForm::Text;
        return ReadString(e.s) ? 1 : -1;
    case LineForm::Words: {
        int v = 0;
        // Visibility goes through ReadTwoState and so takes F_ENABLED and F_DISABLED too; other
        // word sets accept only what ReadValueWord finds for them.
        if (line->words == ValueWords::Visibility) {
            if (!ReadTwoState(v)) return -1;
        } else if (!ReadValueWord(line->words, v)) {
            return -1;
        }
        e.i = v;
        return 1;
    }
    }
    // Reached only by a form the switch does not list. It has to be an error, not 0, as the
    // keyword has already been consumed.
    return -1;
}

// Reads just the name of an effect, with no value after it, as the header of a direct property
// needs. It uses the same mapping as ReadEffect. An unsuitable word is left unread and code
// unchanged.
bool ContextParser::ReadEffectKeyword(int& code) {
    if (Peek().kind != TokenKind::Keyword) return false;
    const int word = Peek().keyword;
    if (word == cwFPatternModel)
        code = FPatternModel;
    else if (word == kwFArrowMode)
        code = FArrowMode;
    else if (FindStateLine(word) != nullptr || FindGraphicLine(word) != nullptr)
        code = word;
    else
        return false;
    Advance();
    return true;
}

// A predefined word yields the matching FDefault... constant; anything else must be a FLAG_MODEL
// or GROUP reference with a key.
bool ContextParser::ReadGroupReference(void*& group) {
    if (Accept(cwFDefaultNodeGroup)) {
        group = FDefaultNodeGroup;
        return true;
    }
    if (Accept(cwFDefaultLinkGroup)) {
        group = FDefaultLinkGroup;
        return true;
    }
    if (Accept(cwFDefaultDrawingGroup)) {
        group = FDefaultDrawingGroup;
        return true;
    }
    if (Accept(kwFDefaultFlagModel)) {
        group = FDefaultFlagModel;
        return true;
    }
    // IsWord only looks, so ReadReference still finds the FLAG_MODEL word it is asked for. A token
    // that is neither word ends in the GROUP read, which reports the failure.
    if (IsWord(kwFLAG_MODEL)) return ReadReference(kwFLAG_MODEL, F_FLAG_MODEL_TYPE, group);
    return ReadReference(kwGROUP, F_GROUP_TYPE, group);
}

bool ContextParser::ReadPatternReference(void*& model) {
    return ReadReference(kwPATTERN_MODEL, F_PATTERN_MODEL_TYPE, model);
}

// Sections may come in any order and number, and an empty file is valid. A word that starts none
// of them ends the parse with false.
bool ContextParser::Parse() {
    while (!AtEnd()) {
        bool ok = true;
        // True means that the declaration was there, even if it was malformed; ok carries the
        // latter, so it has to be tested separately.
        if (KeyTypeDeclaration(ok)) {
            if (!ok) return false;
            continue;
        }
        if (Accept(cwFVERSION)) {
            std::int32_t version = 0; // kept, not checked
            if (!ReadInt(version)) return false;
            continue;
        }
        // Stays false when no branch matches, so an unknown word and a failed section end the same
        // way. IsWord leaves the BEGIN word in place, and each section starts by advancing past
        // it.
        bool read = false;
        if (IsWord(cwBEGIN_PATTERN_MODEL))
            read = PatternModelSection();
        else if (IsWord(cwBEGIN_GROUP))
            read = GroupSection(false);
        else if (IsWord(cwBEGIN_FLAG_MODEL))
            read = GroupSection(true);
        else if (IsWord(cwBEGIN_PROPERTY))
            read = PropertySection();
        else if (IsWord(kwBEGIN_FLAG_CREATION))
            read = FlagCreationSection();
        if (!read) return false;
    }
    return true;
}

// The header is a kind word and a string, needed before the model can be created. FSymbol and
// FIGURINE mean the same kind.
bool ContextParser::PatternModelSection() {
    Advance();
    int kind = 0;
    if (Accept(cwFText))
        kind = kTextKind;
    else if (Accept(FSymbol) || Accept(cwFIGURINE))
        kind = FSymbol;
    else
        return false;
    std::u16string drawing;
    if (!ReadString(drawing)) return false;
    void* model = FCreatePatternModel(kind, drawing.c_str(), 0);
    // The section ends only at its END word: a token that PatternModelLine does not know, before
    // that word, is a syntax error.
    while (!Accept(cwEND_PATTERN_MODEL)) {
        bool ok = true;
        if (!PatternModelLine(model, ok) || !ok) return false;
    }
    return true;
}

// Tries the section's own keywords first and leaves the rest to ReadEffect. Each branch assigns ok
// inside its condition, so the attribute is set only if the value was read.
bool ContextParser::PatternModelLine(void* model, bool& ok) {
    std::int32_t i = 0;
    double a = 0, b = 0;
    std::u16string s;
    if (Accept(kwFObjectNumber)) {
        if ((ok = ReadInt(i))) FSetPatternModelAttribute(model, FObjectNumber, i, 0);
        return true;
    }
    if (Accept(kwFObjectName)) {
        if ((ok = ReadString(s))) FSetPatternModelAttribute(model, FObjectName, s.c_str(), 0);
        return true;
    }
    if (Accept(cwFLinkDrawMode)) {
        // The first word is tried and remembered; only if it is absent is the second one tried.
        // With neither there, ok is false and nothing is set.
        const bool discontinuous = Accept(cwF_DISCONTINUOUS);
        if ((ok = discontinuous || Accept(cwF_CONTINUOUS)))
            FSetPatternModelAttribute(model, FLinkDrawMode, discontinuous ? 2070 : 2071, 0);
        return true;
    }
    if (Accept(cwFOrientation)) {
        const bool oriented = Accept(cwF_ORIENTED);
        if ((ok = oriented || Accept(cwF_NOT_ORIENTED)))
            FSetPatternModelAttribute(model, FOrientation, oriented ? F_ORIENTED : F_NOT_ORIENTED,
                                      0);
        return true;
    }
    if (Accept(cwFColorMode)) {
        const bool slave = Accept(cwF_SLAVE);
        if ((ok = slave || Accept(cwF_NOT_SLAVE)))
            FSetPatternModelAttribute(model, FColorMode, slave ? 1 : 0, 0);
        return true;
    }
    // These two take a whole number and a real, the three below two reals. The groups are kept
    // apart because the variable-argument setter receives the values with exactly the types read
    // here.
    for (const auto& [word, code] : {std::pair{cwFSegmentRelativeSpacing, FSegmentRelativeSpacing},
                                     std::pair{cwFRelativeSpacing, FRelativeSpacing}})
        if (Accept(word)) {
            if ((ok = ReadInt(i) && ReadReal(a))) FSetPatternModelAttribute(model, code, i, a, 0);
            return true;
        }
    for (const auto& [word, code] : {std::pair{cwFAbsoluteSpacing, FAbsoluteSpacing},
                                     std::pair{cwFSegmentAbsoluteSpacing, FSegmentAbsoluteSpacing},
                                     std::pair{cwFPatternWidthSpacing, FPatternWidthSpacing}})
        if (Accept(word)) {
            if ((ok = ReadReal(a) && ReadReal(b))) FSetPatternModelAttribute(model, code, a, b, 0);
            return true;
        }
    // Origin and extremity are words without a value; their presence is the whole line.
    if (Accept(kwFOrigin)) {
        FSetPatternModelAttribute(model, FOrigin, 0);
        return true;
    }
    if (Accept(kwFExtremity)) {
        FSetPatternModelAttribute(model, FExtremity, 0);
        return true;
    }
    FileEffect e;
    const int effect = ReadEffect(e);
    // Nothing was consumed, so the line is reported as unknown, not as badly valued.
    if (effect == 0) return false;
    if ((ok = effect == 1))
        PassValue(e, [&](auto v) { FSetPatternModelAttribute(model, e.code, v, 0); });
    return true;
}

// Reads both groups and flag models, which share the number, name and effect lines. The flag picks
// the create call, the END word, the setter and the extra lines allowed; a flag model has no
// object type in its header.
bool ContextParser::GroupSection(bool flagModel) {
    Advance();
    void* group = nullptr;
    if (flagModel) {
        group = FCreateFlagModel(0);
    } else {
        if (!Accept(cwFGroupObjectType)) return false;
        int kind = 0;
        if (Accept(cwF_NODE))
            kind = F_NODE_TYPE;
        else if (Accept(cwF_LINK))
            kind = F_LINK_TYPE;
        else if (Accept(cwF_DRAWING))
            kind = F_DRAWING_TYPE;
        else
            return false;
        group = FCreateGroup(kind, 0);
    }
    const int end = flagModel ? cwEND_FLAG_MODEL : cwEND_GROUP;
    // Gives both object kinds one way to take an effect. The two setters differ in their argument
    // list: FSetGroupAttribute has no trailing 0.
    const auto set = [&](const FileEffect& e) {
        if (flagModel)
            PassValue(e, [&](auto v) { FSetFlagModelAttribute(group, e.code, v, 0); });
        else
            PassValue(e, [&](auto v) { FSetGroupAttribute(group, e.code, v); });
    };
    while (!Accept(end)) {
        std::int32_t i = 0;
        double a = 0, b = 0;
        std::u16string s, t;
        FileEffect e;
        if (Accept(kwFObjectNumber)) {
            if (!ReadInt(i)) return false;
            // Number and name are wrapped as effects so that they go through the same setter
            // choice as the graphic attributes.
            e.code = FObjectNumber;
            e.i = i;
            set(e);
            continue;
        }
        if (Accept(kwFObjectName)) {
            if (!ReadString(s)) return false;
            e.code = FObjectName;
            e.form = EffectForm::Text;
            e.s = s;
            set(e);
            continue;
        }
        // Shifts and segment position are read for flag models only, notes, legend visibility and
        // sub-graphic effects for groups only. In the other kind of section such a word goes on to
        // ReadEffect below.
        if (flagModel) {
            if (Accept(cwFPolarShift)) {
                if (!ReadReal(a) || !ReadReal(b)) return false;
                FSetFlagModelAttribute(group, FPolarShift, a, b, 0);
                continue;
            }
            if (Accept(cwFXYShift)) {
                if (!ReadReal(a) || !ReadReal(b)) return false;
                FSetFlagModelAttribute(group, FXYShift, a, b, 0);
                continue;
            }
            if (Accept(cwFPositionOnSegment)) {
                if (!ReadReal(a)) return false;
                FSetFlagModelAttribute(group, FPositionOnSegment, a, 0);
                continue;
            }
        } else {
            if (Accept(cwFNotes)) {
                if (!ReadString(s)) return false;
                FSetGroupAttribute(group, FNotes, s.c_str());
                continue;
            }
            if (Accept(cwFLegendVisibility)) {
                int v = 0;
                if (!ReadTwoState(v)) return false;
                FSetGroupAttribute(group, FLegendVisibility, v);
                continue;
            }
            if (Accept(kwFSubGraphicEffect)) {
                // An effect must follow the two names, so here 0 is as much an error as -1. A
                // symbol or pattern model effect is read but, through PassNumber, sets nothing.
                if (!ReadString(s) || !ReadString(t) || ReadEffect(e) != 1) return false;
                PassNumber(e, [&](auto v) {
                    FSetSubsymbolGroupAttribute(group, s.c_str(), t.c_str(), e.code, v);
                });
                continue;
            }
        }
        const int effect = ReadEffect(e);
        if (effect != 1) return false;
        set(e);
    }
    return true;
}

// The header has a fixed order: group, property type, value type and, for a direct property, the
// effect it drives. All of it is needed by FCreateProperty, so the property exists only once the
// header is complete.
bool ContextParser::PropertySection() {
    Advance();
    void* group = nullptr;
    if (!Accept(cwFGroup) || !ReadGroupReference(group) || !Accept(cwFPropertyType)) return false;
    int kind = 0;
    if (Accept(cwF_DISCRETE))
        kind = F_DISCRETE;
    else if (Accept(cwF_BOUNDED))
        kind = F_BOUNDED;
    else if (Accept(cwF_TEXTUAL))
        kind = F_TEXTUAL;
    else if (Accept(cwF_DIRECT))
        kind = F_DIRECT;
    else
        return false;
    if (!Accept(cwFValueType)) return false;
    int type = 0;
    if (Accept(cwF_INT))
        type = 1;
    else if (Accept(cwF_FLOAT))
        type = 2;
    else if (Accept(cwF_STRING))
        type = 3;
    else
        return false;
    // A direct property names its graphic or sub-graphic effect at creation; without either word
    // the section fails. Other types go straight on to their lines.
    if (kind != F_DIRECT) {
        property_ = FCreateProperty(group, kind, type, 0);
    } else if (Accept(cwFGraphicEffect)) {
        int code = 0;
        if (!ReadEffectKeyword(code)) return false;
        property_ = FCreateProperty(group, kind, type, FGraphicEffect, code, 0);
    } else if (Accept(kwFSubGraphicEffect)) {
        std::u16string symbol, subsymbol;
        int code = 0;
        if (!ReadString(symbol) || !ReadString(subsymbol) || !ReadEffectKeyword(code)) return false;
        property_ = FCreateProperty(group, kind, type, FSubGraphicEffect, symbol.c_str(),
                                    subsymbol.c_str(), code, 0);
    } else {
        return false;
    }
    // Starts the numbering again for this property. Without the reset, a second property would
    // continue the entry numbers of the first, and its early effect lines would go to an entry it
    // does not have.
    discrete_ = 1;
    bounded_ = 1;
    last_ = FilterKind::None;
    while (!Accept(cwEND_PROPERTY)) {
        bool ok = true;
        if (!PropertyLine(ok) || !ok) return false;
    }
    return true;
}

// Lines depend on those before them: a filter entry makes itself the current one, and the status
// and effect lines that follow apply to it. Effect lines without a FGraphicEffect or
// FSubGraphicEffect word belong to the label instead.
bool ContextParser::PropertyLine(bool& ok) {
    void* p = property_;
    std::int32_t i = 0;
    double d = 0;
    std::u16string s;
    // Returns true even when the number is bad, because the keyword was recognised; ok tells the
    // failure. Constant words count as numbers, so FTextBkColor F_OPAQUE sets -1.
    const auto setInt = [&](int code) {
        if ((ok = ReadIntValue(i))) FSetPropertyAttribute(p, code, i, 0);
        return true;
    };
    if (Accept(kwFObjectNumber)) return setInt(FObjectNumber);
    if (Accept(cwFLabelPort)) return setInt(FLabelPort);
    if (Accept(cwFStringLength)) return setInt(FStringLength);
    if (Accept(cwFDecimalPrecision)) return setInt(FDecimalPrecision);
    if (Accept(kwFTextBkColor)) return setInt(FTextBkColor);
    if (Accept(kwFObjectName)) {
        if ((ok = ReadString(s))) FSetPropertyAttribute(p, FObjectName, s.c_str(), 0);
        return true;
    }
    if (Accept(cwFLabelDisplayMode)) {
        // Here -1 means that no mode word was found. 0 cannot serve for that, as NULL and
        // F_DISABLED both stand for it.
        int mode = -1;
        if (Accept(cwNULL) || Accept(cwF_DISABLED))
            mode = 0;
        else if (Accept(cwF_FILTER_NAME))
            mode = F_FILTER_NAME;
        else if (Accept(cwF_PROPERTY_VALUE))
            mode = F_PROPERTY_VALUE;
        else if (int word = 0; ReadValueWord(ValueWords::KeyType, word) && word == 2082)
            mode = F_FILTER_NAME; // "F_NAME"
        if ((ok = mode != -1)) FSetPropertyAttribute(p, FLabelDisplayMode, mode, 0);
        return true;
    }
    if (Accept(cwFDisplayFlagModel)) {
        void* model = nullptr;
        if ((ok = ReadGroupReference(model))) FSetPropertyAttribute(p, FDisplayFlagModel, model, 0);
        return true;
    }
    if (Accept(cwFLabelPosition)) {
        const bool below = Accept(cwF_BELOW);
        if ((ok = below || Accept(cwF_ABOVE)))
            FSetPropertyAttribute(p, FLabelPlacement, below ? F_BELOW : F_ABOVE, 0);
        return true;
    }
    if (Accept(cwFLabelPositionOnLink)) {
        int mode = 0;
        // The placement word comes before the number, and the short circuit keeps that reading
        // order. If either is missing, nothing is set.
        if ((ok = ReadValueWord(ValueWords::Placement, mode) && ReadReal(d)))
            FSetPropertyAttribute(p, FLabelPositionOnLink, mode, d, 0);
        return true;
    }
    if (Accept(cwFStatus)) {
        const bool enabled = Accept(cwF_ENABLED);
        if (!(ok = enabled || Accept(cwF_DISABLED))) return true;
        if (enabled)
            FEnableProperty(p);
        else
            FDisableProperty(p);
        return true;
    }
    if (Accept(cwFDiscreteFilter)) {
        if (!(ok = ReadString(s))) return true;
        // The entry takes its number before the value is looked at, so a character value, which
        // adds nothing, still uses one up.
        const int n = discrete_++;
        last_ = FilterKind::Discrete;
        // The token is only peeked at, since its kind decides which call is made. Advance comes
        // after the value has been handed over, because t may refer to the parser's current token.
        const Token& t = Peek();
        // The value goes in the kind the property holds: the list is read that way.
        const int kind = ValueKind(p);
        if (t.kind == TokenKind::Int && kind == kFilterInt) {
            FAddDiscreteFilter(p, n, FDiscreteFilter, s.c_str(), t.i, 0);
        } else if (t.kind == TokenKind::Int && kind == kFilterDouble) {
            // A whole number in a real-valued property is widened, 5 to 5.0, so that the call
            // receives a double.
            FAddDiscreteFilter(p, n, FDiscreteFilter, s.c_str(), static_cast<double>(t.i), 0);
        } else if (t.kind == TokenKind::Real && kind == kFilterDouble) {
            FAddDiscreteFilter(p, n, FDiscreteFilter, s.c_str(), t.d, 0);
        } else if (t.kind == TokenKind::String && kind == kFilterString) {
            FAddDiscreteFilter(p, n, FDiscreteFilter, s.c_str(), t.s.c_str(), 0);
        } else if (t.kind != TokenKind::Char) { // a character adds nothing
            // A value of another kind than the property's is a syntax error, for instance a string
            // in an integer property or a real one such as 2.5.
            ok = false;
            return true;
        }
        Advance();
        return true;
    }
    if (Accept(cwFBoundedFilter)) {
        if (!(ok = ReadString(s))) return true;
        const int n = bounded_++;
        last_ = FilterKind::Bounded;
        std::int32_t i2 = 0;
        double d2 = 0;
        std::u16string s2;
        // The bounds go in the kind the property holds: the list is read that way.
        const int kind = ValueKind(p);
        // Both bounds must be readable in the property's kind before the entry is added. In an
        // integer property, bounds 0 and 10 arrive as two ints, in a real-valued one as two
        // doubles.
        if (kind == kFilterInt) {
            if ((ok = ReadInt(i) && ReadInt(i2)))
                FAddBoundedFilter(p, n, FBoundedFilter, s.c_str(), i, i2, 0);
        } else if (kind == kFilterDouble) {
            if ((ok = ReadNumber(d) && ReadNumber(d2)))
                FAddBoundedFilter(p, n, FBoundedFilter, s.c_str(), d, d2, 0);
        } else if (kind == kFilterString) {
            std::u16string lower;
            if ((ok = ReadString(lower) && ReadString(s2)))
                FAddBoundedFilter(p, n, FBoundedFilter, s.c_str(), lower.c_str(), s2.c_str(), 0);
        } else {
            ok = false;
        }
        return true;
    }
    // Notes and legend visibility go to the last entry, else to the property.
    const auto entryOrProperty = [&](int code, auto value) {
        if (discrete_ > 1)
            FSetDiscreteFilterAttribute(p, discrete_ - 1, code, value, 0);
        else if (bounded_ > 1)
            FSetBoundedFilterAttribute(p, bounded_ - 1, code, value, 0);
        else
            FSetPropertyAttribute(p, code, value, 0);
    };
    if (Accept(cwFNotes)) {
        if ((ok = ReadString(s))) entryOrProperty(FNotes, s.c_str());
        return true;
    }
    if (Accept(cwFLegendVisibility)) {
        int v = 0;
        if ((ok = ReadTwoState(v))) entryOrProperty(FLegendVisibility, v);
        return true;
    }
    // The number of the entry added last: after two discrete entries discrete_ is 3 and n is 2.
    // With no entry yet n is 0, which is no entry number, so the uses below test last_ first.
    const int n = last_ == FilterKind::Discrete ? discrete_ - 1 : bounded_ - 1;
    if (Accept(cwFFilterStatus)) {
        int v = 0;
        // A status before the first entry is read and then ignored, without being an error.
        if (!(ok = ReadTwoState(v)) || last_ == FilterKind::None) return true;
        if (last_ == FilterKind::Discrete)
            (v != 0 ? FEnableDiscreteFilter : FDisableDiscreteFilter)(p, n);
        else
            (v != 0 ? FEnableBoundedFilter : FDisableBoundedFilter)(p, n);
        return true;
    }
    if (Accept(cwFGraphicEffect)) {
        FileEffect e;
        if (!(ok = ReadEffect(e) == 1)) return true;
        // An effect before the first entry has nothing to go to.
        if (last_ != FilterKind::None)
            PassValue(e, [&](auto v) { FilterSetter(last_)(p, n, FGraphicEffect, e.code, v, 0); });
        return true;
    }
    if (Accept(kwFSubGraphicEffect)) {
        std::u16string symbol, subsymbol;
        FileEffect e;
        // All three parts are read even when there is no entry to take them, so that the parser
        // stands at the next line.
        if (!(ok = ReadString(symbol) && ReadString(subsymbol) && ReadEffect(e) == 1)) return true;
        if (last_ != FilterKind::None)
            PassNumber(e, [&](auto v) {
                FilterSetter(last_)(p, n, FSubGraphicEffect, symbol.c_str(), subsymbol.c_str(),
                                    e.code, v, 0);
            });
        return true;
    }
    // The label's text attributes.
    FileEffect e;
    const int effect = ReadEffect(e);
    if (effect == 0) return false;
    if (!(ok = effect == 1)) return true;
    // Label attributes are numbers; a symbol or pattern model line passes the syntax but changes
    // nothing.
    PassNumber(e, [&](auto v) { FSetPropertyAttribute(p, e.code, v, 0); });
    return true;
}

// Reads the references and the pole mode, then gathers the attributes in local variables and
// creates the flag in a single call at the end. A syntax error inside the section therefore leaves
// no flag behind.
bool ContextParser::FlagCreationSection() {
    Advance();
    void* model = nullptr;
    void* group = nullptr;
    // The order matters, as both references look alike: the flag model comes first, the group
    // second.
    if (!ReadGroupReference(model) || !ReadGroupReference(group)) return false;
    if (!Accept(kwFPoleCreationMode)) return false;
    int mode = 0;
    if (Accept(kwF_SHORTEST))
        mode = kShortestPoles;
    else if (Accept(kwF_STANDARD))
        mode = kStandardPoles;
    else
        return false;
    // The pole group's behaviour, and no line attributes, unless a line says otherwise.
    Record* poles = GetDefaultPoleGroup();
    std::int32_t detectable = RecGetInt(poles, A_CLASSE_DETEC);
    std::int32_t visible = RecGetInt(poles, A_CLASSE_VISIB);
    std::int32_t highlighted = RecGetInt(poles, A_CLASSE_EVID);
    std::int32_t priority = RecGetInt(poles, A_CLASSE_PRIOR);
    // With -1 in place, a colour, style or width that no line sets is passed on as -1.
    std::int32_t colour = -1, style = -1;
    double width = -1.0;
    while (!Accept(kwEND_FLAG_CREATION)) {
        // The keyword is noted before ReadEffect consumes it. For another kind of token ReadEffect
        // returns 0 and the section fails, so the -1 never reaches the switch.
        int word = Peek().kind == TokenKind::Keyword ? Peek().keyword : -1;
        FileEffect e;
        const int effect = ReadEffect(e);
        if (effect != 1) return false;
        // These seven attributes are the ones the flag call takes. A valid effect of another code
        // is still a syntax error here, and a repeated line overrides the earlier one.
        switch (word) {
        case FLineColor:
            colour = e.i;
            break;
        case FLineStyle:
            style = e.i;
            break;
        case FLineWidth:
            // Width is the one value taken from the real field; the others are whole numbers or
            // two-state words.
            width = e.d;
            break;
        case FDetectability:
            detectable = e.i;
            break;
        case FVisibility:
            visible = e.i;
            break;
        case FHighlighting:
            highlighted = e.i;
            break;
        case FPriority:
            priority = e.i;
            break;
        default:
            return false;
        }
    }
    // The arguments are code and value pairs, and each value must keep the type of its variable:
    // width goes as a double, the rest as 32-bit integers.
    FCreateFlag(model, mode, group, FLineColor, colour, FLineStyle, style, FLineWidth, width,
                FDetectability, detectable, FVisibility, visible, FHighlighting, highlighted,
                FPriority, priority, 0);
    return true;
}

} // namespace

// Returns 0 when the whole file was read and 1 on a syntax error. The line is set in both cases,
// and after an error it shows where the parser stopped.
int ReadContextFile(TextFile& file, long& line) {
    ContextParser parser(file);
    const bool read = parser.Parse();
    line = parser.Line();
    return read ? 0 : 1;
}

} // namespace vesk
