// What the map commands use of the map application that hosts them: its document (the map's
// selection, the host's own commands by identifier, the close notification), the file of that
// document, its status bar and the one setting the tiling commands turn on. A map host
// implements these; tests give their own.
#pragma once

#include "platform/com/result.h"
#include "spatial/commands/api.h"

#include <cstddef>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::spatial {

// A host tool's identifier: a class identifier as text. Every request makes a fresh value.
struct Uid {
    std::u16string value;
    bool operator==(const Uid&) const = default;
};

class VESK_SPATIAL_API HostDocument {
  public:
    virtual ~HostDocument();
    // False for a document that cannot be taken as a map document.
    virtual bool IsMapDocument() = 0;
    // The number of features selected in the focus map; nullopt when the document is no map
    // document or has no focus map.
    virtual std::optional<std::size_t> FocusMapSelectionCount() = 0;
    // Runs the host's own command of that identifier; false when it has none.
    virtual bool ExecuteCommand(const Uid& uid) = 0;
    // Calls closed when the document closes, until the returned token is dropped.
    virtual std::shared_ptr<void> SubscribeClosed(std::function<void()> closed) = 0;
};

class VESK_SPATIAL_API HostApplication {
  public:
    virtual ~HostApplication();
    // The open document; nullptr when there is none.
    virtual HostDocument* Document() = 0;
    // The file of the open document, from which the session file is named; a failure (with
    // its error information) when the host cannot tell.
    virtual com::HResult DocumentFileName(std::u16string* out) = 0;
    // Shows the text in a pane of the status bar (0 the first).
    virtual com::HResult SetStatusMessage(int pane, std::u16string_view text) = 0;
    // The setting the tiling commands turn on before they tile.
    virtual com::HResult SetTileSetting(bool on) = 0;
};

} // namespace vesk::spatial
