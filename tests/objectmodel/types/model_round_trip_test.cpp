// The sample model changed through every class, saved and read back.
#include "checkout.h"
#include "types_fixture.h"

#include "cvo/command.h"
#include "objectmodel/schema/model_file.h"
#include "platform/com/registry.h"
#include "user_sets.h"

#include <filesystem>
#include <fstream>
#include <unistd.h>

namespace vesk::cvo {
namespace {

// Takes over the reference an out parameter handed out, without adding one, and deduces the
// interface from the pointer. Used as a temporary, it releases the object at the end of the
// statement.
template <typename I> com::Ptr<I> Own(I* raw) {
    return com::Ptr<I>::Adopt(raw);
}

// Reads the sample model into the fixture's own model, so that a test can change it through the
// objects, write it out and read it into a second model. Files go to a folder that is removed
// after each test.
class RoundTrip : public TypesFixture {
  protected:
    void SetUp() override {
        TypesFixture::SetUp();
        std::vector<schema::ModelFileMessage> messages;
        ASSERT_TRUE(schema::ReadModelFile(vesk::testing::SourcePath("samples/models/water.mdl"),
                                          model, messages));
        // The process id keeps test processes that run at the same time out of each other's files,
        // since the tests use fixed file names inside the folder.
        folder =
            std::filesystem::temp_directory_path() / ("vesk-types-" + std::to_string(::getpid()));
        std::filesystem::create_directories(folder);
    }
    void TearDown() override {
        std::filesystem::remove_all(folder);
        // The user sets are reached through a global function and not through the fixture, so
        // names such as Calc would otherwise still be registered when the next test starts.
        UserAttributeSets().Clear();
        TypesFixture::TearDown();
    }

    std::filesystem::path folder;
};

// The steps build on each other, so their order matters: later ones use the names Node and Height
// given by earlier renames, and Pipe is deleted only after the changes made to it. The result is
// checked twice, by comparing the text of both models and by looking for what each change must
// have left or removed.
TEST_F(RoundTrip, ChangesThroughEveryClassReadBackIdentical) {
    // Element and graphic types: rename, query, key fields, parameters, a new child type's
    // attributes and bindings.
    auto junction = NewGraphicTypeObject(u"Junction");
    // The same object is used for the attributes and bindings below, so it has to follow its type
    // to the new name.
    ASSERT_EQ(junction->PutName(u"Node"), com::S_OK);
    auto network = NewDocumentTypeObject(u"Network");
    ASSERT_EQ(network->PutQueryString(u"SELECT * FROM Networks WHERE Id <> 0"), com::S_OK);
    ICvParameters* parameters = nullptr;
    ASSERT_EQ(NewGraphicTypeObject(u"Pipe")->GetParameters(&parameters), com::S_OK);
    auto pipeParameters = Own(parameters);
    auto zone = com::Create<ICvParameter>(u"CVO.CvParameter");
    zone->PutName(u"Zone");
    zone->PutTextual(0);
    pipeParameters->Add(zone.Get());
    // The changed list is put back through a second object for Pipe; objects made for the same
    // name act on the same type. Pipe is deleted later, so these steps must succeed but leave no
    // text to look for.
    ASSERT_EQ(NewGraphicTypeObject(u"Pipe")->PutParameters(pipeParameters.Get()), com::S_OK);

    // Attributes: create, define, rename, delete.
    ICvAttribute* raw = nullptr;
    ASSERT_EQ(junction->CreateAttribute(u"Zone", 0, &raw), com::S_OK);
    auto zoneAttribute = Own(raw);
    ASSERT_EQ(zoneAttribute->PutDefinition(u"north"), com::S_OK);
    // The raw pointer is used again for each attribute. The object before it must be adopted by
    // then, or its reference would be lost.
    ASSERT_EQ(junction->GetAttribute(u"Elevation", &raw), com::S_OK);
    // Only the attribute's own name changes, not the field it reads, hence
    // CVGAttributeField#Height#Elevation in the text. The property bound to it must follow, which
    // gives Elevation#Height.
    ASSERT_EQ(Own(raw)->PutName(u"Height"), com::S_OK);
    ASSERT_EQ(NewGraphicTypeObject(u"Valve")->GetAttribute(u"Kind", &raw), com::S_OK);
    ASSERT_EQ(Own(raw)->PutDefinition(u"ball valve"), com::S_OK);
    ASSERT_EQ(NewGraphicTypeObject(u"Hydrant")->GetAttribute(u"Flow", &raw), com::S_OK);
    ASSERT_EQ(Own(raw)->Delete(), com::S_OK);

    // Bindings of the graphic type.
    auto userData = com::Create<ICvUserData>(u"CVO.CvUserData");
    userData->PutName(u"ZoneName");
    ASSERT_EQ(junction->AssociateUserData(userData.Get(), u"Zone"), com::S_OK);
    ASSERT_EQ(NewGraphicTypeObject(u"Pipe")->DissociateProperty(u"Diameter"), com::S_OK);

    // Behaviours and associations.
    auto behavior = NewBehaviorObject(u"OnLoadDocument", 1, u"Network");
    // A host's command object: its name stays whether or not this session knows the class.
    auto command = com::Create<ICvCommand>(u"CVO.CvCommand");
    ASSERT_TRUE(command);
    command->PutParameter(u"Label,Node#cvEnabled#");
    command->PutName(u"CVGCommandSetPropertyState");
    ASSERT_EQ(behavior->PutCommand(command.Get()), com::S_OK);
    // The same behaviour moves to another event and keeps the command it was just given. The text
    // must therefore contain OnOpenDocument and the command's parameter, and OnLoadDocument no
    // more.
    ASSERT_EQ(behavior->Set(u"OnOpenDocument", 1, u"Network"), com::S_OK);
    // Hydrant's own association goes first, so that moving Valve's one to Hydrant does not make a
    // second pair of Hydrant and Network.
    ASSERT_EQ(NewAssociationObject(u"Hydrant", u"Network")->Delete(), com::S_OK);
    ASSERT_EQ(NewAssociationObject(u"Valve", u"Network")
                  ->PutGraphicType(NewGraphicTypeObject(u"Hydrant").Get()),
              com::S_OK);

    // A function attribute follows its user set's rename.
    UserAttributeSets().RegisterName(u"Calc");
    ASSERT_EQ(junction->CreateAttribute(u"Slope", 3, &raw), com::S_OK);
    // The definition names the set as Calc and is not touched again. After the rename the file
    // must hold Hydraulics::Slope#Id#Height.
    ASSERT_EQ(Own(raw)->PutDefinition(u"Calc::Slope#Id#Height"), com::S_OK);
    ASSERT_EQ(NewUserAttributeSetObject(u"Calc")->PutName(u"Hydraulics"), com::S_OK);

    // Data sources given as the session's objects: a type's and a query attribute's.
    AddSource(u"Water");
    AddSource(u"Telemetry");
    // The source has to be added to the session before it can be fetched as an object. The file
    // keeps only its name, as the prefix in Telemetry::Valves and in the query of Pressure.
    auto telemetry = objectmodel::HeldDataSource(u"Telemetry");
    ASSERT_EQ(NewGraphicTypeObject(u"Valve")->PutDataSource(telemetry.Get()), com::S_OK);
    ASSERT_EQ(junction->CreateAttribute(u"Pressure", 5, &raw), com::S_OK);
    auto pressure = Own(raw).As<ICvAttributeQuery>();
    ASSERT_EQ(pressure->PutQueryString(u"SELECT Bar FROM Readings"), com::S_OK);
    ASSERT_EQ(pressure->PutDataSource(telemetry.Get()), com::S_OK);
    // Null takes the source away but leaves the query, so the text still holds the SELECT on
    // Networks while Water::SELECT must be gone.
    ASSERT_EQ(network->PutDataSource(nullptr), com::S_OK);

    // A type deleted with its descendants.
    ASSERT_EQ(NewGraphicTypeObject(u"Pipe")->Delete(-1), com::S_OK);

    const std::filesystem::path saved = folder / "water.mdl";
    ASSERT_TRUE(schema::WriteModelFile(saved, model));
    schema::Model back;
    std::vector<schema::ModelFileMessage> messages;
    ASSERT_TRUE(schema::ReadModelFile(saved, back, messages));
    // Equal texts show that reading loses nothing that writing puts out. A change that never
    // reached the model would pass this comparison, which is why the single strings are checked as
    // well.
    const std::u16string written = schema::WriteModelText(model);
    EXPECT_EQ(schema::WriteModelText(back), written);

    // What the changes must have left in the file.
    for (const char16_t* expected :
         {u"\n   Node\n", u"SELECT * FROM Networks WHERE Id <> 0",
          u"CVGAttributeField#Height#Elevation", u"CVGAttributeConstant#Zone#north",
          u"CVGAttributeConstant#Kind#ball valve", u"ZoneName#Zone", u"Elevation#Height",
          u"OnOpenDocument", u"Label,Node#cvEnabled#",
          u"CVGAttributeExecuteFunction#Slope#Hydraulics::Slope#Id#Height",
          u"\n   Telemetry::Valves",
          u"CVGAttributeExecuteQuery#Pressure#Telemetry::SELECT Bar "
          u"FROM Readings"})
        EXPECT_NE(written.find(expected), std::u16string::npos) << A(expected);
    // The blanks, line ends and # signs around the names keep the search from matching the same
    // word elsewhere, such as Flow inside a longer name.
    for (const char16_t* gone :
         {u"   Junction\n", u"#Flow#", u"   Pipe\n", u"OnLoadDocument", u"Water::SELECT"})
        EXPECT_EQ(written.find(gone), std::u16string::npos) << A(gone);
    ASSERT_EQ(back.Associations().size(), 2u);
    // Hydrant's own association was deleted, so the one found here is the one moved over from
    // Valve.
    EXPECT_EQ(back.Associations()[1].graphicType->Name(), u"Hydrant");
    // Compares addresses inside the model read back: the child must be linked to the type under
    // its new name, not to a second copy.
    EXPECT_EQ(back.FindGraphicType(u"Hydrant")->Parent(), back.FindGraphicType(u"Node"));
}

// Attributes of every kind made but not yet defined, one of them bound to a user data, are
// saved so that the model reads back with them as they were made.
TEST_F(RoundTrip, AttributesNotYetDefinedReadBackUndefined) {
    auto junction = NewGraphicTypeObject(u"Junction");
    // The numbers are given to CreateAttribute and compared with Kind() after reading, so each
    // name must come back as the kind it was made with.
    const std::pair<const char16_t*, int> kinds[] = {
        {u"NewConstant", 0}, {u"NewField", 1}, {u"NewFormatted", 2}, {u"NewFunction", 3},
        {u"NewGeometry", 4}, {u"NewQuery", 5}, {u"NewPoints", 7}};
    for (const auto& [name, kind] : kinds) {
        ICvAttribute* raw = nullptr;
        ASSERT_EQ(junction->CreateAttribute(name, kind, &raw), com::S_OK) << A(name);
        // Gives the reference back at once. The attribute itself belongs to the type and stays
        // there to be saved.
        Own(raw);
    }
    auto userData = com::Create<ICvUserData>(u"CVO.CvUserData");
    userData->PutName(u"Pending");
    ASSERT_EQ(junction->AssociateUserData(userData.Get(), u"NewQuery"), com::S_OK);

    const std::filesystem::path saved = folder / "water.mdl";
    ASSERT_TRUE(schema::WriteModelFile(saved, model));
    schema::Model back;
    std::vector<schema::ModelFileMessage> messages;
    ASSERT_TRUE(schema::ReadModelFile(saved, back, messages));
    // A successful read can still leave messages, so an undefined attribute must not cause one
    // either.
    EXPECT_TRUE(messages.empty());
    const schema::GraphicType* type = back.FindGraphicType(u"Junction");
    ASSERT_NE(type, nullptr);
    for (const auto& [name, kind] : kinds) {
        const schema::Attribute* attribute = type->FindAttribute(name, false);
        ASSERT_NE(attribute, nullptr) << A(name);
        EXPECT_EQ(static_cast<int>(attribute->Kind()), kind) << A(name);
    }
    EXPECT_EQ(schema::WriteModelText(back), schema::WriteModelText(model));
    EXPECT_NE(schema::WriteModelText(back).find(u"Pending#NewQuery"), std::u16string::npos);

    // A definition that is there but wrong is still refused.
    std::vector<schema::ModelFileMessage> refused;
    schema::Model broken;
    // The broken file is the valid text with one insertion: the empty definition of NewFormatted
    // becomes a format that names an attribute the type does not have. Nothing else differs, so
    // the refusal can only come from that line.
    std::u16string text = schema::WriteModelText(model);
    const std::u16string line = u"CVGAttributeFormatted#NewFormatted#";
    const auto at = text.find(line);
    ASSERT_NE(at, std::u16string::npos);
    text.insert(at + line.size(), u"%s#NoSuchAttribute");
    // The file is written as UTF-16 with the low byte first, so it starts with the byte order mark
    // FF FE. The letter C, U+0043, becomes the bytes 43 00.
    std::string bytes = "\xFF\xFE";
    for (const char16_t c : text) {
        bytes.push_back(static_cast<char>(c & 0xFF));
        bytes.push_back(static_cast<char>(c >> 8));
    }
    const std::filesystem::path bad = folder / "broken.mdl";
    // The stream is a temporary, closed at the end of this statement, so the file is complete
    // before it is read.
    std::ofstream(bad, std::ios::binary) << bytes;
    EXPECT_FALSE(schema::ReadModelFile(bad, broken, refused));
}

} // namespace
} // namespace vesk::cvo
