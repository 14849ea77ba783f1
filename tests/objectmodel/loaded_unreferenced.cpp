// A program that lists the object model on its link line but calls nothing of it by symbol,
// as hosts reaching it only through the class registry do: its classes must be registered all
// the same. Linked with --as-needed first, as some compilers' drivers do, so that losing the
// build's own link mode shows here whichever compiler the build uses.
#include "cvo/workspace.h"
#include "platform/com/registry.h"

#include <cstdio>

int main() {
    using namespace vesk;
    com::Ptr<cvo::ICvWorkspace> workspace;
    const com::HResult hr = com::CreateInstance(cvo::kCvWorkspaceClass, cvo::ICvWorkspace::kIid,
                                                reinterpret_cast<void**>(workspace.Put()));
    if (com::Failed(hr) || !workspace) {
        std::fprintf(stderr, "the object model's workspace class is not registered (0x%08x)\n",
                     static_cast<unsigned>(hr));
        return 1;
    }
    return 0;
}
