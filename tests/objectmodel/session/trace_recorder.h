// Records the object layer's traces for the length of a test.
#pragma once

#include "session/trace.h"

#include <string>
#include <utility>
#include <vector>

namespace vesk::objectmodel::testing {

struct TraceLine {
    int level;
    std::u16string text;
    bool operator==(const TraceLine&) const = default;
};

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
    std::vector<TraceLine> lines_;
    TraceSink previous_;
};

} // namespace vesk::objectmodel::testing
