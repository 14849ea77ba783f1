// Records the object layer's traces for the length of a test.
#pragma once

#include "platform/text/utf.h"
#include "session/trace.h"

#include <ostream>

#include <string>
#include <utility>
#include <vector>

namespace vesk::objectmodel::testing {

struct TraceLine {
    int level;
    std::u16string text;
    bool operator==(const TraceLine&) const = default;
};

// GoogleTest finds this by argument-dependent lookup and uses it to print failed comparisons.
inline void PrintTo(const TraceLine& line, std::ostream* os) {
    *os << line.level << " \"" << text::ToUtf8(line.text) << '"';
}

// The sink captures this, so copying is deleted. Recorders may nest if they are destroyed in
// reverse order, since each puts back the sink it replaced.
class TraceRecorder {
  public:
    TraceRecorder()
        : previous_(SetTraceSink([this](int level, std::u16string_view text) {
              lines_.push_back({level, std::u16string(text)});
          })) {}
    ~TraceRecorder() { SetTraceSink(std::move(previous_)); }
    TraceRecorder(const TraceRecorder&) = delete;
    TraceRecorder& operator=(const TraceRecorder&) = delete;

    const std::vector<TraceLine>& Lines() const { return lines_; }

  private:
    // Declared before previous_, whose initialiser installs the sink that appends here.
    std::vector<TraceLine> lines_;
    TraceSink previous_;
};

} // namespace vesk::objectmodel::testing
