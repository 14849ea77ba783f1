/*
 * Maps a numeric cursor id to a Qt shape by searching a small fixed table, with a cross for ids it
 * does not list.
 */
#include "cursors.h"

#include <array>
#include <utility>

namespace vesk::win::qt {
namespace {

constexpr std::array<std::pair<int, Qt::CursorShape>, 14> kShapes = {{
    {32512, Qt::ArrowCursor},
    {32513, Qt::IBeamCursor},
    {32514, Qt::WaitCursor},
    {32515, Qt::CrossCursor},
    {32516, Qt::UpArrowCursor},
    {32642, Qt::SizeFDiagCursor},
    {32643, Qt::SizeBDiagCursor},
    {32644, Qt::SizeHorCursor},
    {32645, Qt::SizeVerCursor},
    {32646, Qt::SizeAllCursor},
    {32648, Qt::ForbiddenCursor},
    {32649, Qt::PointingHandCursor},
    {32650, Qt::BusyCursor},
    {32651, Qt::WhatsThisCursor},
}};

} // namespace

Qt::CursorShape CursorShapeOf(int cursorId) {
    // Tested before the table, where 0 has no entry and would come out as the cross.
    if (cursorId == 0) return Qt::BlankCursor;
    for (const auto& [id, shape] : kShapes)
        if (id == cursorId) return shape;
    return Qt::CrossCursor;
}

} // namespace vesk::win::qt
