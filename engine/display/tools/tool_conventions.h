// What every built-in tool shares: the button it answers to and the held-button bit, the
// gesture's space and window and the events that abort it, the pick of an event computed once,
// XOR rubber bands, grid snapping, argument checking switched off while a tool works, the
// tools' cursors, the target net of creation and the reporting of what a tool did.
#pragma once

#include <span>
#include <vector>

#include "graph/geometry.h"
#include "store/record.h"
#include "vesk/codes.h"
#include "vesk/types.h"

namespace vesk {

// The event kinds that end a gesture without effect: close requested, focus lost, hidden.
inline constexpr int kToolAbortKinds =
    F_EVENT_CLOSE_REQUESTED | F_EVENT_FOCUS_LOST | F_EVENT_HIDDEN;

// Mouse buttons of the event block and their held bits in its state word.
inline constexpr int kLeftButton = 1;
inline constexpr int kMiddleButton = 2;
inline constexpr int kRightButton = 3;
inline constexpr int kShiftHeld = 1;
inline constexpr int kCtrlHeld = 2;
inline constexpr int kAltHeld = 4;
int HeldBitOfButton(int button);

// The button a tool answers to: its FMouseButton preference, else the engine default 1182.
int ToolMouseButton(int bit);

// The tools' cursor resources.
inline constexpr int kPanCursor = 11;
inline constexpr int kZoomInCursor = 12;
inline constexpr int kZoomOutCursor = 13;
inline constexpr int kMoveCursor = 14;
inline constexpr int kMoveLabelCursor = 16;
// Sets the cursor of the event's window.
void SetToolCursor(const FEventBlock& block, int cursor);

// Where a gesture runs: the space and window number of the event that started it, and the
// held bit of the button that started it (left until a first press).
struct GestureAnchor {
    Record* space = nullptr;
    int window = -1;
    int heldBit = 16;

    void Start(const FEventBlock& block) {
        space = static_cast<Record*>(block.space);
        window = block.window;
    }
    // The event is in the gesture's space, which still exists.
    bool InSpace(const FEventBlock& block) const;
    // A close, focus-lost or hidden event of the gesture's window.
    bool Aborts(const FEventBlock& block) const;
    // A mouse move the gesture follows: with a space and the held button in its state.
    bool Follows(const FEventBlock& block) const;
};

// The object under the event's point: the block's pick when it holds one, else the pick made
// now and kept in the block for the tools called after this one.
const FPickResult& EventPick(FEventBlock* block);

// A world coordinate on the engine's grid (default 1207, nearest multiple, halves away from
// zero); unchanged without a grid.
double SnapToGrid(double c);
Point SnapToGrid(Point p);

// Argument checking off for the scope, back as it was on every way out.
class ArgumentCheckingOff {
  public:
    ArgumentCheckingOff();
    ~ArgumentCheckingOff();
    ArgumentCheckingOff(const ArgumentCheckingOff&) = delete;
    ArgumentCheckingOff& operator=(const ArgumentCheckingOff&) = delete;

  private:
    int saved_;
};

// A rubber band drawn in XOR on the window of a space: drawing the same points again erases
// it, so a band is only ever erased with the points it was drawn with.
class RubberBand {
  public:
    bool Drawn() const { return drawn_; }
    Record* Space() const { return space_; }
    // Erases the band when it is on the screen (and its space still exists).
    void Erase();
    // Erases the band on the screen, then draws the new points.
    void Draw(Record* space, std::span<const Point> points);
    // Forgets a band that a redraw of its space has wiped.
    void Forget() { drawn_ = false; }

  private:
    void Xor() const;

    Record* space_ = nullptr;
    std::vector<double> points_;
    bool drawn_ = false;
};

// The five points of the box between two corners, closed.
std::vector<Point> BoxOutline(Point corner, Point opposite);

// Posts a tool's engine action (a code with the bit 8192) to the space; nothing while the
// engine's event generation lacks 8192. True when posted.
bool PostToolAction(void* space, int code, std::span<const FEventParameter> parameters);
FEventParameter ListParameter(FObjectList* list);
FEventParameter ObjectParameter(void* object);
FEventParameter RealParameter(double value);
FEventParameter IntParameter(int value);

// The net a creating tool works in: the first net associated with the space, made current.
// Null when the space shows no net.
Record* ToolTargetNet(void* space);

// The bounds of the view a space shows now: left, right, bottom, top.
struct ViewBounds {
    double left = 0, right = 0, bottom = 0, top = 0;
};
ViewBounds ReadViewBounds(void* space);

} // namespace vesk
