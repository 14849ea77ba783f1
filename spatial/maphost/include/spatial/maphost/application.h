// The map host without widgets: a map document (a GeoPackage with its sch_map rows) opened
// over the map platform, the focus map's drawing and view, selection by click and rectangle,
// the host's own pan, zoom and select tools found by identifier, the toolbar of the 61 map
// commands with their states, the status pane and progress, and the windows the schematic
// views open in. A Qt window binds to it; tests drive it headless.
#pragma once

#include "cvo/workspace.h"
#include "platform/gis/application.h"
#include "platform/win/types.h"
#include "spatial/commands/command.h"
#include "spatial/maphost/draw_list.h"
#include "spatial/maphost/feature_list.h"
#include "spatial/maphost/map_view.h"

#include <filesystem>
#include <functional>
#include <memory>
#include <string>
#include <vector>

namespace vesk::maphost {

// Trace: a click traces the network from the feature under it.
enum class Tool { Select, Pan, ZoomIn, ZoomOut, Trace };

struct ToolbarButton {
    const spatial::CommandRow* row = nullptr;
    std::unique_ptr<spatial::ICommand> command;
    std::int32_t bitmap = 0;
    bool enabled = false;
    bool checked = false;
    std::u16string tooltip;
    std::u16string message;
};

class HostSide;

class Application {
  public:
    Application();
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // Opens the file's first map, or a PostGIS database's ("PG:" and a connection text that
    // names no password: libpq reads ~/.pgpass). A file that is missing or no GeoPackage, or has
    // no map, opens an empty map and says so; false then. Features that cannot be drawn are
    // told, naming layer and row; the rest of the map opens.
    bool Open(const std::filesystem::path& file);
    // Closes the document (the schematic session with it).
    void Close();
    const std::filesystem::path& File() const { return file_; }
    gis::Application& Gis() { return *gis_; }
    gis::Map& FocusMap() { return gis_->Document().ActiveMap(); }
    const DrawList& Drawing() const { return drawing_; }
    MapView& View() { return view_; }
    const MapView& View() const { return view_; }

    // Selection, which replaces the one before (nothing hit clears it). The count selected.
    std::size_t SelectAt(PixelPoint at, double tolerancePixels = 4);
    std::size_t SelectRectangle(PixelPoint a, PixelPoint b);
    bool IsSelected(gis::ClassId classId, gis::ObjectId oid) const;
    // Traces the network from the feature nearest the pixel (a junction, or an edge's first
    // end); the result is the last trace, which the generate-from-trace command reads. A
    // feature that is not on the network is told; false then, and when nothing is there.
    bool TraceAt(PixelPoint at, double tolerancePixels = 4);
    // After the focus map's selection was changed directly: redraw, refresh, tell.
    void SelectionChanged();
    // After the components changed the selection and asked for it to be drawn (the schematic's
    // selection shown on the map): SelectionChanged, once their call is over.
    void SettleSelection();
    // The drawing's items of the selected features.
    const std::vector<std::uint32_t>& SelectedItems() const { return selectedItems_; }

    // The current tool and the mouse, in pixels; a press and release at one place is a click.
    Tool CurrentTool() const { return tool_; }
    void SetTool(Tool tool);
    void Press(PixelPoint at);
    void Release(PixelPoint at);
    // The rubber band or pan in progress.
    bool Dragging() const { return pressed_; }

    // The 61 commands in table order, made and handed the host once.
    std::vector<ToolbarButton>& Toolbar() { return toolbar_; }
    // Asks every command for its state and texts again.
    void RefreshToolbar();
    // Runs a command; a failure is shown and returned. After a layout the view is fitted to
    // the graphics.
    com::HResult Click(std::size_t index);
    // Shows a command's help topic.
    bool Help(std::size_t index);

    // The host's own commands beside the map commands. Refresh Map reads the document's layers
    // again (the network with them), keeping the view; false with a message when it cannot.
    bool CanRefreshMap() const { return !file_.empty(); }
    bool RefreshMap();
    // Adds the network features selected on the map to the active schematic document through
    // its builder's add-objects step: possible with a selection and a document of the builder.
    bool CanAddSelectionToDocument() const;
    com::HResult AddSelectionToDocument();
    static constexpr char16_t kRefreshMapText[] = u"Refresh Map";
    static constexpr char16_t kAddSelectionText[] = u"Add Map Selection to Document";

    const std::u16string& Status() const { return status_; }
    void SetStatus(std::u16string text);
    gis::ProgressIndicator& Progress() { return gis_->Progress(); }

    // A long walk of the components (a generation's rows, a refresh, an export) shows its
    // progress: onProgressPump, called whenever the progress is shown, stepped or hidden, lets
    // the widgets draw it and read the user's input meanwhile (they take none but the cancel).
    // A walk that asks between elements whether to go on (a generation) can be cancelled:
    // CancelWalk, from Escape or the Cancel button, ends the loop it is in; what it wrote stays.
    bool Busy() const { return gis_->Progress().visible; }
    bool Cancellable() const { return Busy() && asksToGoOn_; }
    void CancelWalk();
    static constexpr char16_t kCancelledText[] = u"Cancelled: the rows written so far are kept";
    std::function<void()> onProgressPump;

    // The host's windows for schematic views, as the pane beside the map shows them: made when
    // a view opens (none made, 0: the view opens in a top-level window of its own), and closed
    // when the object model closes the view (false: no such window of the host's).
    std::function<win::Hwnd(std::u16string_view title, std::u16string_view viewName)>
        openViewWindow;
    std::function<bool(std::u16string_view viewName)> closeViewWindow;

    // The widgets' hooks: redraw the map, the toolbar, the status pane. onToolbarStale: the
    // workspace said the commands' states changed; RefreshToolbar once its event is over.
    // onSelectionChanged: only the selection's marks need drawing again.
    std::function<void()> onMapChanged, onSelectionChanged, onToolbarChanged, onStatusChanged,
        onToolbarStale;
    // The components asked for the selection to be drawn again; SettleSelection once their call
    // is over.
    std::function<void()> onSelectionStale;

    // The map application's identify dialog (a new window each time) and the editor's
    // attribute window (one window, shown again) with the features they list.
    std::function<void(const std::vector<ListedFeature>&)> showIdentify, showAttributes;

  private:
    friend class HostSide;
    void Load(std::unique_ptr<gis::Dataset> data, bool keepView = false);
    void ZoomToSelection();
    void ShowFailure(std::u16string_view command);
    com::Ptr<cvo::ICvDocument> ActiveDocument() const;
    void TellLeftOut();
    void FitAfterLayout();
    // The drawn item nearest the pixel within the tolerance, among equals the one drawn on top;
    // pointsFirst: any point within it before any line.
    std::optional<std::uint32_t> NearestItem(PixelPoint at, double tolerancePixels,
                                             bool pointsFirst = false) const;
    void ConnectWorkspace();
    void OfferSelectionSync(cvo::ICvWorkspace& workspace);

    std::filesystem::path file_;
    std::unique_ptr<gis::Application> gis_;
    std::shared_ptr<HostSide> host_;
    DrawList drawing_;
    std::vector<std::uint32_t> selectedItems_;
    MapView view_;
    Tool tool_ = Tool::Select;
    bool pressed_ = false;
    PixelPoint pressedAt_;
    std::vector<ToolbarButton> toolbar_;
    std::u16string status_;
    bool tileSetting_ = false;
    bool selectionStale_ = false, settling_ = false;
    bool cancelRequested_ = false, walking_ = false, asksToGoOn_ = false, cancelled_ = false;
    struct WorkspaceLink;
    std::unique_ptr<WorkspaceLink> link_;
};

} // namespace vesk::maphost
