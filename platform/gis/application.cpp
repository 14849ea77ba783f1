/*
 * Holds the run-time state of a map application over one data set and rebuilds it when the data
 * changes. An Application owns the data and builds on it a document, an editor and, if there is a
 * network, a trace extension; these keep pointers into the data or the document, so they are
 * replaced together. A Map stores its selection as class and object id pairs, and a cursor fetches
 * the rows again when it walks them. Hosts take part through callbacks and document events.
 */
#include "platform/gis/application.h"

#include <algorithm>
#include <atomic>
#include <cmath>

namespace vesk::gis {
namespace {

std::atomic<Application*> running{nullptr};

} // namespace

void ProgressIndicator::Changed() {
    if (on_change) on_change(*this);
}
void ProgressIndicator::SetRange(int lo, int hi) {
    min = lo;
    max = hi;
    // std::clamp needs a lower bound that is not above the upper one, so a reversed range
    // collapses to lo: SetRange(5, 2) puts the position at 5.
    position = std::clamp(position, lo, std::max(lo, hi));
    Changed();
}
void ProgressIndicator::SetPosition(int p) {
    position = std::clamp(p, min, std::max(min, max));
    Changed();
}
void ProgressIndicator::SetMessage(std::string text) {
    message = std::move(text);
    Changed();
}
void ProgressIndicator::Show() {
    visible = true;
    Changed();
}
void ProgressIndicator::Hide() {
    visible = false;
    Changed();
}
void ProgressIndicator::Step() {
    SetPosition(position + step_value);
}

bool CancelTracker::Continue() {
    int check = checks_++;
    // check is the count before this call, so a stop_at of 0 stops the first call and 2 stops the
    // third.
    if (stop_at && check >= *stop_at) cancelled_ = true;
    // After a cancel the host is not asked again, and the flag stays set, so later calls keep
    // answering false.
    if (!cancelled_ && user_cancelled) cancelled_ = user_cancelled();
    return !cancelled_;
}

const TraceResult& TraceExtension::Trace(ElementId start, std::span<const ElementId> barriers) {
    // The reference returned below points at last_, so the next Trace or SetResult changes what
    // the caller sees through it.
    SetResult(network_->Trace(start, barriers));
    return *last_;
}

void TraceExtension::SetResult(TraceResult r) {
    last_ = std::move(r);
    ++results_;
}

void Editor::StopOperation(std::string name) {
    // Throws when no operation is open, before the name is recorded, so a refused call adds no
    // entry.
    data_->StopOperation();
    operations_.push_back(std::move(name));
}

Extension* Editor::FindExtension(std::string_view id) {
    return SameName(id, kAttributeWindowId) ? &attributes_ : nullptr;
}

std::optional<Feature> SelectionCursor::Next() {
    while (at_ < items_.size()) {
        auto [cls, oid] = items_[at_++];
        // Find gives the row as it is now, so edits made after the selection show up here.
        if (auto f = cls->Find(oid)) return f;
    }
    return std::nullopt;
}

SelectionCursor Map::Selected() const {
    SelectionCursor c;
    // The cursor walks its own copy, so the selection may grow or be cleared during a walk without
    // disturbing it.
    c.items_ = selection_;
    return c;
}

void Map::ClearSelection() {
    selection_.clear();
    selected_.clear();
}

bool Map::Add(FeatureClass& c, ObjectId oid) {
    // selected_ detects duplicates and selection_ keeps the order. The two must change together,
    // or a feature could be listed twice or be refused though it is not listed.
    if (!selected_.insert({c.Id(), oid}).second) return false;
    selection_.emplace_back(&c, oid);
    return true;
}

void Map::Select(const Layer& layer, const Feature& f) {
    if (layer.kind != LayerKind::Feature || !layer.feature_class)
        throw Error("layer \"" + layer.name + "\" is not a feature layer");
    // Selection keys pair a class id with an object id, so a feature of another class would
    // otherwise select whichever row has the same number here.
    if (f.class_id != layer.feature_class->Id() || !f.HasOid())
        throw Error("layer \"" + layer.name + "\": the feature is not one of its class");
    Add(*layer.feature_class, f.oid);
}

std::size_t Map::SelectByArea(const Envelope& area) {
    // Several layers may show one class; collecting each class once means its rows are searched
    // once.
    std::vector<FeatureClass*> classes;
    auto walk = [&](auto& self, const std::vector<Layer>& layers) -> void {
        for (const Layer& l : layers) {
            // A hidden group is skipped with all its layers, even those marked visible themselves.
            if (!l.visible) continue;
            if (l.kind == LayerKind::Group)
                self(self, l.layers);
            else if (l.feature_class &&
                     std::find(classes.begin(), classes.end(), l.feature_class) == classes.end())
                classes.push_back(l.feature_class);
        }
    };
    walk(walk, def_->layers);
    std::size_t added = 0;
    // An area that is not a number meets nothing.
    if (std::isnan(area.xmin) || std::isnan(area.ymin) || std::isnan(area.xmax) ||
        std::isnan(area.ymax))
        return added;
    Feature f;
    for (FeatureClass* c : classes) {
        auto cursor = c->Search(&area);
        for (;;) {
            // A row that cannot be read is not selected; the others are.
            try {
                if (!cursor->Next(f)) break;
            } catch (const Error&) {
                continue;
            }
            // Rows selected earlier are not counted: three hits of which one was already selected
            // give 2.
            if (Add(*c, f.oid)) ++added;
        }
    }
    return added;
}

void CommandBars::Add(std::string id, std::function<void()> run) {
    commands_.emplace_back(std::move(id), std::move(run));
}

bool CommandBars::Has(std::string_view id) const {
    return std::any_of(commands_.begin(), commands_.end(),
                       [&](const auto& c) { return SameName(c.first, id); });
}

// The first match in order of registration runs, so a later command added under the same id is not
// reached.
bool CommandBars::Execute(std::string_view id) const {
    for (const auto& [name, run] : commands_)
        if (SameName(name, id)) {
            run();
            return true;
        }
    return false;
}

MapDocument::MapDocument(Dataset& data) : data_(&data) {
    for (const MapDef& def : data.Maps())
        maps_.push_back(std::make_unique<Map>(def));
    // A source without maps still shows one, empty.
    if (maps_.empty()) maps_.push_back(std::make_unique<Map>(empty_));
    view_ = std::make_unique<ActiveView>(*maps_.front());
}

void MapDocument::SetActiveMap(int index) {
    // A negative index turns into a huge size_t, so at() throws for it as for one past the end,
    // before active_ or the view has changed.
    Map& m = MapAt(index);
    active_ = static_cast<std::size_t>(index);
    view_->SetFocusMap(m);
    Notify(DocumentEvent::ActiveMapChanged);
}

void MapDocument::Notify(DocumentEvent e) {
    for (auto& l : listeners_)
        l(e);
}

void IdentifyDialog::Show() {
    shown = true;
    if (on_show) on_show(*this);
}

Application::Application(std::unique_ptr<Dataset> data) : data_(std::move(data)) {
    Build();
}

Application::~Application() {
    Application* self = this;
    // Clears the pointer only if it still names this object: if A and then B were made running,
    // destroying A leaves B in place. A failed exchange overwrites its first argument, hence the
    // local copy of this.
    running.compare_exchange_strong(self, nullptr);
}

void Application::Build() {
    if (!data_) throw Error("an application needs a data source");
    document_ = std::make_unique<MapDocument>(*data_);
    trace_ = data_->GetNetwork() ? std::make_unique<TraceExtension>(*data_->GetNetwork()) : nullptr;
    // The editor keeps a pointer to the view's display, so the document has to be built first.
    editor_ = std::make_unique<Editor>(*data_, document_->View().ScreenDisplay());
}

Application* Application::Running() {
    return running.load();
}
CancelTracker Application::NewCancelTracker() {
    CancelTracker tracker;
    // on_cancel_check is read at each check, so it may be set after the tracker is made. The
    // lambda holds this, so the tracker must not be used after the application is gone.
    tracker.user_cancelled = [this] { return on_cancel_check && on_cancel_check(); };
    return tracker;
}

void Application::MakeRunning() {
    running.store(this);
}

Extension* Application::FindExtension(std::string_view id) {
    if (SameName(id, kTraceExtensionId)) return trace_.get();
    if (SameName(id, kEditorId)) return editor_.get();
    return nullptr;
}

std::unique_ptr<IdentifyDialog> Application::NewIdentifyDialog() {
    auto d = std::make_unique<IdentifyDialog>();
    d->map = &document_->ActiveMap();
    d->display = &document_->View().ScreenDisplay();
    // The handler is copied now; a later change of on_identify does not reach this dialog.
    d->on_show = on_identify;
    return d;
}

void Application::ReplaceData(std::unique_ptr<Dataset> data) {
    // Unsaved edits are never dropped on the way: the session is ended by whoever opened it.
    if (data_->Editing()) throw Error("the edit session is still open");
    document_->Notify(DocumentEvent::Closing);
    // The old document is held until its listeners have been copied to the new one, while the
    // trace extension and editor go before the data they point to.
    auto old = std::move(document_);
    trace_.reset();
    editor_.reset();
    data_ = std::move(data);
    Build();
    for (auto& l : old->listeners_)
        document_->Subscribe(l);
    document_->Notify(DocumentEvent::Replaced);
}

} // namespace vesk::gis
