/*
 * Keeps the sink in a static built at first use, so that calls made during static initialisation
 * find it ready.
 */
#include "session/trace.h"

#include <utility>

namespace vesk::objectmodel {
namespace {

TraceSink& Sink() {
    static TraceSink sink;
    return sink;
}

} // namespace

TraceSink SetTraceSink(TraceSink sink) {
    return std::exchange(Sink(), std::move(sink));
}

void Trace(int level, std::u16string_view text) {
    if (const TraceSink& sink = Sink()) sink(level, text);
}

} // namespace vesk::objectmodel
