/*
 * Routes what the commands need from their surroundings through one process-wide set of hooks.
 * Each call looks up its hook at that moment: an installed one answers, an empty one falls back to
 * the session object or to a neutral result such as no document. Context values bypass the hooks
 * and come straight from the context store.
 */
#include "commands/layout/command_hooks.h"

#include "session/context_store.h"
#include "session/session.h"

#include <utility>

namespace vesk::objectmodel::commands {
namespace {

LayoutHooks& Installed() {
    static LayoutHooks hooks;
    return hooks;
}

// Other letters stay as they are, so É and é differ.
char16_t Folded(char16_t c) {
    return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
}

} // namespace

LayoutHooks SetLayoutHooks(LayoutHooks hooks) {
    return std::exchange(Installed(), std::move(hooks));
}

bool IsSessionOpen() {
    if (Installed().isSessionOpen) return Installed().isSessionOpen();
    return Session::GetInstance().IsOpen();
}

std::optional<LayoutDocument> FindDocument(std::u16string_view key) {
    if (!Installed().findDocument) return std::nullopt;
    return Installed().findDocument(key);
}

std::optional<LayoutDocument> FindDocument(std::u16string_view typeName, std::u16string_view name) {
    if (!Installed().findDocumentByTypeAndName) return std::nullopt;
    return Installed().findDocumentByTypeAndName(typeName, name);
}

void MarkModified(std::u16string_view key) {
    if (Installed().markModified) Installed().markModified(key);
}

LayoutWaitCursor::LayoutWaitCursor() {
    if (Installed().waitCursor)
        Installed().waitCursor(true);
    else
        Session::GetInstance().BeginWaitCursor();
}

// The hook is looked up afresh here, so hooks swapped during the cursor's lifetime would end it by
// another route than the one that began it.
LayoutWaitCursor::~LayoutWaitCursor() {
    if (Installed().waitCursor)
        Installed().waitCursor(false);
    else
        Session::GetInstance().EndWaitCursor();
}

std::u16string ContextValue(std::u16string_view key) {
    return ContextStore::GetInstance().GetValue(key);
}

bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i)
        if (Folded(a[i]) != Folded(b[i])) return false;
    return true;
}

} // namespace vesk::objectmodel::commands
