/*
 * Keeps the table of user attribute sets in step with the procedure calls in a model's attributes.
 * Both functions visit the Function attributes that document and graphic types hold themselves and
 * parse their text into set, procedure and parameters; one registers the set names, the other
 * renames a set in the table and in the calls.
 */
#include "objectmodel/schema/attribute_definitions.h"
#include "objectmodel/schema/model.h"
#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/user_sets.h"

namespace vesk::schema {
namespace {

// An attribute of kind Function must be a TextAttribute, because both visitors cast it without a
// test.
template <typename Visit> void ForEachProcedureAttribute(const Model& model, Visit visit) {
    std::vector<ObjectType*> types = model.DocumentTypes();
    for (GraphicType* type : model.GraphicTypes())
        types.push_back(type);
    for (ObjectType* type : types)
        for (const auto& [name, attribute] : type->OwnAttributes())
            if (attribute->Kind() == AttributeKind::Function)
                visit(*type, *type->FindAttribute(name, false));
}

} // namespace

void RegisterModelUserSets(const Model& model) {
    ForEachProcedureAttribute(model, [](ObjectType&, Attribute& attribute) {
        const ProcedureCall call =
            ParseProcedureCall(static_cast<const TextAttribute&>(attribute).Text());
        if (!call.setName.empty()) UserSetTable::AttributeSets().RegisterName(call.setName);
    });
}

void RenameUserAttributeSet(Model& model, std::u16string_view from, std::u16string_view to) {
    UserSetTable::AttributeSets().Rename(from, to);
    ForEachProcedureAttribute(model, [&](ObjectType& type, Attribute& attribute) {
        const ProcedureCall call =
            ParseProcedureCall(static_cast<const TextAttribute&>(attribute).Text());
        // Case is ignored, so renaming "Old" also reaches calls written with "OLD".
        if (call.setName.empty() || !EqualsNoCase(call.setName, from)) return;
        // Set New, procedure Sum and parameters x and y give "New::Sum#x#y".
        std::u16string definition = std::u16string(to) + u"::" + call.procedure;
        for (const std::u16string& parameter : call.parameters)
            definition.append(u"#").append(parameter);
        attribute.Initialize(definition, type, nullptr);
    });
}

} // namespace vesk::schema
