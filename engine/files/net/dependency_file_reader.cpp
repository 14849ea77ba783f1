// The reader of the dependency and property files: group memberships, flags with their poles,
// ports and relaters, pattern models on links; property values and the labels that show them.
#include <string>
#include <utility>
#include <vector>

#include "attributes/entries/attribute_entries.h"
#include "files/net/net_parser.h"
#include "files/net/net_readers.h"
#include "graph/object_record.h"
#include "store/object_state.h"
#include "store/registry.h"
#include "store/store.h"
#include "vesk/codes.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

// Pairs the spelling in the file with the keyword number that Accept, Expect and IsWord compare.
// Section also accepts attribute words such as FLineColor, which are not listed here.
constexpr std::pair<std::u16string_view, int> kDependencyWords[] = {
    {u"FKeyType", kwFKeyType},
    {u"NET", kwNET},
    {u"NODE", kwNODE},
    {u"LINK", kwLINK},
    {u"DRAWING", kwDRAWING},
    {u"TRUNK", kwTRUNK},
    {u"GROUP", kwGROUP},
    {u"FLAG_MODEL", kwFLAG_MODEL},
    {u"FDefaultFlagModel", kwFDefaultFlagModel},
    {u"PATTERN_MODEL", kwPATTERN_MODEL},
    {u"PROPERTY", kwPROPERTY},
    {u"FCompactedLink", kwFCompactedLink},
    {u"FObjectName", kwFObjectName},
    {u"FObjectNumber", kwFObjectNumber},
    {u"FBoundaryResizing", kwFBoundaryResizing},
    {u"FSubGraphicEffect", kwFSubGraphicEffect},
    {u"FOriginPortNumber", kwFOriginPortNumber},
    {u"FExtremityPortNumber", kwFExtremityPortNumber},
    {u"FExtremityPoint", kwFExtremityPoint},
    {u"FArrowMode", kwFArrowMode},
    {u"FXYPosition", kwFXYPosition},
    {u"FPositionOnLink", kwFPositionOnLink},
    {u"FObject", kwFObject},
    {u"FPortNumber", kwFPortNumber},
    {u"FPortType", kwFPortType},
    {u"FOrigin", kwFOrigin},
    {u"FExtremity", kwFExtremity},
    {u"FPoint", kwFPoint},
    {u"FTextBkColor", kwFTextBkColor},
    {u"BEGIN_PORT", kwBEGIN_PORT},
    {u"END_PORT", kwEND_PORT},
    {u"BEGIN_RELATER", kwBEGIN_RELATER},
    {u"END_RELATER", kwEND_RELATER},
    {u"BEGIN_NET_DEPENDENCIES", kwBEGIN_NET_DEPENDENCIES},
    {u"END_NET_DEPENDENCIES", kwEND_NET_DEPENDENCIES},
    {u"BEGIN_NET_PROPERTIES", kwBEGIN_NET_PROPERTIES},
    {u"END_NET_PROPERTIES", kwEND_NET_PROPERTIES},
    {u"BEGIN_OBJECTS_INTO_GROUP", kwBEGIN_OBJECTS_INTO_GROUP},
    {u"END_OBJECTS_INTO_GROUP", kwEND_OBJECTS_INTO_GROUP},
    {u"BEGIN_FLAG_CREATION", kwBEGIN_FLAG_CREATION},
    {u"END_FLAG_CREATION", kwEND_FLAG_CREATION},
    {u"FPoleCreationMode", kwFPoleCreationMode},
    {u"F_SHORTEST", kwF_SHORTEST},
    {u"F_STANDARD", kwF_STANDARD},
    {u"BEGIN_FLAG", kwBEGIN_FLAG},
    {u"END_FLAG", kwEND_FLAG},
    {u"BEGIN_POLE", kwBEGIN_POLE},
    {u"END_POLE", kwEND_POLE},
    {u"F_OBJECT_ENDPOINT", kwF_OBJECT_ENDPOINT},
    {u"F_FLAG_ENDPOINT", kwF_FLAG_ENDPOINT},
    {u"PATTERN", kwPATTERN},
    {u"BEGIN_PATTERN", kwBEGIN_PATTERN},
    {u"END_PATTERN", kwEND_PATTERN},
    {u"BEGIN_PROPERTY_VALUES", kwBEGIN_PROPERTY_VALUES},
    {u"END_PROPERTY_VALUES", kwEND_PROPERTY_VALUES},
    {u"BEGIN_LABELS", kwBEGIN_LABELS},
    {u"END_LABELS", kwEND_LABELS},
};

// The table is built on the first call and shared by later parsers; the language runs the
// initialiser of a local static once, even when threads race for it.
const KeywordTable& DependencyKeywords() {
    static const KeywordTable table = MakeNetKeywordTable(kDependencyWords);
    return table;
}

// These two pick the end of the pole that FChangePoleEndpoint changes. Lines maps the endpoint
// words of the file to them.
constexpr int kObjectEndpoint = 2043;
constexpr int kFlagEndpoint = 2042;
// The modes handed to FCreateFlag. Section uses 0 for a missing mode word, so neither of these may
// become 0.
constexpr int kShortestPoles = 2075;
constexpr int kStandardPoles = 2056;

// Tells Lines which section is open, so that a word shared by several sections, such as
// FXYPosition, reaches the right engine call.
enum class Kind { None, Flag, Pole, Pattern, Port, Relater, Label };

// Reads and applies in one pass: a section looks up its objects while it is being read, so they
// must exist by then. A reference that yields null does not fail the read; the section's lines are
// still consumed, but nothing is set. Text of the wrong shape does fail it, and what was applied
// up to that point stays applied.
class DependencyParser : public NetParser {
  public:
    DependencyParser(TextFile& file, const NetReadOptions& options)
        : NetParser(file, DependencyKeywords()), o_(options) {}

    // Takes key type declarations and the two kinds of block in any order and number, and succeeds
    // on an empty file. KeyTypeDeclaration says by its result whether it met a declaration and
    // through ok whether that was well formed, hence the two tests. A declaration inside a block
    // fails, as Section has no case for it.
    bool File() {
        while (!AtEnd()) {
            bool ok = true;
            if (KeyTypeDeclaration(ok)) {
                if (!ok) return false;
            } else if (Accept(kwBEGIN_NET_DEPENDENCIES)) {
                // Both kinds of block go through the same Section, so they differ just in their
                // end word and any section may stand in either.
                if (!NetReference() || !Block(kwEND_NET_DEPENDENCIES)) return false;
            } else if (Accept(kwBEGIN_NET_PROPERTIES)) {
                if (!NetReference() || !Block(kwEND_NET_PROPERTIES)) return false;
            } else {
                return false;
            }
        }
        return true;
    }

  private:
    void JoinGroup(void* group, void* object) const;
    bool NetReference();
    bool Block(int end);
    bool Section();
    bool FlagModel(void*& model, bool defaultAllowed);
    bool Reference(void*& object);
    bool Lines(void* object, Kind kind, int end);
    bool LabelLine(void* object);
    bool PropertyKey(ObjectKey& key);
    static void* ResolveProperty(const ObjectKey& key, void* object);
    bool PropertyValue(void* property, void* object);

    // Held by reference, so the options must outlive the parser.
    const NetReadOptions& o_;
    void* property_ = nullptr;     // the property of the open label section
    void* patternModel_ = nullptr; // the model of the open pattern section
    ObjectKey propertyKey_;        // kept from one value to the next, its room reused
};

// A net that cannot be found is no failure: the current net then stays as it is. The comparison
// with the current net avoids a needless switch.
bool DependencyParser::NetReference() {
    void* net = nullptr;
    if (!ReadReference(kwNET, F_NET_TYPE, net)) return false;
    // Without a given net the block's net becomes current.
    if (o_.net == nullptr && net != nullptr && net != FGetCurrentNet()) FSetCurrentNet(net);
    return true;
}

// The default word gives the engine's constant and needs no lookup. The group section passes
// false, having already seen a FLAG_MODEL word.
bool DependencyParser::FlagModel(void*& model, bool defaultAllowed) {
    if (defaultAllowed && Accept(kwFDefaultFlagModel)) {
        model = FDefaultFlagModel;
        return true;
    }
    return ReadReference(kwFLAG_MODEL, F_FLAG_MODEL_TYPE, model);
}

// A flag is named by its model followed by the object that carries it; anything else is an
// ordinary object reference. If the model or the carrier is missing, object becomes null and the
// method still returns true, so callers must test the object as well as the result.
bool DependencyParser::Reference(void*& object) {
    if (IsWord(kwFLAG_MODEL) || IsWord(kwFDefaultFlagModel)) {
        void *model = nullptr, *carrier = nullptr;
        if (!FlagModel(model, true) || !ReadObjectReference(carrier)) return false;
        object = carrier != nullptr && model != nullptr ? FGetObjectFlag(carrier, model) : nullptr;
        return true;
    }
    return ReadObjectReference(object);
}

// A label's text, state or background line, applied with FLabels only.
bool DependencyParser::LabelLine(void* object) {
    // Decides whether values are set, not whether they are read. The line is consumed either way,
    // which keeps the parser in step with the file when labels are switched off or the object is
    // missing.
    const bool apply = o_.labels && object != nullptr && property_ != nullptr;
    if (Accept(kwFTextBkColor)) {
        std::int32_t colour = 0;
        if (!ReadInt(colour)) return false;
        if (apply) FSetLabelAttribute(object, property_, FTextBkColor, colour, 0);
        return true;
    }
    LineValue v;
    bool ok = true;
    // Both the result and ok must hold: the line has to be a value line and a well-formed one.
    if (!ReadLineValue(v, ok) || !ok) return false;
    const bool label = (v.code >= FTextColor && v.code <= FTextPath) || v.code == FSeparator ||
                       v.code == FInterlineSpacing || v.code == FDetectability ||
                       v.code == FVisibility || v.code == FHighlighting;
    // This test comes before apply is looked at, so an attribute that does not belong to a label
    // fails the read even when labels are switched off. WriteLabelAttribute keeps a matching list
    // of codes; a code added there must be accepted here too, or the written file cannot be read
    // back.
    if (!label) return false;
    if (!apply) return true;
    if (v.kind == LineValue::Real)
        FSetLabelAttribute(object, property_, v.code, v.d, 0);
    else
        FSetLabelAttribute(object, property_, v.code, v.i, 0);
    return true;
}

bool DependencyParser::PropertyKey(ObjectKey& key) {
    return Expect(kwPROPERTY) && ReadKey(key);
}

// A number names a property of the engine; a name, the property the object finds by it.
void* DependencyParser::ResolveProperty(const ObjectKey& key, void* object) {
    // The lookup by number does not use the object, so it works even when the object was not
    // found.
    if (!key.byName) return FGetObjectByNumber(F_PROPERTY_TYPE, key.number);
    // The handle is checked before the cast, because the search by name goes through the object's
    // common record. Without a valid object the result is null and the caller skips the value.
    if (object == nullptr || IsValidObjectHandle(object) != 1) return nullptr;
    return FindObjectPropertyByName(key.name.c_str(),
                                    GetObjectCommonRecord(static_cast<Record*>(object)));
}

// Set only when its kind is the property's value type: a CHAR never is.
bool DependencyParser::PropertyValue(void* property, void* object) {
    // Any other token fails here before anything has been consumed.
    const TokenKind kind = Peek().kind;
    if (kind != TokenKind::Int && kind != TokenKind::Real && kind != TokenKind::String &&
        kind != TokenKind::Char)
        return false;
    // Set from the token itself before the next is read: no copy of its text.
    const Token& token = Peek();
    // The record type is tested before the value type field is read from it.
    if (o_.propertyValues && property != nullptr && object != nullptr &&
        IsRecordOfType(T_VARAPP, property)) {
        // Type 1 takes an integer, 2 a real and 3 a string, with no conversion between them: the
        // token 5 for a property of type 2 is read and dropped, while 5.0 would be set.
        const int type = RecGetInt(static_cast<Record*>(property), A_VARAPP_TYPEVAR);
        if (kind == TokenKind::Int && type == 1) FSetPropertyValue(property, object, token.i);
        if (kind == TokenKind::Real && type == 2) FSetPropertyValue(property, object, token.d);
        if (kind == TokenKind::String && type == 3)
            FSetPropertyValue(property, object, token.s.c_str());
    }
    // The value is passed over even when it was not set, so the next record starts at its PROPERTY
    // word. The token reference must not be used after this.
    Advance();
    return true;
}

// Sections follow one another until the end word. An empty block is accepted, and the first
// section that fails ends the whole read.
bool DependencyParser::Block(int end) {
    while (!Accept(end))
        if (!Section()) return false;
    return true;
}

// Joining a group that sets an arrow puts that arrow on the link; a link read with its net file
// has its arrow from there already, as it was saved, and keeps it.
void DependencyParser::JoinGroup(void* group, void* object) const {
    Record* link = static_cast<Record*>(object);
    // Applies to links alone, and just when the topology was read too. Without it the arrow set by
    // the group stands.
    const bool keep = o_.topology && link->tag == T_ARC;
    // Has to be read before the insertion, which may overwrite it. If a link with arrow 2 joins a
    // group that sets 5, the value afterwards differs from 2, so 2 is put back; if nothing
    // changed, no attribute is set.
    const std::int32_t arrow = keep ? RecGetInt(link, A_ARC_TYPEFLECHE) : 0;
    FInsertObjectInGroup(group, object);
    if (keep && RecGetInt(link, A_ARC_TYPEFLECHE) != arrow)
        FSetObjectAttribute(object, FArrowMode, arrow, 0);
}

// Reads one section from its opening word through its end, or the single line of PATTERN. False
// means that the text had the wrong shape; objects that were not found are passed over and still
// give true.
bool DependencyParser::Section() {
    if (Peek().kind != TokenKind::Keyword) return false;
    const int word = Peek().keyword;
    // The opening word is saved first, since Peek shows the next token from here on.
    Advance();
    switch (word) {
    case kwBEGIN_OBJECTS_INTO_GROUP:
        while (!Accept(kwEND_OBJECTS_INTO_GROUP)) {
            void *group = nullptr, *object = nullptr;
            // A flag model may stand where a group does and is then handed to JoinGroup in the
            // same way.
            if (IsWord(kwFLAG_MODEL)) {
                if (!FlagModel(group, false)) return false;
            } else if (!ReadReference(kwGROUP, F_GROUP_TYPE, group)) {
                return false;
            }
            if (!Reference(object)) return false;
            // A missing group or object drops this membership, and the loop goes on with the next
            // one.
            if (group != nullptr && object != nullptr) JoinGroup(group, object);
        }
        return true;
    case kwBEGIN_FLAG_CREATION: {
        void *model = nullptr, *object = nullptr;
        // These parts come in a fixed order: model, carrier, creation mode. The lines after them
        // may come in any order.
        if (!FlagModel(model, true) || !ReadObjectReference(object) || !Expect(kwFPoleCreationMode))
            return false;
        const int mode = Accept(kwF_SHORTEST)   ? kShortestPoles
                         : Accept(kwF_STANDARD) ? kStandardPoles
                                                : 0;
        // Neither mode word was found, so the record is malformed.
        if (mode == 0) return false;
        // Records that a position was given, since 0, 0 is itself a valid place and cannot stand
        // for none.
        bool at = false;
        // Width, like colour and style below, goes to FCreateFlag as -1 when the record does not
        // give it.
        double x = 0, y = 0, width = -1.0;
        std::int32_t colour = -1, style = -1;
        // Kept until the flag has been created, because its pole can be fetched only then. A word
        // given twice is applied twice, so the later value is the one set last.
        std::vector<std::pair<int, int>> states;
        while (!Accept(kwEND_FLAG_CREATION)) {
            if (Accept(kwFXYPosition)) {
                if (!ReadReal(x) || !ReadReal(y)) return false;
                at = true;
            } else if (Accept(FLineColor)) {
                if (!ReadInt(colour)) return false;
            } else if (Accept(FLineStyle)) {
                if (!ReadInt(style)) return false;
            } else if (Accept(FLineWidth)) {
                if (!ReadReal(width)) return false;
            } else if (IsWord(FDetectability) || IsWord(FVisibility) || IsWord(FHighlighting)) {
                const int code = Peek().keyword;
                Advance();
                int value = 0;
                if (!ReadValueWord(ValueWords::None, value)) return false;
                states.emplace_back(code, value);
            } else if (Accept(FPriority)) {
                std::int32_t priority = 0;
                // Unlike the three states above, the priority is a plain number and not a value
                // word.
                if (!ReadInt(priority)) return false;
                states.emplace_back(FPriority, priority);
            } else {
                return false;
            }
        }
        // Tested after the end word, so a record with an unknown model or object is passed over
        // whole and reading goes on at the next section.
        if (model == nullptr || object == nullptr) return true;
        // The argument list cannot vary at run time, so there are two calls: without a position,
        // FXYPosition must be left out altogether.
        if (at)
            FCreateFlag(model, mode, object, FXYPosition, x, y, FLineColor, colour, FLineStyle,
                        style, FLineWidth, width, 0);
        else
            FCreateFlag(model, mode, object, FLineColor, colour, FLineStyle, style, FLineWidth,
                        width, 0);
        // The pole keeps its group's states unless the record names its own.
        if (void* pole = FGetObjectPole(model, object))
            for (const auto& [code, value] : states)
                FSetObjectAttribute(pole, code, value, 0);
        return true;
    }
    case kwBEGIN_FLAG:
    // Flags and poles share one header and differ in the lookup and the end word. Mind the
    // argument order below: FGetObjectFlag takes the object first, FGetObjectPole the model.
    case kwBEGIN_POLE: {
        void *model = nullptr, *object = nullptr;
        if (!FlagModel(model, true) || !ReadObjectReference(object)) return false;
        void* target = nullptr;
        if (model != nullptr && object != nullptr)
            target = word == kwBEGIN_FLAG ? FGetObjectFlag(object, model)
                                          : FGetObjectPole(model, object);
        // A null target still goes through Lines, which consumes the section without setting
        // anything.
        return word == kwBEGIN_FLAG ? Lines(target, Kind::Flag, kwEND_FLAG)
                                    : Lines(target, Kind::Pole, kwEND_POLE);
    }
    // A single line with no end word that puts a model on a trunk or a link. BEGIN_PATTERN below
    // changes attributes of a model on one link.
    case kwPATTERN: {
        void *model = nullptr, *target = nullptr;
        if (!ReadReference(kwPATTERN_MODEL, F_PATTERN_MODEL_TYPE, model)) return false;
        if (IsWord(kwTRUNK)) {
            // A trunk is looked up as a group but gets the model through its own call,
            // FSetTrunkAttribute.
            if (!ReadReference(kwTRUNK, F_GROUP_TYPE, target)) return false;
            if (model != nullptr && target != nullptr)
                FSetTrunkAttribute(target, FPatternModel, model);
            return true;
        }
        if (!ReadLinkReference(target)) return false;
        if (model != nullptr && target != nullptr)
            FSetObjectAttribute(target, FPatternModel, model, 0);
        return true;
    }
    case kwBEGIN_PATTERN: {
        void *model = nullptr, *link = nullptr;
        if (!ReadReference(kwPATTERN_MODEL, F_PATTERN_MODEL_TYPE, model) ||
            !ReadLinkReference(link))
            return false;
        // Lines receives just the link, so the model is kept in the parser for
        // FSetPatternLinkAttribute. If either is missing, a null link is passed and the model goes
        // unused.
        patternModel_ = model;
        return Lines(model != nullptr && link != nullptr ? link : nullptr, Kind::Pattern,
                     kwEND_PATTERN);
    }
    // The header has a fixed order: owner, port number, port type.
    case kwBEGIN_PORT: {
        void* owner = nullptr;
        std::int32_t number = 0;
        int type = 0;
        if (!Expect(kwFObject) || !Reference(owner) || !Expect(kwFPortNumber) || !ReadInt(number) ||
            !Expect(kwFPortType) || !ReadValueWord(ValueWords::PortType, type))
            return false;
        // The owner decides which option applies: ports on flags are made whatever the options,
        // those on drawings follow the drawings option, and the rest follow topology. A missing
        // owner gives no port, but its lines are still read.
        const int ownerType = owner != nullptr ? FGetObjectType(owner) : 0;
        const bool made = ownerType == F_FLAG_TYPE      ? true
                          : ownerType == F_DRAWING_TYPE ? o_.drawings
                                                        : o_.topology;
        void* port = made && owner != nullptr ? FCreatePort(owner, number, type, 0) : nullptr;
        return Lines(port, Kind::Port, kwEND_PORT);
    }
    case kwBEGIN_RELATER: {
        void *a = nullptr, *b = nullptr;
        if (!Expect(kwFOrigin) || !Reference(a) || !Expect(kwFExtremity) || !Reference(b))
            return false;
        const int ta = a != nullptr ? FGetObjectType(a) : 0;
        const int tb = b != nullptr ? FGetObjectType(b) : 0;
        // The order of the tests matters: a flag at either end wins over a drawing, and a drawing
        // over the rest. A relater from a flag to a drawing is therefore made even with drawings
        // switched off, while one from a node to a drawing needs that option.
        const bool made = ta == F_FLAG_TYPE || tb == F_FLAG_TYPE         ? true
                          : ta == F_DRAWING_TYPE || tb == F_DRAWING_TYPE ? o_.drawings
                                                                         : o_.topology;
        void* relater = made ? FCreateRelater(a, b, 0) : nullptr;
        return Lines(relater, Kind::Relater, kwEND_RELATER);
    }
    case kwBEGIN_PROPERTY_VALUES:
        while (!Accept(kwEND_PROPERTY_VALUES)) {
            ObjectKey& key = propertyKey_;
            void* object = nullptr;
            if (!PropertyKey(key) || !Reference(object)) return false;
            // The property is resolved after the object has been read, because a property given by
            // name is searched for through the object.
            if (!PropertyValue(ResolveProperty(key, object), object)) return false;
        }
        return true;
    case kwBEGIN_LABELS: {
        void* object = nullptr;
        ObjectKey key;
        // Here the object comes before the property, the reverse of the property values above.
        if (!Reference(object) || !PropertyKey(key)) return false;
        void* property = ResolveProperty(key, object);
        // Must be set before Lines runs, as both the label move and LabelLine take the property
        // from here.
        property_ = property;
        return Lines(object != nullptr && property != nullptr ? object : nullptr, Kind::Label,
                     kwEND_LABELS);
    }
    default:
        return false;
    }
}

// Reads lines up to the end word. The words tested first are consumed in any kind of section but
// applied just to the kinds they suit, so an FXYPosition inside a pole section is read and
// dropped. Other lines are handled according to the kind.
bool DependencyParser::Lines(void* object, Kind kind, int end) {
    for (;;) {
        if (Accept(end)) return true;
        if (Peek().kind != TokenKind::Keyword) return false;
        const int word = Peek().keyword;
        bool ok = true;
        if (word == kwFXYPosition) {
            Advance();
            double x = 0, y = 0;
            if (!ReadReal(x) || !ReadReal(y)) return false;
            // The numbers have been consumed by now, so skipping a null object leaves the parser
            // at the next line.
            if (object == nullptr) continue;
            // The flag writer stores an offset under this word, whereas a port is moved to an
            // absolute place.
            if (kind == Kind::Flag) FMoveFlag(object, x, y, 0);
            if (kind == Kind::Port) FMovePort(object, x, y, FMoveMode, F_ABSOLUTE, 0);
            // A label is moved whatever the options.
            if (kind == Kind::Label) FMoveLabel(object, property_, x, y, 0);
            continue;
        }
        if (word == kwFPositionOnLink) {
            Advance();
            std::int32_t segment = 0;
            double fraction = 0;
            if (!ReadInt(segment) || !ReadReal(fraction)) return false;
            if (object != nullptr && kind == Kind::Port)
                FMovePort(object, 0.0, 0.0, FPositionOnLink, segment, fraction, 0);
            continue;
        }
        if (word == kwF_OBJECT_ENDPOINT || word == kwF_FLAG_ENDPOINT) {
            Advance();
            // This end hides the parameter of the same name inside this block; the test at the top
            // of the loop still uses the section's end word.
            const int end = word == kwF_OBJECT_ENDPOINT ? kObjectEndpoint : kFlagEndpoint;
            const bool pole = object != nullptr && kind == Kind::Pole;
            // An end is tied either to a port number or to a free point, the two forms that
            // WritePoleEnd produces.
            if (Accept(kwFPortNumber)) {
                std::int32_t n = 0;
                if (!ReadInt(n)) return false;
                if (pole) FChangePoleEndpoint(object, end, FPortNumber, n, 0);
            } else if (Accept(kwFPoint) || Accept(kwFExtremityPoint)) {
                double x = 0, y = 0;
                if (!ReadReal(x) || !ReadReal(y)) return false;
                if (pole) FChangePoleEndpoint(object, end, FPoint, x, y, 0);
            } else {
                return false;
            }
            continue;
        }
        if (word == kwFOriginPortNumber || word == kwFExtremityPortNumber) {
            Advance();
            std::int32_t n = 0;
            if (!ReadInt(n)) return false;
            // The same two words serve both ends of a relater; the word read picks the end to
            // change.
            if (object != nullptr && kind == Kind::Relater)
                FChangeRelaterEndpoint(object, word == kwFOriginPortNumber ? F_ORIGIN : F_EXTREMITY,
                                       FPortNumber, n, 0);
            continue;
        }
        if (word == kwFArrowMode) {
            Advance();
            int mode = 0;
            if (!ReadValueWord(ValueWords::Arrow, mode)) return false;
            if (object != nullptr && kind == Kind::Relater)
                FSetObjectAttribute(object, FArrowMode, mode, 0);
            continue;
        }
        // Label lines are split off before the general case, since their values belong to the pair
        // of object and property and not to the object itself.
        if (kind == Kind::Label) {
            if (!LabelLine(object)) return false;
            continue;
        }
        if (kind == Kind::Pattern) {
            LineValue v;
            // Text values are refused here, which leaves just numbers for the two calls below.
            if (!ReadLineValue(v, ok) || !ok || v.kind == LineValue::Text) return false;
            if (object == nullptr) continue;
            if (v.kind == LineValue::Real)
                FSetPatternLinkAttribute(patternModel_, object, v.code, v.d, 0);
            else
                FSetPatternLinkAttribute(patternModel_, object, v.code, v.i, 0);
            continue;
        }
        // Flags, poles, ports and relaters end up here. The object may be null, so the line is
        // read even when there is nothing to set it on.
        if (!ReadAttributeLine(object, ok) || !ok) return false;
    }
}

} // namespace

// Returns 0 on success and 1 on failure. The line is set in both cases, so after a failure it
// tells the caller how far the parser got. Changes made before the failure are not rolled back.
int ReadDependencyFile(TextFile& file, const NetReadOptions& options, long& line) {
    DependencyParser parser(file, options);
    const bool ok = parser.File();
    line = parser.Line();
    return ok ? 0 : 1;
}

} // namespace vesk
