// Finds the feature class or the feature layer of the map that stands for a class id or a
// class name, and remembers what it found until the map document, its active map or the data
// behind them change; it then forgets and tells its listeners.
#pragma once

#include "platform/gis/application.h"

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <string_view>
#include <unordered_map>
#include <utility>
#include <vector>

namespace vesk::spatial::link {

class FeatureClassFinder {
  public:
    FeatureClassFinder();
    ~FeatureClassFinder();
    FeatureClassFinder(const FeatureClassFinder&) = delete;
    FeatureClassFinder& operator=(const FeatureClassFinder&) = delete;

    // Names are matched against a class's model name instead of its name; with an exact model
    // name the whole model name must match, else the name must be one of the names the model
    // name lists, joined by the separator.
    bool useModelName = false;
    bool useExactModelName = true;
    std::string modelNameSeparator = ":";

    // Follows the application's document (none: forgets it) and empties the caches.
    void Initialize(gis::Application* app);
    gis::Application* App() const { return app_; }

    // The first feature layer of the active map (group layers searched in place) whose class
    // has the id, or whose class matches the name. Component error 1001 without application.
    const gis::Layer* FindLayerByClassId(std::int32_t id);
    const gis::Layer* FindLayerByClassName(std::string_view name);
    // A class of the container; without one, the class of a layer of the active map, else of
    // the data set that holds the class of the map's first feature layer.
    gis::FeatureClass* FindClassById(std::int32_t id, gis::Dataset* container = nullptr);
    gis::FeatureClass* FindClassByName(std::string_view name, gis::Dataset* container = nullptr);

    // Called after the finder re-initialised itself on a change of the document or its map.
    std::function<void()> onReInitialize;

  private:
    struct Caches;
    bool NameMatches(const gis::FeatureClass& c, std::string_view name) const;
    bool ModelNameLists(std::string_view modelName, std::string_view name) const;
    template <typename Test> const gis::Layer* Walk(const Test& test);
    void Hook();

    gis::Application* app_ = nullptr;
    gis::Application* hooked_ = nullptr;
    std::unique_ptr<Caches> caches_;
    // Listeners hold it weakly: a finder gone hears nothing.
    std::shared_ptr<FeatureClassFinder*> self_;
};

// ASCII letters folded to lower case: the key of a name in every cache.
std::string FoldedName(std::string_view name);

} // namespace vesk::spatial::link
