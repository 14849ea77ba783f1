/*
 * Reads names, nets, attributes and areas from the engine and turns its out-parameters and lists
 * into C++ values. The readers answer a null space, object or group, or a failed attribute call,
 * with an empty result, so callers can chain them, as in ObjectName(SpaceNet(space)). Lists are
 * held in OwnedList, whose deleter passes them to FDeleteList.
 */
#include "commands/engine_view.h"

#include "session/session.h"
#include "vesk/vesk.h"

namespace vesk::objectmodel::commands {
namespace {

std::u16string TextOf(const FEventParameter& value) {
    return value.kind == F_EVENT_STRING && value.text != nullptr ? std::u16string(value.text)
                                                                 : std::u16string();
}

} // namespace

void ListDeleter::operator()(FObjectList* list) const {
    FDeleteList(list);
}

std::vector<void*> Elements(const FObjectList* list) {
    std::vector<void*> out;
    if (list == nullptr) return out;
    for (const FListCell* cell = list->first; cell != nullptr; cell = cell->next)
        out.push_back(cell->value);
    return out;
}

void* FindByName(int type, std::u16string_view name) {
    if (name.empty()) return nullptr;
    // A string view need not end in a null character, and the engine call takes a plain pointer,
    // so the name is copied first.
    const std::u16string terminated(name);
    return FGetObjectByName(type, terminated.c_str());
}

void* FindSpace(std::u16string_view viewName) {
    return FindByName(kSpaceType, viewName);
}

std::u16string SpaceName(void* space) {
    FEventParameter value{};
    if (space == nullptr || !FGetSpaceAttribute(space, FObjectName, &value)) return {};
    return TextOf(value);
}

void* SpaceNet(void* space) {
    if (space == nullptr) return nullptr;
    // The list alone is released on return; the net's pointer is read out of the first cell before
    // that.
    const OwnedList nets(FGetObjectsAssociatedWithSpace(space, kNetType));
    return nets && nets->first != nullptr ? nets->first->value : nullptr;
}

std::u16string ObjectName(void* object) {
    FEventParameter value{};
    if (object == nullptr || !FGetObjectAttribute(object, FObjectName, &value)) return {};
    return TextOf(value);
}

std::u16string GroupName(void* group) {
    FEventParameter value{};
    if (group == nullptr || !FGetGroupAttribute(group, FObjectName, &value)) return {};
    return TextOf(value);
}

// An attribute of another kind, an integer for instance, gives nullopt; nothing is converted.
std::optional<double> SpaceDouble(void* space, int code) {
    FEventParameter value{};
    if (space == nullptr || !FGetSpaceAttribute(space, code, &value) ||
        value.kind != F_EVENT_DOUBLE)
        return std::nullopt;
    return value.real;
}

std::optional<Area> VisibleArea(void* space) {
    // The maximum has the lower code of each pair: 1200 and 1202 are read as upper bounds, 1201
    // and 1203 as lower ones. One missing bound voids the whole area.
    const auto xMin = SpaceDouble(space, 1201), xMax = SpaceDouble(space, 1200);
    const auto yMin = SpaceDouble(space, 1203), yMax = SpaceDouble(space, 1202);
    if (!xMin || !xMax || !yMin || !yMax) return std::nullopt;
    return Area{*xMin, *yMin, *xMax, *yMax};
}

WaitCursor::WaitCursor() {
    Session::GetInstance().BeginWaitCursor();
}

WaitCursor::~WaitCursor() {
    Session::GetInstance().EndWaitCursor();
}

} // namespace vesk::objectmodel::commands
