// Flag and pattern model objects over engine models.
#pragma once

#include "cvo/models.h"
#include "platform/com/result.h"

namespace vesk::cvo {

// An object holding the engine model; null for a null model.
com::Ptr<ICvFlagModel> NewFlagModelObject(void* engineModel);
com::Ptr<ICvPatternModel> NewPatternModelObject(void* engineModel);

// Objects made by class: they hold no model and every member answers the not-found error. No
// reference is taken yet, as the class registry wants; null when memory runs out.
com::IUnknown* NewEmptyFlagModel();
com::IUnknown* NewEmptyPatternModel();

} // namespace vesk::cvo
