// The session object: one per thread, made on first request (framework::GetCVO). It holds the
// object-model workspace with its events, the layout-algorithm object and the commands wrapper
// that runs commands by text; it names the session file, ends the session when the host closes
// its document, and answers five workspace events for the host.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/dispatch.h"
#include "spatial/commands/api.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <span>
#include <string>

namespace vesk::spatial {

inline constexpr char16_t kHelpFile[] = u"CvSpatialUser22.chm";

// How the session object makes its three parts; by default from the class registry
// ("CVO.CvWorkspace", "CvToolsComp.CvAlgo", "CvToolsComp.CvCommandsWrapper").
struct SessionParts {
    std::function<com::HResult(com::Ptr<cvo::ICvWorkspace>*)> workspace;
    std::function<com::HResult(com::Ptr<com::IDispatch>*)> algo;
    std::function<com::HResult(com::Ptr<com::IDispatch>*)> wrapper;
};
// Installs other makers for every thread (tests); empty members keep the default. Returns the
// previous ones. Set it while no other thread uses the component.
VESK_SPATIAL_API SessionParts SetSessionParts(SessionParts parts);

class VESK_SPATIAL_API Session {
  public:
    // Makes the parts in order and wires them; a failure leaves nothing behind.
    static com::HResult Create(std::unique_ptr<Session>* out);
    ~Session();
    Session(const Session&) = delete;
    Session& operator=(const Session&) = delete;

    const com::Ptr<cvo::ICvWorkspace>& Workspace() const { return workspace_; }
    // Moves the event subscription to the new workspace.
    com::HResult PutWorkspace(com::Ptr<cvo::ICvWorkspace> workspace);
    const com::Ptr<com::IDispatch>& Algo() const { return algo_; }
    void PutAlgo(com::Ptr<com::IDispatch> algo) { algo_ = std::move(algo); }
    const com::Ptr<com::IDispatch>& Commands() const { return commands_; }

    // Settles the session file and hands it to the workspace, then listens to the host's
    // document. It never fails; what goes wrong is shown to the user.
    void Initialize();
    com::HResult Terminate();
    // The host closed its document: close the session, end the workspace, stop listening.
    com::HResult DocumentClosed();
    bool ListensToDocument() const { return documentSubscription_ != nullptr; }

    // A workspace event; unanswered events keep their default.
    com::HResult OnWorkspaceEvent(std::int32_t dispId, std::span<const com::Variant> args,
                                  com::Variant* result);

  private:
    class Events;
    Session() = default;
    com::HResult Subscribe();
    void Unsubscribe();

    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<com::IDispatch> algo_;
    com::Ptr<com::IDispatch> commands_;
    com::Ptr<Events> events_;
    std::uint32_t cookie_ = 0;
    std::shared_ptr<void> documentSubscription_;
};

// The session file of a document file: the same name with the extension "ini".
VESK_SPATIAL_API std::u16string SessionFileOf(std::u16string_view documentFile);

} // namespace vesk::spatial
