// The map commands' shared state, one copy per thread: the host application, the registered
// document builder, the help file, the session file name, the two view flags and the thread's
// session object. Application is how other components (the document builders) reach it: every
// instance on a thread reads and writes the same state, and another thread sees none of it.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/dispatch.h"
#include "spatial/commands/api.h"
#include "spatial/commands/host.h"
#include "spatial/commands/spatial_document.h"

#include <memory>
#include <string>
#include <string_view>

namespace vesk::spatial {

class VESK_SPATIAL_API Application {
  public:
    // Those that need the session object create it first; a failure there is returned.
    std::u16string HelpFile() const;
    com::HResult PutHelpFile(std::u16string_view file);
    // The open session's file while a session is open, else the name kept for the next open.
    com::HResult SessionFileName(std::u16string* out) const;
    // Kept for the next open only.
    void PutSessionFileName(std::u16string_view file);
    com::HResult CvAlgo(com::Ptr<com::IDispatch>* out) const;
    // Goes to the commands wrapper too.
    com::HResult PutCvAlgo(com::Ptr<com::IDispatch> algo);
    std::shared_ptr<HostApplication> osApp() const;
    void PutOsApp(std::shared_ptr<HostApplication> app);
    std::shared_ptr<ICvSpatialDocument> ISpatialDocument() const;
    void PutISpatialDocument(std::shared_ptr<ICvSpatialDocument> builder);
    com::HResult CvWorkspace(com::Ptr<cvo::ICvWorkspace>* out) const;
    // The session then hears the new workspace's events, and the wrapper and the layout
    // algorithms work on it.
    com::HResult PutCvWorkspace(com::Ptr<cvo::ICvWorkspace> workspace);
    bool TopMostCVViews() const;
    void PutTopMostCVViews(bool topMost);
    // Set once the session object exists; never cleared.
    bool UseHostTools() const;

    // Ends the thread's session object and empties the shared state, as the end of the thread
    // does; for tests and for a host that starts over.
    static void Reset();
};

} // namespace vesk::spatial
