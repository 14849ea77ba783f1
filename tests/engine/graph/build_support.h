// An open engine with one current net, and readers of what creation leaves behind: graphics,
// effect entries and the events posted since a mark.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "../store/store_support.h"
#include "graph/object_record.h"
#include "graph/open/predefined.h"
#include "open_support.h"
#include "store/event.h"
#include "store/object_index.h"
#include "store/object_state.h"
#include "store/store.h"

namespace vesk::testing {

// A file's bytes as they stand; empty when it cannot be read.
inline std::string FileBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

struct PostedEvent {
    int code;
    std::vector<Record*> params;
};

class BuildTest : public EngineTest {
  protected:
    void SetUp() override {
        EngineTest::SetUp();
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        net_ = static_cast<Record*>(FCreateNet(FObjectName, u"main", 0));
        ASSERT_NE(net_, nullptr);
        FSetCurrentNet(net_);
    }
    void TearDown() override {
        EXPECT_EQ(VerifyStore({}), "");
        EXPECT_EQ(VerifyGroupIndex(), "");
        EngineTest::TearDown();
    }

    // Every named group is found through the group index by the name it holds now, and the
    // index holds nothing else: a name written, or a group made or destroyed, behind the
    // index's back shows here after any test.
    static std::string VerifyGroupIndex() {
        std::string err;
        std::size_t named = 0;
        Record* head = RecTypeHead(T_CLASSE);
        for (Record* g = RecFirstOfType(T_CLASSE); g != nullptr && g != head;
             g = RecNextOfType(T_CLASSE, g)) {
            const char16_t* name = RecGetString(g, A_CLASSE_NOM);
            if (name == nullptr || name[0] == 0) continue;
            ++named;
            bool found = false;
            for (IndexEntry* e = FindNameEntry(ObjectIndex::GroupName, name);
                 e != nullptr && !found; e = NextNameEntry(e, name))
                found = e->Common() == g;
            if (!found)
                err += "group " + std::to_string(TypeOrderIndex(g)) + " not found by its name\n";
        }
        const std::size_t entries = GetObjectIndexStats(ObjectIndex::GroupName).entries;
        if (entries != named)
            err += std::to_string(entries) + " group entries for " + std::to_string(named) +
                   " named groups\n";
        return err;
    }

    static Record* R(void* p) { return static_cast<Record*>(p); }
    static Record* Common(void* p) { return GetObjectCommonRecord(R(p)); }

    static std::vector<Record*> Graphics(void* object) {
        std::vector<Record*> out;
        Record* c = Common(object);
        for (Record* g = RecFirstMember(R_OBJAPP_OBJGRAPH, c); g != nullptr && g != c;
             g = RecNextMember(R_OBJAPP_OBJGRAPH, g))
            out.push_back(g);
        return out;
    }
    // The direct entries of a code on a graphic.
    static std::vector<Record*> Entries(Record* graphic, int code) {
        std::vector<Record*> out;
        for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, graphic); e != nullptr && e != graphic;
             e = RecNextMember(R_OBJGRAPH_EFFDIR, e))
            if (RecGetInt(e, A_EFFDIR_TYPEEFF) == code) out.push_back(e);
        return out;
    }
    static int OwnEntry(void* object, int code) {
        Record* c = Common(object);
        for (Record* e = RecFirstMember(R_OBJAPP_EFFOBJAPP, c); e != nullptr && e != c;
             e = RecNextMember(R_OBJAPP_EFFOBJAPP, e))
            if (RecGetInt(e, A_EFFOBJAPP_TYPEEFF) == code) return RecGetInt(e, A_EFFOBJAPP_VAL);
        return -100;
    }

    // Events posted from the mark on, in serial order.
    std::int32_t Mark() { return PeekEventSerial(); }
    static std::vector<PostedEvent> EventsSince(std::int32_t mark) {
        std::vector<PostedEvent> out;
        for (std::int32_t s = mark; s < PeekEventSerial(); ++s) {
            Record* ev = FindEventBySerial(s);
            if (ev == nullptr) continue;
            PostedEvent p{RecGetInt(ev, A_EVENEMENT_ACTION), {}};
            for (int i = 0; Record* param = GetEventParameter(ev, i); ++i)
                p.params.push_back(param);
            out.push_back(p);
        }
        return out;
    }
    static std::vector<int> Codes(const std::vector<PostedEvent>& events) {
        std::vector<int> out;
        for (const auto& e : events)
            out.push_back(e.code);
        return out;
    }
    static int IntParam(const PostedEvent& e, int i) {
        return RecGetInt(e.params[static_cast<std::size_t>(i)], A_PARAMEVT_VALINT);
    }
    static void* ObjectParam(const PostedEvent& e, int i) {
        return RecGetPointer(e.params[static_cast<std::size_t>(i)], A_PARAMEVT_VALPTR);
    }

    // Cells of a list, checking its header invariants on the way.
    static std::vector<void*> Cells(const FObjectList* list) {
        std::vector<void*> out;
        if (list == nullptr) return out;
        EXPECT_EQ(list->tag, 3005);
        const FListCell* last = nullptr;
        for (const FListCell* c = list->first; c != nullptr; c = c->next) {
            out.push_back(c->value);
            last = c;
        }
        EXPECT_EQ(list->count, static_cast<int>(out.size()));
        EXPECT_EQ(list->last, last);
        EXPECT_EQ(list->first == nullptr, list->count == 0);
        return out;
    }

    // The cells of a list the caller owns, which is then deleted.
    static std::vector<void*> Take(FObjectList* list) {
        std::vector<void*> out = Cells(list);
        if (list != nullptr) FDeleteList(list);
        return out;
    }

    void* Node(const char16_t* name, double x = 0, double y = 0) {
        return FCreateNode(x, y, FObjectName, name, 0);
    }

    Record* net_ = nullptr;
};

} // namespace vesk::testing
