// Attribute lists and handles through the C interface: UJournal with its
// array of slots, and the variadic exports, called through libffi with
// exactly the values each code takes.
//
// The input is a sequence of calls, read little-endian; past the end of the
// input every byte reads 0, and the sequence ends there.
//
//   call   := op:u8 and what that export takes, in order:
//     op % 14  0 UJournal            name:u8 flags:u8 n:u8 typed{n} list
//              1 FSetVeskDefault     list
//              2 FCreateNet          list
//              3 FCreateSubnet       handle list
//              4 FCreateNode         f64 f64 list
//              5 FCreateLink         list
//              6 FCreateParallelLink handle f64 f64 list
//              7 FCreateSublink      handle handle handle list
//              8 FAddLinkPoint       handle i32 list
//              9 FChangeLinkEndpoint handle i32 list
//             10 FMoveNode           handle f64 f64 i32 list
//             11 FMergeLists         n:u8 (n % 5) handle{n}
//             12 FSetUserData        handle string kind:u8 (1 i32, 2 f64, 3 string, 6 handle)
//             13 a list export       which:u8 handle handle i32 (see ListCall)
//   list   := n:u8 entry{n}; the target adds the closing 0
//   entry  := code:u8 then the code's values: a code index into the export's
//             codes (beyond them, a code no export reads), values as the
//             engine's code table gives them, in the export's context
//   int i32, unsigned u32, double f64
//   string := len:u8 (255: null) then len UTF-16LE units
//   handle := u8, an index into the handles (modulo their count)
//   array  := the count before it is i8, cut to -2..16; then 2 * count f64
//   typed  := kind:u8 (kind % 11 as UJournal's argument kinds) then its value
//   UJournal name: 0 FSetVeskDefault, 1 FCreateProperty, 2 FSetPropertyAttribute,
//             3 FCreateNode, else the engine's own handling of a null name.
//   UJournal flags: bit 0 null attribute array; bit 1 no closing 0: the entries
//             repeat to exactly the 4,096 entries the reader may read.
//
// The handles are every kind the engine hands out: live nets, subnets, nodes,
// links, groups and the default space; freed nodes and links; a foreign block
// with a node's tag; live, empty, query and freed lists; made-up lists in a
// block the target owns (well formed, and one whose header runs off its end);
// and whatever the calls return. Argument checking stays on (FErrorTesting is
// always set to 1): without it the caller vouches for every handle.
#include "attr_values.h"
#include "engine_session.h"
#include "fuzz_support.h"
#include "graph/open/engine_defaults.h"
#include "handle_pool.h"
#include "store/attr_list.h"
#include "vesk/vesk.h"

#include <algorithm>
#include <array>
#include <cstdint>
#include <deque>
#include <memory>
#include <span>
#include <string>
#include <type_traits>
#include <vector>

namespace {

using vesk::fuzz::ByteReader;
using vesk::fuzz::DoubleValue;
using vesk::fuzz::Fail;
using vesk::fuzz::Handles;
using vesk::fuzz::IntValue;
using vesk::fuzz::PointerValue;
using vesk::fuzz::Slot;
using vesk::fuzz::Value;
using vesk::fuzz::VarCall;

// ---- Codes and their values ----

// Codes that no export reads; a list may hold them anywhere.
constexpr std::int32_t kForeignCodes[] = {-1, 1, 999, 4000, 65536};

// The engine default that holds the caller's error callback: a function of ours.
constexpr std::int32_t kErrorCallbackCode = 1235;
void NoErrorCallback(int) {}

struct Export {
    std::vector<std::int32_t> codes;
    vesk::AttrDecodeRules rules;
};

std::vector<std::int32_t> KeywordCodes() {
    std::vector<std::int32_t> codes;
    for (const vesk::AttrCodeInfo& info : vesk::AttributeCodes())
        codes.push_back(info.code);
    return codes;
}

// The settable engine defaults, with and without keyword; the error callback
// gets a function of ours, argument checking stays on.
Export EngineDefaults() {
    Export e{{}, vesk::EngineDefaultDecodeRules()};
    for (const vesk::DefaultRow& row : vesk::EngineDefaultRows())
        if (row.settable && row.code != 0) e.codes.push_back(row.code);
    return e;
}

// The codes each variadic export accepts; any other code is skipped there.
const Export kNet{{FObjectNumber, FObjectName, FNotes}, {}};
const Export kNode{
    {FLineColor,      FLineStyle,      FMarkerColor,    FMarkerStyle,     FFillColor,
     FFillStyle,      FHatchIndex,     FTextColor,      FTextFont,        FTextPrecision,
     FTextAlignment,  FTextPath,       FSymmetry,       FFrameVisibility, FFrameFillColor,
     FFrameLineColor, FFrameFillStyle, FFrameLineStyle, FFrameHatchIndex, FLineWidth,
     FMarkerSize,     FTextSize,       FTextAngle,      FCharExpansion,   FCharSpacing,
     FRotation,       FXYScaling,      FFrameLineWidth, FXScaling,        FYScaling,
     FSymbol,         FDetectability,  FVisibility,     FHighlighting,    FPriority,
     FObjectNumber,   FObjectName,     FSelectability,  FMobility,        FResizing},
    {}};
const Export kLink{{FLineColor,         FLineStyle,       FFillColor,        FFillStyle,
                    FHatchIndex,        FLineWidth,       FDetectability,    FVisibility,
                    FHighlighting,      FPriority,        FOriginPortNumber, FExtremityPortNumber,
                    FLinkPoint,         FLinkPointsArray, FPatternModel,     FArrowMode,
                    FSegmentVisibility, FOriginNode,      FExtremityNode,    FObjectNumber,
                    FObjectName,        FSelectability,   FMobility},
                   {}};
constexpr vesk::AttrExtraCode kSpacingMode[] = {{1199, vesk::AttrForm::INT}};
const Export kParallel{{FLineColor, FLineStyle, FFillColor, FFillStyle, FHatchIndex, FLineWidth,
                        FDetectability, FVisibility, FHighlighting, FPriority, FPatternModel,
                        FArrowMode, FOrientation, FObjectNumber, FObjectName, FSelectability,
                        FMobility, 1199},
                       {.extra = kSpacingMode}};
const Export kSublink{{FLineColor, FLineStyle, FFillColor, FFillStyle, FHatchIndex, FLineWidth,
                       FDetectability, FVisibility, FHighlighting, FPriority, FPatternModel,
                       FArrowMode, FObjectNumber, FObjectName, FSelectability},
                      {}};
const Export kAddPoint{{FLinkPoint, FSegmentVisibility}, {}};
const Export kEndpoint{{FNode, FPortNumber, FPoint}, {}};
const Export kMoveMode{{FMoveMode}, {}};

const vesk::AttrLayout& LayoutOf(std::int32_t code, const vesk::AttrDecodeRules& rules) {
    static const vesk::AttrLayout none{};
    if (const vesk::AttrCodeInfo* info = vesk::FindAttributeCode(code))
        return vesk::ResolveAttrLayout(info->form, rules);
    for (const vesk::AttrExtraCode& extra : rules.extra)
        if (extra.code == code) return vesk::ResolveAttrLayout(extra.form, rules);
    return none;
}

class Decoder {
  public:
    Decoder(ByteReader& in, Handles& handles) : in_(in), handles_(handles) {}

    const char16_t* String() {
        const std::uint8_t n = in_.U8();
        if (n == 255) return nullptr;
        std::u16string& s = strings_.emplace_back();
        for (int k = 0; k < n; ++k)
            s.push_back(static_cast<char16_t>(in_.U16()));
        return s.c_str();
    }

    // Exactly 2 * count doubles, so a read past them is caught; none for
    // count <= 0.
    const double* Array(std::int32_t count) {
        if (count <= 0) return nullptr;
        auto& block = arrays_.emplace_back(std::make_unique<double[]>(2 * count));
        for (std::int32_t k = 0; k < 2 * count; ++k)
            block[k] = in_.F64();
        return block.get();
    }

    // One entry: the code and its values, in the export's context.
    std::vector<Value> Entry(const Export& e) {
        const std::uint8_t pick = in_.U8();
        const std::int32_t code =
            pick < e.codes.size()
                ? e.codes[pick]
                : kForeignCodes[(pick - e.codes.size()) % std::size(kForeignCodes)];
        std::vector<Value> values{IntValue(code)};
        if (pick >= e.codes.size()) return values;
        if (code == kErrorCallbackCode) {
            values.push_back(PointerValue(reinterpret_cast<const void*>(&NoErrorCallback)));
            return values;
        }
        const vesk::AttrLayout& layout = LayoutOf(code, e.rules);
        for (int k = 0; k < layout.count; ++k) {
            const vesk::AttrValueShape& shape = layout.values[k];
            Value v{shape.type, {}};
            switch (shape.format) {
            case vesk::AttrFormat::Count:
                v.i = static_cast<std::int8_t>(in_.U8());
                v.i = std::clamp(v.i, -2, 16);
                break;
            case vesk::AttrFormat::LinkPointPairs:
            case vesk::AttrFormat::PointPairs:
                if (shape.format == vesk::AttrFormat::PointPairs && k > 0)
                    values.back().i = std::clamp(values.back().i, -2, 16);
                v.p = Array(k > 0 ? values.back().i : 0);
                break;
            case vesk::AttrFormat::Object:
            case vesk::AttrFormat::ObjectList:
                v.p = handles_.Pick(in_);
                break;
            default:
                switch (shape.type) {
                case vesk::AttrValueType::Int:
                    v.i = in_.I32();
                    break;
                case vesk::AttrValueType::Unsigned:
                    v.u = in_.U32();
                    break;
                case vesk::AttrValueType::Double:
                    v.d = in_.F64();
                    break;
                case vesk::AttrValueType::String:
                    v.p = String();
                    break;
                case vesk::AttrValueType::Pointer:
                    v.p = handles_.Pick(in_);
                    break;
                }
            }
            values.push_back(v);
        }
        if (code == FErrorTesting) values[1].i = 1;
        return values;
    }

    std::vector<std::vector<Value>> Entries(const Export& e) {
        std::vector<std::vector<Value>> entries(in_.U8());
        for (auto& entry : entries)
            entry = Entry(e);
        return entries;
    }

    // A variadic list: the entries and the closing 0.
    std::vector<Value> List(const Export& e) {
        std::vector<Value> list;
        for (const auto& entry : Entries(e))
            list.insert(list.end(), entry.begin(), entry.end());
        list.push_back(IntValue(0));
        return list;
    }

    // UJournal's typed arguments: kind then value, closed by kind 0.
    std::vector<Value> Typed(vesk::AttrDecodeRules& rules) {
        std::vector<Value> args;
        const int n = in_.U8() % 8;
        for (int k = 0; k < n; ++k) {
            const std::int32_t kind = in_.U8() % 11;
            args.push_back(IntValue(kind));
            switch (kind) {
            case F_JOURNAL_END:
                return args;
            case F_JOURNAL_INT:
            case F_JOURNAL_CHAR:
            case F_JOURNAL_VALUE_TYPE:
            case F_JOURNAL_LONG:
                args.push_back(IntValue(in_.I32()));
                if (kind == F_JOURNAL_INT && args.back().i == F_DIRECT) rules.directProperty = true;
                if (kind == F_JOURNAL_VALUE_TYPE) rules.valueType = args.back().i;
                break;
            case F_JOURNAL_DOUBLE:
                args.push_back(DoubleValue(in_.F64()));
                break;
            case F_JOURNAL_STRING:
                args.push_back(PointerValue(String()));
                break;
            case F_JOURNAL_OBJECT:
            case F_JOURNAL_LIST:
                args.push_back(PointerValue(handles_.Pick(in_)));
                break;
            default:
                return args; // an unknown kind ends what the journal reads
            }
        }
        args.push_back(IntValue(F_JOURNAL_END));
        return args;
    }

  private:
    ByteReader& in_;
    Handles& handles_;
    std::deque<std::u16string> strings_;
    std::deque<std::unique_ptr<double[]>> arrays_;
};

// ---- The calls ----

Handles g_handles;
// Set by a call that may change a kept record in place: the records are then made again.
bool g_touched = false;

void Journal(ByteReader& in, Decoder& decode) {
    static const std::vector<std::int32_t> codes = KeywordCodes();
    static constexpr const char16_t* kNames[] = {u"FSetVeskDefault", u"FCreateProperty",
                                                 u"FSetPropertyAttribute", u"FCreateNode"};
    const std::uint8_t name = in.U8() % (std::size(kNames) + 1);
    const std::uint8_t flags = in.U8();
    Export e{codes, {}};
    const std::vector<Value> typed = decode.Typed(e.rules);
    e.rules.context = vesk::AttrContextOf(name < std::size(kNames) ? kNames[name] : u"");
    const auto entries = decode.Entries(e);

    std::vector<FAttrSlot> slots;
    if ((flags & 2) != 0) {
        for (std::size_t n = 0; n < vesk::kMaxAttrEntries; ++n) {
            const auto& entry = entries.empty() ? std::vector<Value>{IntValue(FBorder)}
                                                : entries[n % entries.size()];
            for (const Value& v : entry)
                slots.push_back(Slot(v));
        }
    } else {
        for (const auto& entry : entries)
            for (const Value& v : entry)
                slots.push_back(Slot(v));
        slots.push_back(Slot(IntValue(0)));
    }
    // A block of exactly the slots, so that a read past them is caught.
    auto block = std::make_unique<FAttrSlot[]>(slots.size());
    std::copy(slots.begin(), slots.end(), block.get());

    VarCall call;
    call.Add(PointerValue(name < std::size(kNames) ? kNames[name] : nullptr));
    call.Add(PointerValue((flags & 1) != 0 ? nullptr : block.get()));
    call.Add(typed);
    call.Call<void, const FChar*, const FAttrSlot*>(&UJournal);
}

void SetDefaults(Decoder& decode) {
    static const Export e = EngineDefaults();
    VarCall call;
    call.Add(decode.List(e));
    call.Call<void, int>(&FSetVeskDefault);
}

void ListCall(ByteReader& in, Handles& handles) {
    const std::uint8_t which = in.U8();
    void* a = handles.Pick(in);
    void* b = handles.Pick(in);
    const std::int32_t number = in.I32();
    auto* list = static_cast<FObjectList*>(a);
    switch (which % 7) {
    case 0:
        FInsertObjectInList(b, list, number);
        break;
    case 1:
        FRemoveObjectFromList(b, list);
        break;
    case 2:
        FClearList(list);
        break;
    case 3:
        FDeleteList(list);
        break;
    case 4:
        handles.AddList(FGetObjectsByCompareFunction(list, b, [](void*, void*) { return 1; }));
        break;
    case 5:
        g_touched = true;
        FMoveObjects(list, 1.0, -1.0, number);
        break;
    case 6: {
        double box[4];
        FGetObjectsBoundingBox(b, list, &box[0], &box[1], &box[2], &box[3]);
        break;
    }
    }
}

void OneCall(ByteReader& in, Handles& handles, Decoder& decode) {
    VarCall call;
    const int op = in.U8() % 14;
    if (op == 8 || op == 9 || op == 10 || op == 12) g_touched = true;
    switch (op) {
    case 0:
        Journal(in, decode);
        return;
    case 1:
        SetDefaults(decode);
        return;
    case 2:
        call.Add(decode.List(kNet));
        handles.Add(call.Call<void*, int>(&FCreateNet));
        return;
    case 3:
        call.Add(PointerValue(handles.Pick(in)));
        call.Add(decode.List(kNet));
        handles.Add(call.Call<void*, void*>(&FCreateSubnet));
        return;
    case 4:
        call.Add({DoubleValue(in.F64()), DoubleValue(in.F64())});
        call.Add(decode.List(kNode));
        handles.Add(call.Call<void*, double, double>(&FCreateNode));
        return;
    case 5:
        call.Add(decode.List(kLink));
        handles.Add(call.Call<void*, int>(&FCreateLink));
        return;
    case 6:
        call.Add({PointerValue(handles.Pick(in)), DoubleValue(in.F64()), DoubleValue(in.F64())});
        call.Add(decode.List(kParallel));
        handles.Add(call.Call<void*, void*, double, double>(&FCreateParallelLink));
        return;
    case 7:
        call.Add({PointerValue(handles.Pick(in)), PointerValue(handles.Pick(in)),
                  PointerValue(handles.Pick(in))});
        call.Add(decode.List(kSublink));
        handles.Add(call.Call<void*, void*, void*, void*>(&FCreateSublink));
        return;
    case 8:
        call.Add({PointerValue(handles.Pick(in)), IntValue(in.I32())});
        call.Add(decode.List(kAddPoint));
        call.Call<void, void*, int>(&FAddLinkPoint);
        return;
    case 9:
        call.Add({PointerValue(handles.Pick(in)), IntValue(in.I32())});
        call.Add(decode.List(kEndpoint));
        call.Call<void, void*, int>(&FChangeLinkEndpoint);
        return;
    case 10:
        call.Add({PointerValue(handles.Pick(in)), DoubleValue(in.F64()), DoubleValue(in.F64()),
                  IntValue(in.I32())});
        call.Add(decode.List(kMoveMode));
        call.Call<void, void*, double, double, int>(&FMoveNode);
        return;
    case 11: {
        const int n = in.U8() % 5;
        call.Add(IntValue(n));
        for (int k = 0; k < n; ++k)
            call.Add(PointerValue(handles.Pick(in)));
        handles.AddList(call.Call<FObjectList*, int>(&FMergeLists));
        return;
    }
    case 12: {
        call.Add({PointerValue(handles.Pick(in)), PointerValue(decode.String())});
        const std::uint8_t kind = in.U8();
        call.Add(IntValue(kind));
        if (kind == 1) call.Add(IntValue(in.I32()));
        if (kind == 2) call.Add(DoubleValue(in.F64()));
        if (kind == 3) call.Add(PointerValue(decode.String()));
        if (kind == 6) call.Add(PointerValue(handles.Pick(in)));
        call.Call<void, void*, const FChar*, int>(&FSetUserData);
        return;
    }
    case 13:
        ListCall(in, handles);
        return;
    }
}

} // namespace

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    vesk::fuzz::EngineSession& session = vesk::fuzz::EngineSession::Get(
        {[] { g_handles.BuildRecords(); }, [] { return !g_touched; }});
    vesk::fuzz::Scratch();
    Handles& handles = g_handles;
    g_touched = false;
    handles.BuildLists();
    ByteReader in(data, size);
    {
        Decoder decode(in, handles);
        while (!in.AtEnd())
            OneCall(in, handles, decode);
    }
    handles.ReleaseLists();
    session.EndInput();
    return 0;
}
