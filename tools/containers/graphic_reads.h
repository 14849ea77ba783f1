// Small reads of object-model objects that the components make everywhere; each throws the
// call's failure (errors/call_failure.h).
#pragma once

#include "cvo/collections.h"

#include <cstdint>
#include <string>
#include <vector>

namespace vesk::tools {

std::u16string NameOf(cvo::ICvGraphic* graphic);
com::Ptr<cvo::ICvGraphicType> TypeOf(cvo::ICvGraphic* graphic);
std::u16string TypeNameOf(cvo::ICvGraphic* graphic);
std::u16string NameOf(cvo::ICvElementType* type);
std::int32_t ClassOf(cvo::ICvGraphic* graphic);
std::int32_t ClassOf(cvo::ICvGraphicType* type);
com::Ptr<cvo::ICvDocument> DocumentOf(cvo::ICvGraphic* graphic);
// The items of a collection, in order (none for a null collection).
template <typename Coll> std::vector<com::Ptr<typename Coll::Item>> ItemsOf(Coll* collection);
// The document type's graphic types, in order.
std::vector<com::Ptr<cvo::ICvGraphicType>> GraphicTypesOf(cvo::ICvDocument* document);
// The first view of the document.
com::Ptr<cvo::ICvView> FirstView(cvo::ICvDocument* document);
// A new empty graphics list.
com::Ptr<cvo::ICvGraphics> NewGraphics();
// An effect read as a number; fallback when it cannot be read.
double EffectOr(cvo::ICvGraphicType* type, std::int32_t effect, double fallback);
double EffectOr(cvo::ICvView* view, std::int32_t effect, double fallback);

} // namespace vesk::tools

#include "containers/graphic_reads.inl"
