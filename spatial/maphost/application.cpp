#include "spatial/maphost/application.h"

#include "cvo/views.h"
#include "host_side.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/data/connection_text.h"
#include "platform/data/data_link.h"
#include "platform/forms/help.h"
#include "platform/gis/fake.h"
#include "platform/gis/ogr.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"
#include "spatial/commands/application.h"
#include "spatial/commands/framework.h"

#include <cctype>
#include <cmath>
#include <fstream>

namespace vesk::maphost {
namespace {

constexpr char16_t kCaption[] = u"Map";
// A zoom to a selection shows at least this part of the whole map's larger side.
constexpr double kNeighbourhoodParts = 12;

void Tell(std::u16string_view text) {
    win::MessageBox(0, text, kCaption, win::MB_OK | win::MB_ICONEXCLAMATION);
}

// A GeoPackage is an SQLite file whose application id says so.
bool IsGeoPackage(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    char header[72] = {};
    if (!in.read(header, sizeof header)) return false;
    if (std::string_view(header, 16) != std::string_view("SQLite format 3\0", 16)) return false;
    const std::string_view id(header + 68, 4);
    return id == "GPKG" || id == "GP10" || id == "GP11";
}

// The layouts, which move the graphics.
bool MovesGraphics(const spatial::CommandRow& row) {
    static constexpr std::u16string_view kLayouts[] = {u"AlgoOrthogonal", u"AlgoHierarchical",
                                                       u"AlgoBackbone",   u"AlgoMagnetic",
                                                       u"AlgoClarify",    u"AlgoRotation"};
    return std::find(std::begin(kLayouts), std::end(kLayouts), row.commandText) !=
           std::end(kLayouts);
}

bool IsConnection(const std::filesystem::path& file) {
    return file.native().starts_with("PG:");
}

// What libpq makes of a "PG:" text once GDAL's driver has taken its own keys out: libpq's own
// parser decides, so that no form of a password it would take gets past.
std::u16string ConnectionProblem(std::string_view text) {
    const std::optional<std::string> libpq = gis::ogr::LibpqText(text.substr(3));
    if (!libpq)
        return u"holds active_schema=, schemas= or tables= elsewhere than once as a plain key "
               u"of its own";
    const std::optional<bool> password = data::NamesPassword(*libpq);
    if (!password) return u"is not a connection text libpq can read";
    if (*password)
        return u"names a password: put it in ~/.pgpass instead, never on the command line";
    return {};
}

// The map document as messages name it: a file by its path, a database by its name and host.
std::u16string Shown(const std::filesystem::path& file) {
    if (IsConnection(file)) {
        const std::optional<std::string> libpq = gis::ogr::LibpqText(file.native().substr(3));
        return text::FromUtf8("PostGIS " + data::DescribeConnectionText(libpq.value_or("")));
    }
    return u"\"" + file.u16string() + u"\"";
}

double DistanceToSegment(PixelPoint p, PixelPoint a, PixelPoint b) {
    const double dx = b.x - a.x, dy = b.y - a.y;
    const double length2 = dx * dx + dy * dy;
    double t = length2 > 0 ? ((p.x - a.x) * dx + (p.y - a.y) * dy) / length2 : 0;
    t = std::clamp(t, 0.0, 1.0);
    return std::hypot(p.x - (a.x + t * dx), p.y - (a.y + t * dy));
}

} // namespace

// The host's answers to the workspace: the windows of schematic views, and a stale toolbar when
// sessions, documents, views or the schematic selection change.
struct Application::WorkspaceLink {
    class Sink final : public com::Object<Sink, cvo::ICvWorkspaceEvents> {
      public:
        explicit Sink(Application* app) : app_(app) {}
        void Detach() { app_ = nullptr; }
        com::HResult Invoke(std::int32_t dispId, std::span<const com::Variant> args,
                            com::Variant* result) override {
            if (app_ == nullptr) return com::S_OK;
            using E = cvo::WorkspaceEvent;
            switch (static_cast<E>(dispId)) {
            case E::GetViewHandle:
                if (app_->openViewWindow && result != nullptr && args.size() >= 2)
                    if (const win::Hwnd hwnd = app_->openViewWindow(args[0].Text(), args[1].Text()))
                        *result = com::Variant(static_cast<std::int32_t>(hwnd));
                break;
            case E::IsViewDestroyedByCorvane:
                // The host's own window goes with its pane; the object model keeps the others.
                if (app_->closeViewWindow && result != nullptr && !args.empty()) {
                    std::u16string name;
                    if (auto view = com::Ptr<com::IUnknown>(args[0].Object()).As<cvo::ICvView>())
                        view->GetName(&name);
                    if (app_->closeViewWindow(name)) *result = com::Variant::Boolean(false);
                }
                break;
            case E::OnRefreshToolbar:
            case E::OnOpenSession:
            case E::OnCloseSession:
            case E::OnSelectionChange:
            case E::OnOpenView:
            case E::OnCloseView:
            case E::OnOpenDocument:
            case E::OnCloseDocument:
                stale = true;
                if (app_->onToolbarStale) app_->onToolbarStale();
                break;
            default:
                break;
            }
            return com::S_OK;
        }
        bool stale = false;

      private:
        Application* app_;
    };

    ~WorkspaceLink() { Disconnect(); }
    void Disconnect() {
        if (sink) sink->Detach();
        if (workspace && cookie != 0) workspace->Unadvise(cookie);
        workspace.Reset();
        sink.Reset();
        cookie = 0;
    }

    com::Ptr<cvo::ICvWorkspace> workspace;
    com::Ptr<Sink> sink;
    std::uint32_t cookie = 0;
};

Application::Application()
    : gis_(std::make_unique<gis::Application>(std::make_unique<gis::fake::Source>("empty"))),
      host_(std::make_shared<HostSide>(*this)), link_(std::make_unique<WorkspaceLink>()) {
    // The components that follow the map reach it as the running application.
    gis_->MakeRunning();
    gis_->on_identify = [this](const gis::IdentifyDialog& dialog) {
        if (showIdentify) showIdentify(IdentifiedFeatures(dialog));
    };
    Load(nullptr);
    for (const spatial::CommandRow& row : spatial::kCommands) {
        ToolbarButton button;
        button.row = &row;
        button.command = std::make_unique<spatial::MapCommand>(row);
        button.command->OnCreate(host_);
        button.command->Bitmap(&button.bitmap);
        com::TakeErrorInfo();
        toolbar_.push_back(std::move(button));
    }
}

Application::~Application() {
    // Nothing is asked of the commands any more: that would make a session afresh.
    onToolbarChanged = onMapChanged = onSelectionChanged = onStatusChanged = onToolbarStale =
        onSelectionStale = onProgressPump = nullptr;
    showIdentify = showAttributes = nullptr;
    host_->DocumentClosed();
    // The selection manager offered to the workspace holds the workspace, which holds it among
    // its procedure sets: taken out, so that neither outlives the host.
    if (link_->workspace)
        if (const auto builder = link_->workspace.As<cvo::ICvWorkspaceBuilder>())
            builder->DeleteProcedureSets();
    com::TakeErrorInfo();
    link_->Disconnect();
    host_->Detach();
    spatial::Application shared;
    if (shared.osApp() == host_) shared.PutOsApp(nullptr);
}

void Application::Load(std::unique_ptr<gis::Dataset> data, bool keepView) {
    // The drawing points into the layers of the data it replaces; the progress below lets the
    // window paint meanwhile.
    drawing_ = DrawList();
    selectedItems_.clear();
    if (data) gis_->ReplaceData(std::move(data));
    gis::MapDocument& document = gis_->Document();
    // The editor is made anew with the data: its attribute window is bound again.
    if (auto* editor = dynamic_cast<gis::Editor*>(gis_->FindExtension(gis::kEditorId)))
        if (auto* window =
                dynamic_cast<gis::AttributeWindow*>(editor->FindExtension(gis::kAttributeWindowId)))
            window->on_show = [this](const gis::AttributeWindow&) {
                if (showAttributes) showAttributes(SelectedFeatures(FocusMap()));
            };
    // The host's own tools, found by identifier as the mode commands ask for them.
    const struct {
        spatial::HostTool id;
        Tool tool;
    } tools[] = {{spatial::HostTool::Pan, Tool::Pan},
                 {spatial::HostTool::Select, Tool::Select},
                 {spatial::HostTool::ZoomIn, Tool::ZoomIn},
                 {spatial::HostTool::ZoomOut, Tool::ZoomOut}};
    for (const auto& t : tools)
        document.Commands().Add(text::ToUtf8(spatial::HostToolId(t.id)),
                                [this, tool = t.tool] { SetTool(tool); });
    // The schematic's selection shown on the map: zoomed to, or only drawn again. Either comes
    // inside a component's call; the selection is drawn and counted once it is over.
    document.Commands().Add(std::string(gis::kZoomToSelectedFeaturesId),
                            [this] { ZoomToSelection(); });
    document.View().on_redraw_selection = [this] {
        if (settling_) return;
        selectionStale_ = true;
        if (onSelectionStale) onSelectionStale();
    };
    // The progress is drawn whenever it is shown, stepped or hidden, whichever walk drives it
    // (a generation, a refresh, an export): the window never stands frozen meanwhile.
    gis_->Progress().on_change = [this](const gis::ProgressIndicator& progress) {
        // A walk starts when the bar shows; one cancelled says so once it hides.
        if (progress.visible && !walking_) cancelRequested_ = asksToGoOn_ = false;
        if (!progress.visible && walking_ && cancelRequested_) {
            status_ = kCancelledText;
            cancelled_ = true;
        }
        walking_ = progress.visible;
        if (onStatusChanged) onStatusChanged();
        if (onProgressPump) onProgressPump();
    };
    gis_->on_cancel_check = [this] {
        // Only a walk that asks whether to go on can be cancelled: its Cancel shows from then.
        if (!asksToGoOn_ && walking_) {
            asksToGoOn_ = true;
            if (onStatusChanged) onStatusChanged();
        }
        if (onProgressPump) onProgressPump();
        return cancelRequested_;
    };
    gis::ProgressIndicator& progress = gis_->Progress();
    progress.SetMessage("Reading the map");
    progress.SetRange(0, 1);
    progress.SetPosition(0);
    progress.Show();
    drawing_ = DrawList::Build(FocusMap());
    progress.Step();
    progress.Hide();
    if (!keepView) view_.ZoomTo(drawing_.Bounds());
    if (onMapChanged) onMapChanged();
}

bool Application::Open(const std::filesystem::path& file) {
    Close();
    file_ = file;
    std::unique_ptr<gis::Dataset> data;
    std::u16string problem;
    // A PostGIS database: its connection text names no password (libpq reads ~/.pgpass), and
    // is never repeated, as it may hold one.
    const bool database = IsConnection(file);
    const std::u16string shown = Shown(file);
    std::error_code ec;
    if (database) {
        problem = ConnectionProblem(file.native());
    } else if (!std::filesystem::exists(file, ec)) {
        problem = u"does not exist";
    } else if (!std::filesystem::is_regular_file(file, ec)) {
        problem = u"is not a file";
    } else if (!IsGeoPackage(file)) {
        problem = u"is not a GeoPackage";
    }
    if (problem.empty()) {
        try {
            data = gis::ogr::Open(file.string());
            if (data->Maps().empty()) problem = u"holds no map (no rows in sch_map)";
        } catch (const std::exception& e) {
            problem = u"cannot be read: " + text::FromUtf8(e.what());
        }
    }
    if (!problem.empty()) {
        data = std::make_unique<gis::fake::Source>(database ? "postgis" : file.stem().string());
        Load(std::move(data));
        Tell(u"The map document " + shown + u" " + problem + u". An empty map is shown.");
        SetStatus(u"Empty map");
        return false;
    }
    Load(std::move(data));
    SetStatus(text::FromUtf8(FocusMap().Name()));
    RefreshToolbar();
    TellLeftOut();
    return true;
}

void Application::TellLeftOut() {
    std::string text;
    if (!drawing_.NotUnderstood().empty()) {
        text = "The map's symbology holds what cannot be understood:";
        for (const std::string& note : drawing_.NotUnderstood())
            text += "\n" + note;
    }
    if (drawing_.LeftOut() != 0) {
        if (!text.empty()) text += "\n\n";
        text += std::to_string(drawing_.LeftOut()) +
                " feature(s) of the map cannot be drawn and are left out:";
        for (const std::string& problem : drawing_.Problems())
            text += "\n" + problem;
        if (drawing_.LeftOut() > drawing_.Problems().size()) text += "\n...";
    }
    if (!text.empty()) Tell(text::FromUtf8(text));
}

void Application::Close() {
    host_->DocumentClosed();
    if (file_.empty()) return;
    file_.clear();
    Load(std::make_unique<gis::fake::Source>("empty"));
    RefreshToolbar();
}

std::size_t Application::SelectAt(PixelPoint at, double tolerancePixels) {
    gis::Map& map = FocusMap();
    map.ClearSelection();
    if (const std::optional<std::uint32_t> best = NearestItem(at, tolerancePixels)) {
        const DrawnFeature& item = drawing_.Items()[*best];
        if (const auto feature = item.layer->feature_class->Find(item.oid))
            map.Select(*item.layer, *feature);
    }
    SelectionChanged();
    return map.SelectionCount();
}

bool Application::TraceAt(PixelPoint at, double tolerancePixels) {
    // A junction under the pointer starts the trace rather than a pipe drawn over it.
    const std::optional<std::uint32_t> best = NearestItem(at, tolerancePixels, true);
    if (!best) {
        SetStatus(u"No feature there to trace from");
        return false;
    }
    const DrawnFeature& item = drawing_.Items()[*best];
    const std::u16string feature = u"feature " + text::FromUtf8(std::to_string(item.oid)) +
                                   u" of layer \"" + text::FromUtf8(item.layer->name) + u"\"";
    const gis::Network* network = gis_->Document().Data().GetNetwork();
    auto* trace = dynamic_cast<gis::TraceExtension*>(gis_->FindExtension(gis::kTraceExtensionId));
    gis::ElementId start = 0;
    if (network != nullptr && trace != nullptr) {
        // A junction feature starts the trace; an edge feature starts it at its first end.
        start = network->Eid(item.classId, item.oid, -1, gis::ElementType::Junction);
        const gis::ElementId edge =
            network->Eid(item.classId, item.oid, -1, gis::ElementType::Edge);
        if (start == 0 && edge != 0) start = network->EdgeEnds(edge).first;
    }
    if (start == 0) {
        const std::u16string text = u"The " + feature + u" is not on the network: nothing traced.";
        SetStatus(text);
        Tell(text);
        return false;
    }
    try {
        const gis::TraceResult& result = trace->Trace(start, {});
        const std::size_t junctions = result.junctions ? result.junctions->size() : 0;
        const std::size_t edges = result.edges ? result.edges->size() : 0;
        SetStatus(u"Traced from the " + feature + u": " +
                  text::FromUtf8(std::to_string(junctions)) + u" junction(s), " +
                  text::FromUtf8(std::to_string(edges)) + u" edge(s)");
    } catch (const std::exception& e) {
        const std::u16string text =
            u"The trace from the " + feature + u" failed: " + text::FromUtf8(e.what());
        SetStatus(text);
        Tell(text);
        return false;
    }
    RefreshToolbar();
    return true;
}

std::optional<std::uint32_t> Application::NearestItem(PixelPoint at, double tolerancePixels,
                                                      bool pointsFirst) const {
    const gis::Envelope area = view_.ToWorld({at.x - tolerancePixels, at.y - tolerancePixels},
                                             {at.x + tolerancePixels, at.y + tolerancePixels});
    // The nearest within the tolerance; among equals the one drawn on top.
    std::optional<std::uint32_t> best;
    double bestDistance = tolerancePixels;
    bool bestIsPoint = false;
    for (const std::uint32_t i : drawing_.Near(area)) {
        const DrawnFeature& item = drawing_.Items()[i];
        if (pointsFirst && bestIsPoint && item.line) continue;
        const auto& points = drawing_.Points();
        double d = 0;
        if (!item.line) {
            const PixelPoint p = view_.ToPixel(points[item.first]);
            d = std::max(0.0, std::hypot(p.x - at.x, p.y - at.y) - item.size / 2);
        } else {
            d = tolerancePixels + 1;
            for (std::uint32_t k = 1; k < item.count; ++k)
                d = std::min(d, DistanceToSegment(at, view_.ToPixel(points[item.first + k - 1]),
                                                  view_.ToPixel(points[item.first + k])));
        }
        const bool wins = d <= bestDistance ||
                          (pointsFirst && !item.line && !bestIsPoint && d <= tolerancePixels);
        if (wins) {
            bestDistance = d;
            best = i;
            bestIsPoint = !item.line;
        }
    }
    return best;
}

std::size_t Application::SelectRectangle(PixelPoint a, PixelPoint b) {
    gis::Map& map = FocusMap();
    map.ClearSelection();
    // The data source's own spatial filter finds them.
    map.SelectByArea(view_.ToWorld(a, b));
    SelectionChanged();
    return map.SelectionCount();
}

bool Application::IsSelected(gis::ClassId classId, gis::ObjectId oid) const {
    gis::SelectionCursor cursor = gis_->Document().ActiveMap().Selected();
    while (const auto f = cursor.Next())
        if (f->class_id == classId && f->oid == oid) return true;
    return false;
}

void Application::SelectionChanged() {
    settling_ = true;
    gis_->Document().View().RedrawSelection();
    settling_ = false;
    selectionStale_ = false;
    selectedItems_.clear();
    gis::SelectionCursor cursor = FocusMap().Selected();
    while (const auto f = cursor.Next()) {
        const auto& items = drawing_.ItemsOf(f->class_id, f->oid);
        selectedItems_.insert(selectedItems_.end(), items.begin(), items.end());
    }
    const std::size_t count = FocusMap().SelectionCount();
    SetStatus(count == 0 ? u"No feature selected"
                         : text::FromUtf8(std::to_string(count)) + u" feature(s) selected");
    RefreshToolbar();
    if (onSelectionChanged) onSelectionChanged();
}

void Application::SettleSelection() {
    if (selectionStale_) SelectionChanged();
}

void Application::ZoomToSelection() {
    gis::Envelope area;
    gis::SelectionCursor cursor = FocusMap().Selected();
    while (const auto f = cursor.Next())
        for (const std::uint32_t i : drawing_.ItemsOf(f->class_id, f->oid)) {
            const DrawnFeature& item = drawing_.Items()[i];
            for (std::uint32_t k = 0; k < item.count; ++k)
                area.Include(drawing_.Points()[item.first + k]);
        }
    if (!area.IsEmpty()) {
        // A lone feature is shown with its neighbourhood, not alone across the window.
        const gis::Envelope& all = drawing_.Bounds();
        const double least =
            std::max(all.xmax - all.xmin, all.ymax - all.ymin) / kNeighbourhoodParts;
        area.Expand(std::max(0.0, (least - (area.xmax - area.xmin)) / 2),
                    std::max(0.0, (least - (area.ymax - area.ymin)) / 2));
        view_.ZoomTo(area);
        if (onMapChanged) onMapChanged();
    }
    selectionStale_ = true;
    if (onSelectionStale) onSelectionStale();
}

void Application::SetTool(Tool tool) {
    tool_ = tool;
    pressed_ = false;
    RefreshToolbar();
}

void Application::Press(PixelPoint at) {
    pressed_ = true;
    pressedAt_ = at;
}

void Application::Release(PixelPoint at) {
    if (!pressed_) return;
    pressed_ = false;
    const bool click = std::abs(at.x - pressedAt_.x) < 3 && std::abs(at.y - pressedAt_.y) < 3;
    switch (tool_) {
    case Tool::Select:
        // What the data source cannot read is told; the map stays as it is.
        try {
            click ? SelectAt(at) : SelectRectangle(pressedAt_, at);
        } catch (const std::exception& e) {
            SetStatus(u"The selection failed");
            Tell(u"The selection failed: " + text::FromUtf8(e.what()));
        }
        return;
    case Tool::Pan:
        view_.PanBy(at.x - pressedAt_.x, at.y - pressedAt_.y);
        break;
    case Tool::ZoomIn:
        if (click)
            view_.ZoomAt(at, 2);
        else
            view_.ZoomTo(view_.ToWorld(pressedAt_, at));
        break;
    case Tool::ZoomOut:
        view_.ZoomAt(at, 0.5);
        break;
    case Tool::Trace:
        if (click) TraceAt(at);
        return;
    }
    if (onMapChanged) onMapChanged();
}

void Application::ConnectWorkspace() {
    com::Ptr<cvo::ICvWorkspace> workspace;
    spatial::Application shared;
    if (com::Failed(shared.CvWorkspace(&workspace)) || !workspace) {
        com::TakeErrorInfo();
        return;
    }
    if (workspace == link_->workspace) return;
    link_->Disconnect();
    link_->sink = com::Make<WorkspaceLink::Sink>(this);
    if (com::Succeeded(workspace->Advise(link_->sink, &link_->cookie)))
        link_->workspace = workspace;
    com::TakeErrorInfo();
    OfferSelectionSync(*workspace);
}

// The map and the schematic views select together: the link tools' selection manager (when
// their library is loaded) follows the workspace's select-in and select-from events, and the
// other components find it among the procedure sets.
void Application::OfferSelectionSync(cvo::ICvWorkspace& workspace) {
    constexpr char16_t kName[] = u"CvSpatialTools.CvMendrelSelectionMgmt";
    com::Ptr<cvo::ICvUserProcedureSets> sets;
    std::int32_t count = 0;
    if (com::Succeeded(workspace.GetUserProcedureSets(sets.Put())) && sets) sets->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvUserProcedureSet> set;
        std::u16string name;
        if (com::Succeeded(sets->GetItem(i, set.Put())) && set &&
            com::Succeeded(set->GetName(&name)) && name == kName) {
            com::TakeErrorInfo();
            return;
        }
    }
    const com::Ptr<com::IDispatch> manager = com::Create<com::IDispatch>(kName);
    if (manager) {
        const com::Variant args[] = {com::Variant::Dispatch(com::Ptr<com::IUnknown>(&workspace))};
        com::Variant ignored;
        if (com::Succeeded(com::CallByName(manager.Get(), u"Initialize", args, &ignored)))
            workspace.AddUserProcedures(manager.Get(), kName);
    }
    com::TakeErrorInfo();
}

void Application::RefreshToolbar() {
    for (ToolbarButton& b : toolbar_) {
        if (com::Failed(b.command->Enabled(&b.enabled))) b.enabled = false;
        if (com::Failed(b.command->Checked(&b.checked))) b.checked = false;
        if (com::Failed(b.command->Tooltip(&b.tooltip)) || b.tooltip.empty())
            b.tooltip = b.row->nameLiteral;
        if (com::Failed(b.command->Message(&b.message))) b.message.clear();
        com::TakeErrorInfo();
    }
    // The host's own tools show which is current.
    for (ToolbarButton& b : toolbar_) {
        if (b.row->own != spatial::Own::HostTool || b.checked) continue;
        const spatial::HostTool t = b.row->tool;
        b.checked = !b.row->className.ends_with(u"L") &&
                    ((t == spatial::HostTool::Pan && tool_ == Tool::Pan) ||
                     (t == spatial::HostTool::Select && tool_ == Tool::Select) ||
                     (t == spatial::HostTool::ZoomIn && tool_ == Tool::ZoomIn) ||
                     (t == spatial::HostTool::ZoomOut && tool_ == Tool::ZoomOut));
    }
    ConnectWorkspace();
    if (link_->sink) link_->sink->stale = false;
    if (onToolbarChanged) onToolbarChanged();
}

com::HResult Application::Click(std::size_t index) {
    ToolbarButton& b = toolbar_.at(index);
    // A refreshed schematic reads the network as it is now, and the map shows the same. A map
    // that cannot be read again (RefreshMap said why) refreshes nothing: the schematic stays.
    if (b.row->own == spatial::Own::ReloadDocument && !RefreshMap()) {
        SetStatus(u"The map cannot be read: the schematic document is left as it was");
        RefreshToolbar();
        return com::S_OK;
    }
    cancelled_ = false;
    const com::HResult hr = b.command->OnClick();
    if (com::Succeeded(hr) && MovesGraphics(*b.row)) FitAfterLayout();
    if (com::Failed(hr)) ShowFailure(b.row->nameLiteral);
    SettleSelection();
    RefreshToolbar();
    // A cancelled walk is the last word of the command, after what the document's opening said.
    if (cancelled_) SetStatus(kCancelledText);
    if (onMapChanged) onMapChanged();
    return hr;
}

void Application::ShowFailure(std::u16string_view command) {
    const std::optional<com::ErrorInfo> error = com::TakeErrorInfo();
    std::u16string text = u"\"" + std::u16string(command) + u"\" failed";
    if (error && !error->description.empty()) text += u": " + error->description;
    SetStatus(text);
    Tell(text);
}

bool Application::RefreshMap() {
    if (file_.empty()) return false;
    try {
        std::unique_ptr<gis::Dataset> data = gis::ogr::Open(file_.string());
        if (data->Maps().empty()) throw gis::Error("it holds no map any more");
        Load(std::move(data), true);
    } catch (const std::exception& e) {
        // The map shown before stays.
        Tell(u"The map document " + Shown(file_) + u" cannot be read again: " +
             text::FromUtf8(e.what()));
        return false;
    }
    SetStatus(text::FromUtf8(FocusMap().Name()));
    RefreshToolbar();
    return true;
}

com::Ptr<cvo::ICvDocument> Application::ActiveDocument() const {
    com::Ptr<cvo::ICvView> view;
    com::Ptr<cvo::ICvDocument> document;
    if (link_->workspace && com::Succeeded(link_->workspace->GetActiveView(view.Put())) && view)
        view->GetDocument(document.Put());
    com::TakeErrorInfo();
    return document;
}

bool Application::CanAddSelectionToDocument() const {
    const std::shared_ptr<spatial::ICvSpatialDocument> builder =
        spatial::Application().ISpatialDocument();
    if (!builder || gis_->Document().ActiveMap().SelectionCount() == 0) return false;
    const com::Ptr<cvo::ICvDocument> document = ActiveDocument();
    // A document of the builder's own type is one it can remove objects from.
    bool own = false;
    if (!document || com::Failed(builder->IsRemoveObjectsEnabled(document.Get(), &own)))
        own = false;
    com::TakeErrorInfo();
    return own;
}

com::HResult Application::AddSelectionToDocument() {
    com::HResult hr = com::E_FAIL;
    if (CanAddSelectionToDocument()) {
        hr = spatial::Application().ISpatialDocument()->AddObjects(true, ActiveDocument().Get());
        if (com::Failed(hr)) ShowFailure(kAddSelectionText);
    }
    RefreshToolbar();
    return hr;
}

// A layout moves the graphics anywhere: the view then shows them all, as Fit All would.
void Application::FitAfterLayout() {
    for (ToolbarButton& fit : toolbar_) {
        if (fit.row->commandText != u"CVGCommandFitAll") continue;
        bool enabled = false;
        if (com::Succeeded(fit.command->Enabled(&enabled)) && enabled) fit.command->OnClick();
        com::TakeErrorInfo();
        return;
    }
}

bool Application::Help(std::size_t index) {
    return forms::GetHelpService().ShowTopic(toolbar_.at(index).row->helpContextId);
}

void Application::CancelWalk() {
    if (!Cancellable()) return;
    cancelRequested_ = true;
    SetStatus(u"Cancelling");
}

void Application::SetStatus(std::u16string text) {
    status_ = std::move(text);
    if (onStatusChanged) onStatusChanged();
}

} // namespace vesk::maphost
