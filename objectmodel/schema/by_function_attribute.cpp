/*
 * Splits the definition of a by-function attribute into its stored text and three functions, and
 * joins them again for writing. Initialize cuts at the first "#" and then at the first two "@",
 * and MakeFunction accepts a part only if its class is in the closed list. DefinitionPieces puts
 * the same separators back, so what it writes can be read by Initialize.
 */
#include "objectmodel/schema/attribute.h"
#include "objectmodel/schema/model_text.h"

#include <array>

namespace vesk::schema {
namespace {

constexpr std::array<std::u16string_view, 7> kFunctionClasses{
    u"CVGAttributeFunctionGetField",     u"CVGAttributeFunctionSetField",
    u"CVGAttributeFunctionIdentity",     u"CVGAttributeFunctionLastValue",
    u"CVGAttributeFunctionExecuteQuery", u"CVGAttributeFunctionExecuteFunction",
    u"CVGAttributeFunctionGetGeometry",
};

std::optional<AttributeFunction> MakeFunction(std::u16string_view text, bool& ok) {
    // Only the first "#" separates, so arguments may hold more of them. Without one, the whole
    // text is the class name and the arguments are empty.
    const std::size_t hash = text.find(u'#');
    AttributeFunction function{std::u16string(text.substr(0, hash)),
                               hash == std::u16string_view::npos
                                   ? std::u16string()
                                   : std::u16string(text.substr(hash + 1))};
    if (IsAttributeFunctionClass(function.className)) return function;
    ok = false;
    return std::nullopt;
}

std::u16string FunctionText(const std::optional<AttributeFunction>& function) {
    if (!function) return {};
    // The "#" is written even when there are no arguments; MakeFunction reads "Name#" and "Name"
    // alike.
    return function->className + u"#" + function->arguments;
}

} // namespace

bool IsAttributeFunctionClass(std::u16string_view className) {
    for (std::u16string_view name : kFunctionClasses)
        if (name == className) return true;
    return false;
}

bool ByFunctionAttribute::Initialize(std::u16string_view definition, const ObjectType&,
                                     std::u16string* trace) {
    const std::size_t hash = definition.find(u'#');
    if (hash == std::u16string_view::npos) {
        if (trace)
            *trace =
                u"CVGAttributeByFunction::Initialize (part1) at least 2 parameters are required";
        return false;
    }
    const std::u16string_view functions = definition.substr(hash + 1);
    const std::size_t first = functions.find(u'@');
    const std::size_t second =
        first == std::u16string_view::npos ? first : functions.find(u'@', first + 1);
    // Both separators are checked before any member is set, so a definition refused up to here
    // leaves the attribute as it was.
    if (second == std::u16string_view::npos) {
        if (trace)
            *trace =
                u"CVGAttributeByFunction::Initialize (part2) at least 3 parameters are required";
        return false;
    }
    text_ = definition.substr(0, hash);
    bool ok = true;
    reader_ = MakeFunction(functions.substr(0, first), ok);
    writer_ = MakeFunction(functions.substr(first + 1, second - first - 1), ok);
    // The last function takes the rest, further "@" included. An unknown class leaves its own
    // function unset while the other two are still kept, and the result is false.
    describer_ = MakeFunction(functions.substr(second + 1), ok);
    return ok;
}

// Written whole, so that the attribute reads back as it was.
std::vector<std::u16string> ByFunctionAttribute::DefinitionPieces(const ObjectType&) const {
    return {text_,
            FunctionText(reader_) + u"@" + FunctionText(writer_) + u"@" + FunctionText(describer_)};
}

} // namespace vesk::schema
