/*
 * Finds map layers and feature classes by id or name and remembers what it found. Without a
 * container, a class is sought among the active map's layers first and then in the data set behind
 * the map's first feature layer; with one, only in that container. Initialize sets the
 * application, subscribes once to its document events and empties the caches. Each such event runs
 * Initialize again, because the cached pointers belong to the document and its data sets, not to
 * the finder.
 */
#include "feature_class_finder.h"

#include "messages.h"

namespace vesk::spatial::link {

// Folds only A to Z, whatever the locale; other bytes, such as those of UTF-8 letters, pass
// unchanged. Cache keys and model name comparisons depend on this.
std::string FoldedName(std::string_view name) {
    std::string out(name);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Keyed by container and key, so a class found in one container is never the answer for
// another; layers by id and by folded name.
struct FeatureClassFinder::Caches {
    std::unordered_map<std::int32_t, const gis::Layer*> layersById;
    std::unordered_map<std::string, const gis::Layer*> layersByName;
    // A null container is a key of its own, standing for a search through the active map.
    std::map<std::pair<const gis::Dataset*, std::int32_t>, gis::FeatureClass*> classesById;
    std::map<std::pair<const gis::Dataset*, std::string>, gis::FeatureClass*> classesByName;
};

// self_ holds the finder's address for the event callback, which keeps only a weak reference to
// it.
FeatureClassFinder::FeatureClassFinder()
    : caches_(std::make_unique<Caches>()), self_(std::make_shared<FeatureClassFinder*>(this)) {}

// Anyone still holding a strong reference to self_, such as a callback in progress, then reads
// null instead of the address of a destroyed finder.
FeatureClassFinder::~FeatureClassFinder() {
    *self_ = nullptr;
}

// Replaces the caches even when the application is the same, which is how a document event
// discards old pointers. A null application is accepted, but a later search through layers throws
// kNoApplication.
void FeatureClassFinder::Initialize(gis::Application* app) {
    app_ = app;
    if (app_ != nullptr) Hook();
    caches_ = std::make_unique<Caches>();
}

void FeatureClassFinder::Hook() {
    // A document's listeners move on to the document that replaces it: one hook per
    // application serves every document it will hold.
    if (hooked_ == app_) return;
    hooked_ = app_;
    std::weak_ptr<FeatureClassFinder*> weak = self_;
    gis::Application* app = app_;
    app_->Document().Subscribe([weak, app](gis::DocumentEvent) {
        const std::shared_ptr<FeatureClassFinder*> self = weak.lock();
        // Ignores events once the finder is gone, and events of an application it has since left.
        if (!self || *self == nullptr || (*self)->app_ != app) return;
        FeatureClassFinder& finder = **self;
        // The caches are emptied before onReInitialize runs, so lookups made from that callback
        // already search the current document. Hook returns at once here, as the application is
        // already hooked.
        finder.Initialize(finder.app_);
        if (finder.onReInitialize) finder.onReInitialize();
    });
}

// Treats the model name as a separated list and looks for the name as a whole entry: alone, first,
// last or in between. With the separator ";", "Pipe;Valve;Pump" lists "valve" through the last
// test but not "val". An empty separator turns the first and last tests into plain prefix and
// suffix tests, and the middle test is then skipped.
bool FeatureClassFinder::ModelNameLists(std::string_view modelName, std::string_view name) const {
    const std::string m = FoldedName(modelName), n = FoldedName(name);
    const std::string& s = modelNameSeparator;
    if (m == n) return true;
    if (m.size() >= n.size() + s.size() && m.compare(0, n.size() + s.size(), n + s) == 0)
        return true;
    if (m.size() >= n.size() + s.size() &&
        m.compare(m.size() - n.size() - s.size(), std::string::npos, s + n) == 0)
        return true;
    return !s.empty() && m.find(s + n + s) != std::string::npos;
}

// A class without a model name is compared by its own name even when model names are in use.
bool FeatureClassFinder::NameMatches(const gis::FeatureClass& c, std::string_view name) const {
    const std::string& model = c.Info().model_name;
    if (!useModelName || model.empty()) return gis::SameName(c.Info().name, name);
    if (useExactModelName) return gis::SameName(model, name);
    return ModelNameLists(model, name);
}

template <typename Test> const gis::Layer* FeatureClassFinder::Walk(const Test& test) {
    if (app_ == nullptr) throw ComponentError(kNoApplication);
    // A std::function, because a lambda stored with auto could not call itself for nested groups.
    const std::function<const gis::Layer*(const std::vector<gis::Layer>&)> search =
        [&](const std::vector<gis::Layer>& layers) -> const gis::Layer* {
        // Goes depth first in the map's order, and the first match wins: a layer inside an earlier
        // group comes before a later top-level layer. Groups are opened but never tested
        // themselves.
        for (const gis::Layer& layer : layers) {
            if (layer.kind == gis::LayerKind::Group) {
                if (const gis::Layer* found = search(layer.layers)) return found;
            } else if (layer.feature_class != nullptr && test(*layer.feature_class)) {
                return &layer;
            }
        }
        return nullptr;
    };
    gis::MapDocument& document = app_->Document();
    if (document.MapCount() == 0) return nullptr;
    return search(document.ActiveMap().Layers());
}

const gis::Layer* FeatureClassFinder::FindLayerByClassId(std::int32_t id) {
    if (auto found = caches_->layersById.find(id); found != caches_->layersById.end())
        return found->second;
    const gis::Layer* layer = Walk([id](const gis::FeatureClass& c) { return c.Id() == id; });
    // Only hits are remembered. A miss is searched again next time, so a layer added later can
    // still be found.
    if (layer != nullptr) caches_->layersById.emplace(id, layer);
    return layer;
}

// The key holds the folded name but not the matching settings, so change those before Initialize,
// which drops earlier answers.
const gis::Layer* FeatureClassFinder::FindLayerByClassName(std::string_view name) {
    std::string key = FoldedName(name);
    if (auto found = caches_->layersByName.find(key); found != caches_->layersByName.end())
        return found->second;
    const gis::Layer* layer =
        Walk([&](const gis::FeatureClass& c) { return NameMatches(c, name); });
    if (layer != nullptr) caches_->layersByName.emplace(std::move(key), layer);
    return layer;
}

namespace {

// The data set of the class of the active map's first top-level feature layer.
gis::Dataset* FirstLayerContainer(gis::Application& app) {
    // Only the first feature layer counts: if it has no class the answer is null and later layers
    // are not tried. Groups are passed over, not opened.
    gis::MapDocument& document = app.Document();
    if (document.MapCount() == 0) return nullptr;
    for (const gis::Layer& layer : document.ActiveMap().Layers())
        if (layer.kind == gis::LayerKind::Feature)
            return layer.feature_class != nullptr ? &layer.feature_class->Container() : nullptr;
    return nullptr;
}

} // namespace

gis::FeatureClass* FeatureClassFinder::FindClassById(std::int32_t id, gis::Dataset* container) {
    const auto key = std::make_pair(static_cast<const gis::Dataset*>(container), id);
    if (auto found = caches_->classesById.find(key); found != caches_->classesById.end())
        return found->second;
    gis::FeatureClass* result = nullptr;
    if (container != nullptr) {
        result = container->ClassById(id);
    } else if (const gis::Layer* layer = FindLayerByClassId(id)) {
        result = layer->feature_class;
    } else if (gis::Dataset* first = FirstLayerContainer(*app_)) {
        // Calls itself with a real container, so a hit is stored twice: under that container and,
        // below, under null. The second call cannot come back here, since its container is not
        // null.
        result = FindClassById(id, first);
    }
    if (result != nullptr) caches_->classesById.emplace(key, result);
    return result;
}

gis::FeatureClass* FeatureClassFinder::FindClassByName(std::string_view name,
                                                       gis::Dataset* container) {
    const auto key = std::make_pair(static_cast<const gis::Dataset*>(container), FoldedName(name));
    if (auto found = caches_->classesByName.find(key); found != caches_->classesByName.end())
        return found->second;
    gis::FeatureClass* result = nullptr;
    // FindLayerByClassName applies the model name rules on this path; the loop below applies them
    // for a given container.
    if (container == nullptr) {
        if (const gis::Layer* layer = FindLayerByClassName(name)) {
            result = layer->feature_class;
        } else if (gis::Dataset* first = FirstLayerContainer(*app_)) {
            result = FindClassByName(name, first);
        }
    } else if (!useModelName) {
        result = container->ClassByName(name);
    } else {
        for (int i = 0; i < container->ClassCount() && result == nullptr; ++i) {
            gis::FeatureClass& c = container->ClassAt(i);
            const std::string& model = c.Info().model_name;
            // Unlike in NameMatches, a class without a model name does not fall back on its own
            // name here: it matches only an empty name. The loop stops at the first match.
            const bool matches = model.empty()       ? name.empty()
                                 : useExactModelName ? gis::SameName(model, name)
                                                     : ModelNameLists(model, name);
            if (matches) result = &c;
        }
    }
    if (result != nullptr) caches_->classesByName.emplace(key, result);
    return result;
}

} // namespace vesk::spatial::link
