// A workspace with recording hosts and a session folder to open: the events
// each host saw, with their arguments as text, and scripted answers.
#pragma once

#include "../fake_document.h"
#include "automation/layers.h"
#include "automation/objects.h"
#include "cvo/errors.h"
#include "cvo/types.h"
#include "cvo/workspace.h"
#include "effects/models.h"
#include "graphic_stubs.h"
#include "identity_of.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "session/session.h"
#include "temp_dir.h"
#include "vesk/vesk.h"
#include "workspace/cv_workspace.h"
#include "workspace/workspace_layers.h"

#include <filesystem>
#include <fstream>
#include <functional>
#include <gtest/gtest.h>
#include <map>
#include <string>
#include <vector>

namespace vesk::objectmodel::testing {

namespace fs = std::filesystem;

inline std::string Utf8(std::u16string_view s) {
    return text::ToUtf8(s);
}

// Returns null when the object does not support I. QueryInterface has already added a reference,
// so Adopt takes it over instead of adding another; object itself must not be null.
template <typename I> com::Ptr<I> Query(com::IUnknown* object) {
    void* out = nullptr;
    if (com::Failed(object->QueryInterface(I::kIid, &out))) return nullptr;
    return com::Ptr<I>::Adopt(static_cast<I*>(out));
}

// The schema's objects have no late binding: graphic types as "type:NAME",
// document types by their name, behaviours
// as "EVENT/META/TYPE", associations as "assoc:DOCUMENT/GRAPHIC".
inline std::optional<std::string> DescribeTyped(com::IUnknown* object) {
    std::u16string a;
    std::u16string b;
    // The graphic type is asked for before the element type, so an object that answers both gets
    // the type: prefix.
    if (const auto type = Query<cvo::ICvGraphicType>(object)) {
        type->GetName(&a);
        return "type:" + Utf8(a);
    }
    if (const auto type = Query<cvo::ICvElementType>(object)) {
        type->GetName(&a);
        return Utf8(a);
    }
    if (const auto behavior = Query<cvo::ICvBehavior>(object)) {
        std::int32_t meta = 0;
        behavior->GetEventName(&a);
        behavior->GetMetaType(&meta);
        behavior->GetTypeName(&b);
        return Utf8(a) + "/" + std::to_string(meta) + "/" + Utf8(b);
    }
    if (const auto association = Query<cvo::ICvAssociation>(object)) {
        // The getters hand out references through raw pointers. Adopting them releases each at the
        // end of the block, and a missing side leaves its part of the text empty.
        cvo::ICvDocumentType* docOut = nullptr;
        cvo::ICvGraphicType* graOut = nullptr;
        association->GetDocumentType(&docOut);
        association->GetGraphicType(&graOut);
        const auto doc = com::Ptr<cvo::ICvDocumentType>::Adopt(docOut);
        const auto gra = com::Ptr<cvo::ICvGraphicType>::Adopt(graOut);
        if (doc) doc->GetName(&a);
        if (gra) gra->GetName(&b);
        return "assoc:" + Utf8(a) + "/" + Utf8(b);
    }
    return std::nullopt;
}

// An argument as the tests compare it: texts as they are, numbers in
// decimal, objects by their "Name" property (or "object").
inline std::string Describe(const com::Variant& v) {
    switch (v.Type()) {
    case com::VarType::Bstr:
        return Utf8(v.Text());
    case com::VarType::Bool:
        return v.IntegerValue() != 0 ? "TRUE" : "FALSE";
    case com::VarType::I4:
    case com::VarType::I2:
        return std::to_string(v.IntegerValue());
    case com::VarType::R8: {
        // to_string prints six decimals, so 0.25 arrives as 0.250000 and loses its zeros, and 2.0
        // shrinks to "2." and then to "2". Digits past the sixth decimal are rounded away.
        std::string s = std::to_string(v.RealValue());
        s.erase(s.find_last_not_of('0') + 1);
        if (s.back() == '.') s.pop_back();
        return s;
    }
    case com::VarType::Dispatch:
    case com::VarType::Unknown: {
        // Null is told apart before any query is made on the object. The typed descriptions come
        // next because those objects would fail the lookup by name.
        if (v.Object() == nullptr) return "null";
        if (const auto typed = DescribeTyped(v.Object())) return *typed;
        com::Variant name;
        void* out = nullptr;
        if (com::Succeeded(v.Object()->QueryInterface(com::IDispatch::kIid, &out))) {
            const auto d = com::Ptr<com::IDispatch>::Adopt(static_cast<com::IDispatch*>(out));
            if (com::Succeeded(com::CallByName(d.Get(), u"Name", {}, &name)))
                return Utf8(name.Text());
        }
        return "object";
    }
    default:
        return "?";
    }
}

struct Seen {
    std::string event;
    std::vector<std::string> args;
};

// A host: records every event and answers from its script.
class RecordingSink final : public com::Object<RecordingSink, cvo::ICvWorkspaceEvents> {
  public:
    com::HResult Invoke(std::int32_t dispId, std::span<const com::Variant> args,
                        com::Variant* result) override {
        const cvo::WorkspaceEventInfo* info = cvo::FindWorkspaceEvent(dispId);
        Seen seen{info != nullptr ? Utf8(info->name) : "?", {}};
        for (const com::Variant& a : args)
            seen.args.push_back(Describe(a));
        seen_.push_back(seen);
        // The event is recorded before the callback runs, so the callback already finds it in the
        // list. It gets the local copy's name, which stays valid even if the callback clears the
        // record.
        if (onEvent) onEvent(seen.event);
        // Without a scripted answer the result stays untouched, which the workspace takes as a
        // host that gave none.
        if (const auto a = answers.find(seen.event); a != answers.end() && result != nullptr)
            *result = a->second;
        return com::S_OK;
    }

    std::vector<std::string> Names() const {
        std::vector<std::string> names;
        for (const Seen& s : seen_)
            names.push_back(s.event);
        return names;
    }
    // The names without traces and status texts.
    std::vector<std::string> Events() const {
        std::vector<std::string> names;
        for (const Seen& s : seen_)
            if (s.event != "OnTrace" && s.event != "OnStatusChange") names.push_back(s.event);
        return names;
    }
    // Gives the arguments of the first event with this name; later ones have to be looked up in
    // All. The text "not seen" keeps an absent event apart from one without arguments.
    std::vector<std::string> ArgsOf(const std::string& event) const {
        for (const Seen& s : seen_)
            if (s.event == event) return s.args;
        return {"not seen"};
    }
    const std::vector<Seen>& All() const { return seen_; }
    void Clear() { seen_.clear(); }

    std::map<std::string, com::Variant> answers;
    std::function<void(const std::string&)> onEvent;

  private:
    std::vector<Seen> seen_;
};

// Interfaces with members of their own, which the workspace only queries and reads by
// name: the stand-in answers them without their members.
using vesk::testing::IdentityOf;

// A named object other layers would make, readable by name through late
// binding ("Name", "Type", "Document", "GraphicClass").
class FakeObject final
    : public com::DispatchObject<FakeObject, IdentityOf<cvo::ICvView>, vesk::testing::StubGraphic,
                                 IdentityOf<cvo::ICvFlagModel>, IdentityOf<cvo::ICvPatternModel>,
                                 vesk::testing::StubFlag, IdentityOf<cvo::ICvSymbol>,
                                 com::IDispatch> {
  public:
    // type doubles as the document, because both properties read it. For a view it is therefore
    // the document object, whose own type carries the document type.
    explicit FakeObject(std::u16string name, com::Ptr<com::IUnknown> type = nullptr,
                        std::int32_t graphicClass = 0)
        : name_(std::move(name)), type_(std::move(type)), class_(graphicClass) {}
    static const com::DispatchTable<FakeObject>& Table() {
        static const com::DispatchTable<FakeObject> table = {
            {u"Name", nullptr, com::Bind<&FakeObject::Name>},
            {u"Type", nullptr, com::Bind<&FakeObject::Type>},
            {u"Document", nullptr, com::Bind<&FakeObject::Type>},
            {u"GraphicClass", nullptr, com::Bind<&FakeObject::GraphicClass>},
        };
        return table;
    }
    std::u16string Name() const { return name_; }
    com::Variant Type() const {
        return type_ ? com::Variant::Dispatch(type_) : com::Variant::Null();
    }
    std::int32_t GraphicClass() const { return class_; }

  private:
    std::u16string name_;
    com::Ptr<com::IUnknown> type_;
    std::int32_t class_;
};

inline Object Named(std::u16string name, Object type = nullptr, std::int32_t graphicClass = 0) {
    return Object(static_cast<com::IDispatch*>(
        new FakeObject(std::move(name), std::move(type), graphicClass)));
}

inline com::Ptr<cvo::ICvDocument> NamedDocument(std::u16string name, Object type = nullptr) {
    return com::Make<cvo::testing::FakeDocument>(std::move(name), std::move(type));
}

// Objects named after what they stand for: "doc:TYPE/NAME", "view:NAME".
inline WorkspaceObjects NamingObjects() {
    WorkspaceObjects o;
    // Texts arrive as views, which cannot be joined to literals with +, so u copies each into a
    // string first.
    auto u = [](std::u16string_view a) { return std::u16string(a); };
    o.document = [u](Text type, Text name) {
        return Object(NamedDocument(u"doc:" + u(type) + u"/" + u(name), Named(u(type))).Get());
    };
    o.view = [u](Text view, Text type, Text doc) {
        // The document is nested in the view and the type in the document, matching how a view's
        // type is looked up.
        return Named(u"view:" + u(view), Named(u"doc:" + u(type) + u"/" + u(doc), Named(u(type))));
    };
    o.legend = [u](Text, Text, Text view) { return Named(u"legend:" + u(view)); };
    o.graphic = [u](Text type, Text object) -> Object {
        // The object name "missing" stands for one that is not found.
        if (object == u"missing") return nullptr;
        return Named(u"graphic:" + u(type) + u"/" + u(object), Named(u(type)));
    };
    o.graphicOfEngineObject = [](void* engine) -> Object {
        // The engine pointer is read as an int, so a test has to pass the address of one; the
        // value 7 gives engine:7.
        if (engine == nullptr) return nullptr;
        return Named(u"engine:" + text::FromUtf8(std::to_string(*static_cast<int*>(engine))));
    };
    o.flag = [](void*, void*) { return Named(u"flag"); };
    o.documentType = [u](Text name) { return Object(cvo::NewDocumentTypeObject(u(name))); };
    o.graphicType = [u](Text name) { return Object(cvo::NewGraphicTypeObject(u(name))); };
    o.property = [u](Text type, Text prop) { return Named(u"prop:" + u(type) + u"/" + u(prop)); };
    o.propertyFilter = [u](Text type, Text prop, int n) -> Object {
        if (prop == u"text") return nullptr;
        return Named(u"filter:" + u(type) + u"/" + u(prop) + u"/" +
                     text::FromUtf8(std::to_string(n)));
    };
    o.association = [u](Text doc, Text gra) {
        // The layer is given the document first, but NewAssociationObject takes the graphic type
        // first, hence the swap.
        return Object(cvo::NewAssociationObject(u(gra), u(doc)));
    };
    o.behavior = [u](int meta, Text event, Text type) {
        return Object(cvo::NewBehaviorObject(u(event), meta, u(type)));
    };
    o.flagModel = [](void* model) { return Object(cvo::NewFlagModelObject(model)); };
    o.patternModel = [](void* model) { return Object(cvo::NewPatternModelObject(model)); };
    o.symbol = [u](Text name) { return Named(u"symbol:" + u(name)); };
    return o;
}

// The error number of a failure and its description.
struct Failure {
    com::HResult hr;
    std::string description;
};

// The argument is evaluated before the body, so the error information taken here belongs to that
// call. Without any, the description is empty.
inline Failure Check(com::HResult hr) {
    const auto info = com::TakeErrorInfo();
    return {hr, info ? Utf8(info->description) : ""};
}

inline com::HResult Number(std::int32_t n) {
    return cvo::MessageResult(n);
}

// Whether the engine is open, leaving it as it was.
inline bool EngineIsOpen() {
    // Opening is the probe. If it succeeds the engine was closed, so it is closed again and the
    // answer is false; if it fails, only error 100 counts as already open, and any other failure
    // also gives false.
    if (FOpenVesk(nullptr) > 0) {
        FCloseVesk();
        return false;
    }
    return FErrorCode == 100;
}

// Each test gets a new temporary folder, a workspace and one attached sink. The process-wide
// layers, session and current workspace are set up and reset here, so derived fixtures only add to
// layers_ and call Install.
class WorkspaceTest : public ::testing::Test {
  protected:
    WorkspaceTest() : dir_(vesk::testing::MakeTempDir("vesk_workspace")) {
        SetWorkspaceLayers(layers_);
        // The type objects read the model the workspace reads.
        cvo::TypesLayers types;
        // The model is looked up at each call, so a test that installs other layers later need not
        // set the types layers again. Without a model function the answer is null.
        types.model = [] {
            const auto& model = GetWorkspaceLayers().model;
            return model ? model() : nullptr;
        };
        cvo::SetTypesLayers(types);
        workspace_ = com::Make<CvWorkspace>();
        sink_ = com::Make<RecordingSink>();
        workspace_->Advise(sink_, &cookie_);
    }
    ~WorkspaceTest() override {
        // Terminate closes the session while the workspace still exists, and the folder is removed
        // after that because the session's files and log lie in it. The final check catches an
        // engine left open, which the next test would inherit.
        workspace_->Terminate();
        workspace_ = nullptr;
        Session::Delete();
        SetWorkspaceLayers({});
        cvo::SetTypesLayers({});
        SetCurrentWorkspace(nullptr);
        fs::remove_all(dir_);
        EXPECT_FALSE(EngineIsOpen());
    }

    void Install() { SetWorkspaceLayers(layers_); }

    // A session folder that opens: session, parameter, context and model files.
    std::u16string WriteSession() {
        // The error file and the log share one path inside the test folder, so they disappear with
        // it.
        const std::string log = (dir_ / "engine.log").string();
        // The ini names its companions without extension: plant stands for plant.par, plant.ctx
        // and plant.mdl beside it.
        Write("plant.ini",
              "VERSION = 220\r\n[FILES]\r\nPAR = plant\r\nCTX = plant\r\nMDL = plant\r\nEND\r\n");
        Write("plant.par", "FVERSION 610\nFSymbolPath \".\"\nFErrorFile \"" + log +
                               "\"\nFLogFile \"" + log + "\"\n");
        Write("plant.ctx", "FVERSION 610\nFKeyType F_NAME\n");
        Write("plant.mdl", "VERSION = 220\nEND\n");
        return Path("plant.ini");
    }
    void Write(const char* leaf, const std::string& bytes) {
        // Binary mode keeps the line ends exactly as given. The temporary stream closes at the end
        // of the statement, so the file is complete on return.
        std::ofstream(dir_ / leaf, std::ios::binary) << bytes;
    }
    std::u16string Path(const char* leaf) const { return text::FromUtf8((dir_ / leaf).string()); }

    // Initialises the workspace on the session folder and opens it.
    void Open() {
        workspace_->Initialize(WriteSession());
        workspace_->OpenSession(0, 0);
        // A failed ASSERT leaves only Open, not the test that called it.
        ASSERT_TRUE(Session::GetInstance().IsOpen());
        sink_->Clear();
    }

    fs::path dir_;
    WorkspaceLayers layers_;
    com::Ptr<CvWorkspace> workspace_;
    com::Ptr<RecordingSink> sink_;
    std::uint32_t cookie_ = 0;
};

} // namespace vesk::objectmodel::testing
