// The component's small shared services: whether a document can be made from the selection or
// the last trace, the trace extension and the network's feature classes, feature subtype
// texts, and two existence tests.
#pragma once

#include "element_key.h"
#include "feature_batch.h"

#include "host.h"
#include "platform/data/connection.h"
#include "platform/gis/application.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace vesk::spatial::docgen {

class DocTools {
  public:
    explicit DocTools(const Host& host) : host_(host) {}

    bool IsDocumentBySelectionEnabled() const;
    bool IsDocumentByTracingEnabled() const;
    // nullptr when the application has none.
    gis::TraceExtension* GetUtilityNetworkAnalysisExt() const;
    // The feature classes of the traced network; nullptr when there is none.
    gis::Dataset* GetFeatureClassContainer() const;

    bool ExisteDataSource(std::u16string_view name) const;
    // Whether the document database holds a record of that name; false with a message when
    // the database cannot be read.
    bool DocExist(std::u16string_view name, data::Connection& db) const;

  private:
    const Host& host_;
};

// "?" with the subtype mode off; else the feature's subtype name, its code in decimal when
// the name is empty, or an empty text for a class without subtypes; cut to length characters.
std::string SubtypeText(const gis::FeatureClass& cls, const gis::Feature& feature, bool mode,
                        std::size_t length);
// The same for a feature named by class and object id in a container; an empty text when the
// class or the feature cannot be found.
std::string SubtypeTextById(const gis::Dataset* container, gis::ClassId class_id, gis::ObjectId oid,
                            bool mode, std::size_t length);

// The subtype texts of many elements, as SubtypeTextById gives them, their features read once
// in a batch: Want each, Read, then Text.
class SubtypeTexts {
  public:
    SubtypeTexts(const gis::Dataset* container, bool mode, std::size_t length)
        : container_(container), mode_(mode), length_(length), features_(container) {}
    void Want(gis::ClassId class_id, gis::ObjectId oid);
    void Read();
    std::string Text(gis::ClassId class_id, gis::ObjectId oid) const;

  private:
    const gis::Dataset* container_;
    bool mode_;
    std::size_t length_;
    FeatureBatch features_;
    // Only the texts are kept: a trace's features are read past, not held.
    std::unordered_map<ElementKey, std::string, ElementKeyHash> texts_;
};

} // namespace vesk::spatial::docgen
