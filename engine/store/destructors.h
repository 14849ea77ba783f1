// Record destructors: RecDelete<TYPE>(record) for every record type and the destructor table,
// generated from the schema over one table-driven destructor.
//
// A destructor, in this order: removes a node's or link's index entries; empties every chain
// the record owns, destroying the members of part and core relations and only unlinking those
// of reference relations (a link's points go with it: nothing else can reach them); leaves the
// chain of every owner, and when the record is the specific record of a common record, destroys
// that common record too; frees the texts and the memory the record owns; releases the record.
// References held outside the store (result lists, object lists, windows) are the caller's.
//
// Owned memory besides texts: POLYLINE2.TABPOINTS, CADRE.TABPOINTS and PARAMEVT.VALSTR, which
// must come from the C heap (malloc, calloc), and IMAGE.RASTER (below).
#pragma once

#include <cassert>

#include "store/record.h"

namespace vesk {

// Destroys a live record of any type.
void RecDeleteRecord(Record* r);

namespace lifecycle_detail {
template <int Type> struct Delete {
    static void Call(Record* r) {
        assert(r != nullptr && r->tag == Type);
        RecDeleteRecord(r);
    }
};
} // namespace lifecycle_detail

#define VESK_TYPE(no, name, list)                                                                  \
    inline constexpr auto& RecDelete##name = lifecycle_detail::Delete<no>::Call;
#include "store/schema_types.def"
#undef VESK_TYPE

// Entry T is RecDelete<TYPE> of type T; entry 0 is empty. A record whose type the caller does
// not know is destroyed through the entry of its tag.
using RecordDestructor = void (*)(Record*);
extern const RecordDestructor kRecDestructors[kTypeCount + 1];

// IMAGE.RASTER is a bitmap of the display code, which installs the routine that frees it; the
// IMAGE destructor calls it on a non-null raster. Code that frees the raster itself before the
// destructor runs clears the field first.
using RasterRelease = void (*)(void* raster);
void SetImageRasterRelease(RasterRelease release);

} // namespace vesk
