// A space on a headless engine window showing groups of nodes with property values, and readers
// of the legend the engine builds for it.
#pragma once

#include <algorithm>
#include <string>
#include <vector>

#include "display/legend/legend_window.h"
#include "graph/graphic_status_chain.h"
#include "graph/graphic_symbol.h"
#include "platform/text/utf.h"
#include "platform/win/message_queue.h"
#include "spaces_support.h"
#include "store/object_state.h"

namespace vesk::testing {

class LegendWindowTest : public SpaceTest {
  protected:
    void SetUp() override {
        SpaceTest::SetUp();
        space_ = DrawnSpace(0.0, 100.0, 0.0, 100.0, 400, 400, &window_);
    }

    // A node group listed in legends (or not), with a discrete property of the values 1 to 3
    // filling in colours 1 to 3; one node per value given.
    void* Pumps(const char16_t* notes, std::initializer_list<int> values, int listed = 1) {
        void* group = FCreateGroup(F_NODE_TYPE, FNotes, notes, FLegendVisibility, listed, 0);
        void* property = FCreateProperty(
            group, F_DISCRETE, 1, FObjectName, u"state", FDiscreteFilter, u"one", 1, FGraphicEffect,
            FFillColor, 1, FDiscreteFilter, u"two", 2, FGraphicEffect, FFillColor, 2,
            FDiscreteFilter, u"three", 3, FGraphicEffect, FFillColor, 3, 0);
        double x = 10.0;
        for (int v : values) {
            void* node = FCreateNode(x, 50.0, 0);
            x += 10.0;
            FInsertObjectInGroup(group, node);
            FSetPropertyValue(property, node, v);
        }
        return group;
    }
    // Shows the legend after drawing what was made.
    void Show(int counts = 0) {
        FDisplayNet(nullptr, space_, 0);
        FDisplayLegend(space_, counts);
    }

    LegendParts Parts() const { return FindLegendParts(R(space_)); }

    // The row drawings of the legend net, top row first.
    std::vector<void*> Rows() const {
        std::vector<void*> rows;
        const LegendParts parts = Parts();
        if (parts.net == nullptr) return rows;
        ForEachMember(R_RESEAU_OBJAPP, parts.net, [&](Record* c) {
            // Deletions wait for the events they post while events are on.
            if (!IsBeingDeleted(c) && RecGetInt(c, A_OBJAPP_TYPEAPP) == T_HABILLAGE &&
                RecGetInt(c, A_OBJAPP_NUM) == 999)
                rows.push_back(GetObjectSpecificRecord(c));
        });
        std::sort(rows.begin(), rows.end(), [](void* a, void* b) { return Y(a) > Y(b); });
        return rows;
    }
    static double Y(void* object) { return RecGetDouble(Common(object), A_OBJAPP_Y); }
    static double X(void* object) { return RecGetDouble(Common(object), A_OBJAPP_X); }

    // The drawing's symbol items, in drawing order.
    static std::vector<Record*> ItemsOf(void* drawing) {
        std::vector<Record*> out;
        Record* g = FirstMemberOrNull(R_OBJAPP_OBJGRAPH, Common(drawing));
        Record* symbol = g != nullptr ? GraphicSymbol(g) : nullptr;
        if (symbol == nullptr) return out;
        for (Record* i = RecLastMember(R_FIGURINE_ITEM, symbol); i != nullptr && i != symbol;
             i = RecPrevMember(R_FIGURINE_ITEM, i))
            out.push_back(i);
        return out;
    }
    static std::string TextOf(void* row) {
        for (Record* item : ItemsOf(row))
            if (Record* t = FirstMemberOrNull(R_ITEM_TEXTE, item);
                t != nullptr && t->tag == T_TEXTE)
                return text::ToUtf8(RecGetString(t, A_TEXTE_MEMO));
        return "";
    }
    static bool HasArrow(void* row) {
        for (Record* item : ItemsOf(row))
            if (Record* s = FirstMemberOrNull(R_ITEM_SOUSFIG, item);
                s != nullptr && s->tag == T_SOUSFIG)
                return RecGetString(s, A_SOUSFIG_NOM) == std::u16string(u"VeskArrow");
        return false;
    }

    void* space_ = nullptr;
    int window_ = 0;
};

} // namespace vesk::testing
