// What a model-object dialog reaches outside itself: the window that opened it (its host, for
// the workspace and the application's modified flag) and the designer's one model tree window,
// which dialogs reach directly to rebuild the tree and select what they made. The shell wires
// both to the real windows; tests give their own.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/unknown.h"

#include <cstdint>
#include <string>
#include <string_view>

namespace vesk::designer::dialogs {

class DialogHost {
  public:
    virtual ~DialogHost() = default;
    // The workspace, fetched afresh at each use; null when there is none.
    virtual com::Ptr<cvo::ICvWorkspace> Workspace() = 0;
    virtual void SetModified(bool modified) = 0;
};

// The node a creation dialog proposes its parent from: the parent of the tree's current node.
struct ProposedParent {
    // The node's text; empty when the node hangs under the workspace node (or there is none).
    std::u16string text;
    // The graphic class its picture shows (a graphic type's node), else 0.
    std::int32_t graphicClass = 0;
};

class TreeAccess {
  public:
    virtual ~TreeAccess() = default;
    // Rebuilds the tree from the workspace.
    virtual void RefreshTree() = 0;
    virtual ProposedParent CurrentParent() = 0;
    virtual void SetCaption(std::u16string_view caption) = 0;
    // Select a model object's node, expand it and show its page; nothing when it has none.
    virtual void EditDocumentType(std::u16string_view name) = 0;
    virtual void EditGraphicType(std::u16string_view name) = 0;
    virtual void EditGraphicTypeFromAssociation(std::u16string_view graphicType,
                                                std::u16string_view documentType) = 0;
    virtual void EditProperty(cvo::ICvGraphicType* graphicType, std::u16string_view label) = 0;
    virtual void EditUserData(cvo::ICvGraphicType* graphicType, std::u16string_view label) = 0;
    virtual void EditFlagModel(std::u16string_view name) = 0;
    virtual void EditPatternModel(std::u16string_view name) = 0;
    virtual void EditAttribute(cvo::ICvElementType* elementType, std::u16string_view name) = 0;
    virtual void EditBehavior(std::u16string_view label, std::int32_t metaType) = 0;
};

} // namespace vesk::designer::dialogs
