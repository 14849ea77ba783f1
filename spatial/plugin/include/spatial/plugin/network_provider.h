// A provider over the map application's geometric network: the junctions and edges of the
// features selected on the active map, or of the last trace, become node and link records.
// The selection text names the element ids, so a refresh rebuilds the same part of the
// network as it now stands.
#pragma once

#include "spatial/plugin/provider.h"

#include <set>
#include <string>
#include <string_view>

namespace vesk::plugin {

struct NetworkPart {
    std::set<std::int32_t> junctions;
    std::set<std::int32_t> edges;
};

// "J:1,2;E:7" and back; parsing takes only well-formed ids and ignores the rest.
std::string FormatNetworkPart(const NetworkPart& part);
NetworkPart ParseNetworkPart(std::string_view text);

class NetworkProvider final : public ProviderObject<NetworkProvider> {
  public:
    static constexpr const char* kName = "PallimorSchemaPlugIn.Network";

    // Cancels when there is no application, no network, or nothing to build from.
    void GetNewData(NewDataRequest& request, data::MemoryRecordset& nodes,
                    data::MemoryRecordset& links) override;
    void GetRefreshData(const std::string& selection_set, data::MemoryRecordset& nodes,
                        data::MemoryRecordset& links, std::string& version_name) override;

  private:
    gis::Application* Host() const;
};

} // namespace vesk::plugin
