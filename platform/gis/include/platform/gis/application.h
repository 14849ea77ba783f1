// The map application's run-time roles over one data source: the application with its
// progress indicator and extensions, the map document with its maps, views and command bars,
// each map's selection, the trace extension with the last trace, the editor, the identify
// dialog. None of this is stored; a map host binds the display pieces to its windows.
#pragma once

#include "platform/gis/dataset.h"

#include <functional>
#include <memory>
#include <optional>
#include <span>
#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vesk::gis {

class ProgressIndicator {
  public:
    std::string message;
    int min = 0, max = 0, step_value = 1, position = 0;
    bool visible = false;
    // Called after every change, so a host can draw it.
    std::function<void(const ProgressIndicator&)> on_change;

    void SetRange(int lo, int hi);
    void SetPosition(int p);
    void SetMessage(std::string text);
    void Show();
    void Hide();
    void Step(); // one step, never past max
  private:
    void Changed();
};

// Asked between items of a long walk; false ends that walk.
class CancelTracker {
  public:
    bool check_messages = true;
    bool progress_dialog = true;
    // Tests: answer false from this check on (0 is the first).
    std::optional<int> stop_at;
    // The host's answer to whether the user asked to stop (Application::NewCancelTracker).
    std::function<bool()> user_cancelled;
    bool Continue();
    int Checks() const { return checks_; }
    // The walk was told to stop (by the user, or a test's stop_at); it stays stopped.
    bool Cancelled() const { return cancelled_; }

  private:
    int checks_ = 0;
    bool cancelled_ = false;
};

// What an application or editor finds by class identifier.
class Extension {
  public:
    virtual ~Extension() = default;
};

inline constexpr std::string_view kTraceExtensionId = "quibcore.UtilityNetworkAnalysisExt";
inline constexpr std::string_view kEditorId = "quibCore.Editor";
inline constexpr std::string_view kAttributeWindowId = "quibCore.AttributeWindow";
// The map command that zooms the view to the selected features.
inline constexpr std::string_view kZoomToSelectedFeaturesId =
    "{93D367DC-3CAE-4715-B1E0-798D384C50DF}";

// The network analysis extension: the network in use and the results of its traces.
class TraceExtension final : public Extension {
  public:
    explicit TraceExtension(const Network& network) : network_(&network) {}
    const Network& CurrentNetwork() const { return *network_; }
    int ResultCount() const { return results_; }
    // The last result; nullptr before the first.
    const TraceResult* LastResult() const { return last_ ? &*last_ : nullptr; }
    const TraceResult& Trace(ElementId start, std::span<const ElementId> barriers);
    // A result made elsewhere (a host's own solver, a test) becomes the last one.
    void SetResult(TraceResult r);

  private:
    const Network* network_;
    std::optional<TraceResult> last_;
    int results_ = 0;
};

// The screen display: what was asked to be drawn again.
struct Display {
    std::vector<Envelope> invalidated;
    int selection_redraws = 0;
    void Invalidate(const Envelope& area) { invalidated.push_back(area); }
};

struct AttributeWindow final : Extension {
    bool visible = false;
    // Called each time it is made visible, so that a host can show the selected features.
    std::function<void(const AttributeWindow&)> on_show;
    void Show() {
        visible = true;
        if (on_show) on_show(*this);
    }
};

class Editor final : public Extension {
  public:
    Editor(Dataset& data, Display& display) : data_(&data), display_(&display) {}
    // 0 not editing, 1 editing.
    int EditState() const { return data_->Editing() ? 1 : 0; }
    void StartEditing() { data_->StartEditing(); }
    void StopEditing(bool save) { data_->StopEditing(save); }
    void StartOperation() { data_->StartOperation(); }
    // Keeps the operation's changes under its name (the undo list's entry).
    void StopOperation(std::string name);
    void AbortOperation() { data_->AbortOperation(); }
    const std::vector<std::string>& Operations() const { return operations_; }
    Display& GetDisplay() { return *display_; }
    Extension* FindExtension(std::string_view id);

  private:
    Dataset* data_;
    Display* display_;
    AttributeWindow attributes_;
    std::vector<std::string> operations_;
};

// The selected features of a map in the order they were selected; a feature deleted since is
// skipped. Reset starts again from the first.
class SelectionCursor {
  public:
    void Reset() { at_ = 0; }
    std::optional<Feature> Next();

  private:
    friend class Map;
    std::vector<std::pair<FeatureClass*, ObjectId>> items_;
    std::size_t at_ = 0;
};

class Map {
  public:
    explicit Map(const MapDef& def) : def_(&def) {}
    const std::string& Name() const { return def_->name; }
    const std::vector<Layer>& Layers() const { return def_->layers; }

    std::size_t SelectionCount() const { return selection_.size(); }
    SelectionCursor Selected() const;
    void ClearSelection();
    // Adds a feature of a feature layer; selecting it again changes nothing.
    void Select(const Layer& layer, const Feature& f);
    // Adds the features of the visible feature layers whose shapes meet the area; the count added.
    std::size_t SelectByArea(const Envelope& area);

  private:
    struct Key {
        ClassId class_id;
        ObjectId oid;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<ObjectId>()(k.oid * 31 + k.class_id);
        }
    };
    bool Add(FeatureClass& c, ObjectId oid);

    const MapDef* def_;
    std::vector<std::pair<FeatureClass*, ObjectId>> selection_;
    std::unordered_set<Key, KeyHash> selected_;
};

class ActiveView {
  public:
    explicit ActiveView(Map& focus) : focus_(&focus) {}
    Map& FocusMap() const { return *focus_; }
    void SetFocusMap(Map& m) { focus_ = &m; }
    Display& ScreenDisplay() { return display_; }
    void RedrawSelection() {
        ++display_.selection_redraws;
        if (on_redraw_selection) on_redraw_selection();
    }
    // A host draws the selection again when the components ask for it.
    std::function<void()> on_redraw_selection;

  private:
    Map* focus_;
    Display display_;
};

// Toolbar commands by class identifier; a host registers them.
class CommandBars {
  public:
    void Add(std::string id, std::function<void()> run);
    // False when no command has the identifier.
    bool Execute(std::string_view id) const;
    bool Has(std::string_view id) const;

  private:
    std::vector<std::pair<std::string, std::function<void()>>> commands_;
};

enum class DocumentEvent { Replaced, Closing, ActiveMapChanged };

class MapDocument {
  public:
    explicit MapDocument(Dataset& data);
    Dataset& Data() const { return *data_; }
    int MapCount() const { return static_cast<int>(maps_.size()); }
    Map& MapAt(int index) { return *maps_.at(static_cast<std::size_t>(index)); }
    Map& ActiveMap() { return *maps_.at(active_); }
    void SetActiveMap(int index);
    ActiveView& View() { return *view_; }
    CommandBars& Commands() { return commands_; }

    using Listener = std::function<void(DocumentEvent)>;
    void Subscribe(Listener l) { listeners_.push_back(std::move(l)); }
    void Notify(DocumentEvent e);

  private:
    friend class Application;
    Dataset* data_;
    MapDef empty_;
    std::vector<std::unique_ptr<Map>> maps_;
    std::size_t active_ = 0;
    std::unique_ptr<ActiveView> view_;
    CommandBars commands_;
    std::vector<Listener> listeners_;
};

class IdentifyDialog {
  public:
    Map* map = nullptr;
    Display* display = nullptr;
    std::vector<std::pair<const Layer*, ObjectId>> layers;
    bool shown = false;
    std::function<void(const IdentifyDialog&)> on_show;

    void ClearLayers() { layers.clear(); }
    void AddLayer(const Layer& layer, ObjectId oid) { layers.emplace_back(&layer, oid); }
    void Show();
};

class Application {
  public:
    explicit Application(std::unique_ptr<Dataset> data);
    ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The application a map host runs, standing for "the running application"; nullptr outside
    // one, where callers go on without it.
    static Application* Running();
    void MakeRunning();

    MapDocument& Document() { return *document_; }
    ProgressIndicator& Progress() { return progress_; }
    // A tracker that asks on_cancel_check, the host's "has the user asked to stop?" (it may let
    // the host draw its progress and read the user's input meanwhile).
    CancelTracker NewCancelTracker();
    std::function<bool()> on_cancel_check;
    // By class identifier, ignoring case; nullptr when absent (no network: no trace extension).
    Extension* FindExtension(std::string_view id);
    // A new dialog each call; a host shows it through on_identify.
    std::unique_ptr<IdentifyDialog> NewIdentifyDialog();
    std::function<void(const IdentifyDialog&)> on_identify;
    // How a new selection combines with the old one (0: a new selection).
    int selection_combination = 0;

    // Closes the document and opens another over new data; listeners hear both. Refused while
    // an edit session is open.
    void ReplaceData(std::unique_ptr<Dataset> data);

  private:
    void Build();
    std::unique_ptr<Dataset> data_;
    std::unique_ptr<MapDocument> document_;
    std::unique_ptr<TraceExtension> trace_;
    std::unique_ptr<Editor> editor_;
    ProgressIndicator progress_;
};

} // namespace vesk::gis
