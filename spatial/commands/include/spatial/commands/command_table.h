// The 61 map commands as data: for each, its class name, Name literal, command text, help
// context identifier, bitmap identifier, whether Checked asks the wrapper, and which members
// it does in its own way. Ordered by bitmap identifier.
#pragma once

#include <array>
#include <cstdint>
#include <string_view>

namespace vesk::spatial {

// One category for the whole table, which is why CommandRow has no field for it.
inline constexpr std::u16string_view kCategory = u"Pallimor Varoroviro";

// The members a command does differently from the template.
enum class Own : std::uint8_t {
    // The row's texts and numbers are enough to describe the command; most rows use this.
    None,
    OpenSession,   // Enabled from the workspace; Initialize before the open
    CloseSession,  // Terminate after the close
    SaveWorkspace, // no command text: a save dialog
    // Carried by six rows: pan, select, and both the plain and the logical zoom modes. These are
    // exactly the rows whose tool field is not None, so the two fields must be changed together.
    HostTool,      // always available once the session exists; runs the host's tool too
    SelectInMap,   // Enabled also needs a map selection
    // Three rows share this value and differ in what follows the "#" of their command text.
    Tile,          // turns the host's tiling setting on first
    // This row, DocFromTrace and DocDelete have the same command text as CvCloseSession, so only
    // the Own value tells what kind of command each one is.
    DocFromSelection,
    DocFromTrace,
    DocDelete,
    // Used by one row, CvReloadDocument, whose command text says RefreshDocument; search by class
    // name to find it.
    ReloadDocument,
    ExportShapeFile, // no command text
};

// The host's own tools that the mode commands run.
enum class HostTool : std::uint8_t { None, Pan, Select, ZoomIn, ZoomOut };

// An aggregate filled by position, so adding or moving a field means changing all the rows below.
// MapCommand keeps a reference to its row, so a row must outlive the commands made from it; those
// in kCommands last as long as the program.
struct CommandRow {
    // The key for FindCommandRow and the part after "CvSpatial." in the programmatic identifier,
    // so it has to be unique in the table.
    std::u16string_view className;
    std::u16string_view nameLiteral;
    // Not a key: CVGCommandCloseSession stands in four rows. Some texts have a second part after
    // "#", as in CVGCommandTileWindows#cvTileCascade, and two rows leave it empty, so code that
    // sends it on has to deal with those first.
    std::u16string_view commandText;
    // Does not follow the table's order: the first two rows hold 221 and 228. The Algo commands
    // use 100 to 110, the others 200 to 244 and 300 to 304.
    std::int32_t helpContextId;
    // Runs from 101 to 161 without gaps, so the row at index i holds 101 + i: CvPan, at index 10,
    // has 111. A row put in the middle would break that order.
    std::int16_t bitmapId;
    // True for twelve rows, among them the modes, the legend and the algorithm parameters form,
    // which can be on or off; the rest are plain actions, apart from a few rows that need their
    // own handling.
    bool checkedAsks;
    // A single value, not a set of flags, so a command can have only one special behaviour; a mix
    // of two needs an enumerator of its own.
    Own own;
    // Two rows may name the same tool: CvZoomIn and CvZoomInL both have ZoomIn, though their
    // command texts differ.
    HostTool tool;
};

// Tooltip and status of the two commands without a command text: component strings.
inline constexpr std::int16_t kSaveWorkspaceString = 101;
// String identifiers are numbered apart from bitmap identifiers: 102 here is a text, while bitmap
// 102 belongs to CvSaveSession.
inline constexpr std::int16_t kExportShapeFileString = 102;

namespace table {
using O = Own;
using T = HostTool;
// clang-format off
inline constexpr std::array<CommandRow, 61> kCommands = {{
    {u"CvOpenSession", u"Open Schematic Session", u"CVGCommandOpenSession", 221, 101, false, O::OpenSession, T::None},
    {u"CvSaveSession", u"Save Schematic Session", u"CVGCommandSaveSession", 228, 102, false, O::None, T::None},
    {u"CvCloseSession", u"Close Schematic  Session", u"CVGCommandCloseSession", 201, 103, false, O::CloseSession, T::None},
    {u"CvPrint", u"Print View", u"CVGCommandPrint", 223, 104, false, O::None, T::None},
    {u"CvDelete", u"Remove objects", u"CVGCommandRemoveObject", 207, 105, false, O::None, T::None},
    {u"CvCopy", u"Copy to Clipboard", u"CVGCommandCopy", 204, 106, false, O::None, T::None},
    {u"CvZoomIn", u"Zoom In Mode", u"CVGCommandSetZoomInMode", 238, 107, true, O::HostTool, T::ZoomIn},
    {u"CvZoomOut", u"Zoom Out Mode", u"CVGCommandSetZoomOutMode", 240, 108, true, O::HostTool, T::ZoomOut},
    {u"CvFitAll", u"Fit All Graphic Objects", u"CVGCommandFitAll", 213, 109, false, O::None, T::None},
    {u"CvFit", u"Fit Selected Set", u"CVGCommandFit", 212, 110, false, O::None, T::None},
    {u"CvPan", u"Pan Mode", u"CVGCommandSetPanMode", 222, 111, true, O::HostTool, T::Pan},
    {u"CvRepaint", u"Repaint", u"CVGCommandRepaint", 226, 112, false, O::None, T::None},
    {u"CvSelectMode", u"Selection Mode", u"CVGCommandSetSelectMode", 229, 113, true, O::HostTool, T::Select},
    {u"CvSelectTree", u"Selects the tree under the selected node", u"CVGCommandSelectTree", 230, 114, false, O::None, T::None},
    {u"CvSelectFromCorvane", u"Select in Mendrel", u"CVGCommandSelectFromCorvane", 302, 115, false, O::None, T::None},
    {u"CvSelectInCorvane", u"Select in Schematic Views", u"CVGCommandSelectInCorvane", 303, 116, false, O::SelectInMap, T::None},
    {u"CvHorizontalAlignment", u"Align Horizontally", u"CVGCommandHorizontalAlignment", 214, 117, false, O::None, T::None},
    {u"CvVerticalAlignment", u"Align Vertically", u"CVGCommandVerticalAlignment", 237, 118, false, O::None, T::None},
    {u"CvIncreaseSymbolSize", u"Increase Symbol Sizes", u"CVGCommandIncreaseSymbolSize", 215, 119, false, O::None, T::None},
    {u"CvDecreaseSymbolSize", u"Decrease Symbol Sizes", u"CVGCommandDecreaseSymbolSize", 205, 120, false, O::None, T::None},
    {u"CvIncreaseTextSize", u"Increase Text Sizes", u"CVGCommandIncreaseTextSize", 216, 121, false, O::None, T::None},
    {u"CvDecreaseTextSize", u"Decrease Text Sizes", u"CVGCommandDecreaseTextSize", 206, 122, false, O::None, T::None},
    {u"CvEditAndMove", u"Edit/Move Mode", u"CVGCommandSetEditAndMoveMode", 209, 123, true, O::None, T::None},
    {u"CvDigit", u"Open Create Object Form", u"CVGCommandSetDigitMode", 208, 124, true, O::None, T::None},
    {u"CvOpenFormDocument", u"Open Document Form", u"CVGCommandOpenFormDocument", 220, 125, false, O::None, T::None},
    {u"CvNewView", u"New View", u"CVGCommandNewView", 218, 126, false, O::None, T::None},
    {u"CvReloadDocument", u"Refresh Document", u"CVGCommandRefreshDocument", 224, 127, false, O::ReloadDocument, T::None},
    {u"CvSaveDocument", u"Save Document", u"CVGCommandSaveDocument", 227, 128, false, O::None, T::None},
    {u"CvTileHorizontally", u"Tile Views Horizontally", u"CVGCommandTileWindows#cvTileHorizontally", 235, 129, false, O::Tile, T::None},
    {u"CvTileVertically", u"Tile Views Vertically", u"CVGCommandTileWindows#cvTileVertically", 236, 130, false, O::Tile, T::None},
    {u"CvTileCascade", u"Cascade Views", u"CVGCommandTileWindows#cvTileCascade", 234, 131, false, O::Tile, T::None},
    {u"CvLegend", u"Show/Hide Legend", u"CVGCommandLegend", 217, 132, true, O::None, T::None},
    {u"CvCollapseTree", u"Collapse Hierarchy", u"CVGCommandCollapseTree", 203, 133, false, O::None, T::None},
    {u"CvCollapse", u"Collapse Selected Set", u"CVGCommandCollapse", 202, 134, false, O::None, T::None},
    {u"CvExpand", u"Expand by Level", u"CVGCommandExpand", 210, 135, false, O::None, T::None},
    {u"CvExpandAll", u"Expand All", u"CVGCommandExpandAll", 211, 136, false, O::None, T::None},
    {u"CvByPassNode", u"Bypass Nodes", u"CVGCommandByPassNode", 200, 137, false, O::None, T::None},
    {u"CvRemoveLinkPoints", u"Remove Link Points", u"CVGCommandRemoveLinkPoints", 225, 138, false, O::None, T::None},
    {u"CvAlgoFindLoops", u"Find Loops", u"AlgoFindLoops", 103, 139, false, O::None, T::None},
    {u"CvAlgoFindPath", u"Find Shortest Path", u"AlgoFindPath", 104, 140, false, O::None, T::None},
    {u"CvAlgoFindTree", u"Find Connected", u"AlgoFindTree", 105, 141, false, O::None, T::None},
    {u"CvAlgoOrthogonal", u"Orthogonal Layout", u"AlgoOrthogonal", 108, 142, false, O::None, T::None},
    {u"CvAlgoHierarchical", u"Hierarchical Layout", u"AlgoHierarchical", 106, 143, false, O::None, T::None},
    {u"CvAlgoBackbone", u"Backbone Layout", u"AlgoBackbone", 100, 144, false, O::None, T::None},
    {u"CvAlgoMagnetic", u"Grid Layout", u"AlgoMagnetic", 107, 145, false, O::None, T::None},
    {u"CvAlgoClarify", u"Separate Nodes", u"AlgoClarify", 101, 146, false, O::None, T::None},
    {u"CvAlgoDialogParameters", u"Open Algorithms Parameters Form", u"AlgoDialogParameters", 102, 147, true, O::None, T::None},
    {u"CvAlgoReset", u"Remove Algorithms Graphic Effects", u"AlgoReset", 109, 148, true, O::None, T::None},
    {u"CvAlgoRotation", u"Rotate Tree", u"AlgoRotation", 110, 149, false, O::None, T::None},
    {u"CvDocFromSel", u"Generate Document From Mendrel Selection Set", u"CVGCommandCloseSession", 300, 150, false, O::DocFromSelection, T::None},
    {u"CvDocFromTra", u"Generate Document From Mendrel Trace Results", u"CVGCommandCloseSession", 301, 151, false, O::DocFromTrace, T::None},
    {u"CvZoomInL", u"Logical Zoom In Mode", u"CVGCommandSetZoomInLMode", 239, 152, true, O::HostTool, T::ZoomIn},
    {u"CvZoomOutL", u"Logical Zoom Out Mode", u"CVGCommandSetZoomOutLMode", 241, 153, true, O::HostTool, T::ZoomOut},
    {u"CvNoSymmetry", u"No Mirroring", u"CVGCommandSymmetry#cvNoSymmetry", 219, 154, false, O::None, T::None},
    {u"CvSymmetryVertical", u"Y Axis Mirroring", u"CVGCommandSymmetry#cvSymmetryVertical", 233, 155, false, O::None, T::None},
    {u"CvSymmetryHorizontal", u"X Axis Mirroring", u"CVGCommandSymmetry#cvSymmetryHorizontal", 232, 156, false, O::None, T::None},
    {u"CvSymmetryCentered", u"Execute centered symmetry on each selected objects", u"CVGCommandSymmetry#cvSymmetryCentered", 231, 157, false, O::None, T::None},
    {u"CvDocDelete", u"Delete document", u"CVGCommandCloseSession", 304, 158, false, O::DocDelete, T::None},
    {u"CvMoveText", u"Move Labels Mode", u"CVGCommandSetMoveLabelMode", 243, 159, true, O::None, T::None},
    {u"CvSaveWorkspace", u"Save Workspace", u"", 244, 160, false, O::SaveWorkspace, T::None},
    {u"CvExportShapeFile", u"Export ShapeFile", u"", 242, 161, false, O::ExportShapeFile, T::None},
}};
// clang-format on
} // namespace table
using table::kCommands;

// The row of a class name ("CvPrint"); nullptr when none.
constexpr const CommandRow* FindCommandRow(std::u16string_view className) {
    // Goes through the rows in order and compares the exact text, case included, unlike
    // CommandRegistry::Create. The prefix must be gone already: "CvPrint" finds the row at index
    // 3, "CvSpatial.CvPrint" finds nothing. The pointer leads into kCommands, so it stays valid
    // and is not the caller's to free.
    for (const CommandRow& row : kCommands)
        if (row.className == className) return &row;
    // An unknown name is an ordinary result here, so test the pointer before using it.
    return nullptr;
}

// The identifier of a host tool as text; empty for none.
constexpr std::u16string_view HostToolId(HostTool tool) {
    // There is no default label, so compilers that check switches over enums can point out a tool
    // added to HostTool but not given an identifier here.
    switch (tool) {
    case HostTool::Pan:
        // The braces are part of the text, so whatever turns it into a Uid has to accept them.
        return u"{8BF04764-7AF3-434A-93D2-5BE88DFF0929}";
    case HostTool::Select:
        return u"{A66C8756-E7BB-4B8E-A88B-5F486D58BB96}";
    // Serves the plain and the logical zoom-in commands alike, since their rows carry the same
    // tool.
    case HostTool::ZoomIn:
        return u"{4F8F7E18-50CB-42C3-B33B-556C0779CB53}";
    case HostTool::ZoomOut:
        return u"{129F8A8E-D472-495B-9B62-591220000623}";
    // Listed by name to keep the switch complete; it leaves for the shared return below.
    case HostTool::None:
        break;
    }
    // Also reached by a value outside the enumerators. The empty view has a null data pointer, so
    // check empty() before handing data() on.
    return {};
}

} // namespace vesk::spatial
