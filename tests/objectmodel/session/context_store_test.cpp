/*
 * Tests the context store, a single shared set of texts whose keys ignore case. Some keys are
 * computed on reading by asking the installed ContextSources, and setting the net name also tells
 * the sources to switch nets. FakeSources stands behind the store and answers from tables that
 * each test fills. The fixture installs it before a test and afterwards empties the store and puts
 * the previous sources back, because both are shared by the whole process.
 */
#include "session/context_store.h"

#include <gtest/gtest.h>
#include <map>
#include <set>
#include <string>
#include <vector>

namespace vesk::objectmodel {
namespace {

// Sources that answer from tables and record what they were asked.
class FakeSources final : public ContextSources {
  public:
    void MakeNetCurrent(std::u16string_view netName) override {
        if (nets.contains(std::u16string(netName))) currentNet = netName;
    }
    std::optional<int> LinkPortAt(std::u16string_view viewName, double x, double y) override {
        // An unknown view returns before the point is recorded, so picks holds only points asked
        // of known views.
        if (!views.contains(std::u16string(viewName))) return std::nullopt;
        picks.push_back({x, y});
        return 7;
    }
    std::vector<ContextItem> OpenedDocuments() override { return documents; }
    std::vector<ContextItem> SelectedObjects(std::u16string_view viewName) override {
        const auto found = views.find(std::u16string(viewName));
        return found != views.end() ? found->second : std::vector<ContextItem>();
    }
    std::vector<ContextItem> SelectedObjectsInAllViews() override {
        std::vector<ContextItem> all;
        // The map runs in order of view name, which fixes the order of the joined text: the
        // objects of "Net::#::A" come before those of "Other".
        for (const auto& [view, items] : views)
            all.insert(all.end(), items.begin(), items.end());
        return all;
    }

    std::set<std::u16string> nets{u"Net::#::A", u"Net::#::B"};
    std::u16string currentNet;
    std::map<std::u16string, std::vector<ContextItem>> views;
    std::vector<ContextItem> documents;
    std::vector<std::pair<double, double>> picks;
};

class ContextStoreTest : public ::testing::Test {
  protected:
    // Takes the address of sources_, which is declared before previous_ and therefore already
    // constructed.
    ContextStoreTest() : previous_(SetContextSources(&sources_)) {}
    ~ContextStoreTest() override {
        ContextStore::Release();
        // Must happen in the destructor body: sources_ is destroyed right after it, and the
        // installed pointer would then dangle.
        SetContextSources(previous_);
    }
    ContextStore& Store() { return ContextStore::GetInstance(); }

    FakeSources sources_;
    ContextSources* previous_;
};

TEST_F(ContextStoreTest, KeysIgnoreCaseAndTheNetNameMakesTheNetCurrent) {
    Store().SetValue(u"CVG_DocumentName", u"A");
    Store().SetValue(u"cvg_documentname", u"B");
    EXPECT_EQ(Store().GetValue(u"CVG_DOCUMENTNAME"), u"B");
    EXPECT_EQ(Store().GetValue(u"never set"), u"");

    // The switch of nets also works when the key is written in another case.
    Store().SetValue(u"cvg_NETNAME", u"Net::#::B");
    EXPECT_EQ(sources_.currentNet, u"Net::#::B");
    EXPECT_EQ(Store().GetValue(u"CVG_NetName"), u"Net::#::B");
    // A name that is no net is stored all the same and leaves the current net.
    Store().SetValue(u"CVG_NetName", u"nowhere");
    EXPECT_EQ(sources_.currentNet, u"Net::#::B");
    EXPECT_EQ(Store().GetValue(u"CVG_NetName"), u"nowhere");
}

TEST_F(ContextStoreTest, KeysOfEveryLengthAreFoundAndOthersOfTheirLengthAreNot) {
    // Long keys share their length mark: each must still be told from the others.
    for (const std::size_t length : {1, 2, 62, 63, 64, 65, 300}) {
        // The value is "v" and the last digit of the length, so 63 stores "v3" and 300 stores
        // "v0". A mix-up between the neighbouring lengths 62 to 65 would show as a wrong digit.
        std::u16string key(length, u'k');
        Store().SetValue(key, u"v" + std::u16string(1, static_cast<char16_t>(u'0' + length % 10)));
    }
    for (const std::size_t length : {1, 2, 62, 63, 64, 65, 300}) {
        std::u16string key(length, u'K');
        EXPECT_EQ(Store().GetValue(key),
                  u"v" + std::u16string(1, static_cast<char16_t>(u'0' + length % 10)))
            << length;
        // Same length and same start, different last character: a match on length or prefix alone
        // would wrongly find the stored value.
        key.back() = u'x';
        EXPECT_EQ(Store().GetValue(key), u"") << length;
    }
    EXPECT_EQ(Store().GetValue(std::u16string(3, u'k')), u"");
    EXPECT_EQ(Store().GetValue(std::u16string(66, u'k')), u"");
    Store().Clear();
    EXPECT_EQ(Store().GetValue(u"k"), u"");
    EXPECT_EQ(Store().GetValue(std::u16string(64, u'k')), u"");
}

TEST_F(ContextStoreTest, RestoreGivesBackTheSavedValuesAndNet) {
    Store().SetValue(u"CVG_NetName", u"Net::#::A");
    Store().SetValue(u"CVG_X", u"1.5");
    // The copy is separate from the live values, so the two Clear calls below do not touch it.
    Store().Save();
    Store().Clear();
    EXPECT_EQ(Store().GetValue(u"CVG_X"), u"");
    Store().SetValue(u"CVG_NetName", u"Net::#::B");
    Store().SetValue(u"CVG_Nested", u"yes");
    Store().Clear();
    Store().Restore();
    // Restoring the net name also makes that net current again, just as setting it does.
    EXPECT_EQ(sources_.currentNet, u"Net::#::A");
    EXPECT_EQ(Store().GetValue(u"CVG_X"), u"1.5");
    EXPECT_EQ(Store().GetValue(u"CVG_Nested"), u"");
    // The saved copy stays for another restore.
    Store().SetValue(u"CVG_X", u"9");
    Store().Restore();
    EXPECT_EQ(Store().GetValue(u"CVG_X"), u"1.5");
}

TEST_F(ContextStoreTest, ComputedKeys) {
    sources_.views[u"Net::#::A"] = {{u"n1", u"T1"}, {u"n2", u"T2"}};
    sources_.views[u"Other"] = {{u"n3", u"T3"}};
    sources_.documents = {{u"Net", u"A"}, {u"Net", u"B"}};
    Store().SetValue(u"CVG_ViewName", u"Net::#::A");
    // A decimal comma is accepted: "2,5" reaches the sources as 2.5, as the check on the first
    // pick shows.
    Store().SetValue(u"CVG_X", u"2,5");
    Store().SetValue(u"CVG_Y", u"-4");
    const struct {
        std::u16string_view key, value;
    } cases[] = {
        {u"CVG_LinkPort", u"7"},
        {u"cvg_linkport", u"7"},
        {u"CVG_SelectedObjectsInCurrentView", u"n1::#::T1::&::n2::#::T2"},
        {u"CVG_SelectedObjectsInAllViews", u"n1::#::T1::&::n2::#::T2::&::n3::#::T3"},
        {u"CVG_OpenedNetNames", u"Net::#::A::&::Net::#::B"},
        {u"CVG_Unknown", u""},
    };
    for (const auto& c : cases)
        EXPECT_EQ(Store().GetValue(c.key), c.value) << std::string(c.key.begin(), c.key.end());
    // Guards the call to front() below, which is undefined on an empty vector.
    ASSERT_FALSE(sources_.picks.empty());
    EXPECT_EQ(sources_.picks.front(), std::make_pair(2.5, -4.0));

    // Without that view the view's keys are empty.
    Store().SetValue(u"CVG_ViewName", u"gone");
    EXPECT_EQ(Store().GetValue(u"CVG_LinkPort"), u"");
    EXPECT_EQ(Store().GetValue(u"CVG_SelectedObjectsInCurrentView"), u"");
}

TEST_F(ContextStoreTest, OnlyANonEmptyStoredValueHidesAComputedOne) {
    Store().SetValue(u"CVG_ViewName", u"Net::#::A");
    // The view needs an entry, even one with no selection, because LinkPortAt gives no port for an
    // unknown view.
    sources_.views[u"Net::#::A"] = {};
    Store().SetValue(u"CVG_LinkPort", u"");
    EXPECT_EQ(Store().GetValue(u"CVG_LinkPort"), u"7");
    Store().SetValue(u"CVG_LinkPort", u"3");
    EXPECT_EQ(Store().GetValue(u"CVG_LinkPort"), u"3");
}

TEST_F(ContextStoreTest, ReleaseEmptiesTheStore) {
    Store().SetValue(u"CVG_X", u"1");
    Store().Save();
    ContextStore::Release();
    // Release drops the saved copy along with the live values, so there is nothing to bring back.
    // GetInstance gives a usable store again afterwards.
    Store().Restore();
    EXPECT_EQ(Store().GetValue(u"CVG_X"), u"");
}

// Uses no fixture and so installs no sources. It relies on the fixture above having put back what
// it found. Plain values can still be set, while computed keys read as empty.
TEST(ContextStoreWithoutSources, ComputesNothing) {
    ContextStore& store = ContextStore::GetInstance();
    store.SetValue(u"CVG_NetName", u"x");
    store.SetValue(u"CVG_ViewName", u"v");
    EXPECT_EQ(store.GetValue(u"CVG_LinkPort"), u"");
    EXPECT_EQ(store.GetValue(u"CVG_SelectedObjectsInAllViews"), u"");
    ContextStore::Release();
}

} // namespace
} // namespace vesk::objectmodel
