// The one table that ties a caption to its in-place editor on every page: how the row's editor
// is prepared, and which editor serves it.
#pragma once

#include <optional>
#include <span>
#include <string_view>

#include "designer/panel/editor.h"
#include "designer/strings/caption_ids.h"

namespace vesk::designer::panel {

enum class Preparation {
    Text,          // the text box over the value
    Unicode,       // the Unicode text box
    List,          // the drop-down list of an effect's words
    Symbol,        // the Unicode text box with the edit-symbol and browse buttons
    Colour,        // the text box with the colour swatch
    ExtThenText,   // the extension button, then the text box left of it
    TextThenExt,   // the text box over the whole cell, then the extension button
    DataSource,    // the list of the workspace's data sources with the extension button
    ExtOnly,       // only the extension button
    FontList,      // the list of fonts with the extension button
    PatternModels, // the list of pattern models, newest first
    FlagModels,    // the list of flag models
};

struct RowEditorEntry {
    std::span<const CaptionId> captions;
    Preparation preparation;
    std::u16string_view listKey = {}; // the effect combo's key word, for List
    bool addEmpty = false;            // a last empty entry, to clear the value
};

// The entries in the order they are tried.
std::span<const RowEditorEntry> RowEditorTable();
// The entry of a caption's text, if any.
const RowEditorEntry* RowEditorOf(std::u16string_view caption);
// The editor that serves a caption's text.
Editor EditorOf(std::u16string_view caption);

} // namespace vesk::designer::panel
