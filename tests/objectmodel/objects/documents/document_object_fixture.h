// A "Plan" document (see documents/document_fixture.h) with dynamic graphic types beside the
// data-loaded ones, the model installed as the open session's, and automation graphics that
// stand in for the graphic classes: they answer every graphic interface and read by name.
#pragma once

#include "automation/layers.h"
#include "automation/objects.h"
#include "cvo/document.h"
#include "document_command_hooks.h"
#include "document_object.h"
#include "documents/document_fixture.h"
#include "graphic_stubs.h"
#include "identity_of.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"

#include <algorithm>

#include <string>
#include <vector>

namespace vesk::documents::testing {

// Carries an id made from the interface's name and adds no methods. A FakeGraphic can answer for
// that id, and a test can hold the result and release it.
struct ICvSubLinkStandIn : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvSubLink");
};
struct ICvNodeOnLinkStandIn : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = com::Guid::FromName("CVO.ICvNodeOnLink");
};

using vesk::testing::IdentityOf;

// Keeps no pointer to a net object, just the type and name it was made with. It can therefore
// outlive the graphic it stands for, and two with the same type and name read alike.
class FakeGraphic final
    : public com::DispatchObject<FakeGraphic, vesk::testing::StubGraphic, IdentityOf<cvo::ICvNode>,
                                 IdentityOf<cvo::ICvLink>, IdentityOf<cvo::ICvDrawing>,
                                 ICvSubLinkStandIn, ICvNodeOnLinkStandIn, com::IDispatch> {
  public:
    FakeGraphic(com::Ptr<cvo::ICvGraphicType> type, std::u16string name)
        : type_(std::move(type)), name_(std::move(name)) {}
    static const com::DispatchTable<FakeGraphic>& Table() {
        // Built on first use and then shared by all instances.
        static const com::DispatchTable<FakeGraphic> table = {
            {u"Name", nullptr, com::Bind<&FakeGraphic::Name>},
            {u"Type", nullptr, com::Bind<&FakeGraphic::Type>},
        };
        return table;
    }
    std::u16string Name() const { return name_; }
    com::Variant Type() const {
        return com::Variant::Dispatch(com::Ptr<com::IUnknown>(type_.Get()));
    }

  private:
    com::Ptr<cvo::ICvGraphicType> type_;
    std::u16string name_;
};

// A graphic of a type and name, made without the document (a host's object).
template <typename I = cvo::ICvNode> com::Ptr<I> Graphic(std::u16string type, std::u16string name) {
    // Nothing is looked up here, so the name need not exist in a document. Tests rely on this to
    // pass ends such as B9 or Z.
    com::Ptr<FakeGraphic> made =
        com::Make<FakeGraphic>(cvo::NewGraphicTypeObject(std::move(type)), std::move(name));
    return vesk::testing::AsInterface<I>(made.Get());
}

// An out-parameter holding the reference a call hands out.
template <typename I> class Out {
  public:
    Out() = default;
    // Copying is ruled out because two holders of one pointer would release the same reference
    // twice.
    Out(const Out&) = delete;
    Out& operator=(const Out&) = delete;
    ~Out() { Reset(); }
    // Releases what an earlier call handed out and clears the pointer, so a holder can be used
    // again and a call that writes nothing leaves null. A pointer taken with Get() must not be
    // used after the next Put().
    I** Put() {
        Reset();
        return &raw_;
    }
    I* Get() const { return raw_; }
    I* operator->() const { return raw_; }
    explicit operator bool() const { return raw_ != nullptr; }

  private:
    void Reset() {
        if (raw_ != nullptr) raw_->Release();
        raw_ = nullptr;
    }
    I* raw_ = nullptr;
};

inline std::string U8(std::u16string_view text) {
    return text::ToUtf8(text);
}

// The name, through late binding, of an automation graphic.
inline std::string NameOf(com::IUnknown* graphic) {
    void* out = nullptr;
    // A null graphic, or one without late binding, gives a readable placeholder, so a failed
    // comparison shows it instead of stopping the run.
    if (graphic == nullptr || com::Failed(graphic->QueryInterface(com::IDispatch::kIid, &out)))
        return "(none)";
    // QueryInterface has already added a reference, so Adopt takes that one over and the Ptr
    // releases it.
    auto dispatch = com::Ptr<com::IDispatch>::Adopt(static_cast<com::IDispatch*>(out));
    com::Variant value;
    com::CallByName(dispatch.Get(), u"Name", {}, &value);
    return U8(value.Text());
}

// The names are sorted, so tests do not depend on the order of the collection. A null list also
// gives an empty vector; an empty result therefore does not prove that a list was handed out.
template <typename Coll> std::vector<std::string> Names(Out<Coll>& list) {
    std::vector<std::string> names;
    std::int32_t count = 0;
    if (list) list->Count(&count);
    // Automation collections count from 1, so the last index is the count itself.
    for (std::int32_t i = 1; i <= count; ++i) {
        typename Coll::Item* item = nullptr;
        list->GetItem(i, &item);
        names.push_back(NameOf(item));
        if (item) item->Release();
    }
    std::sort(names.begin(), names.end());
    return names;
}

class DocumentObjectTest : public DocumentTest {
  protected:
    void SetUp() override {
        DocumentTest::SetUp();
        // Dynamic ties each type to plan, so the base SetUp must have run before this line.
        box = Dynamic(u"Box", u"CVGNode");
        wire = Dynamic(u"Wire", u"CVGLink");
        tap = Dynamic(u"Tap", u"CVGNodeOnLink");
        spur = Dynamic(u"Spur", u"CVGSubLink");
        note = Dynamic(u"Note", u"CVGDrawing");
        // Added without Associate, so the type is known to the model but does not belong to the
        // Plan document type.
        loose = model.AddGraphicType(u"Loose", nullptr, u"", u"", u"CVGNode");
        cvo::TypesLayers types;
        types.model = [this] { return sessionOpen ? &model : nullptr; };
        types.graphicObject = [](cvo::ICvGraphicType* type, std::u16string_view name) {
            // The temporary from Make lives until the whole return expression is done, so the
            // object is still held while the new Ptr is built.
            return com::Ptr<cvo::ICvGraphic>(static_cast<cvo::ICvGraphic*>(
                com::Make<FakeGraphic>(com::Ptr<cvo::ICvGraphicType>(type), std::u16string(name))
                    .Get()));
        };
        cvo::SetTypesLayers(std::move(types));
        objectmodel::commands::DocumentCommandHooks hooks;
        hooks.viewWindowCount = [this] { return viewWindows; };
        hooks.documentCreated = [this](Document& document) { document.SetFolders(folders); };
        hooks.newView = [this](Document& document) {
            events.push_back(u"NewView " + document.Name());
        };
        hooks.isGraphicRemoved = [this](void*, std::u16string_view, std::u16string_view) {
            return allowRemoval;
        };
        objectmodel::commands::SetDocumentCommandHooks(std::move(hooks));
        // Starts from the layers of the base fixture and replaces one of them, so the rest keep
        // working.
        DocumentLayers layers = Layers();
        layers.isDocumentSaveByHost = [this](std::u16string_view, std::u16string_view) {
            return hostSaves;
        };
        SetDocumentLayers(std::move(layers));
        // Drops an error left over from earlier work, which the first Error() of a test could
        // otherwise report as its own.
        com::TakeErrorInfo();
    }
    void TearDown() override {
        // The hooks capture this fixture, so they are taken out before the base class ends and the
        // object goes away.
        objectmodel::commands::SetDocumentCommandHooks({});
        cvo::SetTypesLayers({});
        DocumentTest::TearDown();
    }

    schema::GraphicType* Dynamic(std::u16string name, std::u16string cls) {
        schema::GraphicType* type = model.AddGraphicType(name, nullptr, u"", u"", cls);
        model.Associate(plan, type);
        return type;
    }

    // The document object of "Plan" of that name, opened through it.
    com::Ptr<cvo::ICvDocument> OpenObject(std::u16string_view name = u"North") {
        com::Ptr<cvo::ICvDocument> document = cvo::NewDocumentObject(u"Plan", name);
        EXPECT_EQ(document->Open(), com::S_OK);
        return document;
    }
    static com::Ptr<cvo::ICvGraphicType> Type(std::u16string name) {
        return cvo::NewGraphicTypeObject(std::move(name));
    }

    // The number and description of the last error; "S_OK" for success.
    static std::string Error(com::HResult hr) {
        // Success returns early and leaves the pending error alone. On failure the base is
        // subtracted, so an hr of kInterfaceErrorBase + 1238 reads as "1238 Document not found".
        // Plain codes such as E_POINTER do not count from that base and are compared directly in
        // the tests.
        if (hr == com::S_OK) return "S_OK";
        const auto info = com::TakeErrorInfo();
        return std::to_string(hr - com::kInterfaceErrorBase) + " " +
               (info ? U8(info->description) : std::string("(no text)"));
    }

    Document* Open(std::u16string_view name = u"North") const {
        Document* found = DocumentTable::Instance().Find(*plan, name);
        // A document that is in the table but not open counts as none, so null means "not open" in
        // either case.
        return found != nullptr && found->IsOpen() ? found : nullptr;
    }

    schema::GraphicType *box = nullptr, *wire = nullptr, *tap = nullptr, *spur = nullptr,
                        *note = nullptr, *loose = nullptr;
    // The layers and hooks read these switches when they are called, so a test can change them
    // halfway through.
    bool sessionOpen = true;
    int viewWindows = 0;
    bool allowRemoval = false;
    bool hostSaves = true;
};

} // namespace vesk::documents::testing
