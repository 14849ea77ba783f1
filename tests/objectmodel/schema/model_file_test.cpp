/*
 * Writes models as text and files, reads them back, and checks the reader's rules and error
 * messages. Most tests fill a model, write it, read the text into a second model and write that
 * again: equal texts show that nothing the writer puts out is lost on the way. Other tests give
 * the reader hand-written texts, to check lenient spellings and the line number and message of
 * each error. The last ones go through real files, one saved by the test and one from the samples.
 */
#include "checkout.h"
#include "objectmodel/schema/model_file.h"

#include "objectmodel/schema/names.h"
#include "platform/file/read_file.h"

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vesk::schema {
namespace {

// Widens byte by byte, so it is right for ASCII text only.
std::u16string U(std::string_view ascii) {
    return std::u16string(ascii.begin(), ascii.end());
}
// Cuts each unit down to one byte. That is enough for the ASCII messages compared and printed
// here, but not for text in general.
std::string A(std::u16string_view text) {
    std::string out;
    for (char16_t c : text)
        out.push_back(static_cast<char>(c));
    return out;
}

// A parent/child pair, attributes that use each other, bindings, an association, behaviours
// and parameters.
void Fill(Model& model) {
    ObjectType* net =
        model.AddDocumentType(u"Net", nullptr, u"NetId", u"Water::Networks", u"CVGSchema");
    // The query argument holds three things: the source Water, the query Nodes and the parameters
    // Net and Zone.
    GraphicType* node =
        model.AddGraphicType(u"Node", nullptr, u"Id", u"Water::Nodes#Net,Zone", u"CVGNode");
    // Valve has no key and no query of its own, so after reading it must still find Node's through
    // its parent.
    GraphicType* valve = model.AddGraphicType(u"Valve", node, u"", u"", u"CVGNode");
    ASSERT_TRUE(node->AddAttribute(u"CVGAttributeField#Id#Id"));
    ASSERT_TRUE(node->AddAttribute(u"CVGAttributeConstant#Kind#node"));
    // Added before what it uses: the writer must still put it after them.
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeConstant#State#open"));
    // The backslash keeps the # inside the format, which becomes "%s # %s". The pieces after it
    // name the attributes used, and Id is found on the parent Node.
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeFormatted#Caption#%s \\# %s#Id#State"));
    ASSERT_TRUE(valve->AddAttribute(u"CVGAttributeListPoints#Pts#Water::Pts#X#Y#Seq#Id"));
    ASSERT_TRUE(node->AddProperty(u"Label", node->FindAttribute(u"Kind", false)));
    ASSERT_TRUE(valve->AddProperty(u"Text", valve->FindAttribute(u"Caption", false)));
    // The user data of Valve points to an attribute of its parent, so the reader has to look
    // beyond the type's own attributes.
    ASSERT_TRUE(valve->AddUserData(u"Key", node->FindAttribute(u"Id", false)));
    ASSERT_TRUE(model.Associate(net, node));
    ASSERT_TRUE(model.Associate(net, valve));
    model.Behaviors().Add({u"OnInitApplication", kMetaTypeUndefined, u"", u"Init", u""});
    model.Behaviors().Add({u"OnLoadDocument", 1, u"Net", u"Open", u"a#b"});
    // A class holding the marks its piece escapes; parameters stay as they stand.
    model.Behaviors().Add(
        {u"OnExitApplication", kMetaTypeUndefined, u"", u"Dir\\Cmd#2\\", u"x\\#y"});
    ModelParameters& p = model.Parameters();
    p.graphicFolder = u"Archives";
    p.graphicBackup = u"Old";
    p.graphicRecord = u"cvEnabled";
    p.executeMode = 2;
    // 0.125 has an exact binary form, so comparing the parameters after the round trip does not
    // depend on rounding.
    p.fitMargin = 0.125;
    p.fitAllMarginMode = 2085;
}

TEST(ModelFile, RoundTripGivesTheSameTables) {
    Model model;
    Fill(model);
    const std::u16string written = WriteModelText(model);
    Model back;
    std::vector<ModelFileMessage> messages;
    ASSERT_TRUE(ReadModelText(written, back, messages))
        << (messages.empty() ? "" : A(messages[0].Describe()));
    // Equal texts cover the content that is written. The checks below look at what text cannot
    // show, such as links between objects.
    EXPECT_EQ(WriteModelText(back), written);

    const GraphicType* valve = back.FindGraphicType(u"Valve");
    ASSERT_TRUE(valve);
    // Both pointers belong to the second model: the parent is stored by name and must be resolved
    // to the type that was read, not to the one that was written.
    EXPECT_EQ(valve->Parent(), back.FindGraphicType(u"Node"));
    EXPECT_EQ(valve->QueryKey(), u"Water::Nodes#Net,Zone");
    const auto* caption =
        static_cast<const FormattedAttribute*>(valve->FindAttribute(u"Caption", false));
    // The escaping mark is gone from the format in memory; it exists only in the definition line.
    EXPECT_EQ(caption->Format(), u"%s # %s");
    EXPECT_EQ(back.Associations().size(), 2u);
    EXPECT_EQ(back.Behaviors(), model.Behaviors());
    EXPECT_EQ(back.Parameters(), model.Parameters());
    // Dependency order: State before Caption.
    EXPECT_LT(written.find(u"#State#open"), written.find(u"#Caption#"));
}

TEST(ModelFile, ValuesWithCommentAndContinuationCharactersReadBack) {
    Model model;
    GraphicType* t = model.AddGraphicType(u"T", nullptr, u"", u"S::T", u"CVGNode");
    // Set this way the text is taken as it stands, so its # does not begin a parameter list as it
    // would in the argument of AddGraphicType.
    t->SetQueryText(u"select 'a#b', 'http://x' from t");
    // In a model file a backslash at the end of a line joins the next line to it, and // starts a
    // comment. The writer has to mark both so that the reader takes them as part of the value.
    ASSERT_TRUE(t->AddAttribute(u"CVGAttributeConstant#Path#C:\\data\\"));
    ASSERT_TRUE(t->AddAttribute(u"CVGAttributeConstant#Url#http://host/\\/x//"));
    model.Parameters().graphicFolder = u"C:\\archives\\";
    model.Parameters().graphicBackup = u"//server/backup";
    Model back;
    std::vector<ModelFileMessage> messages;
    ASSERT_TRUE(ReadModelText(WriteModelText(model), back, messages));
    const GraphicType* read = back.FindGraphicType(u"T");
    EXPECT_EQ(read->QueryText(), u"select 'a#b', 'http://x' from t");
    EXPECT_EQ(read->DataSourceName(), u"S");
    // Had the # in the query been read as a separator, b' and the rest would have ended up here.
    EXPECT_TRUE(read->Parameters().empty());
    EXPECT_EQ(static_cast<const TextAttribute*>(read->FindAttribute(u"Path", false))->Text(),
              u"C:\\data\\");
    EXPECT_EQ(static_cast<const TextAttribute*>(read->FindAttribute(u"Url", false))->Text(),
              u"http://host/\\/x//");
    EXPECT_EQ(back.Parameters().graphicFolder, u"C:\\archives\\");
    EXPECT_EQ(back.Parameters().graphicBackup, u"//server/backup");
}

TEST(ModelFile, Banner) {
    Model model;
    const std::u16string text = WriteModelText(model);
    const std::u16string rule = u"//" + std::u16string(60, u'-') + u"//";
    // The 13 letters with 23 blanks before and 24 after make 60, the width of the rule. The odd
    // blank goes to the right.
    const std::u16string title =
        u"//" + std::u16string(23, u' ') + u"DOCUMENT_TYPE" + std::u16string(24, u' ') + u"//";
    EXPECT_NE(text.find(u"\n\n\n" + rule + u"\n" + title + u"\n" + rule + u"\n"),
              std::u16string::npos);
    EXPECT_TRUE(text.starts_with(u"VERSION = 220\n"));
    EXPECT_TRUE(text.ends_with(u"}\nEND\n"));
}

TEST(ModelFile, ReadingRules) {
    // One text holds many rules: small letters in document_type and cvgdocument are accepted,
    // SCHEMA_TYPE opens the same kind of section as DOCUMENT_TYPE, indentation and comments are
    // dropped, and a backslash at the end of a line joins x and y to xy. Comments and blank lines
    // may follow END.
    const std::u16string text =
        U("// no version line\n"
          "document_type\n{\n  Net\n  cvgdocument\n  NULL\n"
          "  Base::Nodes#Area,Zone // comment\n  Id\n"
          "  ATTRIBUTE\n  {\n    CVGAttributeConstant#A#x\\\n  y\n  }\n}\n"
          "SCHEMA_TYPE\n{\nSub\nCVGSchema\nNet\nNULL\nNULL\n}\n"
          "BEHAVIOR\n{\nCVGOnLoadSchema\ncvMetaTypeDocument\nNet\nCmd\n}\n"
          "PARAMETER\n{\nGRAPHIC_RECORD = enabled\nFIT_ALL_MARGIN_VAL = 0,5\n"
          "junk\n}\nEND\n// trailing comment\n\n");
    Model model;
    std::vector<ModelFileMessage> messages;
    ASSERT_TRUE(ReadModelText(text, model, messages))
        << (messages.empty() ? "" : A(messages[0].Describe()));
    // With no version line the model counts as version 220.
    EXPECT_EQ(model.Version(), 220);
    const ObjectType* net = model.FindDocumentType(u"Net");
    ASSERT_TRUE(net);
    // The class name CVGDocument is another spelling of CVGSchema, and the model keeps the latter.
    EXPECT_EQ(net->InstanceClass(), u"CVGSchema");
    EXPECT_EQ(net->DataSourceName(), u"Base");
    EXPECT_EQ(net->Parameters(), (std::vector<std::u16string>{u"Area", u"Zone"}));
    EXPECT_EQ(static_cast<const TextAttribute*>(net->FindAttribute(u"A", false))->Text(), u"xy");
    const ObjectType* sub = model.FindDocumentType(u"Sub");
    // Sub has NULL for its query, so the key is the one of its parent Net.
    EXPECT_EQ(sub->QueryKey(), u"Base::Nodes#Area,Zone");
    ASSERT_EQ(model.Behaviors().size(), 1u);
    EXPECT_EQ(model.Behaviors()[0].event, u"OnLoadDocument");
    // The section closes after the command, so the line for the parameters is absent and they are
    // empty.
    EXPECT_EQ(model.Behaviors()[0].parameters, u"");
    EXPECT_EQ(model.Parameters().graphicRecord, u"cvEnabled");
    // A decimal comma is read like a point: 0,5 gives 0.5. The line junk in the same section is
    // passed over without an error.
    EXPECT_EQ(model.Parameters().fitAllMargin, 0.5);
    // The text does not set this one, so it shows the value a parameter has when its line is
    // absent.
    EXPECT_EQ(model.Parameters().fitMargin, 0.05);

    Model older;
    ASSERT_TRUE(ReadModelText(u"VERSION = 210\nPARAMETER\n{\nGRAPHIC_RECORD = yes\n}\nEND\n", older,
                              messages));
    // The version given in the text is kept and not raised to 220.
    EXPECT_EQ(older.Version(), 210);
    EXPECT_EQ(older.Parameters().graphicRecord, u"cvDisabled");
}

TEST(ModelFile, ErrorsCarryTheirLineAndLeaveTheModelAlone) {
    const struct {
        std::string_view text;
        int line;
        std::string_view message;
    } cases[] = {
        {"GRAPHIC_TYPE\nx\nN\nCVGNode\nNULL\nNULL\nNULL\n}\nEND", 2, " { is missing"},
        {"GRAPHIC_TYPE\n{\nN\nCVGNode\nNULL\nNULL\nNULL\nx\nEND", 8, " } is missing"},
        {"GRAPHIC_TYPE\n{\nN\nCVGWidget\nNULL\nNULL\nNULL\n}\nEND", 7, "CVGWidget : Class unknown"},
        {"GRAPHIC_TYPE\n{\nN\nCVGSchema\nNULL\nNULL\nNULL\n}\nEND", 7, "CVGSchema invalid name"},
        {"GRAPHIC_TYPE\n{\nN\nCVGNode\nP\nNULL\nNULL\n}\nEND", 7, "P : Type unknown"},
        {"GRAPHIC_TYPE\n{\nN\nCVGNode\nNULL\nNULL\nNULL\nATTRIBUTE\n{\nCVGAttributeConstant#A\n}\n}"
         "\nEND",
         10, "CVGObjectType::AddAttribute at least 3 parameters are required"},
        {"GRAPHIC_TYPE\n{\nN\nCVGNode\nNULL\nNULL\nNULL\nATTRIBUTE\n{\nCVGAttributeFormatted#F#%s#"
         "G\n}\n}\nEND",
         10, "Attribute G is not define"},
        {"DOCUMENT_TYPE\n{\nD\nCVGDocument\nNULL\nNULL\nNULL\nPROPERTY\n{\nP#A\n}\n}\nEND", 8,
         "Property can be defined only for one graphic type"},
        {"GRAPHIC_TYPE\n{\nN\nCVGNode\nNULL\nNULL\nNULL\nPROPERTY\n{\nP#Missing\n}\n}\nEND", 10,
         "Invalid property definition"},
        {"GRAPHIC_TYPE\n{\nN\nCVGNode\nNULL\nNULL\nNULL\nUSERDATA\n{\nU\n}\n}\nEND", 10,
         "Invalid userData definition"},
        {"DOCUMENT_TYPE\n{\nD\nCVGDocument\nNULL\nNULL\nNULL\nUSERDATA\n{\n}\n}\nEND", 8,
         "UserData can be defined only for one graphic type"},
        {"ASSOCIATION\n{\nD\nG\n}\nEND", 4, " invalid association"},
        {"BEHAVIOR\n{\nOnClick\ncvMetaTypeNothing\nT\nCmd\n}\nEND", 6, " invalid behavior"},
        {"PARAMETER\n{\nFIT_MARGIN_VAL = wide\n}\nEND", 4, "wide : Invalid number"},
        {"END\nstray", 2, "End error"},
        // Versions outside int's range: the check itself must not convert them.
        {"VERSION = 1e10\nEND", 1, "Invalid version"},
        {"VERSION = -3e9\nEND", 1, "Invalid version"},
        {"VERSION = 2.5\nEND", 1, "Invalid version"},
        {"GRAPHIC_TYPE\n{\nN\nCVGNode", 4, "Incomplet file"},
        {"GRAPHIC_TYPE\n{\nN\nCVGNode\nNULL\nNULL\nNULL\nATTRIBUTE\n{\nCVGAttributeConstant#A#1\n",
         10, "Incomplet file"},
        {"", 0, "Incomplet file"},
        {"GRAPHIC_TYPE\n{\nN\nCVGNode\nNULL\nNULL\nNULL\n}\nGRAPHIC_TYPE\n{\nN\nCVGNode\nNULL\nNULL"
         "\nNULL\n}\nEND",
         15, "Graphic type N already exist"},
    };
    for (const auto& c : cases) {
        Model model;
        // The model holds a type before the read, so a reader that cleared it or added to it
        // before failing would be noticed below.
        model.AddDocumentType(u"Kept", nullptr, u"", u"", u"CVGSchema");
        std::vector<ModelFileMessage> messages;
        EXPECT_FALSE(ReadModelText(U(c.text), model, messages)) << c.text;
        // This has to stop the test, because the next lines use the first message.
        ASSERT_FALSE(messages.empty()) << c.text;
        EXPECT_EQ(A(messages[0].text), c.message) << c.text;
        EXPECT_EQ(messages[0].line, c.line) << c.text;
        EXPECT_TRUE(model.FindDocumentType(u"Kept")) << c.text;
        // Some texts define valid types before the error, for example the first N of the duplicate
        // case. Together with the lookup above, the count shows that the model's document types
        // are as they were.
        EXPECT_EQ(model.DocumentTypes().size(), 1u) << c.text;
    }
    const ModelFileMessage message{12, u" } is missing"};
    // The two blanks after the dash are right: one belongs to the prefix and one begins the
    // message itself.
    EXPECT_EQ(message.Describe(), u"File Error - line 12 -  } is missing");
}

TEST(ModelFile, FileIsUtf16WithMarkAndASaveGoesAside) {
    // The process id keeps test runs that go on at the same time out of each other's folder.
    const auto folder =
        std::filesystem::temp_directory_path() / ("vesk_schema_" + std::to_string(::getpid()));
    std::filesystem::create_directories(folder);
    const auto path = folder / "net.mdl";
    Model model;
    Fill(model);
    // Letters outside ASCII show that the encoding holds in both directions, which the ASCII
    // content from Fill could not.
    model.FindGraphicType(u"Node")->AddAttribute(u"CVGAttributeConstant#Name#Vanne \u00e9t\u00e9");
    ASSERT_TRUE(WriteModelFile(path, model));
    std::string bytes;
    ASSERT_EQ(file::ReadRegularFile(path, bytes), file::ReadStatus::Ok);
    ASSERT_GE(bytes.size(), 4u);
    // The bytes FF FE are the mark of little-endian UTF-16, and V with a zero byte is the first
    // letter of VERSION. The length is passed because the string would otherwise end before that
    // zero.
    EXPECT_EQ(bytes.substr(0, 4), std::string("\xFF\xFEV\0", 4));
    Model back;
    std::vector<ModelFileMessage> messages;
    ASSERT_TRUE(ReadModelFile(path, back, messages));
    EXPECT_EQ(WriteModelText(back), WriteModelText(model));

    // A folder in the way of the target: the save fails and nothing is left beside it.
    EXPECT_FALSE(WriteModelFile(folder, model));
    EXPECT_FALSE(ReadModelFile(folder / "missing.mdl", back, messages));
    EXPECT_FALSE(messages.empty());
    // The one entry expected is net.mdl, so a helper file left over from its save would raise the
    // count.
    std::size_t files = 0;
    for ([[maybe_unused]] const auto& entry : std::filesystem::directory_iterator(folder))
        ++files;
    EXPECT_EQ(files, 1u);
    std::filesystem::remove_all(folder);
}

TEST(ModelFile, SampleModelReadsAndRoundTrips) {
    const auto path = vesk::testing::SourcePath("samples/models/water.mdl");
    Model model;
    std::vector<ModelFileMessage> messages;
    ASSERT_TRUE(ReadModelFile(path, model, messages))
        << (messages.empty() ? "" : A(messages[0].Describe()));
    EXPECT_GE(model.GraphicTypes().size(), 3u);
    Model back;
    const std::u16string written = WriteModelText(model);
    ASSERT_TRUE(ReadModelText(written, back, messages));
    // The second writing is compared with the first and not with the sample file, whose comments
    // and layout need not be those of the writer.
    EXPECT_EQ(WriteModelText(back), written);
}

} // namespace
} // namespace vesk::schema
