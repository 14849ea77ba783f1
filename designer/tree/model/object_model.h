// Calls into the object model for the tree and its window: a failing call becomes an
// exception that carries the object model's error, so a procedure stops at its first failure
// and its caller decides what the user sees.
#pragma once

#include "designer/panel/model_calls.h"

namespace vesk::designer::tree {

using ModelError = panel::ModelFailure;
using panel::Check;
using panel::Items;
using panel::NameOf;
using panel::Need;
using panel::TypeOf;

} // namespace vesk::designer::tree
