// The working data of one population, add or refresh: the state and document of the rows it
// writes, its two row writers, the junctions written (by feature) and the edges written (by
// element id, so an edge met twice gives one row).
#pragma once

#include "element_key.h"
#include "generator.h"
#include "rows.h"

#include <unordered_set>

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
    // Every failure ends the operation (a refresh).
    bool strict = false;
};

} // namespace vesk::spatial::docgen
