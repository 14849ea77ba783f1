/*
 * Maps a caption's displayed text to the way its row is edited. The constant table groups captions
 * under a preparation and, for word lists, a key word and whether an empty choice is added. The
 * first look-up turns the caption ids into text and builds two maps: one to the table entry, one
 * to the editor that the preparation implies. RowEditorOf and EditorOf read one map each, and
 * their answers can differ, because captions whose list a page fills itself are put in the editor
 * map only.
 */
#include "designer/panel/row_editors.h"

#include <string>
#include <unordered_map>

#include "designer/strings/caption_table.h"

namespace vesk::designer::panel {

namespace {

namespace c = caption;
using P = Preparation;

// The table entries hold spans over these arrays, not copies, so the arrays must live as long as
// the table; namespace scope ensures that. A caption added here gets the plain text box.
constexpr CaptionId kPlainText[] = {c::TypeName,
                                    c::DecimalPrecision,
                                    c::name,
                                    c::MaxItemsOnSegment,
                                    c::Spacing,
                                    c::ShiftDistance,
                                    c::ShiftAngle,
                                    c::PositionOnSegment,
                                    c::Scaling,
                                    c::FrameLineWidth,
                                    c::InterlineSpacing,
                                    c::LabelAbsolutePosition,
                                    c::LabelPort,
                                    c::LabelRelativePosition,
                                    c::LineWidth,
                                    c::Priority,
                                    c::Rotation,
                                    c::Separator,
                                    c::StringLength,
                                    c::TextAngle,
                                    c::TextPrecision,
                                    c::TextSize,
                                    c::XScaling,
                                    c::YScaling};
constexpr CaptionId kMoreText[] = {c::TextSeparator, c::FitAllMargin, c::FitMargin,
                                   c::FontSymbolAngle};
// The button comes first, so TxtRect sees it and narrows the box. With a cell 3000 wide, a button
// 300 wide and no scroll bar, the box is 3000 - 56 - 300 = 2644 wide.
constexpr CaptionId kBackupPath[] = {c::BackupPath};
constexpr CaptionId kDefaultFlagSymbol[] = {c::DefaultFlagSymbol};
constexpr CaptionId kDefaultNodeSymbol[] = {c::DefaultNodeSymbol};
constexpr CaptionId kErrorTesting[] = {c::ErrorTesting};
constexpr CaptionId kFitAllMarginMode[] = {c::FitAllMarginMode};
constexpr CaptionId kFitMarginMode[] = {c::FitMarginMode};
// The reverse order of kBackupPath: with the button still hidden when the box is placed, the same
// cell gives 3000 - 56 = 2944, and the button then lies over the box's right end.
constexpr CaptionId kFolderPath[] = {c::FolderPath};
constexpr CaptionId kLegendNotes[] = {c::LegendNotes};
constexpr CaptionId kPatternText[] = {c::PatternText};
constexpr CaptionId kLinkLabelDistance[] = {c::LinkLabelDistance};
constexpr CaptionId kLogRecording[] = {c::LogRecording};
constexpr CaptionId kSelectionStyle[] = {c::SelectionStyle};
constexpr CaptionId kSymbolClipping[] = {c::SymbolClipping};
constexpr CaptionId kSymbolPath[] = {c::SymbolPath};
constexpr CaptionId kDefaultScaling[] = {c::DefaultScaling};
constexpr CaptionId kDataSource[] = {c::dataSource};
constexpr CaptionId kQuery[] = {c::Query};
constexpr CaptionId kIdentifier[] = {c::ID};
constexpr CaptionId kFonts[] = {c::TextFont, c::FontSymbol};
constexpr CaptionId kColours[] = {c::LineColor,      c::FillColor,           c::FrameFillColor,
                                  c::FrameLineColor, c::TextBackgroundColor, c::TextColor,
                                  c::FontSymbolColor};
constexpr CaptionId kSymbolName[] = {c::SymbolName};
constexpr CaptionId kGraphicGroup[] = {c::GraphicGroup};
constexpr CaptionId kVisibility[] = {c::Visibility, c::LegendVisibility};
// Kept apart from kVisibility although both use the key word Visibility: this entry also asks for
// the empty last choice that clears the value.
constexpr CaptionId kFrameVisibility[] = {c::FrameVisibility};
constexpr CaptionId kSelectability[] = {c::Selectability};
constexpr CaptionId kDetectability[] = {c::Detectability};
constexpr CaptionId kResizing[] = {c::Resisability};
constexpr CaptionId kHighlighting[] = {c::Highlighting};
constexpr CaptionId kMobility[] = {c::Mobility};
constexpr CaptionId kAlignments[] = {c::TextAlignment, c::FontSymbolAlignment};
constexpr CaptionId kLineStyle[] = {c::LineStyle};
constexpr CaptionId kHatchStyle[] = {c::HatchStyle};
constexpr CaptionId kSymmetry[] = {c::Symmetry};
// The frame styles have entries of their own but borrow the key words of the plain styles, here
// FillStyle.
constexpr CaptionId kFrameFillStyle[] = {c::FrameFillStyle};
constexpr CaptionId kFrameHatchStyle[] = {c::FrameHatchStyle};
constexpr CaptionId kFrameLineStyle[] = {c::FrameLineStyle};
constexpr CaptionId kFillStyle[] = {c::FillStyle};
constexpr CaptionId kColorMode[] = {c::ColorMode};
constexpr CaptionId kDrawMode[] = {c::DrawMode};
constexpr CaptionId kOrientationMode[] = {c::OrientationMode};
constexpr CaptionId kPositioningMode[] = {c::PositionningMode};
constexpr CaptionId kPatternModel[] = {c::PatternModel};
constexpr CaptionId kDisplayFlagModel[] = {c::DisplayFlagModel};
constexpr CaptionId kLabelPlacement[] = {c::LabelPlacement};
constexpr CaptionId kStatus[] = {c::status};

// The key words are those the effect combos know, misspellings included.
constexpr RowEditorEntry kTable[] = {
    {kPlainText, P::Text},
    {kMoreText, P::Text},
    {kBackupPath, P::ExtThenText},
    {kDefaultFlagSymbol, P::Symbol},
    {kDefaultNodeSymbol, P::Symbol},
    {kErrorTesting, P::List, u"Status"},
    {kFitAllMarginMode, P::List, u"MarginMode"},
    {kFitMarginMode, P::List, u"MarginMode"},
    {kFolderPath, P::TextThenExt},
    {kLegendNotes, P::Unicode},
    {kPatternText, P::Unicode},
    {kLinkLabelDistance, P::Text},
    {kLogRecording, P::List, u"Status"},
    {kSelectionStyle, P::List, u"SelectionStyle"},
    {kSymbolClipping, P::List, u"Status"},
    {kSymbolPath, P::TextThenExt},
    {kDefaultScaling, P::Text},
    {kDataSource, P::DataSource},
    {kQuery, P::ExtOnly},
    {kIdentifier, P::ExtOnly},
    {kFonts, P::FontList},
    {kColours, P::Colour},
    {kSymbolName, P::Symbol},
    {kGraphicGroup, P::List, u"GraphicGroup"},
    {kVisibility, P::List, u"Visibility"},
    {kFrameVisibility, P::List, u"Visibility", true},
    {kSelectability, P::List, u"Selectability"},
    {kDetectability, P::List, u"Detectability"},
    {kResizing, P::List, u"Resisability"},
    {kHighlighting, P::List, u"Highlighting"},
    {kMobility, P::List, u"Mobility"},
    {kAlignments, P::List, u"TextAlignment", true},
    {kLineStyle, P::List, u"LineStyle", true},
    {kHatchStyle, P::List, u"HatchStyle", true},
    {kSymmetry, P::List, u"Symmetry", true},
    {kFrameFillStyle, P::List, u"FillStyle", true},
    {kFrameHatchStyle, P::List, u"HatchStyle", true},
    {kFrameLineStyle, P::List, u"LineStyle", true},
    {kFillStyle, P::List, u"FillStyle", true},
    {kColorMode, P::List, u"ColorMode", true},
    {kDrawMode, P::List, u"DrawMode", true},
    {kOrientationMode, P::List, u"OrientationMode", true},
    {kPositioningMode, P::List, u"PositionningMode", true},
    {kPatternModel, P::PatternModels},
    {kDisplayFlagModel, P::FlagModels},
    {kLabelPlacement, P::List, u"LabelPlacement"},
    {kStatus, P::List, u"Status"},
};

// Rows the panel prepares no editor for but names one: the pages that show them fill the list.
constexpr CaptionId kListsOfPages[] = {c::GraphicEffect, c::LabelDisplayMode};

// Several preparations share an editor, as swatch and buttons are extras beside it: Colour still
// edits in the plain text box, Symbol in the Unicode one. Without a default label, a compiler that
// checks enum switches can report a new Preparation not handled here.
Editor EditorOfPreparation(Preparation preparation) {
    switch (preparation) {
    case P::Text:
    case P::Colour:
    case P::ExtThenText:
    case P::TextThenExt:
        return Editor::TxtAscii;
    case P::Unicode:
    case P::Symbol:
        return Editor::TxtUnicode;
    case P::List:
    case P::DataSource:
    case P::FontList:
    case P::PatternModels:
    case P::FlagModels:
        return Editor::CmbList;
    case P::ExtOnly:
        return Editor::None;
    }
    return Editor::None;
}

struct Index {
    // The pointers lead into kTable, which has static storage, so they stay valid for as long as
    // the index is used.
    std::unordered_map<std::u16string, const RowEditorEntry*> entries;
    std::unordered_map<std::u16string, Editor> editors;
    Index() {
        const CaptionTable captions;
        for (const RowEditorEntry& entry : kTable)
            for (CaptionId id : entry.captions) {
                // emplace leaves an existing key alone, so if two ids have the same text, the
                // entry earlier in kTable wins, in both maps.
                entries.emplace(captions(id), &entry);
                editors.emplace(captions(id), EditorOfPreparation(entry.preparation));
            }
        // Runs after the table, so a table caption with the same text would keep its own editor.
        // Otherwise GraphicEffect gives CmbList from EditorOf but nullptr from RowEditorOf.
        for (CaptionId id : kListsOfPages)
            editors.emplace(captions(id), Editor::CmbList);
    }
};

// Built once, at the first call, even when several threads arrive together. Caption texts are read
// only then, so a later change of them would not reach the index.
const Index& TheIndex() {
    static const Index index;
    return index;
}

} // namespace

std::span<const RowEditorEntry> RowEditorTable() {
    return kTable;
}

// The match is exact, case included. The view is copied into a string because the map is searched
// by its key type. The returned entry belongs to the table; callers must not delete it.
const RowEditorEntry* RowEditorOf(std::u16string_view caption) {
    const auto& entries = TheIndex().entries;
    const auto found = entries.find(std::u16string(caption));
    return found == entries.end() ? nullptr : found->second;
}

// None covers two cases: a caption that is not indexed and a row with only the extension button.
// RowEditorOf tells them apart: the text of Query gives an entry there, an unknown text gives
// nullptr.
Editor EditorOf(std::u16string_view caption) {
    const auto& editors = TheIndex().editors;
    const auto found = editors.find(std::u16string(caption));
    return found == editors.end() ? Editor::None : found->second;
}

} // namespace vesk::designer::panel
