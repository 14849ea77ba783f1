// Small reads of the engine that several commands share: spaces by view
// name, their nets and names, visible areas, object lists.
#pragma once

#include "vesk/types.h"

#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel::commands {

inline constexpr int kGroupType = 2002;
inline constexpr int kNetType = 2005;
inline constexpr int kSpaceType = 2015;

// An engine list released with it.
struct ListDeleter {
    void operator()(FObjectList* list) const;
};
using OwnedList = std::unique_ptr<FObjectList, ListDeleter>;
std::vector<void*> Elements(const FObjectList* list);

void* FindByName(int type, std::u16string_view name);
void* FindSpace(std::u16string_view viewName);
std::u16string SpaceName(void* space);
// The first net the space shows; null when none.
void* SpaceNet(void* space);
std::u16string ObjectName(void* object);
std::u16string GroupName(void* group);

// The visible area of a space: x min, y min, x max, y max.
struct Area {
    double xMin = 0, yMin = 0, xMax = 0, yMax = 0;
};
std::optional<Area> VisibleArea(void* space);
std::optional<double> SpaceDouble(void* space, int code);

// Shows the wait cursor for a scope through the session.
class WaitCursor {
  public:
    WaitCursor();
    ~WaitCursor();
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;
};

} // namespace vesk::objectmodel::commands
