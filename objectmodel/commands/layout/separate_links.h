// Spreads links drawn on top of each other (same ports of the same two nodes,
// in either direction, through the same points) into parallel lanes.
#pragma once

#include "commands/layout/command_hooks.h"
#include "commands/layout/engine_items.h"

namespace vesk::objectmodel::commands {

struct LaneOptions {
    double spacing = 1.0;     // between two lanes
    double endDistance = 1.0; // from each end to its bend
    double tolerance = 0.0;   // how far points may differ and still coincide
};

// Separates the overlapping links among the list; points are measured in the space.
void SeparateOverlappingLinks(void* space, const Objects& links, const LaneOptions& options);

class SeparateOverlappingLinkCommand : public CommandSurface {
  public:
    static constexpr std::u16string_view kName = u"CVGCommandSeparateOverlappingLink";
    bool Initialize(std::u16string_view parameters) override;
    bool IsEnabled() override;
    void Execute() override;
    void ExecuteEvent(int metaType, std::u16string_view typeName, std::u16string_view objectName,
                      std::u16string_view eventName) override;
    std::u16string GetCommandText() const override;

  private:
    void Separate(const LayoutDocument& document);
    LaneOptions options_;
};

} // namespace vesk::objectmodel::commands
