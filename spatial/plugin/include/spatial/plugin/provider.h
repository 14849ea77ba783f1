// A graph-data provider turns part of the network into node and link records. Providers are
// compiled in and found by the name a schema type gives them: a name never loads code.
#pragma once

#include "platform/data/memory_recordset.h"

#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::gis {
class Application;
}

namespace vesk::plugin {

struct NewDataRequest {
    // What the schema is built from, in the provider's own form; stored with the schema and
    // handed back on refresh.
    std::string selection_set;
    std::string version_name;
    bool cancel = false;
    bool select_by_tracing = false;
};

class GraphDataProvider {
  public:
    virtual ~GraphDataProvider() = default;

    gis::Application* HostApplication() const { return host_; }
    void SetHostApplication(gis::Application* host) { host_ = host; }

    // Fills the two recordsets (laid out by CreateNodesRecordset and CreateLinksRecordset).
    virtual void GetNewData(NewDataRequest& request, data::MemoryRecordset& nodes,
                            data::MemoryRecordset& links) = 0;
    virtual void GetRefreshData(const std::string& selection_set, data::MemoryRecordset& nodes,
                                data::MemoryRecordset& links, std::string& version_name) = 0;

  private:
    gis::Application* host_ = nullptr;
};

using ProviderFactory = std::function<std::unique_ptr<GraphDataProvider>()>;

// The providers known to this program, by name ignoring case.
class ProviderRegistry {
  public:
    // False when the name is taken.
    bool Register(std::string name, ProviderFactory factory);
    // Nothing for a name no provider has.
    std::unique_ptr<GraphDataProvider> Create(std::string_view name) const;
    std::vector<std::string> Names() const;

  private:
    struct Entry {
        std::string name;
        std::string key;
        ProviderFactory factory;
    };
    std::vector<Entry> entries_;
};

} // namespace vesk::plugin
