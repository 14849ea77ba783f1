// Object lists and their exports. A list is recognised through the registry of live headers,
// so a block the engine did not make is never read as a list.
#include "graph/query/object_list.h"

#include <cstdarg>
#include <vector>

#include "store/call_frame.h"
#include "store/object_state.h"
#include "vesk/vesk.h"

namespace vesk {
namespace {

// List cells and result cells are the same blocks seen under two types, so the two layouts must
// stay identical; a field changed in one has to change in the other.
FListCell* AsListCell(ResultCell* cell) {
    return reinterpret_cast<FListCell*>(cell);
}
ResultCell* AsResultCell(FListCell* cell) {
    return reinterpret_cast<ResultCell*>(cell);
}

// The header survives and can be filled again. All three fields are reset together, because
// InsertAt chooses its empty case by the count and otherwise follows first and last.
void ClearCells(FObjectList* list) {
    FreeResultList(AsResultCell(list->first));
    list->first = nullptr;
    list->last = nullptr;
    list->count = 0;
}

// Positions count from 1, and 0 or anything beyond the count appends. In a, b, c, position 2 puts
// x after a, giving a, x, b, c; position 3 steps once and puts it after b; position 4 goes to the
// end. An empty list takes the cell whatever the position.
void InsertAt(FObjectList* list, void* value, int position) {
    auto* cell = AsListCell(PrependResult(value, nullptr));
    if (list->count == 0) {
        list->first = list->last = cell;
    } else if (position == 1) {
        cell->next = list->first;
        list->first = cell;
    } else if (position >= 2 && position <= list->count) {
        FListCell* before = list->first;
        for (int i = 2; i < position; ++i)
            before = before->next;
        // A position within the count has a cell after it, so last need not move.
        cell->next = before->next;
        before->next = cell;
    } else {
        list->last->next = cell;
        list->last = cell;
    }
    ++list->count;
}

// Takes out the first cell holding the value and leaves later duplicates in place. A value that is
// not found changes nothing.
void RemoveFirst(FObjectList* list, const void* value) {
    FListCell* before = nullptr;
    for (FListCell* cell = list->first; cell != nullptr; before = cell, cell = cell->next) {
        if (cell->value != value) continue;
        if (before == nullptr)
            list->first = cell->next;
        else
            before->next = cell->next;
        // If the removed cell was the only one, before is null, and first and last both end up
        // null.
        if (list->last == cell) list->last = before;
        // The cell is cut from its successors first, because FreeResultList frees a whole chain
        // and would take the rest of the list with it.
        cell->next = nullptr;
        FreeResultList(AsResultCell(cell));
        --list->count;
        return;
    }
}

} // namespace

// The cells are taken over, not copied, so the caller must not free the chain afterwards.
FObjectList* WrapResultList(ResultCell* chain) {
    if (chain == nullptr) return nullptr;
    ResultCell* last = chain;
    int count = 1;
    for (; last->next != nullptr; last = last->next)
        ++count;
    FObjectList* list = NewObjectList();
    list->first = AsListCell(chain);
    list->last = AsListCell(last);
    list->count = count;
    return list;
}

void AppendToObjectList(FObjectList* list, void* value) {
    InsertAt(list, value, 0);
}

} // namespace vesk

using namespace vesk;

extern "C" VESK_API FObjectList* FCreateList() {
    return RunExport<FObjectList*>(u"FCreateList", nullptr, [](CallFrame& f) -> FObjectList* {
        if (!f.Enter()) return nullptr;
        // A new list is an empty header, whereas WrapResultList answers null when there is nothing
        // to hold.
        return NewObjectList();
    });
}

extern "C" VESK_API void FDeleteList(FObjectList* list) {
    RunExport(u"FDeleteList", [&](CallFrame& f) {
        if (!f.Enter()) return;
        // A null list is accepted quietly, before the check that would report it.
        if (list == nullptr) return;
        f.Check(IsObjectList(list), FERR_NO_SUCH_LIST);
        if (f.Rejected()) return;
        // Without checks only lists the engine made are freed; anything else is left alone.
        if (IsObjectList(list)) DeleteObjectList(list);
    });
}

extern "C" VESK_API void FClearList(FObjectList* list) {
    RunExport(u"FClearList", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.Check(IsObjectList(list), FERR_NO_SUCH_LIST);
        if (f.Rejected() || !IsObjectList(list)) return;
        ClearCells(list);
    });
}

extern "C" VESK_API void FInsertObjectInList(void* object, FObjectList* list, int position) {
    RunExport(u"FInsertObjectInList", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.Check(IsValidObjectHandle(object) != 0, FERR_NO_SUCH_OBJECT);
        f.Check(IsObjectList(list), FERR_NO_SUCH_LIST);
        // A negative position is an error when checked; if it gets through, InsertAt appends.
        f.Check(position >= 0, FERR_POSITION);
        if (f.Rejected() || !IsObjectList(list)) return;
        InsertAt(list, object, position);
    });
}

extern "C" VESK_API void FRemoveObjectFromList(void* object, FObjectList* list) {
    RunExport(u"FRemoveObjectFromList", [&](CallFrame& f) {
        if (!f.Enter()) return;
        f.Check(IsValidObjectHandle(object) != 0, FERR_NO_SUCH_OBJECT);
        f.Check(IsObjectList(list), FERR_NO_SUCH_LIST);
        if (f.Rejected() || !IsObjectList(list)) return;
        RemoveFirst(list, object);
    });
}

extern "C" VESK_API FObjectList* FMergeLists(int n, ...) {
    va_list args;
    // The argument list is opened and closed in this function, around RunExport, so va_end runs
    // even when the body returns early. That is why the result waits in a variable.
    va_start(args, n);
    FObjectList* merged =
        RunExport<FObjectList*>(u"FMergeLists", nullptr, [&](CallFrame& f) -> FObjectList* {
            if (!f.Enter()) return nullptr;
            std::vector<FObjectList*> sources;
            // The arguments can be read just once, and they are needed for both checking and
            // merging, so they are stored. A count of zero or less reads none and yields an empty
            // list.
            for (int i = 0; i < n; ++i)
                sources.push_back(va_arg(args, FObjectList*));
            // A block that is not a live list is refused rather than walked.
            for (FObjectList* source : sources)
                if (source != nullptr) f.Check(IsObjectList(source), FERR_NO_SUCH_LIST);
            if (f.Rejected()) return nullptr;
            FObjectList* out = NewObjectList();
            for (FObjectList* source : sources) {
                if (source == nullptr || !IsObjectList(source)) continue;
                // Each value gets a new cell, so the sources stay as they were. Duplicates are
                // kept: a, b merged with b, c gives a, b, b, c.
                for (FListCell* cell = source->first; cell != nullptr; cell = cell->next)
                    InsertAt(out, cell->value, 0);
            }
            return out;
        });
    va_end(args);
    return merged;
}
