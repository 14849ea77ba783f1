// The progress of a long save or restore: the plug-in's own window without widgets, driven
// through PositionProgress, or the host application's progress indicator.
#pragma once

#include "spatial/plugin/positions.h"

#include <cstdint>
#include <functional>
#include <string>

namespace vesk::gis {
class ProgressIndicator;
}

namespace vesk::plugin {

// The progress window: a gauge of 0 to 100 when made and a message line. A position past the
// maximum first raises the maximum to one above it.
class ProgressModel {
  public:
    void SetMinRange(std::int32_t v) { min_ = v; }
    void SetMaxRange(std::int32_t v) { max_ = v; }
    std::int32_t MinRange() const { return min_; }
    std::int32_t MaxRange() const { return max_; }
    std::int32_t Position() const { return position_; }
    void SetPosition(std::int32_t v);
    const std::u16string& Message() const { return message_; }
    // Shows the text at once: the window repaints and lets pending events run.
    void SetMessage(std::u16string text);
    void Step() { SetPosition(position_ + 1); }

    std::function<void()> changed;
    std::function<void()> repaint;

  private:
    std::int32_t min_ = 0;
    std::int32_t max_ = 100;
    std::int32_t position_ = 0;
    std::u16string message_;
};

// The phases and steps of a save or restore on the plug-in's window.
class WindowProgress final : public PositionProgress {
  public:
    explicit WindowProgress(ProgressModel& model) : model_(model) {}
    void Phase(const std::string& text, std::int32_t count) override;
    void Step() override { model_.Step(); }

  private:
    ProgressModel& model_;
    bool first_ = true;
};

// The same on the host's indicator, hidden again at the end.
class HostProgress final : public PositionProgress {
  public:
    explicit HostProgress(gis::ProgressIndicator& bar) : bar_(bar) {}
    ~HostProgress() override;
    void Phase(const std::string& text, std::int32_t count) override;
    void Step() override;

  private:
    gis::ProgressIndicator& bar_;
    bool first_ = true;
};

} // namespace vesk::plugin
