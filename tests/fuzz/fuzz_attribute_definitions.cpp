// The input is an attribute definition as a model file gives it, in UTF-8, read as each kind
// that computes values: nothing may be lost between the parts and the text they came from, and
// a by-function attribute must write back what it read.
#include "fuzz_support.h"
#include "objectmodel/schema/attribute.h"
#include "objectmodel/schema/attribute_definitions.h"
#include "objectmodel/schema/evaluate.h"
#include "objectmodel/schema/model.h"
#include "platform/text/utf.h"

#include <cstdint>
#include <string>

using namespace vesk::schema;

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = vesk::text::FromUtf8(bytes);

    const QueryCall query = ParseQueryCall(text);
    // An empty source name is no source: "::query" asks the first one, as "query" does.
    const std::u16string_view unsourced =
        std::u16string_view(text).substr(text.starts_with(u"::") ? 2 : 0);
    if (text.find(u'#') == std::u16string::npos && query.RequestDefinition() != unsourced)
        vesk::fuzz::Fail("a query without parameters changed");
    for (const std::u16string& parameter : query.parameters)
        if (ParameterName(parameter).size() > parameter.size())
            vesk::fuzz::Fail("a parameter name grew");

    const ProcedureCall procedure = ParseProcedureCall(text);
    if (procedure.procedure.size() + procedure.setName.size() > text.size())
        vesk::fuzz::Fail("a procedure call grew");

    if (const auto rows = ParsePointListRows(text); rows && rows->request.size() > text.size())
        vesk::fuzz::Fail("a point request grew");
    std::u16string why;
    if (!ParseGeometryCall(text, &why) && why.empty()) vesk::fuzz::Fail("a refusal without why");
    if (ParsePointList(text).size() > text.size()) vesk::fuzz::Fail("more points than units");

    static Model model;
    static GraphicType* type = model.AddGraphicType(u"T", nullptr, u"", u"", u"CVGNode");
    ByFunctionAttribute first;
    if (first.Initialize(text, *type, nullptr)) {
        const std::vector<std::u16string> pieces = first.DefinitionPieces(*type);
        ByFunctionAttribute second;
        if (!second.Initialize(pieces[0] + u"#" + pieces[1], *type, nullptr) ||
            second.Reader() != first.Reader() || second.Writer() != first.Writer() ||
            second.Describer() != first.Describer())
            vesk::fuzz::Fail("a by-function attribute does not read back");
    }
    return 0;
}
