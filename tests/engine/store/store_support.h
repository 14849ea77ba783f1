// Test helpers for the record store: a fixture that builds the schema and releases what a test
// made, and a walker that checks every invariant of the lists and chains it can reach.
#pragma once

#include <gtest/gtest.h>

#include <algorithm>
#include <cstdint>
#include <map>
#include <set>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

#include "store/store.h"
#include "store/type_order.h"

namespace vesk::testing {

// Relations of the same sharing group share one key: the group's first relation.
inline int GroupKey(int rel) {
    return g_relations[rel].group;
}

inline bool OwnerShared(int rel) {
    Sharing s = g_relations[rel].sharing;
    return s == Sharing::OwnerOne || s == Sharing::OwnerChain;
}

// The relation of an owner-shared group whose member type is the tag (its fields hold the
// member's links), or -1.
inline int GroupRelationForMember(int rel, int tag) {
    for (int r = g_relations[rel].group;
         r < kRelationCount && g_relations[r].group == GroupKey(rel); ++r)
        if (g_relations[r].member_type == tag) return r;
    return -1;
}

// What a walk has met: records, or (relation group, member) pairs, in an open-addressing table
// of one block. Every engine test walks the whole store after each case, unoptimized and under
// the sanitizers, where tree nodes and sorting made the walk most of the case's time.
class WalkSet {
  public:
    explicit WalkSet(std::size_t bound) {
        std::size_t size = 64;
        while (size < 2 * bound)
            size *= 2;
        slots_.assign(size, Key{});
    }
    // Whether the pair is new to the set (and now in it).
    bool Insert(const Record* r, int group = 0) {
        if (Contains(r, group)) return false;
        if (++count_ * 2 > slots_.size()) {
            std::vector<Key> old(slots_.size() * 2, Key{});
            old.swap(slots_);
            for (const Key& k : old)
                if (k.record != nullptr) Place(k);
        }
        Place(Key{r, group});
        return true;
    }
    bool Contains(const Record* r, int group = 0) const {
        for (std::size_t i = Start(r, group);; i = (i + 1) & (slots_.size() - 1)) {
            const Key& k = slots_[i];
            if (k.record == nullptr) return false;
            if (k.record == r && k.group == group) return true;
        }
    }

  private:
    struct Key {
        const Record* record = nullptr;
        int group = 0;
    };
    std::size_t Start(const Record* r, int group) const {
        const std::uint64_t h =
            (reinterpret_cast<std::uintptr_t>(r) >> 4) ^ (static_cast<std::uint64_t>(group) << 40);
        return static_cast<std::size_t>(h * 0x9E3779B97F4A7C15u) & (slots_.size() - 1);
    }
    void Place(const Key& key) {
        std::size_t i = Start(key.record, key.group);
        while (slots_[i].record != nullptr)
            i = (i + 1) & (slots_.size() - 1);
        slots_[i] = key;
    }

    std::vector<Key> slots_;
    std::size_t count_ = 0;
};

// Walks every type list, every record in `roots` and everything reachable from them through
// relations. Returns a description of each broken invariant; empty when the store is sound.
inline std::string VerifyStore(const std::vector<Record*>& roots) {
    // Graphics still owed to a space are made first: the walk reads chain fields directly.
    if (g_owedGraphicCount != 0) g_makeOwedGraphics();
    std::ostringstream err;
    const std::size_t bound = GetStoreMemory().live_records + 1;
    WalkSet seen(bound);
    std::vector<Record*> queue;
    auto reach = [&](Record* r) {
        if (seen.Insert(r)) queue.push_back(r);
    };

    for (int t = 1; t <= kTypeCount; ++t) {
        const TypeInfo& info = g_types[t];
        if (info.list == ListForm::None) continue;
        Record* head = info.head;
        if (head->tag != t) err << "head of type " << t << " has tag " << head->tag << "\n";
        if (LinkAt(head, info.list_next) == nullptr) continue; // never used
        Record* prev = head;
        std::vector<Record*> listed;
        for (Record* r = LinkAt(head, info.list_next); r != head; r = LinkAt(r, info.list_next)) {
            if (r == nullptr || listed.size() + 1 > bound) {
                err << "type list " << t << " is not circular\n";
                break;
            }
            if (RecRegisteredType(r) != t) {
                err << "type list " << t << " holds a record that is not a live " << t << "\n";
                break;
            }
            if (info.list == ListForm::Double && LinkAt(r, info.list_prev) != prev)
                err << "type list " << t << ": wrong previous field\n";
            if (info.list == ListForm::Single && DecodeLink(RecSideWords(r)[kSidePrevious]) != prev)
                err << "type list " << t << ": wrong previous side word\n";
            const std::uint32_t serial = RecSideWords(r)[kSideSerial];
            if (serial == 0 || (prev != head && serial >= RecSideWords(prev)[kSideSerial]))
                err << "type list " << t << ": serials do not fall from the newest\n";
            reach(r);
            listed.push_back(r);
            prev = r;
        }
        if (info.list == ListForm::Double && LinkAt(head, info.list_prev) != prev)
            err << "type list " << t << ": head's previous field is not the oldest record\n";
        // The place in the list, counted from the oldest.
        for (std::size_t i = 0; i < listed.size(); ++i)
            if (TypeOrderIndex(listed[i]) != static_cast<int>(listed.size() - i)) {
                err << "type list " << t << ": wrong place of a record\n";
                break;
            }
    }
    for (Record* r : roots)
        if (RecRegisteredType(r) != 0) reach(r);

    WalkSet walked(bound); // (group, member) met from the owner side
    std::vector<std::pair<int, const Record*>> linked;
    for (std::size_t qi = 0; qi < queue.size(); ++qi) {
        Record* owner = queue[qi];
        int tag = owner->tag;
        if (RecRegisteredType(owner) != tag) {
            err << "a link leads to a record that is not live\n";
            continue;
        }
        const TypeInfo& ti = g_types[tag];
        if (ti.list != ListForm::None && LinkAt(owner, ti.list_next) == nullptr)
            err << "record of type " << tag << " is in no type list\n";
        for (int rel = 0; rel < kRelationCount; ++rel) {
            const RelationInfo& ri = g_relations[rel];
            if (ri.owner_type != tag || (OwnerShared(rel) && ri.group != rel)) continue;
            Record* first = OwnerLink(owner, ri, ri.first);
            if (first == nullptr) {
                if (ri.doubly_linked && OwnerLink(owner, ri, ri.last) != nullptr)
                    err << "relation " << rel << ": empty chain with a last member\n";
                continue;
            }
            Record* prev = owner;
            std::size_t count = 0;
            for (Record* m = first; m != owner;) {
                if (m == nullptr || ++count > bound) {
                    err << "relation " << rel << ": chain not circular through its owner\n";
                    break;
                }
                int mt = RecRegisteredType(m);
                int mrel = OwnerShared(rel) ? GroupRelationForMember(rel, mt) : rel;
                if (mt == 0 || mrel < 0 || (mrel == rel && mt != ri.member_type)) {
                    err << "relation " << rel << ": chain holds a dead or foreign record\n";
                    break;
                }
                const RelationInfo& mi = g_relations[mrel];
                if (mi.doubly_linked && MemberLink(m, mi, mi.prev) != prev)
                    err << "relation " << rel << ": wrong previous field\n";
                if (mi.owner_stored && MemberLink(m, mi, mi.owner) != owner)
                    err << "relation " << rel << ": wrong owner field\n";
                walked.Insert(m, GroupKey(mrel));
                reach(m);
                prev = m;
                m = MemberLink(m, mi, mi.next);
            }
            if (ri.doubly_linked && OwnerLink(owner, ri, ri.last) != prev)
                err << "relation " << rel << ": last-member field is not the oldest member\n";
            if (ri.sharing == Sharing::OwnerOne && count > 1)
                err << "relation " << rel << ": shared field holds " << count << " members\n";
        }
        for (int rel = 0; rel < kRelationCount; ++rel) {
            const RelationInfo& ri = g_relations[rel];
            if (ri.member_type != tag || (ri.sharing == Sharing::Member && ri.group != rel))
                continue;
            if (MemberLink(owner, ri, ri.next) == nullptr) {
                if ((ri.doubly_linked && MemberLink(owner, ri, ri.prev) != nullptr) ||
                    (ri.owner_stored && MemberLink(owner, ri, ri.owner) != nullptr))
                    err << "relation " << rel << ": unlinked member keeps link fields\n";
                continue;
            }
            linked.push_back({GroupKey(rel), owner});
            Record* o = RecGetOwner(rel, owner);
            if (o == nullptr || RecRegisteredType(o) == 0)
                err << "relation " << rel << ": linked member without a live owner\n";
            else
                reach(o);
        }
    }
    for (const auto& key : linked)
        if (!walked.Contains(key.second, key.first))
            err << "relation group " << key.first << ": member not in its owner's chain\n";
    return err.str();
}

// Builds the schema as the engine open does and releases, after each test, every record the
// test made through New() and did not release itself.
class StoreTest : public ::testing::Test {
  protected:
    void SetUp() override {
        BuildSchema();
        baseline_ = GetStoreMemory().live_records;
    }

    void TearDown() override {
        // A freed address may have come back for a later record: release each address once.
        for (Record* r : std::set<Record*>(made_.begin(), made_.end()))
            if (RecRegisteredType(r) != 0) Release(r);
        EXPECT_EQ(GetStoreMemory().live_records, baseline_) << "records leaked";
        for (int t = 1; t <= kTypeCount; ++t)
            if (g_types[t].head != nullptr) {
                EXPECT_EQ(RecFirstOfType(t), nullptr) << "type " << t;
            }
    }

    // A new record, in its type list when the type has one.
    Record* New(int type) {
        Record* r = RecAllocate(type);
        if (g_types[type].list != ListForm::None) RecAddToTypeList(type, r);
        made_.push_back(r);
        return r;
    }

    // Frees the record's texts and the record (out of its type list), not its relations.
    static void Release(Record* r) {
        int type = r->tag;
        const TypeInfo& t = g_types[type];
        for (int a = t.first_attribute; a < t.first_attribute + t.attribute_count; ++a)
            if (g_attributes[a].kind == kString)
                FreeRecordText(FieldAt<char16_t*>(r, g_attributes[a].offset));
        if (t.list != ListForm::None)
            RecUnlinkAndFree(type, r);
        else
            RecFree(r);
    }

    std::string Verify() const { return VerifyStore(made_); }

    std::vector<Record*> made_;
    std::size_t baseline_ = 0;
};

} // namespace vesk::testing
