// A provider that delivers a fixed network: what the demo and the tests build schemas from.
#pragma once

#include "spatial/plugin/provider.h"

#include <string>
#include <vector>

namespace vesk::plugin {

struct FixedNode {
    std::string id;
    double x = 0;
    double y = 0;
    std::string name;
};

struct FixedLink {
    std::string id;
    std::string from;
    std::string to;
    std::string points; // "0;" when the link is straight
};

class FixedDataProvider final : public ProviderObject<FixedDataProvider> {
  public:
    FixedDataProvider(std::vector<FixedNode> nodes, std::vector<FixedLink> links,
                      std::string version = {});

    void GetNewData(NewDataRequest& request, data::MemoryRecordset& nodes,
                    data::MemoryRecordset& links) override;
    void GetRefreshData(const std::string& selection_set, data::MemoryRecordset& nodes,
                        data::MemoryRecordset& links, std::string& version_name) override;

    // The name it is registered under.
    static constexpr const char* kName = "PallimorSchemaPlugIn.FixedData";

  private:
    void Fill(data::MemoryRecordset& nodes, data::MemoryRecordset& links) const;

    std::vector<FixedNode> nodes_;
    std::vector<FixedLink> links_;
    std::string version_;
};

} // namespace vesk::plugin
