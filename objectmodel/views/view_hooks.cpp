/*
 * Keeps one set of hooks for the whole process, with each member empty until SetViewHooks swaps a
 * set in.
 */
#include "views/view_hooks.h"

#include <utility>

namespace vesk::objectmodel {
namespace {

ViewHooks& Hooks() {
    static ViewHooks hooks;
    return hooks;
}

} // namespace

ViewHooks SetViewHooks(ViewHooks hooks) {
    return std::exchange(Hooks(), std::move(hooks));
}

const ViewHooks& GetViewHooks() {
    return Hooks();
}

} // namespace vesk::objectmodel
