// Calls into the object model from a dialog: a failing call becomes a Failure carrying the
// object model's description, so an OK handler stops at its first failure and the frame shows
// it.
#pragma once

#include "cvo/workspace.h"
#include "designer/panel/model_calls.h"
#include "platform/com/error_info.h"
#include "platform/com/result.h"
#include "platform/com/unknown.h"
#include "platform/text/utf.h"

#include <cstdint>
#include <exception>
#include <string>
#include <utility>
#include <vector>

namespace vesk::designer::dialogs {

using Failure = panel::ModelFailure;
using panel::Check;
using panel::Items;
using panel::NameOf;
using panel::Need;
using panel::TypeOf;

// Trims leading and trailing spaces.
std::u16string Trimmed(std::u16string_view text);

} // namespace vesk::designer::dialogs
