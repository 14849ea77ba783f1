// FLoadBinaryNet: a net rebuilt from a binary image through the engine's creation operations.
// The image is read whole and every count, length and reference is checked against the bytes
// left before anything is allocated or used; a broken image stops the load with 1506.
#include <cstdarg>
#include <string>
#include <vector>

#include "files/binary/binary_image.h"
#include "files/binary/binary_net.h"
#include "files/text/journal_pause.h"
#include "graph/compaction/compaction.h"
#include "platform/file/read_file.h"
#include "platform/text/format.h"
#include "platform/text/path.h"
#include "store/attribute_codes.h"
#include "store/call_frame.h"
#include "store/error_report.h"
#include "store/object_state.h"
#include "store/store.h"
#include "vesk/errors.h"
#include "vesk/vesk.h"

namespace vesk {

namespace {

using namespace binary_tag;

// Rebuilds a net from the bytes of a binary image. The export gathers its variable arguments into
// LoadOptions, reads the file whole and hands the bytes to BinaryLoad, whose Run takes the header
// and then one tagged section after another until the end tag. Object records and groups fill a
// shared table of entries in the order they come, and later references are numbers into it, so a
// record has to stand in the image before anything that refers to it. Content that is readable but
// does not fit the engine is skipped and the load goes on; a failed read or a broken count ends
// the whole load with null.
constexpr std::u16string_view kFunction = u"FLoadBinaryNet";

// netGiven is kept apart from net so that FNet with a null value is still tested as a net, instead
// of being taken as a request for a new one.
struct LoadOptions {
    const char16_t* file = nullptr;
    void* net = nullptr;
    bool netGiven = false;
    void* space = nullptr;
    std::vector<JournalArg> journal;
};

// Walks the list until code 0, which the caller must supply. va_arg cannot check types, so each
// case has to read exactly what the caller passed. A new option that carries a value needs its own
// case, or its value would be read as the next code. When an option is repeated, the last one
// counts.
LoadOptions ReadLoadOptions(int code, va_list args) {
    LoadOptions o;
    for (; code != 0; code = va_arg(args, int)) {
        o.journal.push_back(JournalInt(code));
        switch (code) {
        case FFileName:
            o.file = va_arg(args, const char16_t*);
            o.journal.push_back(JournalString(o.file));
            break;
        case FNet:
            o.net = va_arg(args, void*);
            o.netGiven = true;
            o.journal.push_back(JournalObject(o.net));
            break;
        case FSpace:
            o.space = va_arg(args, void*);
            o.journal.push_back(JournalObject(o.space));
            break;
        default: // FTopology, FPropertyValues, FLabels: accepted without a value
            break;
        }
    }
    // The loop stops before recording the closing 0, so it is added here to end the journaled list
    // as the caller's list ended.
    o.journal.push_back(JournalInt(0));
    return o;
}

// How a value of an attribute list travels for a code, so that a pair from the image is only
// handed to a list that reads the value as it was read.
bool TakesInt(int code) {
    const AttrCodeInfo* info = FindAttributeCode(code);
    if (info == nullptr) return false;
    // The range test depends on the order of the AttrForm enumerators: one inserted between
    // DETECTABILITY and TEXT_BK_COLOR would count as an int here.
    return info->form == AttrForm::INT || info->form == AttrForm::CHAR ||
           (info->form >= AttrForm::DETECTABILITY && info->form <= AttrForm::TEXT_BK_COLOR);
}

// An unknown code gives false, as in TakesInt, so its value is dropped and never passed on under a
// guessed type.
bool TakesReal(int code) {
    const AttrCodeInfo* info = FindAttributeCode(code);
    return info != nullptr && (info->form == AttrForm::DOUBLE || info->form == AttrForm::DOUBLE6);
}

// The entry when it is a record of that type: a reference of the image may name anything the
// table holds, and the operations are only handed what they take.
void* As(int type, void* entry) {
    // Null stands for both a missing entry and one of another type, so callers need a single test.
    return IsRecordOfType(type, entry) ? entry : nullptr;
}

// The three record types that memberships, property values and labels are applied to; entries of
// other types, such as groups, are passed over there.
bool IsElement(void* entry) {
    return IsRecordOfType(T_NOEUD, entry) || IsRecordOfType(T_ARC, entry) ||
           IsRecordOfType(T_HABILLAGE, entry);
}

// A value read by its code's kind.
struct Value {
    // Starts as 1, so only the real and string cases of ReadValue have to set it.
    int kind = 1; // 1 int (a short too), 2 real, 3 string
    std::int32_t i = 0;
    double d = 0;
    std::u16string s;
};

// State of one load. The reading methods return false only when the image itself is broken; an
// entry that cannot be applied still returns true once its bytes are consumed, which keeps the
// position right for whatever follows.
class BinaryLoad {
  public:
    // Neither the bytes nor the options are copied, so both must outlive this object.
    BinaryLoad(const unsigned char* data, std::size_t size, const LoadOptions& o)
        : in_(data, size), o_(o) {}

    // The net loaded into, or null when the image is refused (1506 reported).
    void* Run();

  private:
    // Returns false so that a check can end in "return Fail()". The flag serves code that cannot
    // return at once, as in the kCompactionNode case.
    bool Fail() {
        failed_ = true;
        return false;
    }
    bool Int(std::int32_t& v) { return in_.Int(v) || Fail(); }
    bool Real(double& v) { return in_.Real(v) || Fail(); }
    bool String(std::u16string& s) { return in_.String(s) || Fail(); }
    // The entry of a reference: null for 0 or a number without one.
    bool Ref(void*& object) {
        std::int32_t k = 0;
        if (!Int(k)) return false;
        // The bound is the table as filled so far. With entries 0 to 2 present, k = 2 resolves
        // while k = 3 gives null, even if a later record would take that number.
        object = k > 0 && static_cast<std::size_t>(k) < table_.size()
                     ? table_[static_cast<std::size_t>(k)]
                     : nullptr;
        return true;
    }
    bool ReadValue(int code, Value& v);
    void Apply(void* object, int code, const Value& v);
    bool ReadAttributes(void* object);
    bool ReadEnd(bool origin, void* link);
    bool ReadObject(int tag);
    bool ReadGroups();
    bool ReadMemberships();
    bool ReadValues();
    bool ReadLabels();
    bool ReadSpace();

    ImageReader in_;
    const LoadOptions& o_;
    // Starts with one null, so the first record lands at index 1. Each object record, group and
    // property name adds one entry, null when nothing was made or found; leaving one out would
    // shift all later numbers.
    std::vector<void*> table_{nullptr}; // number k is entry k; 0 stays none
    bool failed_ = false;
};

// The image carries no length for a value, so the width read here must be the one written for that
// code: two bytes for kind 5, four for a real or an int. A wrong width would misplace every read
// after it.
bool BinaryLoad::ReadValue(int code, Value& v) {
    // The caller reuses one Value for a whole record, so kind and string from the attribute before
    // must not remain.
    v = Value{};
    switch (GetAttributeValueKind(code)) {
    case 2:
        v.kind = 2;
        return Real(v.d);
    case 5: {
        std::int16_t s = 0;
        if (!in_.Short(s)) return Fail();
        // Keeps the sign: the bytes FF FF give -1, not 65535.
        v.i = s;
        return true;
    }
    case FSymbol:
    case FPatternModel:
        v.kind = 3;
        return String(v.s);
    default:
        return Int(v.i);
    }
}

// A null object means the value was read only to get past it. There is no result, because a value
// that does not fit its code is dropped without stopping the load.
void BinaryLoad::Apply(void* object, int code, const Value& v) {
    if (object == nullptr) return;
    if (code == FPatternModel) {
        // The image names the model, while the attribute takes the object, hence the lookup. An
        // unknown name reports its own error and leaves the attribute alone.
        void* model = FGetObjectByName(F_PATTERN_MODEL_TYPE, v.s.c_str());
        if (model == nullptr) {
            SetEngineError(text::Format(u"FLoadBinaryNet : %s", v.s), FERR_NO_SUCH_PATTERN_MODEL);
            return;
        }
        FSetObjectAttribute(object, code, model, 0);
    } else if (code == FSymbol && v.kind == 3) {
        FSetObjectAttribute(object, code, v.s.c_str(), 0);
    } else if (v.kind == 2 && TakesReal(code)) {
        FSetObjectAttribute(object, code, v.d, 0);
    } else if (v.kind == 1 && TakesInt(code)) {
        FSetObjectAttribute(object, code, static_cast<int>(v.i), 0);
    }
}

// Reads codes, each followed by its value, until the record end tag 18. Tags and attribute codes
// share one stream of ints, so 16, 17 and 18 are never treated as attributes here. The object may
// be null; the bytes are consumed all the same.
bool BinaryLoad::ReadAttributes(void* object) {
    bool own = true; // before any section tag, and under 16
    Value v;
    std::u16string subName;
    for (;;) {
        std::int32_t code = 0;
        if (!Int(code)) return false;
        if (code == kRecordEnd) return true;
        if (code == kEffects || code == kSubEffects) {
            // After 17 each entry is a code, a value and a name; a 16 switches back to plain pairs
            // of code and value.
            own = code == kEffects;
            continue;
        }
        if (own) {
            if (!ReadValue(code, v)) return false;
            Apply(object, code, v);
            continue;
        }
        // A sub-graphic effect: read with its name, not applied.
        if (GetAttributeValueKind(code) == 2 ? !Real(v.d) : !Int(v.i)) return false;
        // The name follows a value that is four bytes whatever its kind; the short and string
        // forms of ReadValue do not occur in this part.
        if (!String(subName)) return false;
    }
}

// The coordinates are present only for port -1, so an end takes 12 bytes then and 4 otherwise.
// They are read before the link is tested, so that a null link still moves the reader past them.
bool BinaryLoad::ReadEnd(bool origin, void* link) {
    std::int32_t port = 0;
    if (!Int(port)) return false;
    double x = 0, y = 0;
    if (port == -1 && (!Real(x) || !Real(y))) return false;
    if (link == nullptr) return true;
    const int end = origin ? F_ORIGIN : F_EXTREMITY;
    // Port 0 leaves the end as the link was made.
    if (port == -1)
        FChangeLinkEndpoint(link, end, FPoint, x, y, 0);
    else if (port != 0)
        FChangeLinkEndpoint(link, end, FPortNumber, static_cast<int>(port), 0);
    return true;
}

// Reads the name, then the fields of the tag, makes or finds the object, gives it its number and
// reads its attributes. When no object results, the record is still read to its end and keeps its
// number.
bool BinaryLoad::ReadObject(int tag) {
    std::u16string name;
    if (!String(name)) return false;
    // An empty name selects the creation call without FObjectName. The pointer refers to the local
    // string, which lives until the function returns.
    const char16_t* n = name.empty() ? nullptr : name.c_str();
    void* object = nullptr;
    double x = 0, y = 0;
    switch (tag) {
    case kDrawing:
    case kNode:
        if (!Real(x) || !Real(y)) return false;
        object =
            tag == kDrawing
                ? (n != nullptr ? FCreateDrawing(x, y, FObjectName, n, 0) : FCreateDrawing(x, y, 0))
                : (n != nullptr ? FCreateNode(x, y, FObjectName, n, 0) : FCreateNode(x, y, 0));
        break;
    case kLink: {
        void *origin = nullptr, *extremity = nullptr;
        if (!Ref(origin) || !Ref(extremity)) return false;
        // An end that is not a node counts as absent, and the link is then created with only the
        // ends that remain.
        origin = As(T_NOEUD, origin);
        extremity = As(T_NOEUD, extremity);
        if (origin != nullptr && extremity != nullptr)
            object = n != nullptr ? FCreateLink(FOriginNode, origin, FExtremityNode, extremity,
                                                FObjectName, n, 0)
                                  : FCreateLink(FOriginNode, origin, FExtremityNode, extremity, 0);
        else if (origin != nullptr)
            object = n != nullptr ? FCreateLink(FOriginNode, origin, FObjectName, n, 0)
                                  : FCreateLink(FOriginNode, origin, 0);
        else if (extremity != nullptr)
            object = n != nullptr ? FCreateLink(FExtremityNode, extremity, FObjectName, n, 0)
                                  : FCreateLink(FExtremityNode, extremity, 0);
        else
            object = n != nullptr ? FCreateLink(FObjectName, n, 0) : FCreateLink(0);
        // An end without its node is passed as null, so its port is read but not applied. The
        // origin comes first in the image, and the || keeps that order.
        if (!ReadEnd(true, origin != nullptr ? object : nullptr) ||
            !ReadEnd(false, extremity != nullptr ? object : nullptr))
            return false;
        std::int32_t count = 0;
        if (!Int(count)) return false;
        // A point is two reals, 8 bytes: with 80 bytes left, a count of 11 is refused before the
        // loop starts.
        if (count < 0 || static_cast<std::size_t>(count) > in_.Left() / 8) return Fail();
        // Link points are numbered from 1, so the loop index is passed on as it is.
        for (std::int32_t i = 1; i <= count; ++i) {
            if (!Real(x) || !Real(y)) return false;
            if (object != nullptr) FAddLinkPoint(object, static_cast<int>(i), FLinkPoint, x, y, 0);
        }
        break;
    }
    case kParallelLink: {
        void* reference = nullptr;
        if (!Ref(reference) || !Real(x) || !Real(y)) return false;
        if ((reference = As(T_ARC, reference)) != nullptr)
            object = n != nullptr ? FCreateParallelLink(reference, x, y, FObjectName, n, 0)
                                  : FCreateParallelLink(reference, x, y, 0);
        break;
    }
    case kNodeOnLink: {
        void* link = nullptr;
        std::int32_t mode = 0;
        double position = 0;
        // The image holds the mode before the position, while FCreateNodeOnLink takes the position
        // first.
        if (!Ref(link) || !Int(mode) || !Real(position)) return false;
        if ((link = As(T_ARC, link)) != nullptr)
            object = n != nullptr ? FCreateNodeOnLink(link, position, static_cast<int>(mode),
                                                      FObjectName, n, 0)
                                  : FCreateNodeOnLink(link, position, static_cast<int>(mode), 0);
        break;
    }
    case kSublink: {
        void *parent = nullptr, *origin = nullptr, *extremity = nullptr;
        if (!Ref(parent) || !Ref(origin) || !Ref(extremity)) return false;
        origin = As(T_NOEUD, origin);
        extremity = As(T_NOEUD, extremity);
        // Only the parent is required; an origin or extremity that did not resolve is handed on as
        // null.
        if ((parent = As(T_ARC, parent)) != nullptr)
            object = n != nullptr ? FCreateSublink(parent, origin, extremity, FObjectName, n, 0)
                                  : FCreateSublink(parent, origin, extremity, 0);
        if (!ReadEnd(true, object) || !ReadEnd(false, object)) return false;
        break;
    }
    case kCompactionNode: {
        std::int32_t count = 0;
        if (!Real(x) || !Real(y) || !Int(count)) return false;
        // A reference takes 4 bytes, which bounds the count by the bytes left.
        if (count < 0 || static_cast<std::size_t>(count) > in_.Left() / 4) return Fail();
        FObjectList* list = FCreateList();
        for (std::int32_t i = 0; i < count; ++i) {
            void* node = nullptr;
            // Leaves the loop, not the function, so that the list is still freed below; failed_
            // then carries the failure past that point.
            if (!Ref(node)) break;
            if (As(T_NOEUD, node) != nullptr) FInsertObjectInList(node, list, 0);
        }
        // Without a single usable node no compaction is made and the record's entry stays null.
        if (!failed_ && list != nullptr && list->count > 0) {
            object = FCreateCompactionNode(x, y, list, 0);
            if (object != nullptr && n != nullptr) FSetObjectAttribute(object, FObjectName, n, 0);
        }
        FDeleteList(list);
        if (failed_) return false;
        break;
    }
    case kCompactionLink: {
        void* link = nullptr;
        if (!Ref(link)) return false;
        // The link that stands for the compacted one, made when its fold was rebuilt.
        if (IsRecordOfType(T_ARC, link)) {
            // What stands for the link may be a record of another type, so only an arc is taken.
            // No link is created here: the entry and the attributes go to the one that already
            // exists, which requires the compaction's record to come earlier in the image.
            Record* standing = GetCompactingObject(static_cast<Record*>(link));
            if (standing != nullptr && standing->tag == T_ARC) object = standing;
        }
        if (object != nullptr && n != nullptr) FSetObjectAttribute(object, FObjectName, n, 0);
        break;
    }
    // Run passes only tags 3 to 10, and each has a case above. A tag added to that range without a
    // case would end here as a broken image.
    default:
        return Fail();
    }
    // Done even for a null object, and before the attributes, so that the number depends only on
    // the record's place in the image.
    table_.push_back(object);
    return ReadAttributes(object);
}

// Groups and properties are looked up by name, not created, so they must already exist for
// memberships and values to take effect. They continue the numbering of the objects: if the table
// holds 5 entries, a group with two properties takes 5, and its properties 6 and 7.
bool BinaryLoad::ReadGroups() {
    std::int32_t count = 0;
    if (!Int(count)) return false;
    // Each group takes at least its name's count and the empty string.
    if (count < 0 || static_cast<std::size_t>(count) > in_.Left() / 8) return Fail();
    std::u16string name, propertyName;
    for (std::int32_t g = 0; g < count; ++g) {
        if (!String(name)) return false;
        void* group = name.empty() ? nullptr : FGetObjectByName(F_GROUP_TYPE, name.c_str());
        table_.push_back(group);
        // The group's properties by name, looked up once per group.
        FObjectList* properties = group != nullptr ? FGetGroupProperties(group) : nullptr;
        for (;;) {
            if (!String(propertyName)) {
                FDeleteList(properties);
                return false;
            }
            // An empty string closes the group's property names and takes no number itself.
            if (propertyName.empty()) break;
            // A name the group lacks still takes its number, as none: the numbers after it
            // keep pointing at what the writer numbered.
            void* found = nullptr;
            for (const FListCell* c = properties != nullptr ? properties->first : nullptr;
                 c != nullptr && found == nullptr; c = c->next) {
                const char16_t* pn = RecGetString(static_cast<Record*>(c->value), A_VARAPP_NOM);
                if (pn != nullptr && propertyName == pn) found = c->value;
            }
            table_.push_back(found);
        }
        FDeleteList(properties);
    }
    return true;
}

// Pairs of object and group numbers, closed by a 0 in the object's place. The object is read with
// Int, not Ref, because Ref gives null both for the closing 0 and for a number without an entry.
bool BinaryLoad::ReadMemberships() {
    for (;;) {
        std::int32_t k = 0;
        if (!Int(k)) return false;
        if (k == 0) return true;
        void* object =
            k > 0 && static_cast<std::size_t>(k) < table_.size() ? table_[std::size_t(k)] : nullptr;
        void* group = nullptr;
        if (!Ref(group)) return false;
        if (IsElement(object) && IsRecordOfType(T_CLASSE, group))
            FInsertObjectInGroup(group, object);
    }
}

// Each entry is a type, an object, a property and a value; type -1 closes the section.
bool BinaryLoad::ReadValues() {
    for (;;) {
        std::int32_t type = 0;
        if (!Int(type)) return false;
        if (type == -1) return true;
        void *object = nullptr, *property = nullptr;
        if (!Ref(object) || !Ref(property)) return false;
        // The value is read by the type the image gives, so that a mismatch skips it whole.
        Value v;
        // A type other than 1, 2 or 3 leaves the value's length unknown, so nothing after it could
        // be found; the last arm marks the load as failed and makes the condition true.
        if (type == 1 ? !Int(v.i) : type == 2 ? !Real(v.d) : type == 3 ? !String(v.s) : !Fail())
            return false;
        if (!IsElement(object) || !IsRecordOfType(T_VARAPP, property)) continue;
        // The property's own type must equal the image's, since the setter is handed an int, a
        // real or a string according to it.
        if (RecGetInt(static_cast<Record*>(property), A_VARAPP_TYPEVAR) != type) continue;
        if (type == 1) FSetPropertyValue(property, object, static_cast<int>(v.i), 0);
        if (type == 2) FSetPropertyValue(property, object, v.d, 0);
        if (type == 3) FSetPropertyValue(property, object, v.s.c_str(), 0);
    }
}

// Entries of object, property, code and value, closed by a 0 in the object's place. An entry whose
// object or property did not resolve is read to its end before it is skipped.
bool BinaryLoad::ReadLabels() {
    for (;;) {
        void *object = nullptr, *property = nullptr;
        std::int32_t k = 0;
        if (!Int(k)) return false;
        if (k == 0) return true;
        object =
            k > 0 && static_cast<std::size_t>(k) < table_.size() ? table_[std::size_t(k)] : nullptr;
        std::int32_t code = 0;
        if (!Ref(property) || !Int(code)) return false;
        const bool known = IsElement(object) && IsRecordOfType(T_VARAPP, property);
        // A position is two reals, while ReadValue takes one value per code, so it is handled
        // before that call.
        if (code == FXYPosition) {
            double x = 0, y = 0;
            if (!Real(x) || !Real(y)) return false;
            if (known) FMoveLabel(object, property, x, y, 0);
            continue;
        }
        Value v;
        if (!ReadValue(code, v)) return false;
        if (!known) continue;
        if (v.kind == 2 && TakesReal(code))
            FSetLabelAttribute(object, property, static_cast<int>(code), v.d, 0);
        else if (v.kind == 1 && TakesInt(code))
            FSetLabelAttribute(object, property, static_cast<int>(code), static_cast<int>(v.i), 0);
    }
}

bool BinaryLoad::ReadSpace() {
    std::int32_t colour = 0;
    double symbol = 0, label = 0;
    if (!Int(colour) || !Real(symbol) || !Real(label)) return false;
    // The three values are consumed in any case, but applied only when the caller passed a space
    // that the export accepted.
    if (o_.space != nullptr)
        FSetSpaceAttribute(o_.space, FBackgroundColor, static_cast<int>(colour), FSymbolScaling,
                           symbol, FLabelScaling, label, 0);
    return true;
}

// Until a net is at hand, a failure returns null directly; from then on each failure breaks out of
// the loop to the cleanup at the end. The only successful way out is the end tag.
void* BinaryLoad::Run() {
    std::int32_t version = 0, marker = 0, count = 0;
    std::u16string netName;
    // The version is read past without being compared with anything; the marker is what identifies
    // the image.
    if (!Int(version) || !Int(marker) || marker != kHeader || !String(netName) || !Int(count))
        return nullptr;
    // Each object record takes at least its tag, its name's count and its end.
    if (count < 0 || static_cast<std::size_t>(count) > in_.Left() / 12) return nullptr;
    // One more than the count for the null at index 0. The count only sizes the table and is not
    // compared with the records read; groups and properties may grow the table further.
    table_.reserve(static_cast<std::size_t>(count) + 1);

    void* net = o_.net;
    if (!o_.netGiven)
        net = netName.empty() ? FCreateNet(0) : FCreateNet(FObjectName, netName.c_str(), 0);
    else if (!netName.empty())
        FSetObjectAttribute(net, FObjectName, netName.c_str(), 0);
    if (net == nullptr) return nullptr;
    // The creation calls name no net, so the one being loaded has to be current before the first
    // record. The export puts the earlier one back.
    FSetCurrentNet(net);

    for (;;) {
        std::int32_t tag = 0;
        if (!Int(tag)) break;
        if (tag == kImageEnd) return net;
        bool ok = false;
        switch (tag) {
        case kSpace:
            ok = ReadSpace();
            break;
        case kBinding: {
            void *master = nullptr, *object = nullptr;
            // Reflects only whether both numbers could be read; a pair that cannot be bound is
            // skipped and the load goes on.
            ok = Ref(master) && Ref(object);
            const auto bindable = [](void* p) {
                return IsRecordOfType(T_NOEUD, p) || IsRecordOfType(T_HABILLAGE, p);
            };
            if (ok && bindable(master) && bindable(object)) FBindObject(master, object);
            break;
        }
        case kGroups:
            ok = ReadGroups();
            break;
        case kMemberships:
            ok = ReadMemberships();
            break;
        case kPropertyValues:
            ok = ReadValues();
            break;
        case kLabels:
            ok = ReadLabels();
            break;
        default:
            // Accepts the object tags 3 to 10. Any other tag, such as a stray record end 18,
            // breaks the load.
            ok = tag >= kDrawing && tag <= kCompactionLink && ReadObject(tag);
            break;
        }
        if (!ok) break;
    }
    // The image broke off before its end: a net made for it goes again.
    if (!o_.netGiven) FDeleteNet(net);
    // A net passed in by the caller is not deleted and keeps what was loaded before the break.
    return nullptr;
}

} // namespace

} // namespace vesk

using namespace vesk;

// The arguments are copied out before RunExport, because the lambda has no variable arguments of
// its own to read.
extern "C" VESK_API void* FLoadBinaryNet(int code, ...) {
    va_list args;
    va_start(args, code);
    const LoadOptions options = ReadLoadOptions(code, args);
    va_end(args);
    return RunExport<void*>(kFunction, nullptr, [&](CallFrame& f) -> void* {
        if (!f.Enter()) return nullptr;
        // Comes before the checks below, so a call that they refuse has been handed to the journal
        // too.
        f.Journal(options.journal);
        if (!IsEngineOpen() || options.file == nullptr) return nullptr;
        if (options.netGiven &&
            (!IsRecordOfType(T_RESEAU, options.net) || IsObjectAbsent(options.net))) {
            f.Check(false, FERR_NO_SUCH_NETWORK);
            return nullptr;
        }
        // A working copy, since a space that fails its test is dropped and the load goes on
        // without it, whereas an unusable net has stopped the call above.
        LoadOptions o = options;
        if (o.space != nullptr && (!IsRecordOfType(T_ESPACE, o.space) || IsObjectAbsent(o.space)))
            o.space = nullptr;

        std::string bytes;
        if (file::ReadRegularFile(text::ToOsPath(o.file), bytes) != file::ReadStatus::Ok) {
            f.Check(false, FERR_CANNOT_OPEN_FILE);
            return nullptr;
        }
        // Run changes the current net, so the caller's is noted first.
        Record* remembered = GetCurrentNet();
        void* net = nullptr;
        {
            // Lasts for this block only, which holds all the engine calls made by the load; the
            // single entry for the whole load was given to the journal above.
            const JournalPause pause;
            BinaryLoad load(reinterpret_cast<const unsigned char*>(bytes.data()), bytes.size(), o);
            net = load.Run();
        }
        // Applies to success and failure alike, so the caller gets the loaded net from the result,
        // not as the current net. If none was current before, the loaded net stays current. The
        // remembered record is tested again because the load has run in between.
        if (remembered != nullptr && GetCurrentNet() != remembered &&
            IsRecordOfType(T_RESEAU, remembered) && !IsObjectAbsent(remembered))
            FSetCurrentNet(remembered);
        // Reported whatever the checking: a load that stopped half-way never passes for one.
        if (net == nullptr) SetEngineError(kFunction, FERR_SAVE_FILES);
        return net;
    });
}
