// The few engine look-ups the view layer repeats: spaces by name, names of
// spaces and nets, and the spaces that show a net.
#pragma once

#include <string>
#include <string_view>
#include <vector>

namespace vesk::objectmodel::detail {

inline constexpr int kSpaceType = 2015;
inline constexpr int kNetType = 2005;

void* FindSpace(std::u16string_view name);
std::u16string SpaceName(void* space);
// The first net the space shows; null when none.
void* SpaceNet(void* space);
std::u16string NetName(void* net);
std::vector<void*> SpacesOfNet(void* net);
// A real attribute of the space; fallback when it has none.
double SpaceReal(void* space, int code, double fallback);

} // namespace vesk::objectmodel::detail
