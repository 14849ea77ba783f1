// The collection classes: one implementation (com::Collection) serves them
// all; they differ only in class, interface and item interface.
#pragma once

#include "cvo/data_source.h"
#include "cvo/values.h"
#include "platform/com/collection.h"

namespace vesk::cvo {

// The schema interfaces are declared in cvo/types.h, included at the end.
struct ICvAssociation;
// The graphic interfaces are declared in cvo/graphics.h, included at the end.
struct ICvDrawing;
struct ICvFlag;
struct ICvGraphic;
struct ICvLink;
struct ICvNode;
struct ICvAttribute;
struct ICvBehavior;
struct ICvBoundedFilter;
struct ICvDiscreteFilter;
struct ICvDocument;
struct ICvDocumentType;
struct ICvElementType;
struct ICvFilterEffect;
struct ICvGraphicTypeEffect;
struct ICvGraphicType;
struct ICvProperty;
struct ICvUserAttributeSet;
struct ICvUserProcedureSet;
// The model interfaces are declared in cvo/models.h, included at the end.
struct ICvFlagModel;
struct ICvPatternModel;

// The view interfaces are declared in cvo/views.h, included at the end.
struct ICvRasterImage;
struct ICvSymbol;
struct ICvVectorImage;
struct ICvView;

#define VESK_CVO_COLLECTION(Class, Item)                                                           \
    using I##Class = com::ICollection<Item, "CVO.I" #Class>;                                       \
    inline constexpr com::Guid k##Class##Class = com::Guid::FromName("CVO." #Class);
#include "cvo/collections.def"
#undef VESK_CVO_COLLECTION

} // namespace vesk::cvo

#include "cvo/document.h"
#include "cvo/graphics.h"
#include "cvo/models.h"
#include "cvo/types.h"
#include "cvo/views.h"
