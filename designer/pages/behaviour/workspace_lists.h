// The names the page's editors offer, read from the workspace in its collections' order.
#pragma once

#include <vector>

#include "cvo/workspace.h"
#include "designer/pages/behaviour/parameter_text.h"

namespace vesk::designer::behaviour {

// A behaviour as the duplicate test compares it.
struct BehaviourKey {
    Text event;
    Text typeName;
    std::int32_t metaType = 0;
    bool operator==(const BehaviourKey&) const = default;
};

class WorkspaceLists {
  public:
    explicit WorkspaceLists(com::Ptr<cvo::ICvWorkspace> workspace)
        : workspace_(std::move(workspace)) {}

    std::vector<Text> GraphicTypeNames();
    std::vector<Text> DocumentTypeNames();
    std::vector<Text> ProcedureSetNames();
    // The graphic types for "Graphic" and "LegendGroup", the document types for "Document" and
    // "View", none for another caption.
    std::vector<Text> TypeNames(TextView metaTypeCaption);
    // Each event name of the workspace's behaviours once, none empty, leaveOut left out.
    std::vector<Text> EventNames(TextView leaveOut);
    std::vector<BehaviourKey> Behaviours();
    // The properties of the graphic type of that name; of every graphic type when it names none
    // (each name once when distinct).
    std::vector<Text> PropertyNames(TextView graphicType, bool distinct);
    // The graphic types of a group that a view digitises as nodes (links): of the document type
    // named when the behaviour is a document's, else of every document type.
    std::vector<Text> DigitTypes(bool links, std::int32_t metaType, TextView typeName);
    // A procedure set the model may name: one of the workspace's, or a class of the closed
    // registry.
    bool KnowsProcedureSet(TextView name);

  private:
    com::Ptr<cvo::ICvWorkspace> workspace_;
};

} // namespace vesk::designer::behaviour
