// A page as data: its tabs, each tab's section and value rows, and for every row how its value
// is shown, edited and written back. RowPage runs such a table; a page only says what differs.
#pragma once

#include <functional>
#include <optional>
#include <string>
#include <vector>

#include "designer/panel/editor.h"

namespace vesk::designer::pages::rows {

// What the value cell shows after a save: the text, or nullopt to leave the cell as it was.
using CellText = std::optional<std::u16string>;

struct Row {
    // The caption in column 0: the row's key on every page.
    std::u16string caption;
    // A section row: bold, no value; it gates the rows under it, up to the next section.
    bool section = false;
    // Shown only while it answers true; empty: always.
    std::function<bool()> condition;
    // The value's text, read afresh on every display; nullopt leaves the cell empty.
    std::function<std::optional<std::u16string>()> value;
    // Writes the committed text and says what the cell shows then; empty: the row is not saved.
    // An error thrown leaves the cell as it was.
    std::function<CellText(const std::u16string& text)> save;
    // The editor whose text is saved; None: the one the panel's row-editor table gives the row.
    panel::Editor source = panel::Editor::None;
    // Prepares the row's editor itself instead of the panel's table; returns the editor.
    std::function<panel::Editor(int gridRow)> prepare;
    // The extension button beside the row.
    std::function<void(int gridRow)> extension;
};

struct Tab {
    // Key and caption.
    std::u16string caption;
    std::vector<Row> rows;
    // Rows made when the tab is shown, after the fixed ones (a list tab: one row per item).
    std::function<std::vector<Row>()> more;
    // The tab exists only while it answers true; empty: always.
    std::function<bool()> condition;
    // Its rows join the "All" tab (list tabs do not).
    bool inAll = true;
    // The "All" tab: its own rows, then every value row of the tabs inAll, no sections, sorted by
    // caption.
    bool all = false;
    // The application is asked whether the tab shows (list tabs of the object's own items are not).
    bool askVisible = true;
};

struct PageTable {
    std::vector<Tab> tabs;
    // Captions left-aligned like the values on every tab (else only on "All").
    bool leftCaptions = false;
};

// A section or value row of a caption.
inline Row Section(std::u16string caption) {
    Row row;
    row.caption = std::move(caption);
    row.section = true;
    return row;
}

} // namespace vesk::designer::pages::rows
