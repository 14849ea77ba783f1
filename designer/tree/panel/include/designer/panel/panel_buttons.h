// What a host window does when one of its panel buttons is pressed.
#pragma once

#include <cstdint>

#include "designer/panel/application.h"
#include "designer/panel/page_contracts.h"

namespace vesk::designer::panel {

enum class PanelButton { Add, Edit, Delete, Flag };

// Nothing unless the page answers the panel buttons (IInformationExt). Delete first asks
// "Do you confirm?" with Yes and No; No calls nothing, Yes deletes and marks the model modified.
void PressPanelButton(PanelButton button, IInformation* page, Application& application,
                      std::uint32_t owner);

} // namespace vesk::designer::panel
