#include "cvo/library.h"
#include "cvo/workspace.h"
#include "platform/com/registry.h" // com::Create

#include <cstdio>
#include <filesystem>

using namespace vesk;

// Hears every event of the workspace (docs/workspace.md lists them with their arguments) and
// prints an error's trace, which says what failed (such as a session file it could not open).
struct Printer final : com::Object<Printer, cvo::ICvWorkspaceEvents> {
    com::HResult Invoke(std::int32_t id, std::span<const com::Variant> args,
                        com::Variant*) override {
        std::printf("event %d with %zu arguments\n", id, args.size());
        if (id == static_cast<std::int32_t>(cvo::WorkspaceEvent::OnTrace) &&
            args[0].IntegerValue() == 0) // level 0: an error
            std::printf("error: %s\n", std::filesystem::path(args[1].Text()).c_str());
        return com::S_OK;
    }
};

int main() {
    cvo::Start(); // the library fills the class registry; also keeps the linker from dropping it
    auto workspace = com::Create<cvo::ICvWorkspace>(u"CVO.CvWorkspace");
    std::uint32_t cookie = 0;
    workspace->Advise(com::Make<Printer>(), &cookie);
    workspace->Initialize(std::filesystem::absolute("plant.ini").u16string()); // a session file
    workspace->OpenSession(0, 0);
    com::Ptr<cvo::ICvDocumentType> type;
    workspace->GetDocumentType(u"Network", type.Put());
    com::Ptr<cvo::ICvDocument> document;
    workspace->OpenDocument(type.Get(), u"North", 0, document.Put()); // runs its queries
    std::printf("document North %s\n", document ? "opened" : "not opened");
    workspace->PutSaveMode(1); // close without asking
    workspace->CloseSession();
    workspace->Terminate();
    workspace->Unadvise(cookie);
    return document ? 0 : 1;
}
