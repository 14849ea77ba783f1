/*
 * Describes a graph data provider as a COM class and creates one from its progId.
 */
#include "spatial/plugin/provider.h"

#include "platform/text/utf.h"

namespace vesk::plugin {

com::ClassEntry ProviderClass(std::u16string_view progId, std::function<com::IUnknown*()> create) {
    com::ClassEntry entry;
    // The identifier depends on the progId text alone. For "A.B" the versioned name below is
    // "A.B.1".
    entry.clsid = com::Guid::FromName(text::ToUtf8(progId));
    entry.independentProgId = std::u16string(progId);
    entry.progId = std::u16string(progId) + u".1";
    entry.create = std::move(create);
    return entry;
}

com::Ptr<GraphDataProvider> CreateProvider(std::string_view progId) {
    if (progId.empty()) return nullptr;
    return com::Create<GraphDataProvider>(text::FromUtf8(progId));
}

} // namespace vesk::plugin
