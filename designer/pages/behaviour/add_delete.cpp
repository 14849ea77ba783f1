// The page's Add and Delete buttons. Add only adds labelled rows to the grid (the model changes
// when a row is saved); Delete writes the text without the selected entry at once.
#include <algorithm>

#include "designer/pages/behaviour/behaviour_page.h"
#include "designer/pages/behaviour/command_lists.h"
#include "designer/pages/behaviour/labels.h"
#include "designer/panel/control_manager.h"

namespace vesk::designer::behaviour {

namespace {

constexpr TextView kToggle = u"CVGCommandTogglePropertyState";
constexpr TextView kUser = u"CVGCommandUser";

// Label bold and left for a section, else plain and right; values plain and left.
void FormatToggleRows(forms::Grid& grid) {
    // Cell formatting acts on the grid's current cell, so the loop has to move it; the position
    // found here is put back at the end.
    const int row = grid.Row();
    const int col = grid.Col();
    for (int r = 0; r < grid.Rows(); ++r) {
        const Text& text = grid.TextMatrix(r, 0);
        const bool section = text == label::Activate || text == label::Desactivate;
        grid.SetRow(r);
        grid.SetCol(0);
        grid.SetCellFontBold(section);
        grid.SetCellAlignment(section ? 1 : 7);
        grid.SetCol(1);
        grid.SetCellFontBold(false);
        grid.SetCellAlignment(1);
    }
    grid.SetRow(row);
    grid.SetCol(col);
}

// Counts the rows whose label is the caption with a number. Labels are numbered from 1 without
// gaps, so the callers use this count plus one for the next row.
int CountNumbered(const forms::Grid& grid, TextView caption) {
    int count = 0;
    for (int r = 0; r < grid.Rows(); ++r)
        count += NumberOf(grid.TextMatrix(r, 0), caption) > 0;
    return count;
}

} // namespace

void BehaviourPage::ClickOnAdd() {
    const int level = SelectedLevel();
    // A tab whose level is not open in state_ has no command to extend, and At(level) may not be
    // asked for it.
    if (!behaviour_ || level < 0 || level > state_.Depth()) return;
    const LevelState& shown = state_.At(level);
    if (Decode(static_cast<Level>(level), shown.name, shown.parameter).readOnly) return;
    panel::ControlManager& m = Manager();
    forms::Grid& grid = m.grid;
    const int current = grid.Row();
    const int rows = grid.Rows();
    const auto append = [&](TextView caption, int number) {
        grid.SetRows(grid.Rows() + 1);
        grid.SetTextMatrix(grid.Rows() - 1, 0, Numbered(caption, number));
        grid.SetTextMatrix(grid.Rows() - 1, 1, Text());
    };
    // A popup menu item takes two rows, its caption and then its command, so the last two rows of
    // the grid are the last item.
    if (shown.name == kPopupMenu) {
        // Only once the last item has its caption and its command.
        if (rows < 2 || grid.TextMatrix(rows - 1, 1).empty() ||
            grid.TextMatrix(rows - 2, 1).empty())
            return;
        // Both new rows share one number: with items 1 and 2 in the grid, they become item 3 and
        // command 3.
        const int number = CountNumbered(grid, label::Item) + 1;
        append(label::Item, number);
        append(label::Command, number);
        for (int col = 0; col < 2; ++col) {
            grid.SetRow(grid.Rows() - 2);
            grid.SetCol(col);
            grid.SetCellFontBold(true);
        }
        grid.SetRow(grid.Rows() - 1);
        grid.SetCol(0);
        grid.SetCellAlignment(7);
        grid.SetCol(1);
    } else if (shown.name == kContainer) {
        append(label::Command, CountNumbered(grid, label::Command) + 1);
    } else if (shown.name == kExecuteProcedure || shown.name == kUser) {
        append(label::Argument, CountNumbered(grid, label::Argument) + 1);
    } else if (shown.name == kToggle) {
        const int desactivate = m.GetRow(label::Desactivate);
        if (desactivate < 0) return;
        // The selected row decides which section grows. The heading itself still counts as the
        // first section, so a pair added from there goes in just above it.
        if (grid.RowSel() > desactivate) {
            // The deactivate section's pairs are those after its heading.
            int pairs = 0;
            for (int r = desactivate; r < rows; ++r)
                pairs += NumberOf(grid.TextMatrix(r, 0), label::GraphicType) > 0;
            append(label::GraphicType, pairs + 1);
            append(label::Property, pairs + 1);
        } else {
            // Pairs are numbered separately in the two sections, so just the rows above the
            // heading are counted here.
            int pairs = 0;
            for (int r = 0; r < desactivate; ++r)
                pairs += NumberOf(grid.TextMatrix(r, 0), label::GraphicType) > 0;
            grid.SetRows(rows + 2);
            // Copying from the bottom up keeps a row from being overwritten before it has moved.
            // With 6 rows and the heading at row 3, rows 5, 4 and 3 go to 7, 6 and 5, which frees
            // rows 3 and 4 for the new pair.
            for (int r = rows + 1; r >= desactivate + 2; --r)
                for (int col = 0; col < 2; ++col)
                    grid.SetTextMatrix(r, col, grid.TextMatrix(r - 2, col));
            grid.SetTextMatrix(desactivate, 0, Numbered(label::GraphicType, pairs + 1));
            grid.SetTextMatrix(desactivate, 1, Text());
            grid.SetTextMatrix(desactivate + 1, 0, Numbered(label::Property, pairs + 1));
            grid.SetTextMatrix(desactivate + 1, 1, Text());
        }
        // Inserting moves texts but not cell formats, so headings and labels are formatted again
        // from their new places.
        FormatToggleRows(grid);
    } else {
        return;
    }
    grid.SetRow(current);
}

void BehaviourPage::ClickOnDelete() {
    const int level = SelectedLevel();
    if (!behaviour_ || level < 0 || level > state_.Depth()) {
        Display();
        return;
    }
    panel::ControlManager& m = Manager();
    forms::Grid& grid = m.grid;
    const int selected = grid.RowSel();
    // A copy, not a reference: Close, Renumber and Store below change state_, while the old name,
    // parameter and index are still needed.
    const LevelState shown = state_.At(level);
    const Text rowLabel =
        selected >= 0 && selected < grid.Rows() ? grid.TextMatrix(selected, 0) : Text();
    Text parameter = shown.parameter;
    int removed = 0; // the item taken out of a list, 1-based
    if (Decode(static_cast<Level>(level), shown.name, shown.parameter).readOnly) {
        // Nothing below the tabs' depth is edited.
    } else if (shown.name == kContainer || shown.name == kPopupMenu) {
        std::vector<NestedCommand> items = shown.commandList;
        // Either row of a popup menu item may be selected; the larger result is the one from the
        // label that matched.
        removed = shown.name == kContainer ? NumberOf(rowLabel, label::Command)
                                           : std::max(NumberOf(rowLabel, label::Item),
                                                      NumberOf(rowLabel, label::Command));
        // A row put in by Add but not saved yet has a number beyond the stored items. Nothing is
        // erased then, and removed goes back to 0 so that the open item is left alone.
        if (removed >= 1 && removed <= static_cast<int>(items.size()))
            items.erase(items.begin() + (removed - 1));
        else
            removed = 0;
        parameter =
            shown.name == kContainer ? JoinContainerCommands(items) : JoinPopupMenuItems(items);
    } else if (shown.name == kExecuteProcedure || shown.name == kUser) {
        std::vector<Row> rows = GridRows();
        // A positive number also proves that selected is a valid row, since a selection outside
        // the grid leaves rowLabel empty.
        if (NumberOf(rowLabel, label::Argument) > 0) rows.erase(rows.begin() + selected);
        parameter = Encode(static_cast<Level>(level), shown.name, shown.parameter, rows);
    } else if (shown.name == kToggle) {
        // A pair goes whole: both its rows are emptied.
        std::vector<Row> rows = GridRows();
        int partner = -1;
        // The property row lies directly below its graphic type row, so the partner is one row
        // down or one row up.
        if (NumberOf(rowLabel, label::GraphicType) > 0) partner = selected + 1;
        if (NumberOf(rowLabel, label::Property) > 0) partner = selected - 1;
        if (partner >= 0 && partner < static_cast<int>(rows.size())) {
            rows[static_cast<std::size_t>(selected)].value.clear();
            rows[static_cast<std::size_t>(partner)].value.clear();
        }
        parameter = Encode(static_cast<Level>(level), shown.name, shown.parameter, rows);
    }
    if (parameter != shown.parameter) {
        // The level's new text is set back into the commands around it, because Store writes the
        // parameter of the outermost command.
        const Text text = state_.Compose(level, {shown.name, parameter, {}});
        // The item open below goes with the entry; one after it moves up a place.
        const int current = shown.currentIndex;
        if (removed > 0 && current == removed) {
            state_.Close(level + 1);
            while (m.tabStrip.Count() > level + 2)
                m.tabStrip.Remove(m.tabStrip.Count());
        } else if (removed > 0 && current > removed) {
            // With item 3 open, deleting item 1 makes it item 2. The index changes before Store,
            // which reloads state_ from the new text.
            state_.Renumber(level, current - 1);
        }
        try {
            Store(text);
        } catch (...) {
            // The object model refused the text, so the entry is still there and the open index
            // must again fit the undeleted list.
            state_.Renumber(level, current);
            throw;
        }
    }
    // The redraw also runs when nothing was stored, so that added rows without a stored entry
    // disappear from the grid.
    Display();
}

} // namespace vesk::designer::behaviour
