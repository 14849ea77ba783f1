/*
 * Checks the tables and small functions that decide what the panel shows for a node: its row,
 * page, help context, window title, right-click menu and labels. They are called directly with
 * tags, type numbers and texts, so no workspace or tree is needed. The tag leads to a row; where
 * the row's help is 0, the help depends on the object and comes from a separate function for
 * graphic types, properties, attributes or behaviours.
 */
#include "designer/tree/model/labels.h"
#include "designer/tree/model/vocabulary.h"
#include "designer/tree/window/panel_rows.h"
#include "designer/tree/window/tree_window.h"
#include "platform/text/utf.h"

#include <gtest/gtest.h>
#include <string>

namespace vesk::designer::tree {
namespace {

std::string Utf8(std::u16string_view s) {
    return text::ToUtf8(s);
}

// Every tag of the table finds its own row, in the order of comparison, with its help context
// and page; the seven behaviour tags all find row 31.
TEST(PanelRowsTest, EachTagFindsItsRow) {
    // The number is the row's place in the table. Two tags can share a page without sharing a row:
    // Asso shows the graphic type page, and DocAttr and GrAttr both show the attribute page. Rows
    // without a page have an empty page name.
    const struct {
        std::u16string_view tag;
        int number;
        int help;
        Page page;
        const char* infoName;
    } cases[] = {
        {u"Workspace", 1, 1270, Page::Workspace, "InfoWorkspace"},
        {u"DataSources", 2, 1265, Page::None, ""},
        {u"DataSource", 3, 1264, Page::DataSource, "InfoDataSource"},
        {u"Document Types", 4, 1258, Page::None, ""},
        {u"DocType", 5, 1257, Page::DocumentType, "InfoDocumentType"},
        {u"Props", 6, 1219, Page::None, ""},
        {u"Prop", 7, 0, Page::Property, "InfoProperty"},
        {u"AssociatedProperties", 8, 1219, Page::None, ""},
        {u"AssociatedProperty", 9, 1218, Page::AssociatedProperty, "InfoAssociatedProperty"},
        {u"Graphic Types", 10, 1256, Page::None, ""},
        {u"GrType", 11, 0, Page::GraphicType, "InfoGraphicType"},
        {u"FlagMdls", 12, 1208, Page::None, ""},
        {u"FlagMdl", 13, 1207, Page::FlagModel, "InfoFlagModel"},
        {u"PtrnMdls", 14, 1205, Page::None, ""},
        {u"PtrnMdl", 15, 1204, Page::PatternModel, "InfoPatternModel"},
        {u"DocAssos", 16, 1261, Page::None, ""},
        {u"Asso", 17, 0, Page::GraphicType, "InfoGraphicType"},
        {u"DocAttrs", 18, 1343, Page::None, ""},
        {u"DocAttr", 19, 0, Page::Attribute, "InfoAttribute"},
        {u"GrAttrs", 20, 1246, Page::None, ""},
        {u"GrAttr", 21, 0, Page::Attribute, "InfoAttribute"},
        {u"UDatas", 22, 1212, Page::None, ""},
        {u"UData", 23, 1211, Page::AssociatedUserData, "InfoAssociatedUserData"},
        {u"Environment", 24, 1333, Page::None, ""},
        {u"User Attribute Sets", 25, 1267, Page::None, ""},
        {u"User Attribute Set", 26, 1266, Page::UserAttribute, "InfoUserAttribute"},
        {u"User Procedure Sets", 27, 1269, Page::None, ""},
        {u"User Procedure Set", 28, 1268, Page::UserProcedure, "InfoUserProcedure"},
        {u"Bviors", 29, 1331, Page::None, ""},
        {u"GraBvrs", 30, 1320, Page::None, ""},
        {u"GraBvr", 31, 0, Page::Behavior, "InfoBehavior"},
        {u"DocBvr", 31, 0, Page::Behavior, "InfoBehavior"},
        {u"GrpBvr", 31, 0, Page::Behavior, "InfoBehavior"},
        {u"ViewBvr", 31, 0, Page::Behavior, "InfoBehavior"},
        {u"ProBvr", 31, 0, Page::Behavior, "InfoBehavior"},
        {u"FtrBvr", 31, 0, Page::Behavior, "InfoBehavior"},
        {u"UndfBvr", 31, 0, Page::Behavior, "InfoBehavior"},
        {u"ViewBvrs", 32, 1322, Page::None, ""},
        {u"DocBvrs", 33, 1324, Page::None, ""},
        {u"LegBvrs", 34, 1332, Page::None, ""},
        {u"GrpBvrs", 35, 1326, Page::None, ""},
        {u"ProBvrs", 36, 1328, Page::None, ""},
        {u"FtrBvrs", 37, 1330, Page::None, ""},
        {u"UndfBvrs", 38, 1000, Page::None, ""},
    };
    for (const auto& c : cases) {
        const PanelRow* row = FindPanelRow(c.tag);
        // Stops the test on a missing row, since the checks that follow read through the pointer.
        ASSERT_NE(row, nullptr) << Utf8(c.tag);
        EXPECT_EQ(row->number, c.number) << Utf8(c.tag);
        EXPECT_EQ(row->help, c.help) << Utf8(c.tag);
        EXPECT_EQ(row->page, c.page) << Utf8(c.tag);
        EXPECT_EQ(Utf8(InfoName(row->page)), c.infoName) << Utf8(c.tag);
    }
    // The 44 tags above make 38 rows, because seven of them share row 31.
    EXPECT_EQ(PanelRows().size(), 38u);
    // Tags of no row: nothing happens after the panel is hidden.
    for (std::u16string_view t : {u"Assos", u"DocAsso", u"DftEffects", u"ColorMap", u"Others", u"",
                                  u"workspace", u"grtype"})
        EXPECT_EQ(FindPanelRow(t), nullptr) << Utf8(t);
}

TEST(PanelRowsTest, HelpByTheObject) {
    EXPECT_EQ(GraphicTypeHelp(2006, false), 1228);
    EXPECT_EQ(GraphicTypeHelp(2006, true), 1342);
    EXPECT_EQ(GraphicTypeHelp(2004, false), 1226);
    EXPECT_EQ(GraphicTypeHelp(2004, true), 1341);
    EXPECT_EQ(GraphicTypeHelp(2008, false), 1230);
    EXPECT_EQ(GraphicTypeHelp(2008, true), 1340);
    // Type numbers that the function does not know give 0, whatever the flag says.
    EXPECT_EQ(GraphicTypeHelp(1998, false), 0);
    EXPECT_EQ(GraphicTypeHelp(1999, true), 0);
    const struct {
        std::int32_t type;
        int own;
    } properties[] = {{2063, 1220}, {2064, 1221}, {2060, 1222}, {2061, 1223}};
    // The flag outweighs the type: when it is set, each of the four types gets 1218, the same help
    // as the AssociatedProperty row. Without it, each type has its own.
    for (const auto& p : properties) {
        EXPECT_EQ(PropertyHelp(p.type, false), p.own);
        EXPECT_EQ(PropertyHelp(p.type, true), 1218);
    }
    const struct {
        std::int32_t type;
        int document;
        int graphic;
        int icon;
    } attributes[] = {
        {0, 1344, 1249, 18}, {1, 1345, 1247, 19}, {2, 1346, 1248, 20}, {3, 1250, 1250, 21},
        {4, 0, 1252, 22},    {5, 1347, 1251, 23}, {6, 0, 0, 2},        {7, 0, 0, 2},
    };
    // The flag chooses between the help for a document type's attribute and that for a graphic
    // type's. Type 3 has the same help for both, and type 4 has help for graphic types alone. The
    // numbers 6 and 7 are past the known types and get no help and icon 2, the one that group
    // folders carry in the tree.
    for (const auto& a : attributes) {
        EXPECT_EQ(AttributeHelp(a.type, true), a.document) << a.type;
        EXPECT_EQ(AttributeHelp(a.type, false), a.graphic) << a.type;
        EXPECT_EQ(AttributeIcon(a.type), a.icon) << a.type;
    }
    // Indexed by behaviour kind, 0 to 6, in the same numbering that the tree model uses to file
    // behaviours into their folders.
    const int behaviors[] = {1319, 1323, 1325, 1321, 1327, 1329, 1001};
    for (int meta = 0; meta < 7; ++meta)
        EXPECT_EQ(BehaviorHelp(meta), behaviors[meta]);
}

TEST(PanelRowsTest, WorkspaceTitleIsTheFileNameUpToItsFirstIni) {
    // Folders are dropped first, with either kind of slash, so the ".ini" in
    // "/home/a.ini/plant.ini" plays no part. The name is then cut at its first ".ini":
    // "plant.ini.bak" becomes "plant", and "plant.v2.ini" keeps its earlier dot as "plant.v2". The
    // search respects case, so "plant.INI" loses its ending by the rule for the last extension
    // instead.
    const struct {
        std::u16string_view file;
        const char* title;
    } cases[] = {
        {u"C:\\models\\plant.ini", "plant"},
        {u"/home/user/plant.ini", "plant"},
        {u"plant.ini", "plant"},
        {u"/home/user/plant.ini.bak", "plant"},
        {u"/home/my.models/plant.v2.ini", "plant.v2"},
        {u"/home/a.ini/plant.ini", "plant"},
        {u"/home/user/.ini", ""},
        // No ".ini" in the file's own name: its last extension goes.
        {u"/home/user/plant.INI", "plant"},
        {u"/home/a.ini/plant.cfg", "plant"},
        {u"/home/user/plant", "plant"},
        {u"", ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(WorkspaceTitle(c.file)), c.title) << Utf8(c.file);
}

TEST(PanelRowsTest, RightClickMenuByTagAndGroupIcon) {
    // The icon matters for GrType: 6 and 14 lead to the menu for types that are not groups, while
    // the other icons listed lead to the ordinary one. Behaviour folders share one menu and single
    // behaviours another. An empty menu name means that a right click opens nothing.
    const struct {
        std::u16string_view tag;
        int image;
        const char* menu;
    } cases[] = {
        {u"Workspace", 3, "mnuWorkspace"},
        {u"DataSources", 3, "mnuDataSources"},
        {u"DataSource", 29, ""},
        {u"Environment", 3, ""},
        {u"User Attribute Sets", 3, ""},
        {u"User Procedure Set", 31, ""},
        {u"Document Types", 2, "mnuDocumentTypes"},
        {u"DocType", 5, "mnuDocumentType"},
        {u"DocAttrs", 2, "mnuDocumentTypeAttributes"},
        {u"DocAttr", 19, "mnuDocumentTypeAttribute"},
        {u"DocAssos", 2, "mnuDocumentTypeAssociations"},
        {u"Asso", 8, "mnuDocumentTypeAssociation"},
        {u"Graphic Types", 2, "mnuGraphicTypes"},
        {u"GrType", 8, "mnuGraphicType"},
        {u"GrType", 12, "mnuGraphicType"},
        {u"GrType", 16, "mnuGraphicType"},
        {u"GrType", 9, "mnuGraphicType"},
        {u"GrType", 13, "mnuGraphicType"},
        {u"GrType", 6, "mnuNotGroupGraphicType"},
        {u"GrType", 14, "mnuNotGroupGraphicType"},
        {u"GrAttrs", 2, "mnuGraphicTypeAttributes"},
        {u"GrAttr", 22, "mnuGraphicTypeAttribute"},
        {u"Props", 2, "mnuGraphicTypeProperties"},
        {u"Prop", 25, "mnuGraphicTypeProperty"},
        {u"AssociatedProperties", 2, "mnuGraphicTypeAssociatedProperties"},
        {u"AssociatedProperty", 25, "mnuGraphicTypeAssociatedProperty"},
        {u"UDatas", 2, "mnuGraphicTypeAssociatedUserDatas"},
        {u"UData", 35, "mnuGraphicTypeAssociatedUserData"},
        {u"Bviors", 3, "mnuBehaviors"},
        {u"LegBvrs", 3, "mnuBehaviors"},
        {u"UndfBvrs", 3, "mnuBehaviors"},
        {u"FtrBvr", 34, "mnuBehavior"},
        {u"GraBvr", 34, "mnuBehavior"},
        {u"FlagMdls", 3, "mnuFlagModels"},
        {u"FlagMdl", 32, "mnuFlagModel"},
        {u"PtrnMdls", 3, "mnuPatternModels"},
        {u"PtrnMdl", 33, "mnuPatternModel"},
        {u"", 0, ""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Utf8(ContextMenuFor(c.tag, c.image)), c.menu) << Utf8(c.tag) << c.image;
}

TEST(LabelsTest, AssociationAndBehaviorLabels) {
    EXPECT_EQ(MakeAssociationLabel(u"Owner", u"Id"), u"Owner - (Id)");
    // Empty parts are not left out: the separator and brackets stay, so the label keeps its form.
    EXPECT_EQ(MakeAssociationLabel(u"", u""), u" - ()");
    // The name ends at the first " - (", so "A - (b) - (c)" gives "A". A label without that exact
    // sequence, spaces included, comes back whole, as "A-(b)" does; this lets plain names pass
    // through the same function.
    const struct {
        std::u16string_view label;
        std::u16string_view name;
    } names[] = {{u"Owner - (Id)", u"Owner"},
                 {u" - (x)", u""},
                 {u"A - (b) - (c)", u"A"},
                 {u"A-(b)", u"A-(b)"},
                 {u"Width", u"Width"}};
    for (const auto& n : names)
        EXPECT_EQ(NameOfLabel(n.label), n.name);
    EXPECT_EQ(BehaviorLabel(u"LeftClick", u"Pipe"), u"LeftClick-Pipe");
    // Without a type name there is no hyphen either, so the label is just the event.
    EXPECT_EQ(BehaviorLabel(u"CVGOnLoadDocument", u""), u"CVGOnLoadDocument");
    // The split is at the first hyphen. A type name may therefore contain hyphens, as "Pipe-Main"
    // does, but an event name that had one would not come back whole.
    const BehaviorKey key = SplitBehaviorLabel(u"LeftClick-Pipe-Main");
    EXPECT_EQ(key.event, u"LeftClick");
    EXPECT_EQ(key.typeName, u"Pipe-Main");
    // A label with no hyphen gives an empty type name.
    EXPECT_EQ(SplitBehaviorLabel(u"Key0/25/0").typeName, u"");
}

} // namespace
} // namespace vesk::designer::tree
