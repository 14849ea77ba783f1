// Map features read once each for many graphics: the object ids wanted of every class are
// gathered first, then read in one pass over the class when they are a good part of it, or
// one by one when they are few. Each is handed over as it is read and let go.
#pragma once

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
    // Reads what is wanted since the last visit, handing each feature that exists to visit as
    // it is read (visit may move from it) and keeping none: a large batch costs one feature's
    // memory.
    void Visit(const std::function<void(gis::Feature&)>& visit);

  private:
    const gis::Dataset* data_;
    std::unordered_map<gis::ClassId, std::unordered_set<gis::ObjectId>> wanted_;
};

// Ends a reading of the class left half way (a row that failed), so that the source does not
// hold its file against others' writes until the class is read again.
void EndReading(gis::FeatureClass& cls);

} // namespace vesk::spatial::docgen
