// The window members of CvView: activation, topmost, minimise, maximise,
// restore, position, title and handle, on the view window of the view's name.
#include "cvo/errors.h"
#include "objects/views/engine_reads.h"
#include "objects/views/view_object.h"
#include "views/view_window.h"
#include "views/view_windows.h"

namespace vesk::objectmodel::views {
namespace {

// Reported by each member here when the view has no window.
constexpr std::int32_t kWindowOpsViewNotFound = 1255;
constexpr std::uint32_t kShowNormal = 1;
constexpr std::uint32_t kShowMaximized = 3;
constexpr std::uint32_t kMinimize = 6;

} // namespace

com::HResult CvView::SetActive() {
    ViewWindow* window = Window();
    if (window == nullptr) return Fail(kWindowOpsViewNotFound);
    window->Activate();
    return com::S_OK;
}

// Only -1, the automation value for true, makes the window topmost; 0 and other numbers, 1
// included, take it off.
com::HResult CvView::BringToTop(cvo::VariantBool topMost) {
    ViewWindow* window = Window();
    if (window == nullptr) return Fail(kWindowOpsViewNotFound);
    window->SetTopMost(topMost == -1);
    return com::S_OK;
}

// The window is looked up before the out pointer is tested, so a view without a window reports
// 1255 even when out is null.
com::HResult CvView::IsMinimized(cvo::VariantBool* out) {
    ViewWindow* window = Window();
    if (window == nullptr) return Fail(kWindowOpsViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    *out = win::IsIconic(window->GetHwnd()) ? -1 : 0;
    return com::S_OK;
}

com::HResult CvView::IsMaximized(cvo::VariantBool* out) {
    ViewWindow* window = Window();
    if (window == nullptr) return Fail(kWindowOpsViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    *out = win::IsZoomed(window->GetHwnd()) ? -1 : 0;
    return com::S_OK;
}

// Minimize, Maximize and Restore all end here. The placement is read first so that only the show
// command changes; without that read, SetPlacement would also overwrite the window's normal
// position.
com::HResult CvView::Show(std::uint32_t command) {
    ViewWindow* window = Window();
    if (window == nullptr) return Fail(kWindowOpsViewNotFound);
    win::WindowPlacement placement;
    window->GetPlacement(placement);
    placement.showCmd = static_cast<int>(command);
    window->SetPlacement(placement);
    return com::S_OK;
}

com::HResult CvView::Minimize() {
    return Show(kMinimize);
}

com::HResult CvView::Maximize() {
    return Show(kShowMaximized);
}

com::HResult CvView::Restore() {
    return Show(kShowNormal);
}

com::HResult CvView::GetPosition(cvo::ICvPoint** upperLeft, cvo::ICvPoint** lowerRight) {
    ViewWindow* window = Window();
    if (window == nullptr) return Fail(kWindowOpsViewNotFound);
    // Both pointers are tested before either is filled, so this failure never leaves the caller
    // with one corner.
    if (upperLeft == nullptr || lowerRight == nullptr) return com::E_POINTER;
    win::WindowPlacement placement;
    window->GetPlacement(placement);
    // This is the rectangle of the restored window. For a minimised or maximised window the
    // corners are therefore those it returns to, not those on the screen.
    const win::Rect& r = placement.normalPosition;
    HandOutPoint(r.left, r.top, upperLeft);
    HandOutPoint(r.right, r.bottom, lowerRight);
    return com::S_OK;
}

// The points are tested before the window is looked up. 1281 stands for a missing upper left
// point; 1280 stands for a missing lower right one and also for corners that span no area.
com::HResult CvView::Move(cvo::ICvPoint* upperLeft, cvo::ICvPoint* lowerRight) {
    if (upperLeft == nullptr) return Fail(1281);
    if (lowerRight == nullptr) return Fail(1280);
    ViewWindow* window = Window();
    if (window == nullptr) return Fail(kWindowOpsViewNotFound);
    win::WindowPlacement placement;
    window->GetPlacement(placement);
    const auto [left, top] = Coordinates(upperLeft);
    const auto [right, bottom] = Coordinates(lowerRight);
    // Written as negated "greater than" tests so that not-a-number, which a point may hold, is
    // refused too: with "right <= left" it would slip through to the integer casts. Equal edges
    // are refused as well.
    if (!(right > left) || !(bottom > top)) return Fail(1280);
    // Pixels are whole: fractions are cut toward zero.
    placement.normalPosition = {static_cast<int>(left), static_cast<int>(top),
                                static_cast<int>(right), static_cast<int>(bottom)};
    // The placement read above carries the window's present state. Setting the normal command
    // makes a move also restore a minimised or maximised window, so that the new rectangle is the
    // one shown.
    placement.showCmd = static_cast<int>(kShowNormal);
    window->SetPlacement(placement);
    return com::S_OK;
}

com::HResult CvView::GetTitle(std::u16string* out) {
    ViewWindow* window = Window();
    if (window == nullptr) return Fail(kWindowOpsViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    *out = win::GetWindowText(window->GetHwnd());
    return com::S_OK;
}

com::HResult CvView::PutTitle(std::u16string_view title) {
    ViewWindow* window = Window();
    if (window == nullptr) return Fail(kWindowOpsViewNotFound);
    win::SetWindowText(window->GetHwnd(), title);
    return com::S_OK;
}

com::HResult CvView::GetHandle(std::int32_t* out) {
    ViewWindow* window = Window();
    if (window == nullptr) return Fail(kWindowOpsViewNotFound);
    if (out == nullptr) return com::E_POINTER;
    *out = static_cast<std::int32_t>(window->GetHwnd());
    return com::S_OK;
}

} // namespace vesk::objectmodel::views
