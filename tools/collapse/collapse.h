// Merges graphics of a diagram into one existing node: links that touched a merged node are
// re-attached to the receiving node, links that then start and end there are hidden, and the
// merged nodes are hidden. Nothing is deleted and nothing is redrawn; the caller redraws.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/dispatch.h"

#include <cstdint>

namespace vesk::tools {

inline constexpr char16_t kCollapseProgId[] = u"CvToolsComp.CvCollapse";

class Collapse final : public com::DispatchObject<Collapse, com::IDispatch> {
  public:
    static const com::DispatchTable<Collapse>& Table();

    void Initialize(com::Ptr<cvo::ICvWorkspace> workspace) { workspace_ = std::move(workspace); }
    // A link in the set stands for its two end nodes; the receiving node itself is skipped.
    // Every step is tried; the number of steps that failed is the answer (0: all done).
    std::int32_t CollapseOnNode(cvo::ICvGraphics* graphics, cvo::ICvNode* receiving);

  private:
    void CollapseNode(cvo::ICvNode* node, cvo::ICvNode* receiving,
                      const std::u16string& receivingName, std::int32_t& failures);
    void CollapseSet(cvo::ICvGraphics* graphics, cvo::ICvNode* receiving,
                     const std::u16string& receivingName, std::int32_t& failures);

    com::Ptr<cvo::ICvWorkspace> workspace_;
};

} // namespace vesk::tools
