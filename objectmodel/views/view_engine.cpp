/*
 * Wraps engine queries so that the view layer works with strings and vectors instead of engine
 * lists and event parameters. Null handles and failed queries come back as empty, null or the
 * given fallback, which lets callers chain look-ups without testing each step.
 */
#include "views/view_engine.h"

#include "vesk/vesk.h"

namespace vesk::objectmodel::detail {
namespace {

constexpr int kTextValue = 3;

// Takes over the list: the pointers are copied out and the list is deleted, so the caller must not
// use it again.
std::vector<void*> Drain(FObjectList* list) {
    std::vector<void*> out;
    if (list == nullptr) return out;
    for (const FListCell* cell = list->first; cell != nullptr; cell = cell->next)
        out.push_back(cell->value);
    FDeleteList(list);
    return out;
}

std::u16string Text(const FEventParameter& value) {
    return value.kind == kTextValue && value.text != nullptr ? std::u16string(value.text)
                                                             : std::u16string();
}

} // namespace

void* FindSpace(std::u16string_view name) {
    // A string_view need not end in a zero, which the engine's C string needs.
    const std::u16string terminated(name);
    return FGetObjectByName(kSpaceType, terminated.c_str());
}

std::u16string SpaceName(void* space) {
    FEventParameter value{};
    if (space == nullptr || FGetSpaceAttribute(space, FObjectName, &value) != 1) return {};
    return Text(value);
}

void* SpaceNet(void* space) {
    if (space == nullptr) return nullptr;
    const std::vector<void*> nets = Drain(FGetObjectsAssociatedWithSpace(space, kNetType));
    return nets.empty() ? nullptr : nets.front();
}

std::u16string NetName(void* net) {
    FEventParameter value{};
    if (net == nullptr || FGetObjectAttribute(net, FObjectName, &value) != 1) return {};
    return Text(value);
}

std::vector<void*> SpacesOfNet(void* net) {
    return net != nullptr ? Drain(FGetSpacesAssociatedWithNet(net)) : std::vector<void*>();
}

double SpaceReal(void* space, int code, double fallback) {
    FEventParameter value{};
    if (space == nullptr || FGetSpaceAttribute(space, code, &value) != 1) return fallback;
    // The kind says which member holds the value; an integer is widened to double, and other kinds
    // give the fallback.
    if (value.kind == 2) return value.real;
    if (value.kind == 1) return value.integer;
    return fallback;
}

} // namespace vesk::objectmodel::detail
