// The built-in evaluation installed as a host would install its own: nothing counts it as the
// built-in one, so a load asks it for every value.
#pragma once

#include "documents/document_layers.h"
#include "documents/evaluation_subject.h"
#include "objectmodel/schema/evaluate.h"

#include <string>
#include <string_view>

namespace vesk::documents::testing {

inline std::u16string ThroughText(const schema::Attribute& attribute, EvaluationSubject& subject) {
    return schema::EvaluateAttribute(
        attribute, [&subject](std::u16string_view field) { return subject.FieldText(field); });
}

// Installs ThroughText in the layers in force; the layers it replaced, to be put back.
inline DocumentLayers InstallThroughText() {
    DocumentLayers layers = Layers();
    layers.evaluate = ThroughText;
    layers.evaluateNumber = nullptr;
    return SetDocumentLayers(layers);
}

} // namespace vesk::documents::testing
