// Handles of every kind the engine hands out, for the fuzz targets to pass
// where the interface takes an object or a list.
#pragma once

#include "fuzz_support.h"
#include "store/record.h"
#include "vesk/vesk.h"

#include <array>
#include <cstdint>
#include <initializer_list>
#include <memory>
#include <vector>

namespace vesk::fuzz {

// A list header and two cells, laid out in a block of the target's own.
struct FakeList {
    FObjectList header;
    FListCell cells[2];
};

// The handles an input picks from by index: their order is fixed, so that a
// reproducer keeps naming the same handle.
class Handles {
  public:
    // Made in the open engine: a net with nodes and links, the predefined groups, the
    // default space, freed records, a foreign block. Kept from input to input while none of
    // them changed; the net is made current for each.
    void BuildRecords() {
        all_.assign(1, nullptr);
        lists_.clear();
        net_ = FCreateNet(FObjectName, u"n", 0);
        FSetCurrentNet(net_);
        a_ = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
        b_ = FCreateNode(10.0, 0.0, FObjectName, u"b", 0);
        link_ = FCreateLink(FOriginNode, a_, FExtremityNode, b_, 0);
        Add({net_, FCreateSubnet(net_, 0), a_, b_, FCreateNode(5.0, 5.0, 0), link_,
             FCreateParallelLink(link_, 1.0, 0.0, 0), FDefaultNodeGroup, FDefaultLinkGroup,
             FDefaultDrawingGroup, FDefaultFlagModel});
        FObjectList* spaces = FGetObjectsByType(F_SPACE_TYPE);
        Add(spaces != nullptr && spaces->first != nullptr ? spaces->first->value : nullptr);
        FDeleteList(spaces);

        void* freedNode = FCreateNode(1.0, 1.0, 0);
        void* freedLink = FCreateLink(FOriginNode, a_, FExtremityNode, b_, 0);
        FDeleteLink(freedLink);
        FDeleteNode(freedNode);
        Add({freedNode, freedLink});
        foreign_ = std::make_unique<std::array<std::int32_t, 128>>();
        Add(foreign_->data());
        fake_ = std::make_unique<FakeList>();
        records_ = all_.size();
    }

    // Lists of each kind, made for every input (an input may fill, empty or free them), and the
    // blocks of the target's own as they were.
    void BuildLists() {
        all_.resize(records_);
        lists_.clear();
        FSetCurrentNet(net_);
        foreign_->fill(0);
        (*foreign_)[0] = static_cast<Record*>(a_)->tag;
        FObjectList* live = FCreateList();
        FInsertObjectInList(a_, live, 0);
        FInsertObjectInList(link_, live, 0);
        FObjectList* freed = FCreateList();
        FInsertObjectInList(b_, freed, 0);
        FDeleteList(freed);
        AddList(live);
        AddList(FCreateList());
        AddList(FGetObjectsByType(F_NODE_TYPE));
        Add(freed);
        fake_->header = {3005, 2, &fake_->cells[0], &fake_->cells[1]};
        fake_->cells[0] = {a_, &fake_->cells[1]};
        fake_->cells[1] = {b_, nullptr};
        Add(&fake_->header);
        Add(reinterpret_cast<std::uint8_t*>(fake_.get()) + sizeof(FakeList) - 8);
    }

    void* Pick(ByteReader& in) { return all_[in.U8() % all_.size()]; }

    // What a call handed out joins the handles.
    void Add(void* handle) {
        if (all_.size() < kMaxHandles) all_.push_back(handle);
    }
    void Add(std::initializer_list<void*> handles) {
        for (void* h : handles)
            Add(h);
    }
    void AddList(FObjectList* list) {
        if (list == nullptr) return;
        lists_.push_back(list);
        Add(list);
    }

    // Lists outlive the engine: the ones it handed out are given back. A list
    // already freed is refused by the engine, not freed twice.
    void ReleaseLists() {
        for (FObjectList* list : lists_)
            FDeleteList(list);
    }

  private:
    static constexpr std::size_t kMaxHandles = 64;
    std::vector<void*> all_{nullptr};
    std::size_t records_ = 1;
    void* net_ = nullptr;
    void* a_ = nullptr;
    void* b_ = nullptr;
    void* link_ = nullptr;
    std::vector<FObjectList*> lists_;
    std::unique_ptr<std::array<std::int32_t, 128>> foreign_;
    std::unique_ptr<FakeList> fake_;
};

} // namespace vesk::fuzz
