// What a widget bound to a simple control is told when code changes it.
#pragma once

#include "platform/forms/units.h"

namespace vesk::forms {

class ControlView {
  public:
    virtual ~ControlView() = default;
    // Anything the control shows: text, list, value, caption, colour, lock.
    virtual void ContentChanged() = 0;
    // Place, size, visibility or enabling.
    virtual void PlacementChanged() = 0;
};

// Place, visibility and enabling, shared by every control; the place is in twips.
class Placement {
  public:
    const Rect& Place() const { return place_; }
    bool Visible() const { return visible_; }
    bool Enabled() const { return enabled_; }
    void Move(int left, int top, int width, int height) {
        place_ = {left, top, width, height};
        Notify();
    }
    void SetVisible(bool visible) {
        visible_ = visible;
        Notify();
    }
    void SetEnabled(bool enabled) {
        enabled_ = enabled;
        Notify();
    }
    int HelpContext() const { return helpContext_; }
    void SetHelpContext(int context) { helpContext_ = context; }
    void SetView(ControlView* view) { view_ = view; }

  protected:
    void Changed() const {
        if (view_ != nullptr) view_->ContentChanged();
    }

  private:
    void Notify() const {
        if (view_ != nullptr) view_->PlacementChanged();
    }
    Rect place_;
    bool visible_ = true;
    bool enabled_ = true;
    int helpContext_ = 0;
    ControlView* view_ = nullptr;
};

} // namespace vesk::forms
