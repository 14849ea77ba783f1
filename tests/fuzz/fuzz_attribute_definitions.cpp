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

// Every parser below gets the same text, whichever kind of definition it resembles, so each must
// also cope with input meant for another.
extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size) {
    const std::string bytes(reinterpret_cast<const char*>(data), size);
    const std::u16string text = vesk::text::FromUtf8(bytes);

    // Only the source and the query have to survive the request form; its parameters and result
    // field are not compared.
    const QueryCall query = ParseQueryCall(text);
    const QueryCall request = ParseQueryCall(query.RequestDefinition());
    if (request.dataSource != query.dataSource || request.query != query.query)
        vesk::fuzz::Fail("a request loses its source or query");
    for (const std::u16string& parameter : query.parameters)
        if (ParameterName(parameter).size() > parameter.size())
            vesk::fuzz::Fail("a parameter name grew");

    // The comparison is between parsed parts, not texts, so Definition() may spell the input
    // differently as long as all four parts come back equal.
    const QueryCall again = ParseQueryCall(query.Definition());
    if (again.dataSource != query.dataSource || again.query != query.query ||
        again.parameters != query.parameters || again.resultField != query.resultField)
        vesk::fuzz::Fail("a query definition does not read back");

    const ProcedureCall procedure = ParseProcedureCall(text);
    const ProcedureCall procedureAgain = ParseProcedureCall(procedure.Definition());
    if (procedureAgain.setName != procedure.setName ||
        procedureAgain.procedure != procedure.procedure ||
        procedureAgain.parameters != procedure.parameters)
        vesk::fuzz::Fail("a procedure definition does not read back");
    // The two names together may not exceed the input: from 10 units, a set name of 4 and a
    // procedure of 7 would fail.
    if (procedure.procedure.size() + procedure.setName.size() > text.size())
        vesk::fuzz::Fail("a procedure call grew");

    if (const auto rows = ParsePointListRows(text); rows && rows->request.size() > text.size())
        vesk::fuzz::Fail("a point request grew");
    std::u16string why;
    // A refusal must fill in the reason; the second parse passes null for it, so the parser has to
    // work without one.
    const auto geometry = ParseGeometryCall(text, &why);
    if (!geometry && why.empty()) vesk::fuzz::Fail("a refusal without why");
    if (geometry) {
        const auto geometryAgain = ParseGeometryCall(GeometryDefinition(*geometry), nullptr);
        if (!geometryAgain || geometryAgain->field != geometry->field ||
            geometryAgain->part != geometry->part)
            vesk::fuzz::Fail("a geometry definition does not read back");
    }
    // Each point must cost at least one UTF-16 unit, so 3 units give at most 3 points and empty
    // text gives none.
    if (ParsePointList(text).size() > text.size()) vesk::fuzz::Fail("more points than units");

    // Built on the first input and kept for later ones; the model comes first because the type's
    // initializer calls it.
    static Model model;
    static GraphicType* type = model.AddGraphicType(u"T", nullptr, u"", u"", u"CVGNode");
    ByFunctionAttribute first;
    // Text that Initialize refuses is skipped. After a success, DefinitionPieces must give at
    // least two pieces, since the first two are joined with # and read again.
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
