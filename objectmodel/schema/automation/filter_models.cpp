/*
 * Reads and edits the list of pattern models on one filter entry through the engine's attribute
 * calls. The discrete flag picks between the discrete and bounded variants for reading and
 * appending. Removing a single model means reading the list, unsetting it and appending the rest.
 */
#include "filter_models.h"

#include "vesk/vesk.h"

#include <algorithm>
#include <string>

namespace vesk::cvo {
namespace {

constexpr int kPatternModelType = 2007;

// The copy supplies the terminating null that the engine call needs and a string view does not
// promise.
void* PatternModelNamed(std::u16string_view name) {
    const std::u16string keep(name);
    return FGetObjectByName(kPatternModelType, reinterpret_cast<const FChar*>(keep.c_str()));
}

void Append(const FilterEntry& e, void* model) {
    if (e.discrete)
        FSetDiscreteFilterAttribute(e.property, e.number, FGraphicEffect, FPatternModel, model, 0);
    else
        FSetBoundedFilterAttribute(e.property, e.number, FGraphicEffect, FPatternModel, model, 0);
}

} // namespace

std::vector<void*> FilterPatternModels(const FilterEntry& e) {
    FEventParameter value{};
    // A kind matching neither branch below, so an entry left unfilled gives an empty result.
    value.kind = -1;
    if (e.discrete)
        FGetDiscreteFilterAttribute(e.property, e.number, &value, FGraphicEffect, FPatternModel);
    else
        FGetBoundedFilterAttribute(e.property, e.number, &value, FGraphicEffect, FPatternModel);
    std::vector<void*> out;
    // Several models arrive as a list, which is freed here once its pointers are copied; a single
    // one arrives as a plain object.
    if (value.kind == 7 && value.list) {
        for (FListCell* c = value.list->first; c; c = c->next)
            out.push_back(c->value);
        FDeleteList(value.list);
    } else if (value.kind == 4 && value.object) {
        out.push_back(value.object);
    }
    return out;
}

std::int32_t AddFilterPatternModel(const FilterEntry& e, std::u16string_view name) {
    void* model = PatternModelNamed(name);
    if (!model) return 1222;
    Append(e, model);
    return 0;
}

std::int32_t RemoveFilterPatternModel(const FilterEntry& e, std::u16string_view name) {
    void* model = PatternModelNamed(name);
    if (!model) return 1222;
    // Must be read before the unset, which clears the whole list.
    const std::vector<void*> before = FilterPatternModels(e);
    if (before.empty()) return 0;
    FUnsetFilterAttribute(e.property, e.number, FPatternModel, u"");
    // Written back in the order read, the others read back in the same order.
    for (void* other : before)
        if (other != model) Append(e, other);
    // Every occurrence of the model is dropped; if it was not there, the list is rebuilt
    // unchanged.
    return 0;
}

void RemoveFilterPatternModels(const FilterEntry& e) {
    FUnsetFilterAttribute(e.property, e.number, FPatternModel, u"");
}

} // namespace vesk::cvo
