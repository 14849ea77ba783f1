// The map host as the map commands see it: its document, the document's file, the status pane
// and the tiling setting. It outlives the host only as an empty shell: Detach cuts it off.
#pragma once

#include "spatial/commands/host.h"

#include <functional>
#include <memory>
#include <vector>

namespace vesk::maphost {

class Application;

class HostSide final : public spatial::HostApplication, public spatial::HostDocument {
  public:
    explicit HostSide(Application& app) : app_(&app) {}
    void Detach() { app_ = nullptr; }
    // Tells every subscriber that the document closed.
    void DocumentClosed();

    spatial::HostDocument* Document() override;
    com::HResult DocumentFileName(std::u16string* out) override;
    com::HResult SetStatusMessage(int pane, std::u16string_view text) override;
    com::HResult SetTileSetting(bool on) override;
    bool IsMapDocument() override { return true; }
    std::optional<std::size_t> FocusMapSelectionCount() override;
    bool ExecuteCommand(const spatial::Uid& uid) override;
    std::shared_ptr<void> SubscribeClosed(std::function<void()> closed) override;

  private:
    Application* app_;
    std::vector<std::weak_ptr<std::function<void()>>> closed_;
};

} // namespace vesk::maphost
