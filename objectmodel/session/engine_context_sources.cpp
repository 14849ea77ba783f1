/*
 * Answers the context store's computed values by turning names into engine objects and reading
 * what the engine holds for them. Each call looks its view or net up again by name, so no handle
 * is kept between calls. The describer and the lister may be empty functions, and then the lists
 * that need them come out empty.
 */
#include "session/engine_context_sources.h"

#include "vesk/vesk.h"

#include <string>
#include <utility>

namespace vesk::objectmodel {
namespace {

constexpr int kNetType = 2005;
constexpr int kSpaceType = 2015;
constexpr int kPointerValue = 6;

void* ObjectByName(int type, std::u16string_view name) {
    // A view need not end in a null character, which the C interface relies on; the copy lives
    // until the lookup returns.
    const std::u16string terminated(name);
    return FGetObjectByName(type, terminated.c_str());
}

} // namespace

EngineContextSources::EngineContextSources(GraphicDescriber describe, DocumentLister documents)
    : describe_(std::move(describe)), documents_(std::move(documents)) {}

void EngineContextSources::MakeNetCurrent(std::u16string_view netName) {
    if (void* net = ObjectByName(kNetType, netName)) FSetCurrentNet(net);
}

std::optional<int> EngineContextSources::LinkPortAt(std::u16string_view viewName, double x,
                                                    double y) {
    void* space = ObjectByName(kSpaceType, viewName);
    if (space == nullptr) return std::nullopt;
    FPickResult pick{};
    FGetObjectAtPoint(space, x, y, &pick);
    return pick.partNumber;
}

std::vector<ContextItem> EngineContextSources::OpenedDocuments() {
    return documents_ ? documents_() : std::vector<ContextItem>();
}

std::vector<ContextItem> EngineContextSources::SelectedObjects(std::u16string_view viewName) {
    void* space = ObjectByName(kSpaceType, viewName);
    // Selected takes a null space to mean every view, so an unknown view name has to stop here.
    return space != nullptr ? Selected(space) : std::vector<ContextItem>();
}

std::vector<ContextItem> EngineContextSources::SelectedObjectsInAllViews() {
    return Selected(nullptr);
}

std::vector<ContextItem> EngineContextSources::Selected(void* space) {
    std::vector<ContextItem> items;
    FObjectList* list = FGetSelectedObjects(space, -1);
    if (list == nullptr) return items;
    for (const FListCell* cell = list->first; cell != nullptr; cell = cell->next) {
        // Cleared for each cell, so that an object without the datum can't pass on the pointer of
        // the one before.
        FEventParameter value{};
        FGetUserData(cell->value, u"CVG_GRO", &value);
        if (value.kind != kPointerValue || value.pointer == nullptr || !describe_) continue;
        if (std::optional<ContextItem> item = describe_(value.pointer))
            items.push_back(std::move(*item));
    }
    FDeleteList(list);
    return items;
}

} // namespace vesk::objectmodel
