/*
 * Turns the token stream of a net file into values, object references and attribute settings,
 * looking one token ahead. The keyword table gives words their ids, the small readers each take
 * one token of a wanted kind, and the reference and attribute readers are built from them. A
 * failed small reader leaves its token in place, so another form can be tried; the composite
 * readers do not rewind once they have advanced. References share one key buffer, which each of
 * them overwrites.
 */
#include "files/net/net_parser.h"

#include "graph/query/find_object.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

// Until the attribute subsystem exports it (a stand-in stands behind the name meanwhile).

namespace vesk {

// Attribute words take their attribute code as id, so the line readers can look a line up by the
// id alone. Value words are numbered by place: the one at index 3 gets kValueWordBase + 3, that is
// 10003, and ReadValueWord subtracts the base to index the same list. Both must therefore see
// AllValueWords() in the same order.
KeywordTable MakeNetKeywordTable(std::span<const std::pair<std::u16string_view, int>> own) {
    std::vector<std::pair<std::u16string_view, int>> words(own.begin(), own.end());
    for (const GraphicLine& line : GraphicLines())
        words.emplace_back(line.keyword, line.code);
    for (const StateLine& line : StateLines())
        words.emplace_back(line.keyword, line.code);
    const auto values = AllValueWords();
    for (std::size_t i = 0; i < values.size(); ++i)
        words.emplace_back(values[i].word, kValueWordBase + static_cast<int>(i));
    return KeywordTable(words);
}

// Only the field that byName selects is looked at; the other may still hold a value from an
// earlier key.
void* FindObjectByKey(int publicType, const ObjectKey& key) {
    return key.byName ? FindObjectByName(publicType, key.name.c_str())
                      : FindObjectByNumber(publicType, key.number);
}

bool NetParser::ReadInt(std::int32_t& value) {
    if (Peek().kind != TokenKind::Int) return false;
    value = Peek().i;
    Advance();
    return true;
}

bool NetParser::ReadReal(double& value) {
    if (Peek().kind != TokenKind::Real) return false;
    value = Peek().d;
    Advance();
    return true;
}

// ReadReal refuses an integer token, so a field that may be written either as 2 or as 2.0 has to
// be read through here.
bool NetParser::ReadNumber(double& value) {
    if (Peek().kind == TokenKind::Int) {
        value = Peek().i;
        Advance();
        return true;
    }
    return ReadReal(value);
}

bool NetParser::ReadString(std::u16string& value) {
    if (Peek().kind != TokenKind::String) return false;
    value = Peek().s;
    Advance();
    return true;
}

bool NetParser::ReadChar(char16_t& value) {
    if (Peek().kind != TokenKind::Char) return false;
    value = Peek().c;
    Advance();
    return true;
}

// The value is written only when the word belongs to the wanted set; a word of another set stays
// unread and counts as a failure.
bool NetParser::ReadValueWord(ValueWords set, int& value) {
    if (Peek().kind != TokenKind::Keyword || Peek().keyword < kValueWordBase) return false;
    const auto values = AllValueWords();
    // The test against the base above keeps this difference from going negative, which as an
    // unsigned index would become huge.
    const std::size_t index = static_cast<std::size_t>(Peek().keyword - kValueWordBase);
    if (index >= values.size()) return false;
    if (set != ValueWords::None && values[index].set != set) return false;
    value = values[index].value;
    Advance();
    return true;
}

// Tokens are consumed as they match, so a failure after the opening parenthesis leaves the scanner
// inside the key and the caller cannot try another form.
bool NetParser::ReadKey(ObjectKey& key) {
    if (Peek().kind != TokenKind::Open) return false;
    Advance();
    if (Peek().kind == TokenKind::Int) {
        key.byName = false;
        key.number = Peek().i;
    } else if (Peek().kind == TokenKind::String) {
        key.byName = true;
        key.name = Peek().s;
    } else {
        return false;
    }
    Advance();
    if (Peek().kind != TokenKind::Close) return false;
    Advance();
    return true;
}

// True means only that the syntax fitted. A well-formed key that names no object also returns
// true, with object null, so callers must test both.
bool NetParser::ReadReference(int word, int publicType, void*& object) {
    if (!Expect(word) || !ReadKey(key_)) return false;
    object = FindObjectByKey(publicType, key_);
    return true;
}

bool NetParser::ReadCompactedLink(void*& link) {
    if (!Expect(kwFCompactedLink) || !Expect(kwLINK) || Peek().kind != TokenKind::Open)
        return false;
    Advance();
    // Each pass of the loop overwrites the same key, so after it only the last one listed is left;
    // the earlier ones matter only through count.
    ObjectKey& key = key_;
    int count = 0;
    while (Peek().kind == TokenKind::Int || Peek().kind == TokenKind::String) {
        key.byName = Peek().kind == TokenKind::String;
        if (key.byName)
            key.name = Peek().s;
        else
            key.number = Peek().i;
        ++count;
        Advance();
    }
    // An empty list is a syntax error, since there would be no link to start from.
    if (count == 0 || Peek().kind != TokenKind::Close) return false;
    Advance();
    link = FindObjectByKey(F_LINK_TYPE, key);
    // The last listed link climbs once per entry to the link that folds the chain.
    for (int i = 0; i < count && IsRecordOfType(T_ARC, link); ++i) {
        // With the keys 3, 7 and 9 the climb starts at link 9 and takes up to three steps. Each
        // step prefers the R_ARC_ARC_NODECOMP owner and falls back to the R_ARC_ARC_FOLDED one;
        // running out of owners ends the climb early.
        Record* r = static_cast<Record*>(link);
        Record* up = RecGetOwner(R_ARC_ARC_NODECOMP, r);
        link = up != nullptr ? up : RecGetOwner(R_ARC_ARC_FOLDED, r);
    }
    // The loop does not test the result of its last step, so it is tested here; a climb that ends
    // on no link gives null, still with true returned.
    if (!IsRecordOfType(T_ARC, link)) link = nullptr;
    return true;
}

bool NetParser::ReadLinkReference(void*& link) {
    if (IsWord(kwFCompactedLink)) return ReadCompactedLink(link);
    return ReadReference(kwLINK, F_LINK_TYPE, link);
}

// Any other leading word goes to the link reader, which refuses it without consuming it.
bool NetParser::ReadObjectReference(void*& object) {
    if (IsWord(kwNODE)) return ReadReference(kwNODE, F_NODE_TYPE, object);
    if (IsWord(kwDRAWING)) return ReadReference(kwDRAWING, F_DRAWING_TYPE, object);
    return ReadLinkReference(object);
}

// Two answers are given: the return value tells whether the token starts such a line, ok whether
// its value was well formed. False is returned before anything is consumed, so the caller can
// still match the token against its own words.
bool NetParser::ReadLineValue(LineValue& v, bool& ok) {
    ok = true;
    if (Peek().kind != TokenKind::Keyword) return false;
    const int word = Peek().keyword;
    if (word == kwFObjectName || word == kwFObjectNumber) {
        Advance();
        v.code = word == kwFObjectName ? FObjectName : FObjectNumber;
        v.kind = word == kwFObjectName ? LineValue::Text : LineValue::Int;
        ok = word == kwFObjectName ? ReadString(v.s) : ReadInt(v.i);
        return true;
    }
    if (const StateLine* state = FindStateLine(word)) {
        Advance();
        v.code = state->code;
        v.kind = LineValue::Int;
        // Priority is the one state written as a number; the others take a value word, accepted
        // here from any set.
        if (state->code == FPriority) {
            ok = ReadInt(v.i);
        } else {
            int value = 0;
            ok = ReadValueWord(ValueWords::None, value);
            v.i = value;
        }
        return true;
    }
    const GraphicLine* line = FindGraphicLine(word);
    if (line == nullptr) return false;
    Advance();
    v.code = line->code;
    switch (line->form) {
    case LineForm::Int:
        v.kind = LineValue::Int;
        ok = ReadInt(v.i);
        break;
    case LineForm::Real:
        v.kind = LineValue::Real;
        ok = ReadReal(v.d);
        break;
    // A character travels in the integer field, with the kind telling the two apart.
    case LineForm::Char: {
        char16_t c = 0;
        v.kind = LineValue::Char;
        ok = ReadChar(c);
        v.i = c;
        break;
    }
    case LineForm::Symbol:
        v.kind = LineValue::Text;
        ok = ReadString(v.s);
        break;
    case LineForm::Words: {
        // The frame visibility is also read as its integer.
        v.kind = LineValue::Int;
        int value = 0;
        // A failed ReadInt consumes nothing, so the value word can still be tried on the same
        // token.
        if (line->words == ValueWords::Visibility && ReadInt(v.i)) break;
        ok = ReadValueWord(line->words, value);
        v.i = value;
        break;
    }
    }
    return true;
}

// With a null object the lines are parsed and checked just the same but set nothing, which lets a
// section be read past when its object is absent.
bool NetParser::ReadAttributeLine(void* object, bool& ok, AttributeSetter set) {
    ok = true;
    if (Peek().kind != TokenKind::Keyword) return false;
    const int word = Peek().keyword;
    if (word == kwFBoundaryResizing) {
        Advance();
        double r = 0;
        if (!(ok = ReadReal(r))) return true;
        if (object != nullptr) FResizeObjectBoundary(object, r);
        return true;
    }
    if (word == kwFSubGraphicEffect) {
        // Symbol and subsymbol, then exactly one line of its own.
        Advance();
        std::u16string symbol, subsymbol;
        LineValue v;
        if (!(ok = ReadString(symbol) && ReadString(subsymbol))) return true;
        // ReadLineValue leaves ok true when the token starts no line, so ok has to be cleared
        // here. Key lines are refused because they identify an object rather than style a
        // subsymbol.
        if (!ReadLineValue(v, ok) || !ok || v.code == FObjectName || v.code == FObjectNumber) {
            ok = false;
            return true;
        }
        // Only integer and real values have a setting.
        if (object == nullptr) return true;
        if (v.kind == LineValue::Int)
            FSetSubsymbolObjectAttribute(object, symbol.c_str(), subsymbol.c_str(), v.code, v.i);
        else if (v.kind == LineValue::Real)
            FSetSubsymbolObjectAttribute(object, symbol.c_str(), subsymbol.c_str(), v.code, v.d);
        return true;
    }
    LineValue v;
    if (!ReadLineValue(v, ok)) return false;
    if (!ok || object == nullptr) return true;
    // The setter is variadic, so the compiler converts nothing to the type it expects: the kind
    // must pick the integer, the double or the string pointer.
    switch (v.kind) {
    case LineValue::Int:
    case LineValue::Char:
        set(object, v.code, v.i, 0);
        break;
    case LineValue::Real:
        set(object, v.code, v.d, 0);
        break;
    case LineValue::Text:
        set(object, v.code, v.s.c_str(), 0);
        break;
    }
    return true;
}

} // namespace vesk
