// An open engine with a current net, a node and a drawing, and builders of what the attribute
// queries read back: named symbols with their boundary, frame and subsymbols, and the labels
// of a property.
#pragma once

#include <string>
#include <vector>

#include "../graph/drawing_support.h"
#include "display/render/graphic_object.h"
#include "graph/drawings/symbol_items.h"
#include "graph/graphic_status.h"
#include "graph/open/symbols_default.h"
#include "graph/symbol_shapes.h"
#include "graph/typed_value.h"
#include "store/error_report.h"

namespace vesk::testing {

class AttributesTest : public DrawingTest {
  protected:
    static std::vector<std::u16string> Names(FObjectList* list) {
        std::vector<std::u16string> out;
        for (FListCell* c = list != nullptr ? list->first : nullptr; c != nullptr; c = c->next)
            out.emplace_back(static_cast<const char16_t*>(c->value));
        if (list != nullptr) FDeleteList(list);
        return out;
    }
    // Puts a subsymbol item drawing `drawn` under the instance name at the end of `symbol`.
    static Record* Use(Record* symbol, Record* drawn, std::u16string_view instance) {
        ItemPlace place{symbol, nullptr, nullptr};
        return AddSubsymbolItemOf(place, instance, drawn, 0, 0, 1, 0);
    }
    static Record* Attribute(Record* symbol, int itemCode, int i, double d) {
        ItemPlace place{symbol, nullptr, nullptr};
        return AddItemAttribute(place, itemCode, i, d);
    }

    // A property of node labels with a text on the node; its label is made in every graphic.
    Record* Labelled(void* object) {
        Record* property = RecCreateVARAPP(Group(T_NOEUD));
        RecSetInt(property, A_VARAPP_TEXTE, F_PROPERTY_VALUE);
        Record* text = RecCreateTEXTEVAR(Common(object), property);
        RecSetString(text, A_TEXTEVAR_VALEUR, u"42");
        CreateValueLabelGraphics(text);
        return property;
    }
    static std::vector<Record*> Labels(void* object) {
        std::vector<Record*> out;
        for (Record* g : Graphics(object))
            ForEachMember(R_OBJGRAPH_TEXTEGRAPH, g, [&](Record* l) { out.push_back(l); });
        return out;
    }
    static Record* Effect(Record* label, int code, int i, double d = 0) {
        Record* e = RecCreateEFFTEXTEGRAPH(label);
        RecSetInt(e, A_EFFTEXTEGRAPH_TYPEEFF, code);
        RecSetInt(e, A_EFFTEXTEGRAPH_VALINT, i);
        RecSetDouble(e, A_EFFTEXTEGRAPH_VALFLOAT, d);
        return e;
    }
    static std::vector<int> EffectCodes(Record* label) {
        std::vector<int> out;
        ForEachMember(R_TEXTEGRAPH_EFFTEXTEGRAPH, label,
                      [&](Record* e) { out.push_back(RecGetInt(e, A_EFFTEXTEGRAPH_TYPEEFF)); });
        return out;
    }
};

} // namespace vesk::testing
