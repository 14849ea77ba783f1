// The legend file reader: legends created through the legend exports, their effects attached to
// the filter values and ranges named, which the context has made already.
#include <cstdint>
#include <string>

#include "attributes/filters/filter_entries.h"
#include "files/legend/legend_file.h"
#include "files/legend/legend_words.h"
#include "files/net/net_parser.h"
#include "files/net/net_words.h"
#include "store/attribute_codes.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

constexpr int kLegendEffect = 1063;
constexpr int kLegendSubEffect = 1064;

enum class FilterKind { None, Discrete, Bounded };

// One effect line's attribute and value, in the form the filter exports read it.
struct Effect {
    int code = 0;
    std::int32_t i = 0;
    double d = 0;
    std::u16string s;
    void* model = nullptr;
    enum class Form { Int, Real, Symbol, Model } form = Form::Int;
};

class LegendReader : public NetParser {
  public:
    explicit LegendReader(TextFile& file) : NetParser(file, LegendKeywords()) {}

    // 0 when the whole file was read, 1 at a syntax error.
    int Read(Record*& last) {
        while (!AtEnd()) {
            bool ok = true;
            if (KeyTypeDeclaration(ok)) {
                if (!ok) return 1;
                continue;
            }
            if (!Accept(kwBeginLegend) || !ReadLegendBody(last)) return 1;
        }
        return 0;
    }

  private:
    bool ReadLegendBody(Record*& last) {
        legend_ = FCreateLegend(0);
        if (legend_ != nullptr) last = static_cast<Record*>(legend_);
        property_ = nullptr;
        kind_ = FilterKind::None;
        position_ = 0;
        while (!Accept(kwEndLegend)) {
            if (Accept(kwLegendObjectNumber)) {
                std::int32_t n = 0;
                if (!ReadInt(n)) return false;
                if (legend_ != nullptr) FSetLegendAttribute(legend_, FObjectNumber, n, 0);
            } else if (Accept(kwLegendObjectName)) {
                std::u16string name;
                if (!ReadString(name)) return false;
                if (legend_ != nullptr) FSetLegendAttribute(legend_, FObjectName, name.c_str(), 0);
            } else if (Accept(kwLegendProperty)) {
                ObjectKey key;
                if (!ReadKey(key)) return false;
                property_ = FindObjectByKey(F_PROPERTY_TYPE, key);
                kind_ = FilterKind::None;
                position_ = 0;
            } else if (Accept(kwLegendDiscreteFilter)) {
                if (!SelectEntry(FilterKind::Discrete)) return false;
            } else if (Accept(kwLegendBoundedFilter)) {
                if (!SelectEntry(FilterKind::Bounded)) return false;
            } else if (Accept(kwLegendGraphicEffect)) {
                Effect e;
                if (!ReadEffect(e, true)) return false;
                Apply(e, nullptr, nullptr);
            } else if (Accept(kwLegendSubGraphicEffect)) {
                std::u16string symbol, subsymbol;
                Effect e;
                if (!ReadString(symbol) || !ReadString(subsymbol) || !ReadEffect(e, false))
                    return false;
                Apply(e, symbol.c_str(), subsymbol.c_str());
            } else {
                return false;
            }
        }
        return true;
    }

    // The first entry of that name in the current property's filter, numbered from 1; 0 when
    // none has it.
    bool SelectEntry(FilterKind kind) {
        std::u16string name;
        if (!ReadString(name)) return false;
        kind_ = kind;
        position_ = 0;
        if (!IsRecordOfType(T_VARAPP, property_)) return true;
        Record* p = static_cast<Record*>(property_);
        Record* filter = kind == FilterKind::Discrete ? GetDiscreteFilter(p) : GetBoundedFilter(p);
        if (filter == nullptr) return true;
        const int rel = kind == FilterKind::Discrete ? R_VARCODEE_CODE : R_VARBORNEE_PLAGE;
        const int attr = kind == FilterKind::Discrete ? A_CODE_NOM : A_PLAGE_NOM;
        int n = 1;
        for (Record* e = RecLastMember(rel, filter); e != nullptr && e != filter;
             e = RecPrevMember(rel, e), ++n) {
            const char16_t* s = RecGetString(e, attr);
            if (name == (s != nullptr ? s : u"")) {
                position_ = n;
                return true;
            }
        }
        return true;
    }

    bool IsValueWordOf(const StateLine& line) const {
        if (Peek().kind != TokenKind::Keyword || Peek().keyword < kValueWordBase) return false;
        const auto values = AllValueWords();
        const auto index = static_cast<std::size_t>(Peek().keyword - kValueWordBase);
        return index < values.size() &&
               (values[index].word == line.on || values[index].word == line.off);
    }

    // An attribute keyword and its value; whole-object effects also take a symbol or a pattern
    // model.
    bool ReadEffect(Effect& e, bool wholeObject) {
        if (Peek().kind != TokenKind::Keyword) return false;
        e.code = Peek().keyword;
        if (e.code == kPatternModelCode || e.code == FSymbol) {
            if (!wholeObject) return false;
            Advance();
            if (e.code == FSymbol) {
                e.form = Effect::Form::Symbol;
                return ReadString(e.s);
            }
            e.form = Effect::Form::Model;
            ObjectKey key;
            if (!Accept(kwLegendPatternModel) || !ReadKey(key)) return false;
            e.model = FindObjectByKey(F_PATTERN_MODEL_TYPE, key);
            return true;
        }
        if (const StateLine* state = FindStateLine(e.code)) {
            // Visibility, detectability and highlighting are written as words.
            if (e.code != FVisibility && e.code != FDetectability && e.code != FHighlighting)
                return false;
            Advance();
            if (!IsValueWordOf(*state)) return false;
            int value = 0;
            return ReadValueWord(ValueWords::None, value) && (e.i = value, true);
        }
        const GraphicLine* line = FindGraphicLine(e.code);
        if (line == nullptr) return false;
        Advance();
        switch (line->form) {
        case LineForm::Int:
            return ReadInt(e.i);
        case LineForm::Real:
            e.form = Effect::Form::Real;
            return ReadNumber(e.d);
        case LineForm::Char: {
            char16_t c = 0;
            if (!ReadChar(c)) return false;
            e.i = c;
            return true;
        }
        case LineForm::Words: {
            int value = 0;
            if (!ReadValueWord(line->words, value)) return false;
            e.i = value;
            return true;
        }
        default:
            return false;
        }
    }

    // The filter export of the current kind reports what does not fit (no property, no entry).
    void Apply(const Effect& e, const char16_t* symbol, const char16_t* subsymbol) {
        if (kind_ == FilterKind::None) return;
        auto set = kind_ == FilterKind::Discrete ? &FSetDiscreteFilterAttribute
                                                 : &FSetBoundedFilterAttribute;
        const bool sub = symbol != nullptr;
        const int head = sub ? kLegendSubEffect : kLegendEffect;
        switch (e.form) {
        case Effect::Form::Int:
            if (sub)
                set(property_, position_, head, legend_, symbol, subsymbol, e.code, e.i, 0);
            else
                set(property_, position_, head, legend_, e.code, e.i, 0);
            return;
        case Effect::Form::Real:
            if (sub)
                set(property_, position_, head, legend_, symbol, subsymbol, e.code, e.d, 0);
            else
                set(property_, position_, head, legend_, e.code, e.d, 0);
            return;
        case Effect::Form::Symbol:
            set(property_, position_, head, legend_, e.code, e.s.c_str(), 0);
            return;
        case Effect::Form::Model:
            set(property_, position_, head, legend_, e.code, e.model, 0);
            return;
        }
    }

    void* legend_ = nullptr;
    void* property_ = nullptr;
    FilterKind kind_ = FilterKind::None;
    int position_ = 0;
};

} // namespace

int ReadLegendFile(TextFile& file, long& line, Record*& last) {
    last = nullptr;
    LegendReader reader(file);
    const int result = reader.Read(last);
    line = reader.Line();
    return result;
}

} // namespace vesk
