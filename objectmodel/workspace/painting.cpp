// What the control shows where a container places it: a frame and its name.
// Diagrams appear in their own view windows.
#include "platform/gdi/dc.h"
#include "platform/gdi/draw.h"
#include "platform/gdi/text.h"
#include "workspace/cv_workspace.h"

namespace vesk::objectmodel {

namespace {
constexpr unsigned kCentreBaseline = 6 + 24;
constexpr std::u16string_view kLabel = u"Corvane CvWorkspace : ctrl";
} // namespace

void CvWorkspace::Draw(std::uint32_t dc, int left, int top, int right, int bottom) const {
    gdi::Rectangle(dc, left, top, right, bottom);
    const unsigned previous = gdi::SetTextAlign(dc, kCentreBaseline);
    gdi::TextOut(dc, (left + right) / 2, (top + bottom) / 2, kLabel);
    gdi::SetTextAlign(dc, previous);
}

} // namespace vesk::objectmodel
