/*
 * Registers two provider classes with the COM layer so that they can be created by class id or
 * program id. One is a do-nothing graph data provider, whose direct calls and calls by name both
 * succeed without changing any data; the other is the network provider. Registration runs in that
 * order and stops at the first failure, whose code goes back to the caller.
 */
#include "spatial/plugin/builtin_providers.h"

#include "platform/com/dispatch.h"
#include "platform/text/utf.h"
#include "spatial/plugin/network_provider.h"

namespace vesk::plugin {
namespace {

// The contract as a class of its own: it reads nothing, keeps no map application and leaves
// the arguments of its calls as they came, whether called directly or by name.
class EmptyGraphData final
    : public com::DispatchObject<EmptyGraphData, com::IDispatch, GraphDataProvider> {
  public:
    static const com::DispatchTable<EmptyGraphData>& Table() {
        using Args = std::span<const com::Variant>;
        // Built on the first call and then shared by every instance, which works because the
        // handlers keep no state.
        static const com::DispatchTable<EmptyGraphData> table = {
            {u"QuibApp", nullptr,
             [](EmptyGraphData&, Args, com::Variant* out) {
                 // A caller that drops the result may pass no place for it, so null is checked
                 // before the write.
                 if (out != nullptr) *out = com::Variant::Dispatch(nullptr);
                 return com::S_OK;
             },
             [](EmptyGraphData&, Args, com::Variant*) { return com::S_OK; }},
            {u"GetNewData", [](EmptyGraphData&, Args, com::Variant*) { return com::S_OK; }},
            {u"GetRefreshData", [](EmptyGraphData&, Args, com::Variant*) { return com::S_OK; }},
        };
        return table;
    }

    gis::Application* HostApplication() const override { return nullptr; }
    void SetHostApplication(gis::Application*) override {}
    void GetNewData(NewDataRequest&, data::MemoryRecordset&, data::MemoryRecordset&) override {}
    void GetRefreshData(const std::string&, data::MemoryRecordset&, data::MemoryRecordset&,
                        std::string&) override {}
};

} // namespace

com::HResult RegisterBuiltInProviders() {
    com::ClassEntry empty;
    empty.clsid = kGetGraphDataClsid;
    empty.independentProgId = kGetGraphDataProgId;
    empty.progId = std::u16string(kGetGraphDataProgId) + u".1";
    empty.create = []() -> com::IUnknown* {
        // The cast picks IDispatch as the base through which the object is seen as IUnknown. A
        // failed allocation gives null instead of throwing.
        return static_cast<com::IDispatch*>(new (std::nothrow) EmptyGraphData);
    };
    com::HResult hr = com::RegisterClass(std::move(empty));
    if (com::Failed(hr)) return hr;
    return com::RegisterClass(
        ProviderClass(text::FromUtf8(NetworkProvider::kName),
                      []() -> com::IUnknown* { return new (std::nothrow) NetworkProvider; }));
}

} // namespace vesk::plugin
