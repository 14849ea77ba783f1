// A graph-data provider turns part of the network into node and link records. A schema type
// names its provider by programmatic identifier, and the provider is made through the
// component registry like every other class: only classes registered in code are found, so a
// name never loads code. The plug-in registers its own provider and the do-nothing class of
// the contract; a host registers its own providers the same way.
#pragma once

#include "platform/com/registry.h"
#include "platform/data/memory_recordset.h"

#include <string>
#include <string_view>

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

// The contract every provider class offers (`_IGetGraphData`).
class GraphDataProvider : public com::IUnknown {
  public:
    using Base = com::IUnknown;
    static constexpr com::Guid kIid{
        0x781EFF80, 0xC147, 0x4D0C, {0xA3, 0xCC, 0xD5, 0x33, 0xD3, 0x3B, 0x2B, 0x00}};

    // The map application the provider reads (`QuibApp`); null when it holds none.
    virtual gis::Application* HostApplication() const = 0;
    virtual void SetHostApplication(gis::Application* host) = 0;
    // Fills the two recordsets (laid out by CreateNodesRecordset and CreateLinksRecordset).
    virtual void GetNewData(NewDataRequest& request, data::MemoryRecordset& nodes,
                            data::MemoryRecordset& links) = 0;
    virtual void GetRefreshData(const std::string& selection_set, data::MemoryRecordset& nodes,
                                data::MemoryRecordset& links, std::string& version_name) = 0;
};

// The counting, the interface query and the held map application of a provider class.
template <typename Derived> class ProviderObject : public com::Object<Derived, GraphDataProvider> {
  public:
    gis::Application* HostApplication() const override { return host_; }
    void SetHostApplication(gis::Application* host) override { host_ = host; }

  private:
    gis::Application* host_ = nullptr;
};

// The registry entry of a provider class: its programmatic identifier "<name>" (and "<name>.1"),
// with a class identifier derived from it.
com::ClassEntry ProviderClass(std::u16string_view progId, std::function<com::IUnknown*()> create);

// A new provider of the class registered under the identifier (ignoring case); null when no
// registered class has it or its class is no provider.
com::Ptr<GraphDataProvider> CreateProvider(std::string_view progId);

} // namespace vesk::plugin
