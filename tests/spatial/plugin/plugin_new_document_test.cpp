// The new-document dialog's model over stored schemas: the type box, a quote in a type, the
// rows by identifier, sorting and the Create rule.
#include "plugin_fixture.h"
#include "spatial/plugin/document_dialog.h"
#include "spatial/plugin/new_document_model.h"

namespace vesk::plugin {
namespace {

// Checks how stored schemas are listed and picked for a new or an opened document, first on the
// model alone and then through the dialog's controls. The fixture writes the schemas straight into
// the table; choosing a type fills the model's rows, sorting reorders them, and taking a row puts
// its name in the box and remembers which schema it was. Rows exist only while a type is chosen,
// so a test chooses one before it sorts or takes. The derived fixture sends simulated clicks and
// typing through the same data.
class PluginNewDocument : public testing::PluginDatabase {
  protected:
    void SetUp() override {
        PluginDatabase::SetUp();
        // The order matters: "b-main" v2 goes in before v1, and the first stored is the one
        // listed. The quote in "O'Neil's" would end a text literal early if the type were pasted
        // into a statement.
        for (auto [type, name, version] :
             {std::tuple{"Water", "b-main", "v2"}, std::tuple{"Water", "a-side", "v9"},
              std::tuple{"Water", "b-main", "v1"}, std::tuple{"O'Neil's", "quoted", ""},
              std::tuple{"Gas", "gas-1", ""}}) {
            // Rows written directly: two schemas of one name and type can exist in old tables.
            db->Execute("INSERT INTO KVR_SCHEMA (SCHEMA_TYPE_NAME, SCHEMA_NAME, VERSION_NAME) "
                        "VALUES (?, ?, ?)",
                        std::vector<data::OwnedValue>{data::OwnedValue::Text(type),
                                                      data::OwnedValue::Text(name),
                                                      data::OwnedValue::Text(version)});
        }
    }
    // Gas has a stored schema but is not among these types, so "gas-1" can show up only under the
    // TEST type.
    NewDocumentModel Model() {
        return NewDocumentModel(db.get(),
                                {{"Water", "Fixed.Water", "Water mains", true, false},
                                 {"O'Neil's", "Fixed.Quote", "", true, false},
                                 {"TEST", "Fixed.Test", "", true, false}},
                                [this](const std::string& m) { messages.push_back(m); });
    }
    // An empty version leaves the slash at the end, as in "quoted/".
    static std::vector<std::string> Names(const NewDocumentModel& m) {
        std::vector<std::string> out;
        for (const auto& r : m.Rows())
            out.push_back(r.name + "/" + r.version);
        return out;
    }
};

TEST_P(PluginNewDocument, TypeBoxListsTheSchemasOfTheChosenType) {
    NewDocumentModel m = Model();
    // An entry shows the description, or the type's name where the description is empty.
    EXPECT_EQ(m.TypeEntries(), (std::vector<std::string>{"Water mains", "O'Neil's", "TEST"}));
    EXPECT_TRUE(m.Rows().empty());
    // The number is a position in TypeEntries.
    m.ChooseType(0);
    // One row per name: of two schemas of one name the first stored.
    EXPECT_EQ(Names(m), (std::vector<std::string>{"a-side/v9", "b-main/v2"}));
    m.ChooseType(1);
    EXPECT_EQ(Names(m), std::vector<std::string>{"quoted/"});
    EXPECT_EQ(m.DocType(), "O'Neil's");
    m.ChooseType(2);
    // Five schemas are stored and four are listed, because the two named "b-main" count as one
    // here too.
    EXPECT_EQ(Names(m), (std::vector<std::string>{"a-side/v9", "b-main/v2", "gas-1/", "quoted/"}))
        << "a test type lists the schemas of every type";
    EXPECT_EQ(m.DocType(), "TEST");
    // Text that matches no entry is a normal state and not an error: the type is null, the rows
    // are gone and no message is sent.
    m.TypeText("Nothing like it");
    EXPECT_EQ(m.CurrentType(), nullptr);
    EXPECT_TRUE(m.Rows().empty());
    EXPECT_EQ(m.DocType(), "");
    EXPECT_EQ(m.ClassId(), "");
    EXPECT_TRUE(messages.empty());
}

TEST_P(PluginNewDocument, SortingByAColumnAndBack) {
    NewDocumentModel m = Model();
    m.ChooseType(0);
    // Column 1 is the version: v2 comes before v9 at first, and the same column again turns the
    // order round.
    m.SortBy(1);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"b-main/v2", "a-side/v9"}));
    m.SortBy(1);
    EXPECT_EQ(Names(m), (std::vector<std::string>{"a-side/v9", "b-main/v2"}));
    // A different column starts in ascending order, whatever the direction of the one before.
    m.SortBy(0);
    EXPECT_EQ(Names(m).front(), "a-side/v9");
}

TEST_P(PluginNewDocument, TakingARowAndTheCreateRule) {
    NewDocumentModel m = Model();
    m.SetName("typed");
    EXPECT_FALSE(m.CreateEnabled()) << "no type yet";
    m.ChooseType(0);
    EXPECT_EQ(m.Name(), "") << "a type change empties the name";
    EXPECT_FALSE(m.CreateEnabled());
    m.SortBy(1);
    // The number refers to the rows as now sorted; before the sort by version, row 0 was "a-side".
    m.TakeRow(0); // b-main/v2
    EXPECT_TRUE(m.CreateEnabled());
    ASSERT_TRUE(m.Taken());
    EXPECT_EQ(m.Taken()->name, "b-main");
    EXPECT_EQ(m.Taken()->version, "v2");
    const int taken_id = m.Taken()->schema_id;
    m.SetName("b-main2");
    // So Taken alone does not say that the name in the box is the stored one; the two have to be
    // compared.
    EXPECT_EQ(m.Taken()->schema_id, taken_id) << "the taken row stays while a name is typed";
    // Another type forgets the row taken before.
    m.ChooseType(1);
    // Typing the name of the earlier row does not bring it back; a row has to be taken again.
    m.SetName("b-main");
    EXPECT_FALSE(m.Taken());
    m.TypeText("free text");
    m.SetName("x");
    // The rule looks at the text of the boxes and not at a match, so Create can be enabled while
    // DocType is empty.
    EXPECT_TRUE(m.CreateEnabled()) << "both boxes hold text";
    EXPECT_EQ(m.DocType(), "");
}

TEST_P(PluginNewDocument, OpeningOffersEveryTypeOnce) {
    // Gas has the description of Water in another case, so the two make one entry. O'Neil's has no
    // description and is flagged for tracing alone, yet it can be opened.
    db->Execute("INSERT INTO KVR_SCHEMA_TYPE VALUES ('Water', 'P', 'Water mains', 'T', 'T'), "
                "('Gas', 'P', 'water MAINS', 'T', NULL), ('O''Neil''s', 'P', NULL, NULL, 'T')");
    SchemaTypes types;
    types.Load(*db, {"Water", "Gas", "O'Neil's"});
    NewDocumentModel m(db.get(), TypesForOpening(types), [](const std::string&) {});
    EXPECT_EQ(m.TypeEntries(), (std::vector<std::string>{"Water mains", "O'Neil's"}));
    // Position 1 is O'Neil's because the repeated description took no place in the list.
    m.ChooseType(1);
    ASSERT_EQ(Names(m), std::vector<std::string>{"quoted/"});
    m.TakeRow(0);
    EXPECT_TRUE(m.CreateEnabled());
    EXPECT_EQ(m.DocType(), "O'Neil's");
}

// Each test of the suite runs once on each back end.
INSTANTIATE_TEST_SUITE_P(Backends, PluginNewDocument,
                         ::testing::Values(data::Backend::Sqlite, data::Backend::Postgres),
                         data::testing::BackendName);

// The dialogs' controls over the model: what a user's clicks in the list and the boxes do.
class PluginDocumentDialog : public PluginNewDocument {
  protected:
    std::unique_ptr<DocumentDialog> Dialog(DocumentDialogKind kind) {
        return std::make_unique<DocumentDialog>(
            kind, db.get(),
            std::vector<SchemaType>{{"Water", "Fixed.Water", "Water mains", true, false},
                                    {"O'Neil's", "Fixed.Quote", "", true, false}},
            [this](const std::string& m) { messages.push_back(m); });
    }
    // Clicks (twice for a double click) in the middle of a cell of the list.
    static void ClickCell(forms::Grid& list, int row, int col, bool twice = false) {
        // Clicks carry both the cell and a point, so the point is taken from the middle of the
        // same cell to agree with it.
        const forms::Rect r = list.CellRect(row, col);
        const int x = r.left + r.width / 2, y = r.top + r.height / 2;
        list.UserClick(row, col, 1, 0, x, y);
        // A double click arrives after an ordinary click, as from a real mouse, so the row is
        // already taken when it comes.
        if (twice) list.UserDoubleClick(row, col, x, y);
    }
    static std::vector<std::u16string> Column(const forms::Grid& list, int col) {
        std::vector<std::u16string> out;
        // Row 0 is the header, so row 1 of the list is row 0 of the model.
        for (int r = 1; r < list.Rows(); ++r)
            out.push_back(list.TextMatrix(r, col));
        return out;
    }
};

TEST_P(PluginDocumentDialog, NewDialogTakesARowTypesANameAndAccepts) {
    auto d = Dialog(DocumentDialogKind::New);
    EXPECT_EQ(d->Title(), u"New document");
    EXPECT_EQ(d->ok.Caption(), u"Create");
    EXPECT_EQ(d->list.TextMatrix(0, 0), u"Document");
    EXPECT_EQ(d->type_box.ListCount(), 2);
    EXPECT_FALSE(d->ok.Enabled());
    d->name_box.UserTypeText(u"typed");
    EXPECT_FALSE(d->ok.Enabled()) << "no type chosen";

    // Selecting an entry goes through the same type change as in the model, so the name typed
    // before is lost and the list is filled.
    d->type_box.UserSelect(0);
    EXPECT_EQ(d->name_box.Text(), u"") << "a type change empties the name";
    EXPECT_EQ(Column(d->list, 0), (std::vector<std::u16string>{u"a-side", u"b-main"}));
    // A click on the version header sorts by versions, a second one reverses them.
    ClickCell(d->list, 0, 1);
    EXPECT_EQ(Column(d->list, 1), (std::vector<std::u16string>{u"v2", u"v9"}));
    ClickCell(d->list, 0, 1);
    EXPECT_EQ(Column(d->list, 1), (std::vector<std::u16string>{u"v9", u"v2"}));

    // The versions now run v9, v2, so the second row below the header is "b-main".
    ClickCell(d->list, 2, 0); // b-main v2
    EXPECT_EQ(d->name_box.Text(), u"b-main");
    EXPECT_TRUE(d->ok.Enabled());
    d->ok.UserClick();
    EXPECT_FALSE(d->Shown());
    EXPECT_FALSE(d->IsCancel());
    // The choice is read after the dialog has closed, so it must outlast the closing.
    ASSERT_TRUE(d->Chosen());
    EXPECT_EQ(d->Chosen()->version, "v2");
    EXPECT_EQ(d->DocType(), "Water");
    EXPECT_EQ(d->ClassId(), "Fixed.Water");
    EXPECT_EQ(d->DocName(), "b-main");

    // Shown again after a No: the entries stay; an edited name is a new schema's.
    d->ShowAgain();
    // "b-main" has six characters, so the caret goes to its end and the typed "2" is appended.
    d->name_box.SetSelStart(6);
    d->name_box.UserTypeText(u"2");
    EXPECT_EQ(d->DocName(), "b-main2");
    EXPECT_TRUE(messages.empty());
}

TEST_P(PluginDocumentDialog, OpenDialogNamesOnlyFromARowAndDoubleClickOpens) {
    auto d = Dialog(DocumentDialogKind::Open);
    EXPECT_EQ(d->Title(), u"Open a document");
    EXPECT_TRUE(d->name_box.Locked());
    // Typing the full text of an entry chooses it just as picking it from the list does.
    d->type_box.UserType(u"O'Neil's");
    EXPECT_EQ(Column(d->list, 0), std::vector<std::u16string>{u"quoted"});
    EXPECT_FALSE(d->ok.Enabled());
    // The double click takes the row and accepts the dialog without the button, which was still
    // disabled a line before.
    ClickCell(d->list, 1, 0, true);
    EXPECT_FALSE(d->Shown());
    ASSERT_TRUE(d->Chosen());
    EXPECT_EQ(d->Chosen()->name, "quoted");
    EXPECT_EQ(d->DocType(), "O'Neil's");

    // A type naming no entry lists nothing, and a click on the empty row takes nothing.
    auto e = Dialog(DocumentDialogKind::Open);
    e->type_box.UserType(u"Nothing like it");
    // The list shows a blank row even with no schemas, so this click does land on a cell; it must
    // neither close the dialog nor fill the name.
    ClickCell(e->list, 1, 0, true);
    EXPECT_TRUE(e->Shown());
    EXPECT_EQ(e->name_box.Text(), u"");
    e->cancel.UserClick();
    EXPECT_TRUE(e->IsCancel());
    EXPECT_FALSE(e->Chosen());
}

TEST(PluginDocumentDialogLayout, ControlsStayInsideTheWindowWithoutOverlapping) {
    for (DocumentDialogKind kind : {DocumentDialogKind::Open, DocumentDialogKind::New}) {
        const DocumentLayout l = LayoutOf(kind);
        const std::vector<forms::Rect> all{l.type_caption, l.type_box, l.name_caption, l.name,
                                           l.list_caption, l.list,     l.ok,           l.cancel};
        for (std::size_t i = 0; i < all.size(); ++i) {
            const forms::Rect& a = all[i];
            EXPECT_GE(a.left, 0);
            EXPECT_LE(a.left + a.width, l.client.width) << i;
            EXPECT_LE(a.top + a.height, l.client.height) << i;
            // Starting at i + 1 compares each pair once: 28 pairs for the eight rectangles.
            for (std::size_t j = i + 1; j < all.size(); ++j) {
                const forms::Rect& b = all[j];
                // Two rectangles are apart if one ends where the other begins, or earlier, on
                // either axis. Touching is allowed: left 10 with width 20 beside left 30 passes.
                const bool apart = a.left + a.width <= b.left || b.left + b.width <= a.left ||
                                   a.top + a.height <= b.top || b.top + b.height <= a.top;
                EXPECT_TRUE(apart) << i << " overlaps " << j;
            }
        }
    }
}

// The derived fixture forms a suite of its own, so the instantiation for PluginNewDocument does
// not cover these tests.
INSTANTIATE_TEST_SUITE_P(Backends, PluginDocumentDialog,
                         ::testing::Values(data::Backend::Sqlite, data::Backend::Postgres),
                         data::testing::BackendName);

} // namespace
} // namespace vesk::plugin
