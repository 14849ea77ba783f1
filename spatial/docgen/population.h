// The working data of one population, add or refresh: the state and document of the rows it
// writes, its two row writers, the junctions written (by feature) and the edges written (by
// element id, so an edge met twice gives one row).
#pragma once

#include "element_key.h"
#include "generator.h"
#include "rows.h"

#include <string>
#include <string_view>
#include <unordered_set>
#include <vector>

namespace vesk::spatial::docgen {

struct Generator::Population {
    Population(data::Connection& db, std::int32_t state_, std::int32_t doc_id_)
        : state(state_), doc_id(doc_id_), nodes(db, RowWriter::Table::Nodes),
          links(db, RowWriter::Table::Links) {}
    void Flush() {
        nodes.Flush();
        links.Flush();
    }

    std::int32_t state;
    std::int32_t doc_id;
    RowWriter nodes;
    RowWriter links;
    MembershipSet members;
    std::unordered_set<gis::ElementId> edges;
    // The failures of single features the writers told and passed over.
    std::size_t failures = 0;
    // When set, the features the writers pass over as not on the network, each named and why.
    std::vector<std::string>* passed_over = nullptr;
};

// Why the writers pass a feature over.
inline constexpr std::string_view kNotOnNetwork = "is not on the network";
inline constexpr std::string_view kNoNetwork = "belongs to no network";
inline constexpr std::string_view kNoNetworkFeature = "is no junction or edge of a network";
// Notes the feature as passed over, when the population keeps such notes.
void PassOver(Generator::Population& p, const gis::Feature& f, const gis::FeatureClass* cls,
              std::string_view why);

} // namespace vesk::spatial::docgen
