// Copies of model objects built through the object model one call at a time: a property's
// effects, flag model and filters onto another property; an element type's attributes and
// query settings; a graphic type's effects, properties, bindings and models. Each stops at
// the first failing call with a Failure; what it made so far is the caller's to take back.
#pragma once

#include "cvo/workspace.h"

#include <cstdint>

namespace vesk::designer::dialogs {

// What the class of the target graphic type can show, which narrows a property copy.
enum class TargetKind : std::int16_t { Any = 0, Link = 1, Node = 2, Drawing = 3 };
TargetKind TargetKindOfClass(std::int32_t graphicClass);

// Whether a link can show the graphic effect.
bool IsLinkEffect(std::int32_t effect);

void CopyPropertyContents(cvo::ICvProperty* target, cvo::ICvProperty* source, TargetKind kind);
void CopyDiscreteFilterEffects(cvo::ICvDiscreteFilter* target, cvo::ICvDiscreteFilter* source,
                               TargetKind kind);
void CopyBoundedFilterEffects(cvo::ICvBoundedFilter* target, cvo::ICvBoundedFilter* source,
                              TargetKind kind);

// The value type a property was created with, as CreateProperty takes it.
std::int32_t ValueTypeOf(cvo::ICvProperty* property);

// Creates the source's attributes on the target with their settings (geometry attributes keep
// theirs only when geometrySettings), then fills the formatted ones once all exist.
void CopyAttributes(cvo::ICvElementType* target, cvo::ICvElementType* source,
                    bool geometrySettings);
// Key fields, data source, query text and, when withParameters, the query's parameters.
void CopyQuerySettings(cvo::ICvElementType* target, cvo::ICvElementType* source,
                       bool withParameters);
// The graphic effects set on the source.
void CopyGraphicTypeEffects(cvo::ICvGraphicType* target, cvo::ICvGraphicType* source);
// Everything a new graphic type takes from the one it copies: attributes and query settings,
// and for a group its effects, properties, property and user-data bindings and models.
void CopyGraphicTypeContents(cvo::ICvGraphicType* target, cvo::ICvGraphicType* source);
// A new document type's attributes, associations with graphic types and query settings.
void CopyDocumentTypeContents(cvo::ICvWorkspaceBuilder* builder, cvo::ICvDocumentType* target,
                              cvo::ICvDocumentType* source);

} // namespace vesk::designer::dialogs
