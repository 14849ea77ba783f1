/*
 * Serves the same nodes and links, given at construction, to new and refreshed schemas alike; both
 * entry points append them through Fill and differ in how they report selection and version.
 */
#include "spatial/plugin/fixed_provider.h"

namespace vesk::plugin {

FixedDataProvider::FixedDataProvider(std::vector<FixedNode> nodes, std::vector<FixedLink> links,
                                     std::string version)
    : nodes_(std::move(nodes)), links_(std::move(links)), version_(std::move(version)) {}

void FixedDataProvider::Fill(data::MemoryRecordset& nodes, data::MemoryRecordset& links) const {
    for (const FixedNode& n : nodes_) {
        nodes.AddNew();
        nodes.SetText("EXTERNAL_ID", n.id);
        nodes.SetReal("X_GEO", n.x);
        nodes.SetReal("Y_GEO", n.y);
        // An unnamed node leaves NAME unset instead of storing an empty string.
        if (!n.name.empty()) nodes.SetText("NAME", n.name);
    }
    for (const FixedLink& l : links_) {
        links.AddNew();
        links.SetText("EXTERNAL_ID", l.id);
        links.SetText("FROM_EID", l.from);
        links.SetText("TO_EID", l.to);
        links.SetText("LIST_POINTS", l.points.empty() ? "0;" : l.points);
    }
}

void FixedDataProvider::GetNewData(NewDataRequest& request, data::MemoryRecordset& nodes,
                                   data::MemoryRecordset& links) {
    Fill(nodes, links);
    // The text only records which mode was asked for; a refresh ignores it and delivers the whole
    // network.
    request.selection_set = request.select_by_tracing ? "fixed:trace" : "fixed:selection";
    request.version_name = version_;
}

void FixedDataProvider::GetRefreshData(const std::string&, data::MemoryRecordset& nodes,
                                       data::MemoryRecordset& links, std::string& version_name) {
    Fill(nodes, links);
    // Without a version of its own, the caller's name stays.
    if (!version_.empty()) version_name = version_;
}

} // namespace vesk::plugin
