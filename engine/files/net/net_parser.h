// What the readers of the net file and of the dependency and property files share: their
// keywords, the token helpers of a hand-written parser, references and the attribute lines
// every object section takes.
#pragma once

#include <cstdint>
#include <span>
#include <string>
#include <utility>
#include <vector>

#include "files/net/net_words.h"
#include "files/text/text_scanner.h"
#include "vesk/vesk.h"

namespace vesk {

// Keywords with a meaning of their own (attribute lines use their attribute codes as ids, value
// words kValueWordBase plus their place in AllValueWords()).
enum NetWord : int {
    kwFKeyType = 1,
    kwBEGIN_NET,
    kwEND_NET,
    kwNET,
    kwNODE,
    kwLINK,
    kwDRAWING,
    kwTRUNK,
    kwFLAG,
    kwGROUP,
    kwFLAG_MODEL,
    kwFDefaultFlagModel,
    kwPATTERN_MODEL,
    kwPROPERTY,
    kwFCompactedLink,
    kwBEGIN_LIST,
    kwEND_LIST,
    kwBEGIN_SPACE,
    kwEND_SPACE,
    kwFSymbolScaling,
    kwFLabelScaling,
    kwFBackgroundColor,
    kwFObjectName,
    kwFObjectNumber,
    kwFXPosition,
    kwFYPosition,
    kwFBoundaryResizing,
    kwFSubGraphicEffect,
    kwFOriginNode,
    kwFOriginPortNumber,
    kwFOriginPoint,
    kwFExtremityNode,
    kwFExtremityPortNumber,
    kwFExtremityPoint,
    kwFLinkPoint,
    kwFSegmentVisibility,
    kwFArrowMode,
    kwFDrawAtOrigin,
    kwFDrawAtExtremity,
    kwFDistanceBetweenLinks,
    kwFLinkPointShift,
    kwFXYPosition,
    kwFPositionOnLink,
    kwDISTANCE,
    kwFObject,
    kwFPortNumber,
    kwFPortType,
    kwFOrigin,
    kwFExtremity,
    kwFOriginLink,
    kwFExtremityLink,
    kwFNode,
    kwFPoint,
    kwFTextBkColor,
    kwBEGIN_DRAWING,
    kwEND_DRAWING,
    kwBEGIN_NODE,
    kwEND_NODE,
    kwBEGIN_NODE_ON_LINK,
    kwEND_NODE_ON_LINK,
    kwBEGIN_LINK,
    kwEND_LINK,
    kwBEGIN_SUBLINK,
    kwEND_SUBLINK,
    kwBEGIN_PARALLEL_LINK,
    kwEND_PARALLEL_LINK,
    kwBEGIN_TRUNK_LINK,
    kwEND_TRUNK_LINK,
    kwBEGIN_TRUNK,
    kwEND_TRUNK,
    kwBEGIN_COMPACTION_NODE,
    kwEND_COMPACTION_NODE,
    kwBEGIN_COMPACTION_LINK,
    kwEND_COMPACTION_LINK,
    kwBEGIN_COMPACTION_NODE_LINK,
    kwEND_COMPACTION_NODE_LINK,
    kwBEGIN_PORT,
    kwEND_PORT,
    kwBEGIN_RELATER,
    kwEND_RELATER,
    kwBEGIN_REROUTER,
    kwEND_REROUTER,
    kwBEGIN_BOUND_OBJECTS,
    kwEND_BOUND_OBJECTS,
    kwBEGIN_NET_DEPENDENCIES,
    kwEND_NET_DEPENDENCIES,
    kwBEGIN_NET_PROPERTIES,
    kwEND_NET_PROPERTIES,
    kwBEGIN_OBJECTS_INTO_GROUP,
    kwEND_OBJECTS_INTO_GROUP,
    kwBEGIN_FLAG_CREATION,
    kwEND_FLAG_CREATION,
    kwFPoleCreationMode,
    kwF_SHORTEST,
    kwF_STANDARD,
    kwBEGIN_FLAG,
    kwEND_FLAG,
    kwBEGIN_POLE,
    kwEND_POLE,
    kwF_OBJECT_ENDPOINT,
    kwF_FLAG_ENDPOINT,
    kwPATTERN,
    kwBEGIN_PATTERN,
    kwEND_PATTERN,
    kwBEGIN_PROPERTY_VALUES,
    kwEND_PROPERTY_VALUES,
    kwBEGIN_LABELS,
    kwEND_LABELS,
};

inline constexpr int kValueWordBase = 10000;

// A keyword table of the reader's own words plus every attribute line and value word.
KeywordTable MakeNetKeywordTable(std::span<const std::pair<std::u16string_view, int>> own);

// An object named by its key: by number or by name.
struct ObjectKey {
    bool byName = false;
    std::int32_t number = 0;
    std::u16string name;
};

// The object of the key among the objects of the public type, or null.
void* FindObjectByKey(int publicType, const ObjectKey& key);

// A hand-written parser over the shared scanner, one token ahead. Every Read... fails on a token
// that does not fit; the caller then stops with result 1.
class NetParser {
  public:
    NetParser(TextFile& file, const KeywordTable& keywords) : scanner_(file, keywords) {
        scanner_.Next();
    }
    long Line() const { return scanner_.Line(); }

  protected:
    const Token& Peek() const { return scanner_.Current(); }
    void Advance() { scanner_.Next(); }
    bool AtEnd() const { return Peek().kind == TokenKind::End; }
    bool IsWord(int id) const { return Peek().kind == TokenKind::Keyword && Peek().keyword == id; }
    bool Accept(int id) {
        if (!IsWord(id)) return false;
        Advance();
        return true;
    }
    bool Expect(int id) { return Accept(id); }
    // "FKeyType" and its word, recorded nowhere: references carry their own form. False, with
    // ok set, when the token starts no declaration.
    bool KeyTypeDeclaration(bool& ok) {
        ok = true;
        if (!Accept(kwFKeyType)) return false;
        int keyType = 0;
        ok = ReadValueWord(ValueWords::KeyType, keyType);
        return true;
    }
    bool ReadInt(std::int32_t& value);
    bool ReadReal(double& value);
    bool ReadString(std::u16string& value);
    bool ReadChar(char16_t& value);
    bool ReadNumber(double& value); // INT or REAL
    // A value word of the set (any set for ValueWords::None).
    bool ReadValueWord(ValueWords set, int& value);
    // "(" INT or STRING ")".
    bool ReadKey(ObjectKey& key);
    // KIND "(" key ")" resolved among the public type's objects.
    bool ReadReference(int word, int publicType, void*& object);
    // "FCompactedLink" "LINK" "(" keys ")": the link the chain folds into, climbed from the last.
    bool ReadCompactedLink(void*& link);
    // A link reference in either form.
    bool ReadLinkReference(void*& link);
    // A node, link or drawing reference.
    bool ReadObjectReference(void*& object);

    // The attribute lines of an object section: key, state, graphic, text and frame lines, the
    // boundary coefficient and sub-graphic lines. Applied to the object when it is not null.
    // False when the current token starts no such line; ok false on a syntax error.
    // One key, state, graphic, text or frame line: its code and value.
    struct LineValue {
        enum Kind { Int, Real, Char, Text } kind = Int;
        int code = 0;
        std::int32_t i = 0;
        double d = 0;
        std::u16string s;
    };
    bool ReadLineValue(LineValue& v, bool& ok);
    // The setter takes one code and its value (a trunk's lines go to its own).
    using AttributeSetter = void (*)(void*, int, ...);
    bool ReadAttributeLine(void* object, bool& ok, AttributeSetter set = FSetObjectAttribute);

    TextScanner scanner_;
    // Kept from one section to the next, so that a long name costs no allocation per token.
    ObjectKey key_;
    std::u16string name_;
};

} // namespace vesk
