#include "containers/container_management.h"
#include "cvo/enums.h"
#include "print_fakes.h"

#include <gtest/gtest.h>

#include <cmath>

namespace vesk::tools {
namespace {

using testing::Log;
using testing::Show;
using testing::Utf8;

struct Doc;

struct Type final : com::Object<Type, cvo::testing::StubGraphicType> {
    Type(Doc& doc, std::u16string name, std::int32_t graphicClass)
        : doc(doc), name(std::move(name)), graphicClass(graphicClass) {}
    com::HResult GetName(std::u16string* out) override { return *out = name, com::S_OK; }
    com::HResult GetGraphicClass(std::int32_t* out) override {
        return *out = graphicClass, com::S_OK;
    }
    com::HResult GetEffect(std::int32_t e, com::Variant* out) override {
        const auto found = effects.find(e);
        if (found == effects.end()) return com::ReportError(u"CVO", u"Effect not set", com::E_FAIL);
        *out = found->second;
        return com::S_OK;
    }
    com::HResult GetGraphic(std::u16string_view n, cvo::ICvGraphic** out) override;
    Doc& doc;
    std::u16string name;
    std::int32_t graphicClass;
    std::map<std::int32_t, com::Variant> effects;
};

// A node, drawing or link of the document, with the box it covers.
struct Item final : com::Object<Item, cvo::testing::StubNode, cvo::testing::StubDrawing,
                                cvo::testing::StubGraphic> {
    Item(Doc& doc, Type* type, std::u16string name) : doc(doc), type(type), name(std::move(name)) {}
    com::HResult GetName(std::u16string* out) override { return *out = name, com::S_OK; }
    com::HResult GetType(cvo::ICvGraphicType** out) override {
        *out = com::Ptr<cvo::ICvGraphicType>(type).Detach();
        return com::S_OK;
    }
    com::HResult GetGraphicClass(std::int32_t* out) override {
        return *out = type->graphicClass, com::S_OK;
    }
    com::HResult GetDocument(cvo::ICvDocument** out) override;
    com::HResult GetUserDataValue(cvo::ICvUserData* d, com::Variant* out) override {
        std::u16string key;
        d->GetName(&key);
        const auto found = userData.find(key);
        if (found == userData.end()) return com::ReportError(u"CVO", u"No value", com::E_FAIL);
        *out = com::Variant(found->second);
        return com::S_OK;
    }
    com::HResult SetEffect(std::int32_t e, const com::Variant& v) override;
    com::HResult Move(double x, double y, std::int32_t, std::int32_t mode) override {
        return Moved(x, y, mode);
    }
    com::HResult Move(double x, double y, std::int32_t mode) override { return Moved(x, y, mode); }
    com::HResult Select(cvo::VariantBool) override;
    com::HResult Moved(double x, double y, std::int32_t mode);
    void In(Item& container) {
        userData[u"CGT"] = container.type->name;
        userData[u"CGN"] = container.name;
    }
    Doc& doc;
    Type* type;
    std::u16string name;
    std::map<std::u16string, std::u16string> userData;
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

struct Doc final : com::Object<Doc, cvo::testing::StubDocument, cvo::testing::StubDocumentType,
                               cvo::testing::StubView> {
    // The document answers as its own type and its one view.
    using cvo::testing::StubDocument::GetName;
    com::HResult GetName(std::u16string* out) override { return *out = u"North", com::S_OK; }
    com::HResult GetType(cvo::ICvDocumentType** out) override {
        *out = com::Ptr<cvo::ICvDocumentType>(this).Detach();
        return com::S_OK;
    }
    com::HResult GetGraphicTypes(cvo::ICvGraphicTypes** out) override {
        auto list = com::Ptr<cvo::ICvGraphicTypes>(new com::Collection<cvo::ICvGraphicTypes>);
        for (const auto& t : types)
            list->Add(t.Get());
        *out = list.Detach();
        return com::S_OK;
    }
    com::HResult GetViews(cvo::ICvViews** out) override {
        auto list = com::Ptr<cvo::ICvViews>(new com::Collection<cvo::ICvViews>);
        list->Add(static_cast<cvo::ICvView*>(this));
        *out = list.Detach();
        return com::S_OK;
    }
    com::HResult GetGraphics(cvo::ICvGraphics** out) override { return List(nullptr, {}, out); }
    com::HResult GetGraphicsByType(cvo::ICvGraphicType* t, cvo::ICvGraphics** out) override {
        return List(t, {}, out);
    }
    com::HResult GetGraphicsByUserData(cvo::ICvUserDatas* names, cvo::ICvValues* values,
                                       cvo::ICvGraphicType* t, cvo::ICvGraphics** out) override {
        ++byUserData;
        std::vector<std::pair<std::u16string, std::u16string>> wanted;
        std::int32_t count = 0;
        names->Count(&count);
        for (std::int32_t i = 1; i <= count; ++i) {
            cvo::ICvUserData* d = nullptr;
            names->GetItem(i, &d);
            std::u16string n;
            d->GetName(&n);
            d->Release();
            com::Variant v;
            values->GetItem(i, &v);
            wanted.emplace_back(n, v.Text());
        }
        return List(t, wanted, out);
    }
    com::HResult List(cvo::ICvGraphicType* t,
                      const std::vector<std::pair<std::u16string, std::u16string>>& wanted,
                      cvo::ICvGraphics** out) {
        auto list = com::Ptr<cvo::ICvGraphics>(new com::Collection<cvo::ICvGraphics>);
        for (const auto& item : items) {
            if (t != nullptr && static_cast<cvo::ICvGraphicType*>(item->type) != t) continue;
            bool match = true;
            for (const auto& [n, v] : wanted)
                match = match && item->userData[n] == v;
            if (match) list->Add(static_cast<cvo::ICvGraphic*>(item.Get()));
        }
        *out = list.Detach();
        return com::S_OK;
    }
    com::HResult Redraw(std::int32_t mode) override {
        log.push_back("redraw " + std::to_string(mode));
        return com::S_OK;
    }
    // The view's members.
    com::HResult GetEffect(std::int32_t e, com::Variant* out) override {
        if (e != cvo::cvViewSymbolScaling || symbolScaling < 0) return com::E_FAIL;
        *out = com::Variant(symbolScaling);
        return com::S_OK;
    }
    com::HResult GetGraphicsBoundingBox(cvo::ICvGraphics* graphics, cvo::ICvPoint** ul,
                                        cvo::ICvPoint** lr) override {
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        std::int32_t count = 0;
        graphics->Count(&count);
        for (std::int32_t i = 1; i <= count; ++i) {
            cvo::ICvGraphic* g = nullptr;
            graphics->GetItem(i, &g);
            auto* item = static_cast<Item*>(g);
            x0 = std::min(x0, item->xmin);
            y0 = std::min(y0, item->ymin);
            x1 = std::max(x1, item->xmax);
            y1 = std::max(y1, item->ymax);
            g->Release();
        }
        *ul = com::Make<testing::FakePoint>(x0, y1).Detach();
        *lr = com::Make<testing::FakePoint>(x1, y0).Detach();
        return com::S_OK;
    }
    using cvo::testing::StubDocumentType::GetDocument;
    com::HResult GetDocument(cvo::ICvDocument** out) override {
        *out = com::Ptr<cvo::ICvDocument>(this).Detach();
        return com::S_OK;
    }
    com::HResult UnselectAll() override {
        log.push_back("unselect all");
        return com::S_OK;
    }

    Type* AddType(std::u16string n, std::int32_t graphicClass) {
        types.push_back(com::Make<Type>(*this, std::move(n), graphicClass));
        return types.back().Get();
    }
    Item& Add(Type* t, std::u16string n, double x0, double y0, double x1, double y1) {
        items.push_back(com::Make<Item>(*this, t, std::move(n)));
        Item& item = *items.back();
        item.xmin = x0;
        item.ymin = y0;
        item.xmax = x1;
        item.ymax = y1;
        return item;
    }
    std::vector<com::Ptr<Type>> types;
    std::vector<com::Ptr<Item>> items;
    Log log;
    double symbolScaling = 1;
    int byUserData = 0;
};

com::HResult Type::GetGraphic(std::u16string_view n, cvo::ICvGraphic** out) {
    for (const auto& item : doc.items)
        if (item->type == this && item->name == n)
            *out = com::Ptr<cvo::ICvGraphic>(static_cast<cvo::ICvGraphic*>(item.Get())).Detach();
    return com::S_OK;
}
com::HResult Item::GetDocument(cvo::ICvDocument** out) {
    *out = com::Ptr<cvo::ICvDocument>(&doc).Detach();
    return com::S_OK;
}
com::HResult Item::SetEffect(std::int32_t e, const com::Variant& v) {
    doc.log.push_back(Utf8(name) + " effect " + std::to_string(e) + " " + Show(v));
    return com::S_OK;
}
com::HResult Item::Moved(double x, double y, std::int32_t mode) {
    char text[64];
    std::snprintf(text, sizeof text, " %s %g %g", mode == cvo::cvAbsoluteMove ? "to" : "by", x, y);
    doc.log.push_back("move " + Utf8(name) + text);
    return com::S_OK;
}
com::HResult Item::Select(cvo::VariantBool) {
    doc.log.push_back("select " + Utf8(name));
    return com::S_OK;
}

// The workspace finds types by name in the one document.
struct Workspace final : com::Object<Workspace, cvo::testing::StubWorkspace> {
    explicit Workspace(Doc& doc) : doc(doc) {}
    com::HResult GetGraphicType(std::u16string_view n,
                                com::Ptr<cvo::ICvGraphicType>* out) override {
        for (const auto& t : doc.types)
            if (t->name == n) *out = t;
        return com::S_OK;
    }
    com::HResult Advise(com::Ptr<cvo::ICvWorkspaceEvents> s, std::uint32_t* cookie) override {
        sink = s;
        *cookie = 1;
        return com::S_OK;
    }
    com::HResult Unadvise(std::uint32_t) override {
        sink = nullptr;
        return com::S_OK;
    }
    Doc& doc;
    com::Ptr<cvo::ICvWorkspaceEvents> sink;
};

TEST(ContainerDeclarationsTest, TypesAndWhatTheyMayHold) {
    auto manager = com::Make<ContainerManagement>();
    EXPECT_TRUE(manager->IsAContainerType(u"Anything"));
    EXPECT_TRUE(manager->CanContainGraphicType(u"Anything", u"Else"));
    manager->InitContainerTypeGraphicType(u"Room", u"Pump");
    manager->InitContainerTypeGraphicType(u"Room", u"Pump");
    EXPECT_TRUE(manager->IsAContainerType(u"ROOM"));
    EXPECT_FALSE(manager->IsAContainerType(u"Pump"));
    EXPECT_TRUE(manager->CanContainGraphicType(u"room", u"PUMP"));
    EXPECT_FALSE(manager->CanContainGraphicType(u"Room", u"Valve"));
    manager->InitContainerTypeGraphicType(u"Room", u"");
    EXPECT_TRUE(manager->CanContainGraphicType(u"Room", u"Valve"));
    EXPECT_EQ(ContainerManagement::MarginOfText(u""), 0.5);
    EXPECT_EQ(ContainerManagement::MarginOfText(u"abc"), 0);
    EXPECT_EQ(ContainerManagement::MarginOfText(u"1.25"), 1.25);
}

class ContainersTest : public ::testing::Test {
  protected:
    ContainersTest() { manager_->Initialize(workspace_); }
    com::Ptr<Doc> doc_ = com::Make<Doc>();
    Type* rooms_ = doc_->AddType(u"Room", cvo::cvGraphicNode);
    Type* zones_ = doc_->AddType(u"Zone", cvo::cvGraphicDrawing);
    Type* pumps_ = doc_->AddType(u"Pump", cvo::cvGraphicNode);
    Type* pipes_ = doc_->AddType(u"Pipe", cvo::cvGraphicLink);
    com::Ptr<Workspace> workspace_ = com::Make<Workspace>(*doc_);
    com::Ptr<ContainerManagement> manager_ = com::Make<ContainerManagement>();
};

TEST_F(ContainersTest, FitsAroundTheContentsWithTheMargin) {
    doc_->symbolScaling = 2;
    const struct {
        Type* type;
        std::u16string margin;
        Log log;
    } cases[] = {
        {rooms_, u"", {"redraw 0", "C effect 1193 10.5", "C effect 1194 5.5", "move C to 10 5"}},
        {zones_, u"", {"redraw 0", "C effect 1193 21", "C effect 1194 11", "move C to 10 5"}},
        {rooms_, u"x", {"redraw 0", "C effect 1193 10", "C effect 1194 5", "move C to 10 5"}},
        {rooms_, u"-99", {}},
    };
    for (const auto& c : cases) {
        doc_->items.clear();
        doc_->log.clear();
        Item& container = doc_->Add(c.type, u"C", 0, 0, 1, 1);
        if (!c.margin.empty()) container.userData[u"CM"] = c.margin;
        doc_->Add(pumps_, u"P1", 0, 0, 5, 10).In(container);
        doc_->Add(pumps_, u"P2", 15, 2, 20, 8).In(container);
        // A link related to it is never measured.
        doc_->Add(pipes_, u"L", -100, -100, 100, 100).In(container);
        EXPECT_EQ(manager_->InitPositionOneContainer(&container), com::S_OK);
        EXPECT_EQ(doc_->log, c.log) << Utf8(c.margin);
    }
}

TEST_F(ContainersTest, EmptyOrScalelessContainersStay) {
    Item& container = doc_->Add(rooms_, u"C", 0, 0, 1, 1);
    EXPECT_EQ(manager_->InitPositionOneContainer(&container), com::S_OK);
    EXPECT_TRUE(doc_->log.empty());
    doc_->Add(pumps_, u"P1", 0, 0, 5, 10).In(container);
    rooms_->effects[cvo::cvGraphicTypeScaling] = com::Variant(0.0);
    EXPECT_EQ(manager_->InitPositionOneContainer(&container), com::S_OK);
    EXPECT_EQ(doc_->log, Log{"redraw 0"});
}

TEST_F(ContainersTest, EnclosingContainersRefitOnceEvenInACycle) {
    Item& outer = doc_->Add(rooms_, u"Outer", 0, 0, 1, 1);
    Item& inner = doc_->Add(rooms_, u"Inner", 0, 0, 4, 4);
    inner.In(outer);
    doc_->Add(pumps_, u"P", 0, 0, 2, 2).In(inner);
    outer.In(inner); // each holds the other
    EXPECT_EQ(manager_->InitPositionOneContainer(&inner), com::S_OK);
    int moves = 0;
    for (const auto& line : doc_->log)
        moves += line.starts_with("move") ? 1 : 0;
    EXPECT_EQ(moves, 2);
    // Moving contents follows the chain once too.
    doc_->log.clear();
    EXPECT_EQ(manager_->MoveObjectsInContainer(&outer, 1, 2), com::S_OK);
    EXPECT_EQ(doc_->log, (Log{"move Inner by 1 2", "move Outer by 1 2", "move P by 1 2"}));
}

TEST_F(ContainersTest, DraggingMovesOnlyWhatWasNotDraggedAndRefits) {
    manager_->InitContainerTypeGraphicType(u"Room", u"");
    Item& room = doc_->Add(rooms_, u"R", 0, 0, 10, 10);
    Item& p1 = doc_->Add(pumps_, u"P1", 0, 0, 2, 2);
    Item& p2 = doc_->Add(pumps_, u"P2", 5, 5, 6, 6);
    p1.In(room);
    p2.In(room);
    auto moved = com::Ptr<cvo::ICvGraphics>(new com::Collection<cvo::ICvGraphics>);
    moved->Add(static_cast<cvo::ICvGraphic*>(&room));
    moved->Add(static_cast<cvo::ICvGraphic*>(&p1));
    ASSERT_TRUE(workspace_->sink);
    const com::Variant args[] = {
        com::Variant::Dispatch(com::Ptr<com::IUnknown>(static_cast<cvo::ICvView*>(doc_.Get()))),
        com::Variant::Dispatch(moved), com::Variant(3.0), com::Variant(4.0)};
    workspace_->sink->Invoke(51, args, nullptr);
    EXPECT_EQ(doc_->log[0], "move P2 by 3 4");
    EXPECT_EQ(doc_->log.back(), "redraw 1");
    EXPECT_EQ(std::count(doc_->log.begin(), doc_->log.end(), "move R to 3 3"), 1);

    doc_->log.clear();
    manager_->SelectInside(u"R", u"Room");
    EXPECT_EQ(doc_->log, (Log{"unselect all", "select R", "select P1", "select P2"}));
}

TEST_F(ContainersTest, ContainerOfAGraphicNeedsAWorkspace) {
    Item& room = doc_->Add(rooms_, u"R", 0, 0, 10, 10);
    Item& pump = doc_->Add(pumps_, u"P", 0, 0, 1, 1);
    pump.In(room);
    com::Ptr<cvo::ICvGraphic> found;
    EXPECT_EQ(manager_->GetContainer(&pump, &found), com::S_OK);
    EXPECT_EQ(found.Get(), static_cast<cvo::ICvGraphic*>(&room));
    bool in = false;
    manager_->IsInContainer(&pump, &room, &in);
    EXPECT_TRUE(in);
    auto bare = com::Make<ContainerManagement>();
    EXPECT_EQ(bare->GetContainer(&pump, &found), com::MakeHResult(0x80040201));
    EXPECT_EQ(com::TakeErrorInfo()->description, u"Workspace is not initialized");
    EXPECT_EQ(bare->GetContainer(&room, &found), com::S_OK);
    EXPECT_FALSE(found);
}

} // namespace
} // namespace vesk::tools
