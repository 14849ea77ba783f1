// Properties with discrete and bounded filters built from their records, and values on nodes
// applied as setting a property value applies them.
#pragma once

#include <string>
#include <vector>

#include "attributes/filters/filter_effects.h"
#include "attributes/filters/filter_entries.h"
#include "attributes_support.h"
#include "graph/context_services.h"
#include "graph/graphic_effect.h"

namespace vesk::testing {

class FilterTest : public AttributesTest {
  protected:
    void SetUp() override {
        AttributesTest::SetUp();
        group_ = Group(T_NOEUD);
    }
    Record* Property(int mode, int type) {
        Record* property = RecCreateVARAPP(group_);
        RecSetInt(property, A_VARAPP_MODEVAR, mode);
        RecSetInt(property, A_VARAPP_TYPEVAR, type);
        RecSetInt(property, A_VARAPP_ETAT, 1);
        if (mode == F_DISCRETE) RecCreateVARCODEE(property);
        if (mode == F_BOUNDED) RecCreateVARBORNEE(property);
        return property;
    }
    // A node of the group with an integer value of the property, the selected entry applied.
    void* NodeWith(Record* property, int value, double x = 0) {
        void* node = FCreateNode(x, 0.0, 0);
        Join(group_, node);
        Record* v = RecCreateVALVAR(Common(node), property);
        RecSetInt(v, A_VALVAR_VALINT, value);
        if (Record* entry = FindSelectedFilterEntry(property, v))
            ApplyFilterEntryToObject(entry, Common(node), RecGetInt(property, A_VARAPP_ETAT) == 1);
        return node;
    }
    static Record* Master(void* object) {
        return FindObjectGraphic(Common(object), GetDefaultSpace());
    }
    // "code:state" of the filter entries of the graphic, from the head of its chain.
    static std::string FilterEntries(Record* graphic) {
        std::string out;
        for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, graphic); e != nullptr && e != graphic;
             e = RecNextMember(R_OBJGRAPH_EFFDIR, e))
            if (RecGetOwner(R_EFFVAR_EFFDIR, e) != nullptr)
                out += std::to_string(RecGetInt(e, A_EFFDIR_TYPEEFF)) + ":" +
                       std::to_string(RecGetInt(e, A_EFFDIR_ETAT)) + " ";
        return out;
    }
    static std::vector<int> Numbers(FObjectList* list) {
        std::vector<int> out;
        for (FListCell* c = list != nullptr ? list->first : nullptr; c != nullptr; c = c->next)
            out.push_back(static_cast<int>(RecGetDouble(Common(c->value), A_OBJAPP_X)));
        if (list != nullptr) FDeleteList(list);
        return out;
    }
    Record* group_ = nullptr;
};

} // namespace vesk::testing
