// The collection classes: one implementation (com::Collection) serves them
// all; they differ only in class, interface and item interface.
#pragma once

#include "cvo/data_source.h"
#include "cvo/values.h"
#include "platform/com/collection.h"

namespace vesk::cvo {

// The schema interfaces are declared in cvo/types.h, included at the end.
struct ICvAssociation;
struct ICvAttribute;
struct ICvBehavior;
struct ICvBoundedFilter;
struct ICvDiscreteFilter;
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

// Item interfaces whose classes come later; declared here so that their
// collections exist now.
#define VESK_CVO_ITEM(Name)                                                                        \
    struct Name : com::IUnknown {                                                                  \
        using Base = com::IUnknown;                                                                \
        static constexpr com::Guid kIid = com::Guid::FromName("CVO." #Name);                       \
    };
VESK_CVO_ITEM(ICvDocument)
VESK_CVO_ITEM(ICvDrawing)
VESK_CVO_ITEM(ICvFlag)
VESK_CVO_ITEM(ICvGraphic)
VESK_CVO_ITEM(ICvLink)
VESK_CVO_ITEM(ICvNode)
VESK_CVO_ITEM(ICvRasterImage)
VESK_CVO_ITEM(ICvSymbol)
VESK_CVO_ITEM(ICvVectorImage)
VESK_CVO_ITEM(ICvView)
#undef VESK_CVO_ITEM

#define VESK_CVO_COLLECTION(Class, Item)                                                           \
    using I##Class = com::ICollection<Item, "CVO.I" #Class>;                                       \
    inline constexpr com::Guid k##Class##Class = com::Guid::FromName("CVO." #Class);
#include "cvo/collections.def"
#undef VESK_CVO_COLLECTION

} // namespace vesk::cvo

#include "cvo/models.h"
#include "cvo/types.h"
