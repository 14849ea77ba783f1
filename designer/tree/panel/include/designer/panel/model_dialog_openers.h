// The model dialogs a page opens from its panel buttons: a new filter of its property, a
// pattern model for its filter, a flag model for its graphic type. Pages and dialogs do not know
// each other; the designer gives the pages an opener that shows the dialogs.
#pragma once

#include "cvo/workspace.h"

#include <cstdint>

namespace vesk::designer::panel {

struct AddFilterRequest {
    // 2: a discrete filter (one value), 1: a bounded filter (lower and upper value).
    std::int16_t elements = 2;
    // The page that opens the dialog; the dialog only holds it.
    com::Ptr<com::IUnknown> page;
    com::Ptr<cvo::ICvProperty> property;
};

struct AddModelRequest {
    // 1: a pattern model to the bounded filter, 2: to the discrete filter, 3: a flag model to
    // the graphic type.
    std::int16_t what = 3;
    com::Ptr<cvo::ICvBoundedFilter> boundedFilter;
    com::Ptr<cvo::ICvDiscreteFilter> discreteFilter;
    com::Ptr<cvo::ICvGraphicType> graphicType;
};

class ModelDialogOpeners {
  public:
    virtual ~ModelDialogOpeners() = default;
    // Modal: return when the dialog closed. The page redisplays itself afterwards.
    virtual void AddFilter(const AddFilterRequest& request) = 0;
    virtual void AddModel(const AddModelRequest& request) = 0;
};

} // namespace vesk::designer::panel
