// The live-record registry: only live records handed out by the store pass, with their tag.
#include <cstdlib>
#include <vector>

#include "store/record_arena.h"
#include "store/schema_layout.h"
#include "store/slab.h"
#include "store_support.h"

namespace vesk::testing {
namespace {

class RegistryTest : public StoreTest {};

TEST_F(RegistryTest, AcceptsOnlyLiveRecordsOfTheirType) {
    Record* node = New(T_NOEUD);
    Record* cell = New(T_CELL);
    EXPECT_TRUE(IsRecordOfType(T_NOEUD, node));
    EXPECT_TRUE(IsRecordOfType(T_CELL, cell));
    EXPECT_FALSE(IsRecordOfType(T_ARC, node));
    EXPECT_EQ(RecRegisteredType(node), T_NOEUD);

    Record on_stack{T_NOEUD};
    void* on_heap = std::malloc(g_types[T_NOEUD].size);
    static_cast<Record*>(on_heap)->tag = T_NOEUD;
    const void* foreign[] = {
        nullptr,
        &on_stack,
        on_heap,
        reinterpret_cast<std::byte*>(node) + 8,                     // inside a record
        reinterpret_cast<std::byte*>(node) + g_types[T_NOEUD].size, // next, never used slot
        reinterpret_cast<const void*>(slab::SlabBase(node)),        // the slab header
        RecTypeHead(T_NOEUD),
        // Slab-aligned addresses no slab was handed out at: below the record range, in its
        // reserved but never committed end, and at the top of the address space.
        arena::g_base - slab::kSlabBytes,
        arena::g_base + arena::ReservedBytes() - slab::kSlabBytes,
        reinterpret_cast<const void*>(~std::uintptr_t{0} & ~(slab::kSlabBytes - 1)),
    };
    for (const void* p : foreign) {
        EXPECT_EQ(RecRegisteredType(p), 0) << p;
        EXPECT_FALSE(IsRecordOfType(T_NOEUD, p)) << p;
    }
    std::free(on_heap);
}

TEST_F(RegistryTest, FreedHandleIsStaleAndItsSlotComesBackZeroed) {
    const std::size_t live = GetStoreMemory().live_records;
    Record* r = RecAllocate(T_VALVAR);
    EXPECT_EQ(GetStoreMemory().live_records, live + 1);
    RecSetInt(r, A_VALVAR_VALINT, 7);
    RecSetDouble(r, A_VALVAR_VALFLOAT, 2.5);
    RecFree(r);
    EXPECT_EQ(GetStoreMemory().live_records, live);
    EXPECT_FALSE(IsRecordOfType(T_VALVAR, r));

    // Freed slots are reused oldest first; take records until this one comes back.
    Record* back = nullptr;
    for (int i = 0; i < 100000 && back != r; ++i)
        made_.push_back(back = RecAllocate(T_VALVAR));
    ASSERT_EQ(back, r);
    EXPECT_TRUE(IsRecordOfType(T_VALVAR, r));
    EXPECT_EQ(RecGetInt(r, A_VALVAR_VALINT), 0);
    EXPECT_EQ(RecGetDouble(r, A_VALVAR_VALFLOAT), 0.0);
    EXPECT_EQ(RecGetString(r, A_VALVAR_VALSTR), nullptr);
    EXPECT_EQ(LinkAt(r, g_relations[R_OBJAPP_VALVAR].next), nullptr);
}

// Enough records to fill several slabs; every one is told apart from its neighbours.
TEST_F(RegistryTest, ManySlabs) {
    std::vector<Record*> records;
    for (int i = 0; i < 20000; ++i)
        records.push_back(RecAllocate(T_PTPL));
    for (Record* r : records)
        ASSERT_TRUE(IsRecordOfType(T_PTPL, r));
    for (std::size_t i = 0; i < records.size(); i += 2)
        RecFree(records[i]);
    for (std::size_t i = 0; i < records.size(); ++i)
        ASSERT_EQ(IsRecordOfType(T_PTPL, records[i]), i % 2 == 1) << i;
    for (std::size_t i = 1; i < records.size(); i += 2)
        RecFree(records[i]);
}

// Slots are found by a multiplication standing in for the division by the record size: it must
// give the exact quotient for every offset in a slab and every size a record can have.
TEST(SlabSlots, QuotientByTheRecordSizeIsExact) {
    // Every record size, and the smallest and largest a slab could hold.
    std::vector<std::uint32_t> sizes = {16, slab::kSlabBytes};
    for (int type = 1; type <= kTypeCount; ++type)
        sizes.push_back(static_cast<std::uint32_t>(schema_layout::kLayout.size[type]));
    slab::SlabHeader header{};
    for (std::uint32_t size : sizes) {
        header.reciprocal = slab::SizeReciprocal(size);
        for (std::uint32_t offset = 0; offset < slab::kSlabBytes; ++offset)
            ASSERT_EQ(slab::DivideBySize(&header, offset), offset / size) << size << " " << offset;
    }
}

#ifndef NDEBUG
// Wrong numbers are programming errors, stopped in debug builds.
TEST_F(RegistryTest, UnknownNumbersAssert) {
    Record* node = New(T_NOEUD);
    EXPECT_DEATH(RecAllocate(0), "");
    EXPECT_DEATH(RecAllocate(kTypeCount + 1), "");
    EXPECT_DEATH(RecSetInt(node, A_ARC_PORIG, 1), "");               // attribute of another type
    EXPECT_DEATH(RecSetDouble(node, A_NOEUD_ASSERVISSEMENT, 1), ""); // wrong kind
    EXPECT_DEATH(RecGetNthMember(kRelationCount, 1, node), "");
    EXPECT_DEATH(RecFirstMember(R_RESEAU_OBJAPP, node), ""); // owner of another type
}
#endif

} // namespace
} // namespace vesk::testing
