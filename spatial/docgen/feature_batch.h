// Map features read once each for many graphics: the object ids wanted of every class are
// gathered first, then read in one pass over the class when they are a good part of it, or
// one by one when they are few. They are kept for Get, or handed over one at a time and let go.
#pragma once

#include "element_key.h"

#include "platform/gis/dataset.h"

#include <functional>
#include <unordered_map>
#include <unordered_set>

namespace vesk::spatial::docgen {

class FeatureBatch {
  public:
    // No data: nothing is ever read.
    explicit FeatureBatch(const gis::Dataset* data) : data_(data) {}
    void Want(gis::ClassId classId, gis::ObjectId oid);
    // Reads what is wanted and not read yet, keeping each feature.
    void Read();
    // Reads what is wanted and not read yet, handing each feature to visit as it is read (visit
    // may move from it) and keeping none: a large batch costs one feature's memory.
    void Visit(const std::function<void(gis::Feature&)>& visit);
    // A feature read; null when its class or the feature does not exist.
    const gis::Feature* Get(gis::ClassId classId, gis::ObjectId oid) const;

  private:
    const gis::Dataset* data_;
    std::unordered_map<gis::ClassId, std::unordered_set<gis::ObjectId>> wanted_;
    std::unordered_map<ElementKey, gis::Feature, ElementKeyHash> read_;
};

} // namespace vesk::spatial::docgen
