/*
 * Moves nodes onto a square grid and toggles the engine's own magnetic grid. Snapping filters out
 * the excluded nodes, gives each remaining node an intersection in a Grid, and moves them once all
 * have one. Conflicts over an intersection go to the nearer node, and the other searches again
 * from its unchanged position. The command classes turn parameter text into a step and exclusions
 * and pick the selected nodes, or the net's nodes when none is selected.
 */
#include "commands/layout/magnetic_commands.h"

#include "commands/layout/parameters.h"
#include "commands/layout/tree_commands.h"
#include "commands/layout/tree_walks.h"
#include "platform/text/format.h"
#include "session/locale_number.h"

#include <cfloat>
#include <cmath>
#include <unordered_map>

namespace vesk::objectmodel::commands {
namespace {

struct Cell {
    void* node;
    double distance;
    long long row;
    long long column;
};

// The records of the snapped nodes and, by intersection, the record holding it.
class Grid {
  public:
    Grid(double x0, double y0, double step) : x0_(x0), y0_(y0), step_(step) {}

    // Finds the node a cell and fills a new record; a node displaced from its cell looks
    // again until every node has one.
    void Add(void* node) {
        // Ends because Search offers a held intersection only to a strictly nearer node, so the
        // distance kept at an intersection only shrinks. With step 10, a node at (3,0) takes
        // (0,0); one at (1,0) then displaces it, and the first looks again.
        for (;;) {
            const Point at = NodePosition(node);
            const Candidate best = Search(at);
            const Cell cell{node, best.distance, best.row, best.column};
            const auto held = holders_.find(Key(best.row, best.column));
            if (held == holders_.end()) {
                holders_.emplace(Key(best.row, best.column), cells_.size());
                cells_.push_back(cell);
                return;
            }
            void* displaced = cells_[held->second].node;
            // The record is replaced in place, so the index stored in holders_ stays valid.
            cells_[held->second] = cell;
            node = displaced;
        }
    }

    // Runs after the last Add: Add reads node positions afresh for displaced nodes, and moving
    // nodes earlier would make them search from a snapped place.
    void MoveNodes() const {
        for (const Cell& c : cells_)
            MoveNodeTo(c.node, {x0_ + static_cast<double>(c.column) * step_,
                                y0_ + static_cast<double>(c.row) * step_});
    }

  private:
    struct Candidate {
        double distance = DBL_MAX;
        long long row = 0;
        long long column = 0;
        bool found = false;
    };

    static std::uint64_t Key(long long row, long long column) {
        return static_cast<std::uint64_t>(row) * 0x9E3779B97F4A7C15ull ^
               static_cast<std::uint64_t>(column);
    }

    void Consider(Point at, long long row, long long column, Candidate& best) const {
        const double x = x0_ + static_cast<double>(column) * step_;
        const double y = y0_ + static_cast<double>(row) * step_;
        const double distance = std::hypot(at.x - x, at.y - y);
        if (distance >= best.distance) return;
        const auto held = holders_.find(Key(row, column));
        // On equal distances the present holder stays. Without this two equally near nodes would
        // displace each other for ever.
        if (held != holders_.end() && cells_[held->second].distance <= distance) return;
        best = {distance, row, column, true};
    }

    // Rings of intersections around the node's cell, nearest ring first.
    Candidate Search(Point at) const {
        // The half step makes the first 2 by 2 block contain the nearest intersection. With x0 0
        // and step 10, x 27 gives 2.7 - 0.5, cut to column 2, so columns 2 and 3 are tried; x 23
        // gives column 1, so 1 and 2.
        const auto cx = static_cast<long long>((at.x - x0_) / step_ - 0.5);
        const auto cy = static_cast<long long>((at.y - y0_) / step_ - 0.5);
        for (long long k = 0;; ++k) {
            // Each ring starts afresh and the first one with a candidate ends the search. The four
            // loops meet at the corners, where the second look changes nothing because an equal
            // distance is refused.
            Candidate best;
            for (long long c = cx - k; c <= cx + 1 + k; ++c)
                Consider(at, cy - k, c, best);
            for (long long c = cx - k; c <= cx + 1 + k; ++c)
                Consider(at, cy + 1 + k, c, best);
            for (long long r = cy - k; r <= cy + 1 + k; ++r)
                Consider(at, r, cx - k, best);
            for (long long r = cy - k; r <= cy + 1 + k; ++r)
                Consider(at, r, cx + 1 + k, best);
            if (best.found) return best;
        }
    }

    double x0_, y0_, step_;
    std::vector<Cell> cells_;
    std::unordered_map<std::uint64_t, std::size_t> holders_;
};

bool IsExcluded(void* node, const Objects& excludedGroups, int excludedLinkCount) {
    const Objects groups = TakeObjects(FGetObjectGroups(node));
    // Only the first group of a node counts; membership of an excluded group further down the list
    // does not keep the node in place.
    if (!groups.empty())
        for (void* g : excludedGroups)
            if (g == groups.front()) return true;
    return CountIncidentLinks(node) == excludedLinkCount;
}

// The engine's magnetic grid step; none when unset.
std::optional<double> GridStep() {
    FEventParameter v{};
    // The kind stays -1 when the engine fills nothing in, which leads to the empty result below.
    v.kind = -1;
    FGetVeskDefault(kMagneticStep, &v);
    if (v.kind == 2) return v.real;
    if (v.kind == 1) return v.integer;
    return std::nullopt;
}

bool IsPositiveNumber(double step) {
    // Also refuses infinities and NaN, since the step divides coordinates in the search.
    return std::isfinite(step) && step > 0.0;
}

} // namespace

bool SnapToGrid(void* space, const Objects& nodes, const Objects& excludedGroups,
                const SnapOptions& options) {
    if (nodes.empty() || !IsPositiveNumber(options.step)) return false;
    Objects eligible;
    for (void* n : nodes)
        if (!IsExcluded(n, excludedGroups, options.excludedLinkCount)) eligible.push_back(n);
    double xmin = 0, xmax = 0, ymin = 0, ymax = 0;
    FObjectList* list = MakeList(eligible);
    FGetObjectsBoundingBox(space, list, &xmin, &xmax, &ymin, &ymax);
    FDeleteList(list);
    const double s = options.step;
    // The origin is a multiple of the step, so intersections lie at multiples of the step
    // whichever nodes are snapped. With step 10 an xmin of 37 gives 30. Starting near the nodes
    // keeps row and column numbers small.
    Grid grid(std::trunc(xmin / s) * s, std::trunc(ymin / s) * s, s);
    for (void* n : eligible)
        grid.Add(n);
    grid.MoveNodes();
    return true;
}

bool MagneticCommand::Initialize(std::u16string_view parameters) {
    const StringList fields = SplitFields(parameters);
    SetNumber(fields, 0, options_.step);
    // Fields that are absent leave their members as they were. The count is read as a double and
    // converted only within the range of int, because converting a larger value is undefined.
    if (fields.size() > 1) {
        const double count = ParseLocaleDouble(fields[1]);
        options_.excludedLinkCount = std::isfinite(count) && std::fabs(count) < 2e9
                                         ? static_cast<int>(count)
                                         : options_.excludedLinkCount;
    }
    if (fields.size() > 2) excludedGroups_ = fields[2];
    return IsPositiveNumber(options_.step);
}

std::u16string MagneticCommand::GetCommandText() const {
    return CommandText(kName, {FormatNumber(options_.step),
                               text::Format(u"%d", options_.excludedLinkCount), excludedGroups_});
}

bool MagneticCommand::IsEnabled() {
    return ViewAndNetEnabled();
}

void MagneticCommand::Execute() {
    const auto target = ContextViewAndNet();
    if (!target) return;
    LayoutWaitCursor wait;
    Objects excluded;
    for (const std::u16string& name : [this] {
             StringList names;
             SplitStringByChar(names, excludedGroups_, u',', 0);
             return names;
         }()) {
        // Names that match no group are dropped.
        if (void* group = FGetObjectByName(F_GROUP_TYPE, name.c_str())) excluded.push_back(group);
    }
    Objects nodes = TakeObjects(FGetSelectedObjects(target->space, F_NODE_TYPE));
    if (nodes.empty()) nodes = TakeObjects(FGetObjectsInNetByType(target->net, F_NODE_TYPE));
    if (SnapToGrid(target->space, nodes, excluded, options_)) RedisplaySpace(target->space);
    MarkModified(ContextValue(u"CVG_ViewName"));
}

bool SetMagneticGridCommand::Initialize(std::u16string_view parameters) {
    step_ = 10.0;
    if (!parameters.empty()) step_ = ParseLocaleDouble(parameters);
    return IsPositiveNumber(step_);
}

std::u16string SetMagneticGridCommand::GetCommandText() const {
    return CommandText(kName, {FormatNumber(step_)});
}

bool SetMagneticGridCommand::IsChecked() {
    // An unset grid compares unequal to every step, and so does one switched off with 0, because
    // the step is positive.
    return IsSessionOpen() && GridStep() == step_;
}

void SetMagneticGridCommand::Execute() {
    if (!IsSessionOpen() || !IsPositiveNumber(step_)) return;
    // An unset grid is off, so the toggle switches it on.
    FSetVeskDefault(kMagneticStep, GridStep() == step_ ? 0.0 : step_, 0);
}

} // namespace vesk::objectmodel::commands
