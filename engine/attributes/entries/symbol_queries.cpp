// FGetSymbolBoundary, FGetSymbolFrame, FGetSymbolParents, FIsSymbolLoaded and
// FGetSubsymbolFiles: what a symbol is bounded by and which symbols it draws or is drawn by.
#include <cstdlib>
#include <new>
#include <string_view>
#include <unordered_set>
#include <vector>

#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status_chain.h"
#include "graph/open/symbols_default.h"
#include "graph/query/object_list.h"
#include "store/call_frame.h"
#include "store/result_list.h"
#include "store/store.h"
#include "store/type_list.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// FGetSymbolBoundary returns one of these two codes, and the code tells the caller how to read the
// points: a polygon gives its vertices, a circle gives two stored points, X1 Y1 and X2 Y2.
constexpr int kPolygonBoundary = 1110;
constexpr int kCircleBoundary = 1111;
// These are compared with the form stored in the frame record, so they must match what is written
// there. FGetSymbolFrame returns the stored form itself.
constexpr int kFramePolygon = 1236;
constexpr int kFrameEllipse = 1237;

// A caller-owned copy of the points, released with FFree.
double* CopyPoints(const std::vector<double>& xy) {
    // An empty list gives null without calling malloc, whose answer for zero bytes may itself be
    // null. The null test below therefore means a real allocation failure.
    if (xy.empty()) return nullptr;
    auto* array = static_cast<double*>(std::malloc(xy.size() * sizeof(double)));
    if (array == nullptr) throw std::bad_alloc();
    std::copy(xy.begin(), xy.end(), array);
    return array;
}

// The symbol a subsymbol item belongs to.
Record* ContainingSymbol(Record* sub) {
    // The way up has two steps, from the subsymbol to its item and from the item to the symbol. A
    // subsymbol without an item has no container and gives null.
    Record* item = RecGetOwner(R_ITEM_SOUSFIG, sub);
    return item != nullptr ? RecGetOwner(R_FIGURINE_ITEM, item) : nullptr;
}

// Symbols listed once each, in the order met; a null list when there is none.
struct SymbolNames {
    // The names keep the order of the result while the set holds the records already met. Both are
    // filled by Add, and Take reads the names once the walk is over.
    std::vector<void*> names;
    std::unordered_set<const Record*> seen;
    void Add(Record* symbol) {
        // Duplicates are told by record, not by name, so a symbol that draws another one three
        // times is listed once.
        if (symbol == nullptr || !seen.insert(symbol).second) return;
        const char16_t* name = RecGetString(symbol, A_FIGURINE_NOM);
        // A symbol without a name is listed as an empty text, so no entry is a null pointer. The
        // pointer kept is the one RecGetString gave; no copy is made here.
        names.push_back(const_cast<char16_t*>(name != nullptr ? name : u""));
    }
    // Each cell is put in front of the chain, so the names are walked backwards to come out in the
    // order met: for A, B, C the chain grows as C, then B C, then A B C.
    FObjectList* Take() const {
        ResultCell* chain = nullptr;
        for (auto it = names.rbegin(); it != names.rend(); ++it)
            chain = PrependResult(*it, chain);
        return WrapResultList(chain);
    }
};

bool IsEmptyName(const FChar* name) {
    return name == nullptr || name[0] == 0;
}

// The subsymbol items that draw the symbol, oldest first.
template <class Visit> void ForEachUse(Record* symbol, Visit&& visit) {
    // The walk ends on null or when it comes back to the symbol that owns the chain. The next
    // record is read from the current one after the visit, so a visitor must not delete the record
    // it is given.
    for (Record* sub = RecLastMember(R_FIGURINE_SOUSFIG, symbol); sub != nullptr && sub != symbol;
         sub = RecPrevMember(R_FIGURINE_SOUSFIG, sub))
        visit(sub);
}

// The view refers to the text in place, so it must be used before that name can change. A missing
// name reads as empty.
std::u16string_view InstanceName(const Record* sub) {
    const char16_t* name = RecGetString(sub, A_SOUSFIG_NOM);
    return name != nullptr ? name : u"";
}

} // namespace
} // namespace vesk

using namespace vesk;

// Returns the kind of the boundary, or 0 when the symbol is not found or has no contour of a known
// type. The points are a malloc copy that the caller then owns.
extern "C" VESK_API int FGetSymbolBoundary(const FChar* name, int* count, double** points) {
    // The count is cleared before RunExport, so it reads 0 on each path that returns early.
    if (count != nullptr) *count = 0;
    return RunExport<int>(u"FGetSymbolBoundary", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        Record* symbol = LoadSymbol(name);
        if (symbol == nullptr) return 0;
        std::vector<double> xy;
        int result = 0;
        // Both kinds of contour share one chain; the symbol has at most one.
        Record* contour = FirstMemberOrNull(R_FIGURINE_CTPG, symbol);
        // The record's tag tells a circle from a polygon, because the relation holds both types.
        if (contour != nullptr && contour->tag == T_CTCL) {
            // A circle gives four doubles, so the caller receives a count of 2.
            xy = {RecGetDouble(contour, A_CTCL_X1), RecGetDouble(contour, A_CTCL_Y1),
                  RecGetDouble(contour, A_CTCL_X2), RecGetDouble(contour, A_CTCL_Y2)};
            result = kCircleBoundary;
        } else if (contour != nullptr && contour->tag == T_CTPG) {
            // The chain runs newest first; the caller gets them as added.
            const int limit = RecGetInt(contour, A_CTPG_NBPOINT);
            // The stored point count caps the walk: with a limit of 3 it stops at 6 doubles, even
            // if the chain holds more points. A shorter chain simply gives fewer.
            for (Record* p = RecLastMember(R_CTPG_PTCT, contour);
                 p != nullptr && p != contour && static_cast<int>(xy.size()) < 2 * limit;
                 p = RecPrevMember(R_CTPG_PTCT, p))
                xy.insert(xy.end(), {RecGetDouble(p, A_PTCT_X), RecGetDouble(p, A_PTCT_Y)});
            result = kPolygonBoundary;
        } else {
            return 0;
        }
        // Passing null for either pointer asks for the kind alone. Nothing is allocated then,
        // since the caller would have no way to release it.
        if (count == nullptr || points == nullptr) return result;
        *points = CopyPoints(xy);
        *count = static_cast<int>(xy.size() / 2);
        return result;
    });
}

// Returns the stored form of the frame and, when both pointers are given, a copy of its points.
// Both outputs are cleared before anything can fail, so an early return leaves a null array and a
// count of 0.
extern "C" VESK_API int FGetSymbolFrame(const FChar* name, int* count, double** points) {
    if (count != nullptr) *count = 0;
    if (points != nullptr) *points = nullptr;
    return RunExport<int>(u"FGetSymbolFrame", 0, [&](CallFrame& f) -> int {
        if (!f.Enter()) return 0;
        Record* symbol = LoadSymbol(name);
        Record* frame = symbol != nullptr ? FirstMemberOrNull(R_FIGURINE_CADRE, symbol) : nullptr;
        if (frame == nullptr) return 0;
        const int form = RecGetInt(frame, A_CADRE_FORME);
        // The table is one flat array of doubles: n outline points as x and y pairs, followed for
        // an ellipse by four more values.
        const auto* table = static_cast<const double*>(RecGetPointer(frame, A_CADRE_TABPOINTS));
        const int n = RecGetInt(frame, A_CADRE_NBPOINTS);
        std::vector<double> xy;
        if (table != nullptr && n >= 0 && form == kFramePolygon) {
            // For n = 4 this copies the doubles 0 to 7, the outline alone.
            xy.assign(table, table + 2 * n);
        } else if (table != nullptr && n >= 0 && form == kFrameEllipse) {
            // The centre and the half-axes follow the outline points.
            const double cx = table[2 * n], cy = table[2 * n + 1];
            // An ellipse is given as its centre and the centre moved by both half-axes: centre 10,
            // 20 with half-axes 5 and 3 gives the points 10, 20 and 15, 23.
            xy = {cx, cy, cx + table[2 * n + 2], cy + table[2 * n + 3]};
        }
        if (count != nullptr && points != nullptr) {
            *points = CopyPoints(xy);
            *count = static_cast<int>(xy.size() / 2);
        }
        // A form other than the two known ones, or a missing table, still returns the form, with
        // no points and a count of 0.
        return form;
    });
}

// Lists the symbols that draw the named one, by going from each of its uses up to the symbol
// containing that use. A use without a container is skipped by Add.
extern "C" VESK_API FObjectList* FGetSymbolParents(const FChar* name) {
    return RunExport<FObjectList*>(
        u"FGetSymbolParents", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter() || IsEmptyName(name)) return nullptr;
            Record* symbol = LoadSymbol(name);
            // The engine's default symbol gets no list, just like a symbol that is not found.
            if (symbol == nullptr || symbol == GetEngineDefaultSymbol()) return nullptr;
            SymbolNames parents;
            ForEachUse(symbol, [&](Record* sub) { parents.Add(ContainingSymbol(sub)); });
            return parents.Take();
        });
}

// Asks FindSymbolByName rather than LoadSymbol, because the question is whether the symbol is
// already there.
extern "C" VESK_API int FIsSymbolLoaded(const FChar* name) {
    return RunExport<int>(u"FIsSymbolLoaded", 0, [&](CallFrame& f) -> int {
        if (!f.Enter() || IsEmptyName(name)) return 0;
        return FindSymbolByName(name) != nullptr ? 1 : 0;
    });
}

// Works in two ways. With a symbol name it looks through that symbol's items and lists what the
// instances named subsymbol draw; with a null name it looks through the uses of each symbol in the
// store. An empty symbol name is not null and takes the first way.
extern "C" VESK_API FObjectList* FGetSubsymbolFiles(const FChar* symbolName,
                                                    const FChar* subsymbol) {
    return RunExport<FObjectList*>(
        u"FGetSubsymbolFiles", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter() || IsEmptyName(subsymbol)) return nullptr;
            const std::u16string_view instance = subsymbol;
            SymbolNames drawn;
            if (symbolName != nullptr) {
                Record* symbol = LoadSymbol(symbolName);
                if (symbol == nullptr || symbol == GetEngineDefaultSymbol()) return nullptr;
                for (Record* item = RecLastMember(R_FIGURINE_ITEM, symbol);
                     item != nullptr && item != symbol;
                     item = RecPrevMember(R_FIGURINE_ITEM, item)) {
                    // Items of other kinds are skipped before GetItemRecord, since its result is
                    // read as a subsymbol below.
                    if (RecGetInt(item, A_ITEM_CODE) != kItemSubsymbol) continue;
                    Record* sub = GetItemRecord(item);
                    // Instance names must match exactly, by code units. Several instances may
                    // share a name, and Add merges those that draw the same symbol.
                    if (sub != nullptr && InstanceName(sub) == instance)
                        drawn.Add(RecGetOwner(R_FIGURINE_SOUSFIG, sub));
                }
                return drawn.Take();
            }
            // The list of a type closes on its head record, so the walk has to stop there as well
            // as on null.
            const Record* head = RecTypeHead(T_FIGURINE);
            for (Record* symbol = RecFirstOfType(T_FIGURINE); symbol != nullptr && symbol != head;
                 symbol = RecNextOfType(T_FIGURINE, symbol))
                ForEachUse(symbol, [&](Record* sub) {
                    // The use was reached through this symbol's own chain, so the symbol is
                    // already the owner that the first way looks up with RecGetOwner.
                    if (InstanceName(sub) == instance) drawn.Add(symbol);
                });
            return drawn.Take();
        });
}
