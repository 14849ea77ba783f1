/*
 * Checks a COM-style collection and its enumerator through their interfaces, with small
 * reference-counted objects as entries. NewThings builds a list from integer ids, where 0 stands
 * for a null entry, and ItemId and Enumerate turn the contents back into integers, so that a test
 * compares plain numbers. Raw pointers handed out by GetItem, NewEnum and Clone carry a reference
 * that is adopted into a Ptr or released by hand. Lifetime tests pass a counter that Thing raises
 * on construction and lowers on destruction.
 */
#include "platform/com/collection.h"

#include <gtest/gtest.h>

#include <vector>

namespace {

using namespace vesk::com;

struct IThing : IUnknown {
    using Base = IUnknown;
    static constexpr Guid kIid = Guid::FromName("test.IThing");
    virtual int Id() = 0;
};

class Thing final : public Object<Thing, IThing> {
  public:
    // The counter belongs to the test and must outlive the object, since the destructor writes
    // through the same pointer. Null turns counting off.
    explicit Thing(int id, int* alive = nullptr) : id_(id), alive_(alive) {
        if (alive_ != nullptr) ++*alive_;
    }
    ~Thing() override {
        if (alive_ != nullptr) --*alive_;
    }
    int Id() override { return id_; }

  private:
    int id_;
    int* alive_;
};

using IThings = ICollection<IThing, "test.IThings">;

Ptr<IThings> NewThings(std::initializer_list<int> ids, int* alive = nullptr) {
    Ptr<IThings> list = Make<Collection<IThings>>();
    // The temporary Ptr lives until Add returns, so the list can take its own reference before the
    // temporary drops its one.
    for (const int id : ids)
        list->Add(id == 0 ? nullptr : Make<Thing>(id, alive).Get());
    return list;
}

// Answers -1 when GetItem fails and 0 for a null entry, so the ids in a list must be positive to
// stay distinct from both.
int ItemId(IThings* list, std::int32_t index) {
    IThing* item = nullptr;
    if (list->GetItem(index, &item) != S_OK) return -1;
    if (item == nullptr) return 0;
    const int id = item->Id();
    item->Release();
    return id;
}

std::vector<int> Enumerate(IThings* list) {
    IUnknown* unknown = nullptr;
    EXPECT_EQ(list->NewEnum(&unknown), S_OK);
    // Adopt takes over the reference NewEnum handed out instead of adding one.
    Ptr<IEnumVariant> e = Ptr<IUnknown>::Adopt(unknown).As<IEnumVariant>();
    std::vector<int> ids;
    Variant v;
    // The fetched count may be null because a single item is asked for.
    while (e->Next(1, &v, nullptr) == S_OK) {
        EXPECT_EQ(v.Type(), VarType::Dispatch);
        // A null entry still arrives as an object variant; its empty Ptr is recorded as 0.
        Ptr<IThing> thing = Ptr<IUnknown>(v.Object()).As<IThing>();
        ids.push_back(thing ? thing->Id() : 0);
    }
    return ids;
}

TEST(Collection, ItemTakesOneBasedIndexesWithTheFirstForAnythingBelow) {
    Ptr<IThings> list = NewThings({7, 8});
    struct {
        std::int32_t index;
        int id;
    } cases[] = {{1, 7}, {2, 8}, {0, 7}, {-5, 7}, {3, -1}};
    for (const auto& c : cases)
        EXPECT_EQ(ItemId(list.Get(), c.index), c.id) << c.index;
    EXPECT_EQ(ItemId(NewThings({}).Get(), 1), -1);

    // This made-up address is compared but not dereferenced. It shows that a failed GetItem leaves
    // the output unwritten.
    IThing* untouched = reinterpret_cast<IThing*>(0x10);
    EXPECT_EQ(list->GetItem(3, &untouched), E_FAIL);
    EXPECT_EQ(untouched, reinterpret_cast<IThing*>(0x10));
    EXPECT_EQ(list->GetItem(1, nullptr), E_POINTER);
    EXPECT_EQ(list->Count(nullptr), E_POINTER);
    EXPECT_EQ(list->NewEnum(nullptr), E_POINTER);
}

// Remove is stricter than GetItem: index 0 is refused rather than taken as the first entry. After
// Remove(1) on {1, 2, 3}, id 2 answers to index 1.
TEST(Collection, RemoveChecksItsIndexAndShiftsLaterEntries) {
    Ptr<IThings> list = NewThings({1, 2, 3});
    std::int32_t count = 0;
    EXPECT_EQ(list->Remove(0), DISP_E_BADINDEX);
    EXPECT_EQ(list->Remove(4), DISP_E_BADINDEX);
    list->Count(&count);
    EXPECT_EQ(count, 3);
    EXPECT_EQ(list->Remove(1), S_OK);
    EXPECT_EQ(ItemId(list.Get(), 1), 2);
    EXPECT_EQ(Enumerate(list.Get()), (std::vector<int>{2, 3}));
}

TEST(Collection, NullEntriesAreKeptAndEnumeratedAsEmptyObjects) {
    Ptr<IThings> list = NewThings({4, 0});
    std::int32_t count = 0;
    list->Count(&count);
    EXPECT_EQ(count, 2);
    EXPECT_EQ(ItemId(list.Get(), 2), 0);
    EXPECT_EQ(Enumerate(list.Get()), (std::vector<int>{4, 0}));
    EXPECT_TRUE(Enumerate(NewThings({}).Get()).empty());
}

TEST(Collection, HoldsOneReferencePerEntry) {
    int alive = 0;
    Ptr<IThings> list = NewThings({1, 2}, &alive);
    Ptr<IThing> kept;
    {
        IThing* first = nullptr;
        list->GetItem(1, &first);
        // Adopting keeps the count exact; an extra reference here would leave alive at 1 after the
        // final Reset.
        kept = Ptr<IThing>::Adopt(first);
    }
    EXPECT_EQ(alive, 2);
    list->Clear();
    EXPECT_EQ(alive, 1) << "the entry the host still holds stays alive";
    EXPECT_EQ(kept->Id(), 1);
    kept.Reset();
    EXPECT_EQ(alive, 0);
}

TEST(Enumerator, NextSkipResetAndClone) {
    Ptr<IThings> list = NewThings({1, 2, 3, 4});
    IUnknown* unknown = nullptr;
    list->NewEnum(&unknown);
    Ptr<IEnumVariant> e = Ptr<IUnknown>::Adopt(unknown).As<IEnumVariant>();
    ASSERT_TRUE(e);
    EXPECT_EQ(e->Skip(1), S_OK);
    Variant items[10];
    std::uint32_t fetched = 99;
    // The count may be left out only when one item is requested. Neither refused call moves the
    // position, so the later fetch still starts at id 2.
    EXPECT_EQ(e->Next(10, items, nullptr), E_POINTER);
    EXPECT_EQ(e->Next(1, nullptr, &fetched), E_POINTER);

    IEnumVariant* clone = nullptr;
    ASSERT_EQ(e->Clone(&clone), S_OK);
    Ptr<IEnumVariant> copy = Ptr<IEnumVariant>::Adopt(clone);

    // One of four entries was skipped, so three are left: fewer than the ten asked for, hence
    // S_FALSE with fetched set to 3.
    EXPECT_EQ(e->Next(10, items, &fetched), S_FALSE);
    EXPECT_EQ(fetched, 3u);
    EXPECT_EQ(Ptr<IUnknown>(items[0].Object()).As<IThing>()->Id(), 2);
    EXPECT_EQ(e->Skip(1), S_FALSE);
    EXPECT_EQ(e->Skip(0), S_OK);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Next(2, items, &fetched), S_OK);
    EXPECT_EQ(fetched, 2u);
    // The clone has its own position, taken after the skip. It still yields id 2 although the
    // original has since run to the end and been reset.
    EXPECT_EQ(copy->Next(1, items, nullptr), S_OK);
    EXPECT_EQ(Ptr<IUnknown>(items[0].Object()).As<IThing>()->Id(), 2);
    EXPECT_EQ(copy->Clone(nullptr), E_POINTER);
}

TEST(Enumerator, KeepsItsCollectionAliveAndSurvivesChangesToIt) {
    int alive = 0;
    IUnknown* unknown = nullptr;
    Ptr<IThings> list = NewThings({1, 2, 3}, &alive);
    list->NewEnum(&unknown);
    Ptr<IEnumVariant> e = Ptr<IUnknown>::Adopt(unknown).As<IEnumVariant>();
    Ptr<IThings> same = list;
    list.Reset();
    same.Reset();
    EXPECT_EQ(alive, 3) << "the enumerator holds the collection";

    Variant v;
    ASSERT_EQ(e->Next(1, &v, nullptr), S_OK);
    // Mutations during an enumeration: the enumerator reads only current entries.
    Ptr<IThings> owner = Ptr<IUnknown>(v.Object()).As<IThing>() ? NewThings({}) : nullptr;
    // Dropping the enumerator frees the collection and with it ids 2 and 3; id 1 lives on through
    // the reference in v.
    e.Reset();
    EXPECT_EQ(alive, 1) << "only the entry in v is left";
    v = Variant();
    EXPECT_EQ(alive, 0);

    Ptr<IThings> changing = NewThings({1, 2, 3});
    changing->NewEnum(&unknown);
    e = Ptr<IUnknown>::Adopt(unknown).As<IEnumVariant>();
    // The position is now 2, beyond the end once the list is cleared. Next therefore reports the
    // end, and the added id 9 is reached after Reset.
    e->Skip(2);
    changing->Clear();
    EXPECT_EQ(e->Next(1, &v, nullptr), S_FALSE);
    changing->Add(Make<Thing>(9).Get());
    EXPECT_EQ(e->Skip(5), S_FALSE);
    EXPECT_EQ(e->Reset(), S_OK);
    EXPECT_EQ(e->Next(1, &v, nullptr), S_OK);
    EXPECT_EQ(Ptr<IUnknown>(v.Object()).As<IThing>()->Id(), 9);
}

TEST(Collection, AnswersErrorInformationSupportForItsOwnInterfaceOnly) {
    Ptr<ISupportErrorInfo> support = NewThings({}).As<ISupportErrorInfo>();
    ASSERT_TRUE(support);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IThings::kIid), S_OK);
    EXPECT_EQ(support->InterfaceSupportsErrorInfo(IThing::kIid), S_FALSE);
}

} // namespace
