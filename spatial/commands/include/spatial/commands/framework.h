// The procedures every map command goes through: the thread's session object, and the
// commands wrapper's answers and runs for a command text. Nothing is cached: each call asks
// again. A host tool runs through the host's own commands.
#pragma once

#include "spatial/commands/api.h"
#include "spatial/commands/host.h"
#include "spatial/commands/session.h"

#include <string>
#include <string_view>

namespace vesk::spatial::framework {

// The thread's session object, made when there is none; a failure leaves none.
VESK_SPATIAL_API com::HResult GetCVO(Session** out);
VESK_SPATIAL_API com::HResult IsCommandEnabled(std::u16string_view text, bool* out);
VESK_SPATIAL_API com::HResult IsCommandChecked(std::u16string_view text, bool* out);
VESK_SPATIAL_API com::HResult GetCommandToolTip(std::u16string_view text, std::u16string* out);
VESK_SPATIAL_API com::HResult GetCommandStatus(std::u16string_view text, std::u16string* out);
// Layout commands, like the object model's, run only while they say they are enabled.
VESK_SPATIAL_API com::HResult ExecuteCommand(std::u16string_view text);
// Runs the host's own tool of that identifier; nothing when the host has none or fails.
VESK_SPATIAL_API void ExecuteHostCommand(const Uid& uid);

} // namespace vesk::spatial::framework
