#include "session/revision.h"

namespace vesk::objectmodel {

std::int64_t NewRevision() {
    // Everything a caller observes runs on the UI thread: no lock.
    static std::int64_t last = 0;
    return ++last;
}

} // namespace vesk::objectmodel
