// The new-document dialog without widgets: what it lists, what it sends to the generator and
// what the builder reads back, for each document kind.
#include "builders/new_document_dialog.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::spatial::docgen {
namespace {

struct Sent {
    std::vector<std::string> calls;
    DialogGenerator Generator(std::vector<std::u16string> stored) {
        DialogGenerator g;
        g.existingDocuments = [stored] { return stored; };
        g.setBuildMode = [this](std::int16_t m) { calls.push_back("mode " + std::to_string(m)); };
        g.setCurrentSubType = [this](bool on) {
            calls.push_back(on ? "subtype on" : "subtype off");
        };
        g.setCurrentDocName = [this](std::u16string_view n) {
            calls.push_back("name " + std::string(n.begin(), n.end()));
        };
        return g;
    }
};

std::u16string Caption(std::int32_t n) {
    return n == 200   ? u"Document"
           : n == 205 ? u"Direct build"
                      : std::u16string{u'#', char16_t(u'0' + n % 10)};
}

TEST(DocGenDialog, ListsStoredDocumentsAndReadsBackThePick) {
    Sent sent;
    NewDocumentDialog d(Caption);
    d.SetGenerator(sent.Generator({u"7-North-East", u"40000-south", u"9-SOUTH", u"bad"}));
    d.InitDoc(DocumentKind::Cgm);
    EXPECT_EQ(d.caption, u"Document");
    // Only the first "-" parts the id; names equal but for case are listed and keep the first id.
    ASSERT_EQ(d.lstExistingDocuments.ListCount(), 3);
    EXPECT_EQ(d.lstExistingDocuments.List(0), u"North-East");
    EXPECT_EQ(d.lstExistingDocuments.List(2), u"SOUTH");
    EXPECT_FALSE(d.cmdOk.Enabled());
    EXPECT_EQ(d.optBuildMode.Selected(), 0);
    EXPECT_TRUE(d.chkSubType.IsSet());
    EXPECT_TRUE(d.directBuildShown);

    d.lstExistingDocuments.UserSelect(1);
    EXPECT_EQ(d.DocumentName(), u"south");
    EXPECT_EQ(d.DocId(), 40000); // above the 16-bit range
    EXPECT_TRUE(d.cmdOk.Enabled());
    d.lstExistingDocuments.UserSelect(2);
    EXPECT_EQ(d.DocId(), 40000);
    d.optBuildMode.Select(2);
    d.chkSubType.UserClick();
    sent.calls.clear();
    d.cmdOk.UserClick();
    EXPECT_FALSE(d.Shown());
    EXPECT_EQ(sent.calls, (std::vector<std::string>{"name SOUTH"}));
}

TEST(DocGenDialog, TypingCancellingAndTheDynamicKind) {
    Sent sent;
    NewDocumentDialog d(Caption);
    d.SetGenerator(sent.Generator({}));
    d.InitDoc(DocumentKind::Cgm);
    EXPECT_NE(std::find(sent.calls.begin(), sent.calls.end(), "mode 1"), sent.calls.end());
    EXPECT_EQ(sent.calls.back(), "subtype on");
    d.txtDocumentName.UserTypeText(u"x");
    EXPECT_TRUE(d.cmdOk.Enabled());
    EXPECT_EQ(d.DocId(), 0);
    d.txtDocumentName.SetText(u"");
    EXPECT_FALSE(d.cmdOk.Enabled());
    d.txtDocumentName.UserTypeText(u" typed ");
    d.optBuildMode.Select(1);
    EXPECT_EQ(sent.calls.back(), "mode 2");
    sent.calls.clear();
    d.cmdCancel.UserClick();
    EXPECT_EQ(d.DocumentName(), u"");
    EXPECT_FALSE(d.Shown());
    EXPECT_TRUE(sent.calls.empty());

    Sent dynamic;
    NewDocumentDialog dyn(Caption);
    dyn.SetGenerator(dynamic.Generator({u"1-never listed"}));
    dyn.InitDoc(DocumentKind::Dynamic);
    EXPECT_FALSE(dyn.lstExistingDocuments.Visible());
    EXPECT_EQ(dyn.lstExistingDocuments.ListCount(), 0);
    EXPECT_FALSE(dyn.directBuildShown);
    EXPECT_EQ(dyn.height, 3495 - 400);
    dyn.txtDocumentName.UserTypeText(u"live");
    dyn.cmdOk.UserClick();
    EXPECT_EQ(dyn.DocumentName(), u"live");
    EXPECT_EQ(dynamic.calls.back(), "name live");
}

} // namespace
} // namespace vesk::spatial::docgen
