// The thread's shared state behind Application and the framework procedures.
#pragma once

#include "spatial/commands/host.h"
#include "spatial/commands/session.h"
#include "spatial/commands/spatial_document.h"

#include <memory>
#include <string>

namespace vesk::spatial {

struct SharedState {
    std::u16string helpFile;
    std::u16string sessionFileName;
    std::shared_ptr<HostApplication> osApp;
    std::shared_ptr<ICvSpatialDocument> builder;
    bool useHostTools = false;
    bool topMostViews = false;
    std::unique_ptr<Session> session;

    SharedState() = default;
    SharedState(const SharedState&) = delete;
    SharedState& operator=(const SharedState&) = delete;
    // The end of the thread ends its session.
    ~SharedState();
};

SharedState& State();
// Releases the session object; empties the session file name, the host and the builder.
void EndSession(SharedState& state);

// Shows a failure to the user in a message box: the text, then the error's description.
void ShowFailure(std::u16string_view caption, std::u16string_view text);

} // namespace vesk::spatial
