// Graphic types from the map's symbology over a real session: the model the fixture's layers
// give (types, parents, queries, properties, filters, symbols and their files with label
// ports), a second run that changes nothing, names made safe and made free, and feature
// values normalised as the filters carry them.
#include "docgen_session.h"
#include "symbols/symbology.h"

#include "cvo/enums.h"
#include "cvo/workspace.h"
#include "platform/com/registry.h"
#include "platform/file/read_file.h"
#include "vesk/vesk.h"

#include <cstdlib>
#include <sstream>

namespace vesk::spatial::docgen::testing {
namespace {

using gis::Symbol;
using gis::SymbolKind;

std::string Utf8(std::u16string_view s) {
    return text::ToUtf8(s);
}

std::string Effect(cvo::ICvGraphicType& t, std::int32_t code) {
    std::int16_t set = 0;
    t.IsEffectSet(code, &set);
    if (set == 0) return "-";
    com::Variant v;
    t.GetEffect(code, &v);
    if (v.Type() == com::VarType::Bstr) return Utf8(v.Text());
    if (v.Type() == com::VarType::R8) return std::to_string(v.RealValue());
    return std::to_string(v.IntegerValue());
}

class DocGenSymbology : public DocGenSession {
  protected:
    void SetUp() override {
        DocGenSession::SetUp();
        OpenSession();
        // The sample model has the type.
        workspace_->GetDocumentType(u"DOCUMENT_TYPE_CGM", docType_.Put());
        ASSERT_TRUE(docType_);
        StyleTheMap();
    }

    // The model as lines: each generated type with its parent, query, symbol, legend notes and
    // the filters of its property.
    std::string Dump() {
        std::ostringstream out;
        com::Ptr<cvo::ICvGraphicTypes> all;
        workspace_->GetGraphicTypes(all.Put());
        std::int32_t n = 0;
        all->Count(&n);
        for (std::int32_t i = 1; i <= n; ++i) {
            com::Ptr<cvo::ICvGraphicType> t;
            all->GetItem(i, t.Put());
            std::u16string name, query;
            t->GetName(&name);
            t->GetQueryString(&query);
            com::Ptr<cvo::ICvGraphicType> father;
            t->GetFather(father.Put());
            std::u16string fatherName;
            if (father) father->GetName(&fatherName);
            out << Utf8(name) << " < " << Utf8(fatherName) << " | " << Utf8(query) << " | "
                << Effect(*t, cvo::cvGraphicTypeSymbolName) << " | "
                << Effect(*t, cvo::cvGraphicTypeLegendNotes) << " | "
                << Effect(*t, cvo::cvGraphicTypeLineColor) << "/"
                << Effect(*t, cvo::cvGraphicTypeLineStyle) << "\n";
            com::Ptr<cvo::ICvProperty> p;
            t->GetProperty(name + u"_Property", p.Put());
            auto filtered = p.As<cvo::ICvFilteredProperty>();
            if (!filtered) continue;
            std::int32_t count = 0;
            filtered->GetFilterCount(&count);
            std::int32_t type = 0;
            p->GetType(&type);
            out << "  property " << type << " with " << count << " filters\n";
        }
        return out.str();
    }

    com::Ptr<cvo::ICvDocumentType> docType_;
};

TEST_F(DocGenSymbology, TheFixturesModelAndASecondRunThatChangesNothing) {
    symbols::Symbology symbology(workspace_, app_.get(), dir_ / "CGM");
    symbols::Palette palette{};
    palette[4] = {255, 0, 0};
    palette[5] = {0, 0, 255};
    symbology.SetPalette(palette);
    symbology.CreateAllSymbols(docType_.Get(), u"CVSTmpDataSource", true);
    const std::string first = Dump();
    const char* expected[] = {
        "RootNode <  |  |",
        "Junctions < RootNode | Select * from CVIT_NODE where DOCID = ?  and STATE = 1 and "
        "CLASSID = 1 | Junctions_1 | Junctions | -/-\n  property 2060 with 2 filters\n",
        "Junctions_again < RootNode |",
        "Valves < RootNode | Select * from CVIT_NODE where DOCID = ?  and STATE = 1 and "
        "CLASSID = 2 | Valves | Valves | -/-\n",
        "RootLink <  |  |",
        "Pipes < RootLink | Select * from CVIT_LINK where DOCID =? and STATE = 1 and CLASSID = 4 "
        "| - | Pipes | 4/2\n  property 2061 with 2 filters\n",
        "A2B3_C < RootNode |",
        "Valves__2 < RootNode |",
    };
    for (const char* line : expected)
        EXPECT_NE(first.find(line), std::string::npos) << line << "\nin\n" << first;
    // No type for the poles, outside the network.
    EXPECT_EQ(first.find("Poles"), std::string::npos);
    // Symbol files with their ports; values ending in "_" lose it on filters and files.
    for (const char* f : {"Junctions_1.CGM", "Junctions_2.CGM", "Valves.CGM", "A2B3_C.CGM"})
        EXPECT_TRUE(std::filesystem::exists(dir_ / "CGM" / f)) << f;
    std::string bytes;
    file::ReadRegularFile(dir_ / "CGM" / "Junctions_1.CGM", bytes);
    EXPECT_NE(bytes.find("'Label Port 8';\r\nENDPIC;"), std::string::npos);
    EXPECT_TRUE(Messages().empty()) << Utf8(Messages().front());
    // The file's text font index names the marker's font in the engine's font table, which
    // the engine draws the text with.
    const std::size_t font = bytes.find("TEXTFONTINDEX   ");
    ASSERT_NE(font, std::string::npos);
    const FChar* fontName = FGetFontName(std::atoi(bytes.c_str() + font + 16));
    ASSERT_NE(fontName, nullptr);
    EXPECT_EQ(std::u16string_view(fontName), u"Water");

    symbology.CreateAllSymbols(docType_.Get(), u"CVSTmpDataSource", true);
    EXPECT_EQ(Dump(), first);
    std::string again;
    file::ReadRegularFile(dir_ / "CGM" / "Junctions_1.CGM", again);
    EXPECT_EQ(again, bytes);
    EXPECT_TRUE(Messages().empty());

    // Every generated type belongs to the document type.
    com::Ptr<cvo::ICvGraphicTypes> ofDocument;
    docType_->GetGraphicTypes(ofDocument.Put());
    std::int32_t count = 0;
    ofDocument->Count(&count);
    EXPECT_EQ(count, 7);

    // Feature values as the filters carry them.
    const symbols::RendererFields* fields = symbology.IsUniqueRenderer(u"junctions");
    ASSERT_NE(fields, nullptr);
    gis::Feature f = *data_->ClassById(kJunctions)->Find(2);
    EXPECT_EQ(symbols::Symbology::InsertValueFilters(f, *fields), u"2");
    f.values = {std::string("  Main_")};
    EXPECT_EQ(symbols::Symbology::InsertValueFilters(f, *fields), u"Main");
    EXPECT_EQ(symbology.IsUniqueRenderer(u"Valves"), nullptr);
}

} // namespace
} // namespace vesk::spatial::docgen::testing
