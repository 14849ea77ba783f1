// The collection classes: one implementation (com::Collection) serves them
// all; they differ only in class, interface and item interface.
#pragma once

#include "cvo/data_source.h"
#include "cvo/values.h"
#include "platform/com/collection.h"

namespace vesk::cvo {

// Item interfaces whose classes come later; declared here so that their
// collections exist now.
#define VESK_CVO_ITEM(Name)                                                                        \
    struct Name : com::IUnknown {                                                                  \
        using Base = com::IUnknown;                                                                \
        static constexpr com::Guid kIid = com::Guid::FromName("CVO." #Name);                       \
    };
VESK_CVO_ITEM(ICvAssociation)
VESK_CVO_ITEM(ICvAttribute)
VESK_CVO_ITEM(ICvBehavior)
VESK_CVO_ITEM(ICvBoundedFilter)
VESK_CVO_ITEM(ICvDiscreteFilter)
VESK_CVO_ITEM(ICvDocument)
VESK_CVO_ITEM(ICvDocumentType)
VESK_CVO_ITEM(ICvDrawing)
VESK_CVO_ITEM(ICvElementType)
VESK_CVO_ITEM(ICvFilterEffect)
VESK_CVO_ITEM(ICvFlagModel)
VESK_CVO_ITEM(ICvFlag)
VESK_CVO_ITEM(ICvGraphicTypeEffect)
VESK_CVO_ITEM(ICvGraphicType)
VESK_CVO_ITEM(ICvGraphic)
VESK_CVO_ITEM(ICvLink)
VESK_CVO_ITEM(ICvNode)
VESK_CVO_ITEM(ICvPatternModel)
VESK_CVO_ITEM(ICvProperty)
VESK_CVO_ITEM(ICvRasterImage)
VESK_CVO_ITEM(ICvSymbol)
VESK_CVO_ITEM(ICvUserAttributeSet)
VESK_CVO_ITEM(ICvUserProcedureSet)
VESK_CVO_ITEM(ICvVectorImage)
VESK_CVO_ITEM(ICvView)
#undef VESK_CVO_ITEM

#define VESK_CVO_COLLECTION(Class, Item)                                                           \
    using I##Class = com::ICollection<Item, "CVO.I" #Class>;                                       \
    inline constexpr com::Guid k##Class##Class = com::Guid::FromName("CVO." #Class);
#include "cvo/collections.def"
#undef VESK_CVO_COLLECTION

} // namespace vesk::cvo
