// A page of a kind of model object, as the model tree window shows it: an information page
// that is given the container it is shown in and the model objects of the selected node.
#pragma once

#include "designer/panel/page_contracts.h"
#include "platform/com/unknown.h"

namespace vesk::designer::panel {

// The model objects a page's Init receives after the container, in its order.
struct PageArgs {
    com::Ptr<com::IUnknown> first;
    com::Ptr<com::IUnknown> second;
};

class ModelPage : public IInformation {
  public:
    virtual void Init(IContainer& container, const PageArgs& args) = 0;
};

} // namespace vesk::designer::panel
