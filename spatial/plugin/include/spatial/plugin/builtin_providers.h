// The classes the plug-in registers beside its own: the network provider and "IGetGraphData",
// the contract's class whose members do nothing.
#pragma once

#include "spatial/plugin/provider.h"

namespace vesk::plugin {

inline constexpr char16_t kGetGraphDataProgId[] = u"PallimorSchemaPlugIn.IGetGraphData";
inline constexpr com::Guid kGetGraphDataClsid{
    0x0ED83CC5, 0x5282, 0x4FE9, {0xBB, 0x1C, 0xB3, 0x95, 0x60, 0x32, 0x7B, 0x56}};

com::HResult RegisterBuiltInProviders();

} // namespace vesk::plugin
