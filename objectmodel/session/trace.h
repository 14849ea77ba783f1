// Traces of the object layer: failures that are not returned to an automation
// caller go to the current workspace, which installs itself as the sink. With
// no sink installed (no workspace current) nothing is traced.
#pragma once

#include <functional>
#include <string_view>

namespace vesk::objectmodel {

// Levels: files, engine, connections, definitions and names; failed calls;
// notes of the event dispatcher.
inline constexpr int kTraceError = 0;
inline constexpr int kTraceCallFailure = 1;
inline constexpr int kTraceNote = 2;

using TraceSink = std::function<void(int level, std::u16string_view text)>;

// Installs the sink (an empty one removes it) and returns the previous one.
TraceSink SetTraceSink(TraceSink sink);

void Trace(int level, std::u16string_view text);

} // namespace vesk::objectmodel
