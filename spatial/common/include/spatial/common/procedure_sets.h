// The objects other components publish as user procedure sets of the workspace.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/unknown.h"

#include <string_view>

namespace vesk::spatial {

enum class NameMatch { Exact, IgnoreCase };

// The object of the first procedure set of that name in the workspace's order; null when no
// set bears it; a failing workspace call is the result, with its error information.
com::HResult FindProcedureSetObject(cvo::ICvWorkspace& workspace, std::u16string_view name,
                                    NameMatch match, com::Ptr<com::IUnknown>* out);

} // namespace vesk::spatial
