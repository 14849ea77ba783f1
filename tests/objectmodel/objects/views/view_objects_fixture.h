// A session opened from a file of the test's own, one document "Plan" / "North"
// shown in a view window of the headless host, nodes A (20, 20) and B (80, 60)
// in its net, and fake graphic objects standing for the graphic layer.
#pragma once

#include "automation/layers.h"
#include "commands/command_hooks.h"
#include "commands/session_layers.h"
#include "commands/views/view_commands.h"
#include "cvo/errors.h"
#include "cvo/views.h"
#include "objectmodel/schema/model.h"
#include "objects/views/engine_reads.h"
#include "objects/views/view_object_layers.h"
#include "objects/views/view_objects.h"
#include "platform/com/collection.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "platform/win/headless_host.h"
#include "platform/win/message_queue.h"
#include "session/context_store.h"
#include "session/session.h"
#include "temp_dir.h"
#include "vesk/vesk.h"
#include "views/document_views.h"
#include "views/view_hooks.h"
#include "views/view_windows.h"

#include <gtest/gtest.h>

#include <array>
#include <optional>

#include <filesystem>
#include <fstream>
#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vesk::objectmodel::views::testing {

// Answers the identity of an interface whose members the stand-in does not
// have: the view objects only query it and read it by name.
template <typename I> struct IdentityOf : com::IUnknown {
    using Base = com::IUnknown;
    static constexpr com::Guid kIid = I::kIid;
};

// A graphic, drawing or type of the layers built beside the views, readable by
// name ("Name", "Type").
class FakeGraphic final : public com::DispatchObject<FakeGraphic, IdentityOf<cvo::ICvGraphic>,
                                                     IdentityOf<cvo::ICvDrawing>,
                                                     IdentityOf<cvo::ICvFlag>, com::IDispatch> {
  public:
    // The type may be null, which makes a graphic without a type.
    FakeGraphic(std::u16string name, com::Ptr<com::IUnknown> type)
        : name_(std::move(name)), type_(std::move(type)) {}
    static const com::DispatchTable<FakeGraphic>& Table() {
        // Built on first use and shared by all fakes, since it holds members and no state of an
        // object.
        static const com::DispatchTable<FakeGraphic> table = {
            {u"Name", nullptr, com::Bind<&FakeGraphic::Name>},
            {u"Type", nullptr, com::Bind<&FakeGraphic::Type>},
        };
        return table;
    }
    std::u16string Name() const { return name_; }
    com::Variant Type() const {
        // A missing type reads as a Null variant instead of failing. The tests of title blocks use
        // this for a drawing without a type.
        return type_ ? com::Variant::Dispatch(type_) : com::Variant::Null();
    }

  private:
    std::u16string name_;
    com::Ptr<com::IUnknown> type_;
};

// Asks an object for another interface. The result is null when the object is null or does not
// have the interface. QueryInterface has already counted the reference, so it is adopted without
// another one, and the result stays valid after the pointer passed in is gone.
template <typename I> com::Ptr<I> As(com::IUnknown* object) {
    void* out = nullptr;
    if (object == nullptr || com::Failed(object->QueryInterface(I::kIid, &out))) return nullptr;
    return com::Ptr<I>::Adopt(static_cast<I*>(out));
}

// The fake inherits IUnknown along several paths, so it is cast to IDispatch first to settle which
// of them is meant.
inline com::Ptr<com::IUnknown> Named(std::u16string name, com::Ptr<com::IUnknown> type = nullptr) {
    return com::Ptr<com::IUnknown>(
        static_cast<com::IDispatch*>(new FakeGraphic(std::move(name), std::move(type))));
}

// The graphic of type "Station" named so.
inline com::Ptr<cvo::ICvGraphic> Station(std::u16string name) {
    // The type is itself a fake whose name is "Station". The layers below compare that name when
    // they look up the engine object.
    return As<cvo::ICvGraphic>(Named(std::move(name), Named(u"Station")).Get());
}

inline std::string Utf8(std::u16string_view text) {
    return text::ToUtf8(text);
}

// The name of a graphic (or anything readable by name).
inline std::string NameOf(com::IUnknown* object) {
    // An object whose name cannot be read shows up as "?" in a comparison instead of ending the
    // test.
    const std::optional<com::Variant> name = com::ReadPropertyByName(object, u"Name");
    return name ? Utf8(name->Text()) : "?";
}

// Lists the names in the order of the collection, whose positions run from 1 to the count. Each
// item is released here, but the collection itself stays with the caller.
template <typename Coll> std::vector<std::string> NamesOf(Coll* collection) {
    std::vector<std::string> names;
    std::int32_t count = 0;
    collection->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        typename Coll::Item* item = nullptr;
        collection->GetItem(i, &item);
        names.push_back(NameOf(item));
        if (item != nullptr) item->Release();
    }
    return names;
}

// The message number of a failure result; 0 for success.
inline std::int32_t Number(com::HResult hr) {
    // Message results are counted from MessageResult(0), so the difference gives back the number,
    // such as 1255. This holds only for results made that way; codes like E_NOTIMPL have to be
    // compared directly.
    return hr == com::S_OK ? 0 : hr - cvo::MessageResult(0);
}

// Empty when no error information is there, so a missing text shows up as a failed comparison.
inline std::string Description() {
    const std::optional<com::ErrorInfo> info = com::TakeErrorInfo();
    return info ? Utf8(info->description) : std::string();
}

// Sets up the session, window host, hooks and layers for a single test and puts back what was
// installed before. The hooks and layers call into this object, so they must not stay installed
// after it is gone.
class ViewObjectsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        host_ = std::make_unique<win::HeadlessHost>();
        previousFolder_ = std::filesystem::current_path();
        // Relative file names such as "x.bmp" now end up in the test's own folder.
        std::filesystem::current_path(dir_);
        commands::ProvideViewCommandClasses();
        SessionLayers layers;
        commands::FillCommandLayers(layers);
        Session::GetInstance().SetLayers(std::move(layers));
        // The stream is a temporary and closes at the end of the statement, so the file is
        // complete before the session reads it. Binary mode keeps the line ends as written.
        std::ofstream(dir_ / "plant.ini", std::ios::binary) << "VERSION = 220\r\nEND\r\n";
        Session::GetInstance().OpenSession(text::FromUtf8((dir_ / "plant.ini").string()));
        // A failure here ends SetUp, and the test body is not run.
        ASSERT_TRUE(Session::GetInstance().IsOpen());
        RegisterViewWindowClass();

        // The only document type in the model, so a view object with another type name finds none.
        model_.AddDocumentType(u"Plan", nullptr, u"", u"", u"CVGDocument");
        cvo::TypesLayers types;
        // Lends the fixture's own model by pointer, which TearDown takes back by installing empty
        // layers.
        types.model = [this] { return &model_; };
        cvo::SetTypesLayers(std::move(types));

        ViewHooks hooks;
        // Finds the document by the name of its net, the key that documents_ is filled with below.
        // An unknown net gives no document.
        hooks.findDocumentByNet = [this](std::u16string_view net) -> std::optional<DocumentKey> {
            const auto found = documents_.find(std::u16string(net));
            if (found == documents_.end()) return std::nullopt;
            return found->second;
        };
        // Logs first and then closes the views of the fixture's net, whatever the key says, which
        // is enough with a single document.
        hooks.closeDocument = [this](const DocumentKey& key, bool) {
            log_.push_back("close document " + Utf8(key.documentName));
            CloseDocumentViews(Net(), true);
        };
        // The hooks replaced here are kept and put back by TearDown.
        previousViewHooks_ = SetViewHooks(std::move(hooks));

        commands::CommandHooks commandHooks;
        commandHooks.documents.documentOfNet =
            [this](std::u16string_view net) -> std::optional<commands::DocumentRef> {
            const auto found = documents_.find(std::u16string(net));
            if (found == documents_.end()) return std::nullopt;
            return commands::DocumentRef{found->second.typeName, found->second.documentName};
        };
        commandHooks.documents.markModified = [this](const commands::DocumentRef& d) {
            log_.push_back("modified " + Utf8(d.name));
        };
        commandHooks.workspace.onSelectionChange = [this](const commands::DocumentRef&,
                                                          std::u16string_view view) {
            log_.push_back("selection " + Utf8(view));
        };
        previousCommandHooks_ = commands::SetCommandHooks(std::move(commandHooks));

        ViewObjectLayers objects;
        objects.isSessionOpen = [] { return Session::GetInstance().IsOpen(); };
        // Searches by value, as the map goes from name to engine object. Only nodes added through
        // AddNode are found; others, like a node created directly in the engine, give null.
        objects.graphicOfEngineObject = [this](void* engine) -> com::Ptr<cvo::ICvGraphic> {
            for (const auto& [name, object] : nodes_)
                if (object == engine) return Station(name);
            return nullptr;
        };
        // Drawings of type "Frame" and nodes of type "Station" are kept in separate maps, and
        // other types are refused. A name that was never added, such as "nowhere", gives null,
        // which the tests use for graphics that do not resolve.
        objects.engineObjectOfGraphic = [this](Text type, Text name) -> void* {
            const auto& objects = type == u"Frame" ? frames_ : nodes_;
            if (type != u"Station" && type != u"Frame") return nullptr;
            const auto found = objects.find(std::u16string(name));
            return found != objects.end() ? found->second : nullptr;
        };
        // Puts the carrier's name into that of the flag, so that a test can tell which carrier was
        // passed.
        objects.flag = [](void* carrier, void*) -> com::Ptr<cvo::ICvFlag> {
            FEventParameter name{};
            FGetObjectAttribute(carrier, FObjectName, &name);
            return As<cvo::ICvFlag>(Named(u"flag on " + std::u16string(name.text)).Get());
        };
        // Entries read "trace", the level and the text; the export tests compare the beginning of
        // such a line.
        objects.trace = [this](int level, Text text) {
            log_.push_back("trace " + std::to_string(level) + " " + Utf8(text));
        };
        objects.refreshToolbar = [this] { log_.push_back("refresh toolbar"); };
        previousLayers_ = SetViewObjectLayers(std::move(objects));

        document_.key = {u"Plan", u"North"};
        // Registered under the same name the net gets in the next line, so that both hooks can
        // lead from the net back to this document.
        documents_[DocumentNetName(document_.key)] = document_.key;
        document_.net = FCreateNet(FObjectName, DocumentNetName(document_.key).c_str(), 0);
        FSetCurrentNet(document_.net);
        AddNode(u"A", 20, 20);
        AddNode(u"B", 80, 60);
        const std::optional<OpenedView> opened = OpenFirstView(document_, true, [](void*) {});
        ASSERT_TRUE(opened);
        // The name is given by the opening, so Space and Window can find something only from here
        // on.
        viewName_ = opened->name;
        view_ = NewViewObject(viewName_, u"Plan", u"North");
        // Handles the messages waiting after the window was opened, so that they do not arrive in
        // the middle of a test.
        win::Pump();
    }

    void TearDown() override {
        // The view object goes first and the windows next, while the hooks are still in place. The
        // hooks are put back after that, and the host goes last because the windows lived in it.
        view_.Reset();
        DestroyAllViewWindows();
        SetViewObjectLayers(std::move(previousLayers_));
        commands::SetCommandHooks(std::move(previousCommandHooks_));
        SetViewHooks(std::move(previousViewHooks_));
        cvo::SetTypesLayers({});
        ContextStore::Release();
        Session::Delete();
        // The folder has to be left before it is deleted, since Windows does not remove the
        // current folder of a process.
        std::filesystem::current_path(previousFolder_);
        std::filesystem::remove_all(dir_);
        host_.reset();
    }

    // Nodes go into the current net, so the document's net is made current first and stays so
    // afterwards. Using a name twice leaves only the newer node in nodes_.
    void* AddNode(std::u16string name, double x, double y) {
        FSetCurrentNet(document_.net);
        void* node = FCreateNode(x, y, FObjectName, name.c_str(), 0);
        nodes_[name] = node;
        return node;
    }
    void* Net() const { return document_.net; }
    // Looked up by the view's name on each call, so no pointer is kept that closing the view could
    // leave stale.
    void* Space() const { return FGetObjectByName(2015, viewName_.c_str()); }
    // Null once the window is closed, which the tests of Close rely on.
    ViewWindow* Window() const { return FindViewWindow(viewName_); }

    // A collection of the graphics named (type "Station").
    static com::Ptr<cvo::ICvGraphics> Graphics(std::initializer_list<std::u16string> names) {
        auto list = com::Ptr<cvo::ICvGraphics>(new com::Collection<cvo::ICvGraphics>);
        // Names are not checked against the nodes, so a collection can hold graphics the engine
        // does not know.
        for (const std::u16string& name : names)
            list->Add(Station(name).Get());
        return list;
    }
    static com::Ptr<cvo::ICvPoint> Point(double x, double y) {
        auto point = MakePoint(x, y);
        EXPECT_TRUE(point);
        return point;
    }
    // Reads and releases the point, so the pointer must not be used after the call. Points
    // returned by the view are passed here exactly once.
    static std::pair<double, double> XY(cvo::ICvPoint* point) {
        double x = 0, y = 0;
        point->GetX(&x);
        point->GetY(&y);
        point->Release();
        return {x, y};
    }
    // The displayed area as x min, y min, x max, y max.
    std::array<double, 4> Shown() {
        cvo::ICvPoint *upperLeft = nullptr, *lowerRight = nullptr;
        EXPECT_EQ(view_->GetDisplayArea(&upperLeft, &lowerRight), com::S_OK);
        const auto [left, top] = XY(upperLeft);
        const auto [right, bottom] = XY(lowerRight);
        // Reorders the corners: an upper left of (0, 90) and a lower right of (100, 10) become 0,
        // 10, 100, 90.
        return {left, bottom, right, top};
    }
    // False also for a file that is missing or shorter than the head, because the read then fails.
    static bool StartsWith(const std::filesystem::path& file, std::string_view head) {
        std::ifstream in(file, std::ios::binary);
        std::string bytes(head.size(), '\0');
        in.read(bytes.data(), static_cast<std::streamsize>(bytes.size()));
        return in && bytes == head;
    }
    static void CloseSession() { Session::GetInstance().CloseSession(); }

    // Created together with the fixture object, so the folder exists when SetUp enters it.
    std::filesystem::path dir_ = vesk::testing::MakeTempDir("view_objects");
    std::unique_ptr<win::HeadlessHost> host_;
    schema::Model model_;
    DocumentViewState document_;
    std::u16string viewName_;
    com::Ptr<cvo::ICvView> view_;
    // The engine's node for each name, filled by AddNode and searched in both directions by the
    // layers.
    std::map<std::u16string, void*> nodes_;
    // Drawings of the graphic type "Frame".
    std::map<std::u16string, void*> frames_;
    std::map<std::u16string, DocumentKey> documents_;
    // What the hooks and layers were called for, in order. Tests compare it as a whole, so an
    // additional entry makes them fail.
    std::vector<std::string> log_;

  private:
    std::filesystem::path previousFolder_;
    ViewObjectLayers previousLayers_;
    commands::CommandHooks previousCommandHooks_;
    ViewHooks previousViewHooks_;
};

} // namespace vesk::objectmodel::views::testing
