#include "feature_batch.h"

#include <limits>

namespace vesk::spatial::docgen {

void EndReading(gis::FeatureClass& cls) {
    // A search of an area that is not a number meets nothing, and starts the class's reading
    // afresh.
    const double nan = std::numeric_limits<double>::quiet_NaN();
    const gis::Envelope nowhere{nan, nan, nan, nan};
    try {
        cls.Search(&nowhere);
    } catch (const std::exception&) {
    }
}

void FeatureBatch::Want(gis::ClassId classId, gis::ObjectId oid) {
    wanted_[classId].insert(oid);
}

void FeatureBatch::Visit(const std::function<void(gis::Feature&)>& visit) {
    if (data_ == nullptr) wanted_.clear();
    for (auto& [classId, oids] : wanted_) {
        gis::FeatureClass* cls = data_->ClassById(classId);
        if (cls == nullptr || oids.empty()) continue;
        // One statement over the class costs about as much as a few lookups by id.
        if (static_cast<std::int64_t>(oids.size()) * 8 >= cls->Count()) {
            std::unique_ptr<gis::FeatureCursor> cursor = cls->Search();
            gis::Feature f;
            try {
                // Every field of f is filled again by the next feature, so visit may move from
                // it.
                while (cursor->Next(f))
                    if (oids.contains(f.oid)) {
                        f.class_id = classId;
                        visit(f);
                    }
            } catch (const std::exception&) {
                cursor.reset();
                EndReading(*cls);
                throw;
            }
        } else {
            for (const gis::ObjectId oid : oids)
                if (std::optional<gis::Feature> f = cls->Find(oid)) {
                    f->class_id = classId;
                    f->oid = oid;
                    visit(*f);
                }
        }
    }
    wanted_.clear();
}

} // namespace vesk::spatial::docgen
