/*
 * Keeps the installed workspace in one pointer; installing swaps it, so callers can restore the
 * previous one.
 */
#include "session/workspace.h"

#include <utility>

namespace vesk::objectmodel {
namespace {
Workspace* current = nullptr;
} // namespace

Workspace* SetCurrentWorkspace(Workspace* workspace) {
    return std::exchange(current, workspace);
}

Workspace* CurrentWorkspace() {
    return current;
}

} // namespace vesk::objectmodel
