#include "commands/command_registry.h"
#include "document_commands.h"
#include "document_object_fixture.h"
#include "object_commands.h"
#include "session/context_store.h"

namespace vesk::documents::testing {
namespace {

namespace cmd = objectmodel::commands;
using objectmodel::ContextStore;

std::u16string Context(std::u16string_view key) {
    return ContextStore::GetInstance().GetValue(key);
}

class DocumentCommandsTest : public DocumentObjectTest {
  protected:
    void SetUp() override {
        DocumentObjectTest::SetUp();
        InsertThreeStations();
        db->Execute("INSERT INTO valves VALUES ('V1', 'AB', '0.5')");
        db->Execute("INSERT INTO branches VALUES ('S1', 'AB', 'V1', 'B')");
    }
    // A command made by class name, as behaviours and hosts make them.
    static std::shared_ptr<objectmodel::Command> Make(std::u16string_view name) {
        static const objectmodel::ClassRegistry registry = [] {
            cmd::ProvideDocumentCommands();
            objectmodel::ClassRegistry made;
            cmd::RegisterCommandClasses(made);
            return made;
        }();
        return cmd::CreateCommand(registry, name, u"").command;
    }
    // Hooks of the fixture, with some members replaced.
    template <typename Change> void Hooks(Change change) {
        cmd::DocumentCommandHooks hooks = cmd::DocumentHooks();
        change(hooks);
        cmd::SetDocumentCommandHooks(std::move(hooks));
    }
    void Select(std::initializer_list<void*> objects) {
        for (void* object : objects)
            FSelectObject(object, Open()->FirstSpace());
    }
    // The object-layer graphic of that type and name in the open document.
    GraphicObject* Held(std::u16string_view type, std::u16string_view name) {
        return Open() ? Open()->FindObject(type, name) : nullptr;
    }
};

TEST_F(DocumentCommandsTest, OpenRunsOnlyForADocumentEvent) {
    cmd::OpenDocumentCommand open;
    open.Execute();
    open.ExecuteEvent(0, u"Plan", u"North", u"");
    open.ExecuteEvent(1, u"Nowhere", u"North", u"");
    EXPECT_TRUE(DocumentTable::Instance().Documents().empty());
    open.ExecuteEvent(1, u"Plan", u"North", u"");
    ASSERT_NE(Open(), nullptr);
    EXPECT_EQ(Context(u"CVG_NetName"), u"Plan::#::North");
    EXPECT_EQ(Context(u"CVG_DocumentType"), u"Plan");
}

TEST_F(DocumentCommandsTest, TheDocumentStepSetsTheContextAndSaveAndRefreshGiveItBack) {
    OpenObject(u"North");
    OpenObject(u"South");
    ContextStore::GetInstance().Clear();
    ContextStore::GetInstance().SetValue(u"CVG_ObjectName", u"mine");
    Open(u"North")->SetModified(true);
    cmd::SaveDocumentCommand().ExecuteEvent(1, u"Plan", u"North", u"");
    EXPECT_FALSE(Open(u"North")->IsModified());
    EXPECT_EQ(Context(u"CVG_ObjectName"), u"mine");
    // The key form of the name works too, a view's name included.
    Open(u"South")->SetModified(true);
    cmd::RefreshDocumentCommand refresh;
    EXPECT_TRUE(refresh.Initialize(u"no_display"));
    refresh.ExecuteEvent(1, u"", u"Plan::#::South::2", u"");
    EXPECT_FALSE(Open(u"South")->IsModified());
    EXPECT_EQ(Context(u"CVG_ObjectName"), u"mine");

    int toolbar = 0;
    Hooks([&](cmd::DocumentCommandHooks& h) { h.onRefreshToolbar = [&] { ++toolbar; }; });
    cmd::CloseDocumentCommand close;
    close.ExecuteEvent(1, u"Plan", u"North", u"");
    EXPECT_EQ(Open(u"North"), nullptr);
    EXPECT_EQ(toolbar, 1);
    // A context that still names the closed document finds nothing.
    ContextStore::GetInstance().SetValue(u"CVG_NetName", u"Plan::#::North");
    EXPECT_FALSE(close.IsEnabled());
    cmd::SaveDocumentCommand save;
    EXPECT_FALSE(save.IsEnabled());
    save.Execute();
    close.Execute();
    EXPECT_EQ(toolbar, 1);
    EXPECT_NE(Open(u"South"), nullptr);
}

TEST_F(DocumentCommandsTest, TheOpenFormAsksTheHostThenTheDialog) {
    bool hostOpens = false;
    std::optional<std::pair<std::u16string, std::u16string>> choice;
    int dialogs = 0;
    Hooks([&](cmd::DocumentCommandHooks& h) {
        h.isDocumentOpenedByHost = [&] { return !hostOpens; };
        h.chooseDocument = [&] {
            ++dialogs;
            return choice;
        };
    });
    cmd::OpenFormDocumentCommand form;
    hostOpens = true;
    form.Execute();
    EXPECT_EQ(dialogs, 0);
    hostOpens = false;
    form.Execute();
    EXPECT_EQ(dialogs, 1);
    EXPECT_TRUE(DocumentTable::Instance().Documents().empty());
    choice = std::pair(std::u16string(u"Plan"), std::u16string(u"East"));
    form.Execute();
    ASSERT_NE(Open(u"East"), nullptr);
    // An open document is only brought back: announced again, not loaded again.
    events.clear();
    form.Execute();
    EXPECT_EQ(events, (std::vector<std::u16string>{u"BeforeOpenDocument East"}));
}

TEST_F(DocumentCommandsTest, TheClassesAreCreatedByName) {
    cmd::ProvideDocumentCommands();
    objectmodel::ClassRegistry registry;
    cmd::RegisterCommandClasses(registry);
    for (std::u16string_view name :
         {u"CVGCommandOpenFormDocument", u"CVGCommandOpenDocument", u"CVGCommandSaveDocument",
          u"CVGCommandCloseDocument", u"CVGCommandRefreshDocument", u"CVGCommandNewView",
          u"CVGCommandOnObject", u"CVGCommandUndisplayObject", u"CVGCommandCenterObject",
          u"CVGCommandSelectObject", u"CVGCommandRemoveObject", u"CVGCommandStoreObject",
          u"CVGCommandRefreshObject", u"CVGCommandLoadAndDisplayObject"}) {
        const cmd::CreatedCommand made = cmd::CreateCommand(registry, name, u"");
        ASSERT_EQ(made.status, cmd::CreateStatus::Created) << U8(name);
        EXPECT_EQ(made.command->GetCommandText(), name);
    }
    const auto remove = cmd::CreateCommand(registry, u"CVGCommandRemoveObject", u"");
    EXPECT_EQ(remove.command->GetToolTipText(), u"Remove objects");
}

TEST_F(DocumentCommandsTest, RemovalNeedsTheHostAndTakesDependentsFirst) {
    OpenObject();
    Open()->SetModified(false);
    Select({Link(*Open(), u"AB"), Node(*Open(), u"V1"), Link(*Open(), u"S1")});
    cmd::RemoveObjectCommand remove;
    // No host: nothing is removed and nothing counts as changed.
    EXPECT_FALSE(remove.IsEnabled());
    remove.Execute();
    EXPECT_NE(Held(u"Pipe", u"AB"), nullptr);
    EXPECT_FALSE(Open()->IsModified());

    std::vector<std::u16string> asked;
    Hooks([&](cmd::DocumentCommandHooks& h) {
        h.isRemoveEnabled = [](std::u16string_view, std::u16string_view) { return true; };
        h.isGraphicRemoved = [&](void* engine, std::u16string_view, std::u16string_view) {
            asked.push_back(GraphicObjectOf(engine)->Name());
            return true;
        };
    });
    EXPECT_TRUE(remove.IsEnabled());
    remove.Execute();
    EXPECT_EQ(asked, (std::vector<std::u16string>{u"S1", u"V1", u"AB"}));
    EXPECT_EQ(Held(u"Pipe", u"AB"), nullptr);
    EXPECT_EQ(Held(u"Valve", u"V1"), nullptr);
    EXPECT_EQ(Link(*Open(), u"AB"), nullptr);
    EXPECT_TRUE(Open()->IsModified());
    EXPECT_NE(Held(u"Station", u"A"), nullptr);

    // Named by an event: only a graphic's event counts.
    remove.ExecuteEvent(1, u"Station", u"A", u"");
    EXPECT_NE(Held(u"Station", u"A"), nullptr);
    remove.ExecuteEvent(0, u"Station", u"C", u"");
    EXPECT_EQ(Held(u"Station", u"C"), nullptr);
}

// After a removal the look-up finds nothing of the removed object: a node alone goes from the
// net; one that a station of the same name shows too stays that station's; one that links
// still end on stays for them without any graphic object, as one made outside the object layer.
TEST_F(DocumentCommandsTest, ARemovedNodeIsNotFoundAgain) {
    const com::Ptr<cvo::ICvDocument> document = OpenObject();
    Hooks([&](cmd::DocumentCommandHooks& h) {
        h.isRemoveEnabled = [](std::u16string_view, std::u16string_view) { return true; };
        h.isGraphicRemoved = [](void*, std::u16string_view, std::u16string_view) { return true; };
    });
    Out<cvo::ICvNode> node;
    Out<cvo::ICvLink> link;
    for (const char16_t* name : {u"Z", u"A", u"Y", u"X"})
        ASSERT_EQ(document->CreateNode(Type(u"Box").Get(), name, 10, 20, 0, node.Put()), com::S_OK);
    ASSERT_EQ(document->CreateLink(Type(u"Wire").Get(), u"W", Graphic(u"Box", u"Y").Get(),
                                   Graphic(u"Box", u"X").Get(), 0, 0, 0, link.Put()),
              com::S_OK);
    const auto remove = [&](const char16_t* name) {
        Select({Node(*Open(), name)});
        Make(u"CVGCommandRemoveObject")->Execute();
        EXPECT_EQ(Held(u"Box", name), nullptr) << text::ToUtf8(name);
        return Error(document->GetNode(name, node.Put()));
    };
    EXPECT_EQ(remove(u"Z"), "S_OK");
    EXPECT_FALSE(node);
    EXPECT_EQ(Node(*Open(), u"Z"), nullptr);

    EXPECT_EQ(remove(u"A"), "S_OK");
    ASSERT_TRUE(node);
    EXPECT_EQ(GraphicObjectOf(Node(*Open(), u"A")), Held(u"Station", u"A"));

    EXPECT_EQ(remove(u"Y"), "1252 Node not found");
    EXPECT_NE(Link(*Open(), u"W"), nullptr);
}

TEST_F(DocumentCommandsTest, OperationsOnTheSelectionOrTheNamedObject) {
    OpenObject();
    Open()->SetModified(false);
    // Engine objects the object layer did not make are skipped: nothing runs.
    FSetCurrentNet(Open()->Net());
    const std::u16string stray = u"stray";
    void* strayNode = FCreateNode(0.0, 0.0, FObjectName, stray.c_str(), 0);
    Select({strayNode});
    const auto undisplay = Make(u"CVGCommandUndisplayObject");
    undisplay->Execute();
    EXPECT_FALSE(Open()->IsModified());
    EXPECT_EQ(Open()->ObjectCount(), 7u);

    // A document's event selects nothing; a graphic's selects its object.
    const auto select = Make(u"CVGCommandSelectObject");
    void* b = Node(*Open(), u"B");
    select->ExecuteEvent(1, u"Station", u"B", u"");
    EXPECT_FALSE(FIsSelected(Open()->FirstSpace(), b));
    select->ExecuteEvent(0, u"Station", u"B", u"");
    EXPECT_TRUE(FIsSelected(Open()->FirstSpace(), b));
    EXPECT_TRUE(Open()->IsModified());

    // The selection now holds the stray node and B: only B goes.
    EXPECT_TRUE(undisplay->IsEnabled());
    undisplay->Execute();
    EXPECT_EQ(Held(u"Station", u"B"), nullptr);
    EXPECT_NE(Node(*Open(), u"stray"), nullptr);
}

TEST_F(DocumentCommandsTest, ObjectsAreLoadedAndRefreshedFromTheirRows) {
    OpenObject();
    db->Execute("INSERT INTO stations VALUES ('D', '7', '8', 'd', '')");
    db->Execute("UPDATE stations SET x = '30', label = 'moved' WHERE id = 'A'");
    db->Execute("DELETE FROM stations WHERE id = 'C'");

    const auto load = Make(u"CVGCommandLoadAndDisplayObject");
    load->ExecuteEvent(0, u"Station", u"D", u"");
    ASSERT_NE(Held(u"Station", u"D"), nullptr);
    EXPECT_EQ(At(Node(*Open(), u"D")), std::pair(7.0, 8.0));
    // No row: nothing is made, nothing is kept.
    load->ExecuteEvent(0, u"Station", u"Z", u"");
    EXPECT_EQ(GraphicTable::Instance().Find(*station, u"Z"), nullptr);
    // A name the type holds already is left alone.
    load->ExecuteEvent(0, u"Station", u"A", u"");
    EXPECT_EQ(At(Node(*Open(), u"A")), std::pair(0.0, 0.0));

    const auto refresh = Make(u"CVGCommandRefreshObject");
    refresh->ExecuteEvent(0, u"Station", u"A", u"");
    EXPECT_EQ(Held(u"Station", u"A")->GetUserData(u"Label"), u"moved");
    // A row that is gone leaves its object as it was.
    refresh->ExecuteEvent(0, u"Station", u"C", u"");
    ASSERT_NE(Held(u"Station", u"C"), nullptr);
    EXPECT_EQ(Held(u"Station", u"C")->GetUserData(u"Label"), u"c");
}

} // namespace
} // namespace vesk::documents::testing
