// Graphics of the document "North" of the type "Plan" (stations A, B, C; pipes AB and BC; the
// valve V1 on AB; the branch S1 from A to V1; the note N1), reached through their automation
// objects. The view "View1" shows the document's net.
#pragma once

#include "cvo/errors.h"
#include "document_fixture.h"
#include "effect_table.h"
#include "graphic_factories.h"
#include "graphics_layers.h"
#include "identity_of.h"
#include "layers.h"
#include "objectmodel/schema/engine_group.h"
#include "objects.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"

#include <tuple>

namespace vesk::cvo::testing {

using documents::testing::DocumentTest;

// A view or model object other layers make: it only has a name, read through late binding.
class NamedObject final
    : public com::DispatchObject<NamedObject, vesk::testing::IdentityOf<ICvView>,
                                 vesk::testing::IdentityOf<ICvFlagModel>,
                                 vesk::testing::IdentityOf<ICvPatternModel>,
                                 vesk::testing::IdentityOf<ICvDocument>, com::IDispatch> {
  public:
    explicit NamedObject(std::u16string name) : name_(std::move(name)) {}
    static const com::DispatchTable<NamedObject>& Table() {
        // Built on the first call and shared by all instances. Name is its sole entry, so no other
        // member can be reached by late binding.
        static const com::DispatchTable<NamedObject> table = {
            {u"Name", nullptr, com::Bind<&NamedObject::Name>}};
        return table;
    }
    std::u16string Name() const { return name_; }

  private:
    std::u16string name_;
};

template <typename I> com::Ptr<I> Named(std::u16string name) {
    const com::Ptr<NamedObject> made = com::Make<NamedObject>(std::move(name));
    return vesk::testing::AsInterface<I>(made.Get());
}

// The description and source of the error just reported.
inline std::u16string LastDescription() {
    const auto info = com::TakeErrorInfo();
    // Without a reported error the text is empty, so a comparison fails cleanly instead of
    // dereferencing null.
    return info ? info->description : std::u16string{};
}
inline std::u16string LastSource() {
    // Peeks at the error instead of taking it, unlike LastDescription.
    const com::ErrorInfo* info = com::PeekErrorInfo();
    return info ? info->source : std::u16string{};
}

class GraphicsTest : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        db->Execute("CREATE TABLE notes (id TEXT, x TEXT, y TEXT)");
        // The query supplies the key and both coordinates, and the two field attributes turn x and
        // y into the initial position. The notes table has to exist for it.
        note = AddType(u"Note", u"CVGDrawing", u"Net::SELECT id, x, y FROM notes ORDER BY rowid",
                       {u"CVGAttributeField#CVG_InitialXPosition#x",
                        u"CVGAttributeField#CVG_InitialYPosition#y"});
        InsertThreeStations();
        db->Execute("INSERT INTO valves VALUES ('V1', 'AB', '0.5')");
        // S1 lies on the pipe AB and runs from A to V1, so it refers to the valve inserted just
        // before.
        db->Execute("INSERT INTO branches VALUES ('S1', 'AB', 'A', 'V1')");
        db->Execute("INSERT INTO notes VALUES ('N1', '20', '30')");
        TypesLayers types;
        types.model = [this] { return &model; };
        SetTypesLayers(std::move(types));
        GraphicsLayers layers;
        // Commands are recorded, not carried out: Select on a graphic selects nothing in the
        // engine here. Tests that need the effect call the engine themselves.
        layers.objectCommand = [this](std::u16string_view command, std::u16string_view type,
                                      std::u16string_view name, bool display) {
            commands.emplace_back(command, type, name, display);
        };
        // Reads the name from the engine's model and returns a stand-alone object carrying only
        // that name.
        layers.flagModel = [](void* engineModel) {
            FEventParameter name{};
            FGetFlagModelAttribute(engineModel, FObjectName, &name);
            return Named<ICvFlagModel>(TextOfValue(name));
        };
        layers.restoreDrawing = [this](void*, int ifRecorded, int ifNotRecorded) {
            restored = {ifRecorded, ifNotRecorded};
        };
        // The replaced layers are kept for TearDown. The new ones capture this fixture, so they
        // must not stay installed after it.
        previousLayers_ = SetGraphicsLayers(std::move(layers));
        // Opened once all rows and layers are in place.
        document = &OpenPlan();
        // The space and the view object share the name "View1", which is the only tie between
        // them. Associating the net does not replace FDisplayNet, which a test needing drawn
        // labels calls itself.
        space = FCreateSpace(-500.0, 500.0, -500.0, 500.0, FObjectName, u"View1", 0);
        FAssociateNetWithSpace(document->Net(), space);
        view = Named<ICvView>(u"View1");
    }

    void TearDown() override {
        // Puts the earlier layers back before the base fixture is torn down, while everything the
        // callbacks captured still exists.
        SetGraphicsLayers(std::move(previousLayers_));
        SetTypesLayers(TypesLayers{});
        DocumentTest::TearDown();
    }

    template <typename I = ICvGraphic>
    com::Ptr<I> Graphic(std::u16string_view type, std::u16string_view name) {
        // Empty when the document has no such graphic or the graphic lacks the face I.
        return MakeGraphicByName(type, name).template As<I>();
    }
    void* Engine(std::u16string_view type, std::u16string_view name) {
        // The object must exist, as the lookup is dereferenced unchecked. The handle belongs to
        // the document and is not to be freed by the test.
        return document->FindObject(type, name)->EngineObject();
    }
    // Removes the graphic from its document with its engine object.
    void RemoveGraphic(std::u16string_view type, std::u16string_view name) {
        document->FindObject(type, name)->Delete(false);
    }

    schema::GraphicType* note = nullptr;
    documents::Document* document = nullptr;
    void* space = nullptr;
    com::Ptr<ICvView> view;
    // Command, type, name and display flag, in the order the calls arrived.
    std::vector<std::tuple<std::u16string, std::u16string, std::u16string, bool>> commands;
    // Holds -1 twice until the layer is called, which tells "not called" from recorded values.
    std::pair<int, int> restored{-1, -1};

  private:
    GraphicsLayers previousLayers_;
};

inline com::Ptr<ICvUserData> UserDataNamed(std::u16string name) {
    com::Ptr<ICvUserData> data = com::Create<ICvUserData>(u"CVO.CvUserData");
    // The name is the key that user data is stored under, so two objects with the same name reach
    // the same value.
    if (data) data->PutName(name);
    return data;
}

inline std::pair<double, double> XY(ICvPoint* point) {
    // Starts at zero, so a coordinate that cannot be read stays 0. The point is borrowed and must
    // not be null; the caller still releases it.
    std::pair<double, double> xy{};
    point->GetX(&xy.first);
    point->GetY(&xy.second);
    return xy;
}

} // namespace vesk::cvo::testing
