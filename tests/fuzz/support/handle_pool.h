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
    // default space, freed records, a foreign block, lists of each kind.
    void Build() {
        void* net = FCreateNet(FObjectName, u"n", 0);
        FSetCurrentNet(net);
        void* a = FCreateNode(0.0, 0.0, FObjectName, u"a", 0);
        void* b = FCreateNode(10.0, 0.0, FObjectName, u"b", 0);
        void* link = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
        Add({net, FCreateSubnet(net, 0), a, b, FCreateNode(5.0, 5.0, 0), link,
             FCreateParallelLink(link, 1.0, 0.0, 0), FDefaultNodeGroup, FDefaultLinkGroup,
             FDefaultDrawingGroup, FDefaultFlagModel});
        FObjectList* spaces = FGetObjectsByType(F_SPACE_TYPE);
        Add(spaces != nullptr && spaces->first != nullptr ? spaces->first->value : nullptr);
        FDeleteList(spaces);

        void* freedNode = FCreateNode(1.0, 1.0, 0);
        void* freedLink = FCreateLink(FOriginNode, a, FExtremityNode, b, 0);
        FDeleteLink(freedLink);
        FDeleteNode(freedNode);
        Add({freedNode, freedLink});
        foreign_ = std::make_unique<std::array<std::int32_t, 128>>();
        (*foreign_)[0] = static_cast<Record*>(a)->tag;
        Add(foreign_->data());

        FObjectList* live = FCreateList();
        FInsertObjectInList(a, live, 0);
        FInsertObjectInList(link, live, 0);
        FObjectList* freed = FCreateList();
        FInsertObjectInList(b, freed, 0);
        FDeleteList(freed);
        AddList(live);
        AddList(FCreateList());
        AddList(FGetObjectsByType(F_NODE_TYPE));
        Add(freed);
        fake_ = std::make_unique<FakeList>();
        fake_->header = {3005, 2, &fake_->cells[0], &fake_->cells[1]};
        fake_->cells[0] = {a, &fake_->cells[1]};
        fake_->cells[1] = {b, nullptr};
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
    std::vector<FObjectList*> lists_;
    std::unique_ptr<std::array<std::int32_t, 128>> foreign_;
    std::unique_ptr<FakeList> fake_;
};

} // namespace vesk::fuzz
