// The context store's computed values taken from the engine through its C
// interface. The graphic objects and the open documents belong to later
// layers, which hand in how to describe and list them.
#pragma once

#include "session/context_store.h"

#include <functional>

namespace vesk::objectmodel {

// The name and type name of the object layer's graphic object that an engine
// object carries under the user datum "CVG_GRO"; none to leave it out.
using GraphicDescriber = std::function<std::optional<ContextItem>(void* graphicObject)>;
using DocumentLister = std::function<std::vector<ContextItem>()>;

class EngineContextSources final : public ContextSources {
  public:
    EngineContextSources(GraphicDescriber describe, DocumentLister documents);

    void MakeNetCurrent(std::u16string_view netName) override;
    std::optional<int> LinkPortAt(std::u16string_view viewName, double x, double y) override;
    std::vector<ContextItem> OpenedDocuments() override;
    std::vector<ContextItem> SelectedObjects(std::u16string_view viewName) override;
    std::vector<ContextItem> SelectedObjectsInAllViews() override;

  private:
    std::vector<ContextItem> Selected(void* space);

    GraphicDescriber describe_;
    DocumentLister documents_;
};

} // namespace vesk::objectmodel
