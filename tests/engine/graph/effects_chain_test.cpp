// Graphic effects: direct and group entries written onto every graphic of an object by its
// status, replaced or kept by the rules of the chain.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "graph/graphic_effect.h"
#include "graphics_support.h"
#include "vesk/codes.h"

namespace vesk {
namespace {

// One entry of a chain reduced to what the tests compare: effect code, state and whether a group
// effect owns it. Values are left out and checked separately.
struct Entry {
    int code;
    int state;
    bool group;
    bool operator==(const Entry&) const = default;
};

// Reads the chain from head to tail, so the order of the result is part of each comparison. The
// walk stops at null or on coming back to the graphic, which is the owner of the chain.
std::vector<Entry> Chain(Record* g) {
    std::vector<Entry> out;
    for (Record* e = RecFirstMember(R_OBJGRAPH_EFFDIR, g); e && e != g;
         e = RecNextMember(R_OBJGRAPH_EFFDIR, e))
        out.push_back({RecGetInt(e, A_EFFDIR_TYPEEFF), RecGetInt(e, A_EFFDIR_ETAT),
                       RecGetOwner(R_EFFCLASSE_EFFDIR, e) != nullptr});
    return out;
}

// Group effects are built here as store records; the direct ones are set through the functions
// under test.
class EffectsTest : public testing::GraphicsTest {
  protected:
    Record* Group(int priority) {
        Record* g = RecCreateCLASSE();
        RecSetInt(g, A_CLASSE_PRIOR, priority);
        return g;
    }
    // Passing a symbol or subsymbol name turns the entry into a subsymbol effect. Without names it
    // applies to the whole graphic.
    static Record* GroupEffect(Record* group, int code, int value, const char16_t* symbol = nullptr,
                               const char16_t* sub = nullptr) {
        Record* e = RecCreateEFFCLASSE(group);
        RecSetInt(e, A_EFFCLASSE_TYPEEFF, code);
        RecSetInt(e, A_EFFCLASSE_VALINT, value);
        if (symbol) RecSetString(e, A_EFFCLASSE_NOMFIG, symbol);
        if (sub) RecSetString(e, A_EFFCLASSE_NOMSSFIG, sub);
        return e;
    }
};

TEST_F(EffectsTest, DirectEffectByGraphicStatus) {
    // Start status -> graphic status after two settings of one code, and the chain.
    struct Case {
        int start;
        int after;
        std::vector<Entry> chain;
    };
    // On a displayed, modified or hidden graphic the second setting does not overwrite the first:
    // the new entry goes to the head in state 2 and the old one stays behind it in state 4. On a
    // new, hidden off-screen or refreshed graphic one entry in state 1 is replaced. An obsolete
    // graphic takes no entry.
    const Case cases[] = {
        {kGraphicDisplayed, kGraphicModified, {{FLineColor, 2, false}, {FLineColor, 4, false}}},
        {kGraphicModified, kGraphicModified, {{FLineColor, 2, false}, {FLineColor, 4, false}}},
        {kGraphicHidden, kGraphicHidden, {{FLineColor, 2, false}, {FLineColor, 4, false}}},
        {kGraphicNew, kGraphicNew, {{FLineColor, 1, false}}},
        {kGraphicHiddenOffScreen, kGraphicHiddenOffScreen, {{FLineColor, 1, false}}},
        {kGraphicRefreshed, kGraphicRefreshed, {{FLineColor, 1, false}}},
        {kGraphicObsolete, kGraphicObsolete, {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.start);
        Record* common = NewCommon(T_NOEUD);
        Record* g = AddGraphic(common, space_, c.start);
        // The braces hold the integer, the double and the record in that order, and the kind says
        // which one counts. Two different values are used so that the head shows which setting
        // won.
        SetObjectGraphicEffect(common, FLineColor, kEffectInt, {3});
        SetObjectGraphicEffect(common, FLineColor, kEffectInt, {5});
        EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), c.after);
        EXPECT_EQ(Chain(g), c.chain);
        // The obsolete case has an empty chain and so no head to read. For the others the head
        // must carry the later value, 5, with the floating value left at 0.
        if (!c.chain.empty()) {
            Record* head = RecFirstMember(R_OBJGRAPH_EFFDIR, g);
            EXPECT_EQ(RecGetInt(head, A_EFFDIR_VALINT), 5);
            EXPECT_EQ(RecGetDouble(head, A_EFFDIR_VALFLOAT), 0.0);
        }
    }
}

TEST_F(EffectsTest, PatternModelsAndSymbolsKeepTheirRecords) {
    Record* common = NewCommon(T_ARC);
    Record* g = AddGraphic(common, space_, kGraphicNew);
    Record* m1 = RecCreateTYPEMOTIF();
    Record* m2 = RecCreateTYPEMOTIF();
    // Two different models coexist as two entries in force, in the order they were set. This
    // differs from the colour case, where a second setting on a new graphic replaces the first.
    SetObjectGraphicEffect(common, FPatternModel, kEffectRecord, {0, 0, m1});
    SetObjectGraphicEffect(common, FPatternModel, kEffectRecord, {0, 0, m2});
    EXPECT_EQ(Chain(g), (std::vector<Entry>{{FPatternModel, 1, false}, {FPatternModel, 1, false}}));
    // Members are numbered from 1, so these two lines read the first and the second entry.
    EXPECT_EQ(RecGetOwner(R_TYPEMOTIF_EFFDIR, RecGetNthMember(R_OBJGRAPH_EFFDIR, 1, g)), m1);
    EXPECT_EQ(RecGetOwner(R_TYPEMOTIF_EFFDIR, RecGetNthMember(R_OBJGRAPH_EFFDIR, 2, g)), m2);

    Record* node = NewCommon(T_NOEUD);
    Record* ng = AddGraphic(node, space_, kGraphicNew);
    Record* s1 = RecCreateFIGURINE();
    Record* s2 = RecCreateFIGURINE();
    SetObjectGraphicEffect(node, FSymbol, kEffectRecord, {0, 0, s1});
    // Symbols follow the replacing rule even though the records differ: only the entry for s2 is
    // left.
    SetObjectGraphicEffect(node, FSymbol, kEffectRecord, {0, 0, s2});
    EXPECT_EQ(Chain(ng), (std::vector<Entry>{{FSymbol, 1, false}}));
    EXPECT_EQ(RecGetOwner(R_FIGURINE_EFFDIR, RecFirstMember(R_OBJGRAPH_EFFDIR, ng)), s2);
    EXPECT_EQ(RecFirstMember(R_FIGURINE_EFFDIR, s1), nullptr); // the replaced entry left it
    RecDeleteTYPEMOTIF(m1);
    RecDeleteTYPEMOTIF(m2);
}

TEST_F(EffectsTest, GroupPriorityDecidesWhichGroupEffectStays) {
    // Existing group's priority, new group's priority -> answer and entries left.
    struct Case {
        int existing, incoming, answer;
        int valueInForce;
    };
    // A higher number wins and a tie goes to the newcomer. With 5 against 1 the new effect is
    // turned away with answer 0 and 50 stays; with 5 against 5, or 1 against 5, the answer is 1
    // and 10 takes over.
    const Case cases[] = {{5, 1, 0, 50}, {5, 5, 1, 10}, {1, 5, 1, 10}};
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.existing << " vs " << c.incoming);
        Record* common = NewCommon(T_NOEUD);
        Record* g = AddGraphic(common, space_, kGraphicNew);
        // The first effect has nothing to compete with and must be accepted, otherwise the
        // comparison below would mean nothing.
        ASSERT_EQ(ApplyGroupEffectToObject(common, GroupEffect(Group(c.existing), FLineColor, 50)),
                  1);
        EXPECT_EQ(ApplyGroupEffectToObject(common, GroupEffect(Group(c.incoming), FLineColor, 10)),
                  c.answer);
        // The graphic is new, so the loser is removed or never added, and one group entry remains
        // in force whichever side wins.
        ASSERT_EQ(Chain(g), (std::vector<Entry>{{FLineColor, 1, true}}));
        EXPECT_EQ(RecGetInt(RecFirstMember(R_OBJGRAPH_EFFDIR, g), A_EFFDIR_VALINT), c.valueInForce);
    }
}

TEST_F(EffectsTest, DirectAndGroupEntriesKeepToTheirEndsOfTheChain) {
    Record* common = NewCommon(T_NOEUD);
    Record* g = AddGraphic(common, space_, kGraphicDisplayed);
    Record* group = Group(3);
    ASSERT_EQ(ApplyGroupEffectToObject(common, GroupEffect(group, FLineColor, 7)), 1);
    EXPECT_EQ(RecGetInt(g, A_OBJGRAPH_STATUT), kGraphicModified);
    // The group entry of the same code is already in the chain. A direct setting does not look at
    // it, so both stay and the direct one goes in front.
    SetObjectGraphicEffect(common, FLineColor, kEffectInt, {1});
    SetObjectGraphicEffect(common, FLineWidth, kEffectDouble, {0, 2.5});
    // The same group sets the colour again. Its earlier entry changes to state 4 and the new one
    // is appended in state 2, while the direct colour entry is not touched.
    ASSERT_EQ(ApplyGroupEffectToObject(common, GroupEffect(group, FLineColor, 8)), 1);
    // Own entries at the head, group entries at the tail; neither replaced the other.
    EXPECT_EQ(Chain(g), (std::vector<Entry>{{FLineWidth, 2, false},
                                            {FLineColor, 2, false},
                                            {FLineColor, 4, true},
                                            {FLineColor, 2, true}}));
    // The width was the last direct setting, so it stands at the very head of the chain, before
    // the colour set just earlier.
    EXPECT_EQ(RecGetDouble(RecFirstMember(R_OBJGRAPH_EFFDIR, g), A_EFFDIR_VALFLOAT), 2.5);

    // A hidden graphic takes pending entries but stays hidden.
    Record* hidden = NewCommon(T_NOEUD);
    Record* hg = AddGraphic(hidden, space_, kGraphicHidden);
    // A hidden graphic gets its entry in state 2 like a drawn one, but unlike a displayed graphic
    // it does not change to modified.
    ApplyGroupEffectToObject(hidden, GroupEffect(group, FFillColor, 2));
    EXPECT_EQ(RecGetInt(hg, A_OBJGRAPH_STATUT), kGraphicHidden);
    EXPECT_EQ(Chain(hg), (std::vector<Entry>{{FFillColor, 2, true}}));
}

TEST_F(EffectsTest, SubsymbolEffectsMatchOnBothNames) {
    Record* common = NewCommon(T_NOEUD);
    Record* g = AddGraphic(common, space_, kGraphicNew);
    SetObjectSubsymbolEffect(common, u"A", u"B", FLineColor, kEffectInt, {1});
    SetObjectSubsymbolEffect(common, u"A", u"C", FLineColor, kEffectInt, {2});
    // Matches the first call in both names and replaces it. The second call shares only the symbol
    // name and must survive with its value 2. The new entry goes to the head, which puts B before
    // C.
    SetObjectSubsymbolEffect(common, u"A", u"B", FLineColor, kEffectInt, {3});
    std::vector<std::pair<std::u16string, int>> seen;
    for (Record* e = RecFirstMember(R_OBJGRAPH_EFFSSFIG, g); e && e != g;
         e = RecNextMember(R_OBJGRAPH_EFFSSFIG, e))
        seen.push_back({RecGetString(e, A_EFFSSFIG_NOMSSFIG), RecGetInt(e, A_EFFSSFIG_VALINT)});
    EXPECT_EQ(seen, (std::vector<std::pair<std::u16string, int>>{{u"B", 3}, {u"C", 2}}));

    // An absent name matches an empty one; a refreshed graphic is left alone.
    Record* other = NewCommon(T_NOEUD);
    // One object with a graphic in each of two spaces, so that a single call meets both statuses.
    Record* r = AddGraphic(other, space_, kGraphicRefreshed);
    Record* d = AddGraphic(other, other_, kGraphicDisplayed);
    SetObjectSubsymbolEffect(other, nullptr, u"S", FLineWidth, kEffectDouble, {0, 1.5});
    // If the empty name did not match the absent one, both entries would stay pending. Instead the
    // first is marked for removal behind the new head.
    SetObjectSubsymbolEffect(other, u"", u"S", FLineWidth, kEffectDouble, {0, 2.5});
    EXPECT_EQ(RecFirstMember(R_OBJGRAPH_EFFSSFIG, r), nullptr);
    EXPECT_EQ(RecGetInt(d, A_OBJGRAPH_STATUT), kGraphicModified);
    Record* head = RecFirstMember(R_OBJGRAPH_EFFSSFIG, d);
    EXPECT_EQ(RecGetDouble(head, A_EFFSSFIG_VALFLOAT), 2.5);
    EXPECT_EQ(RecGetInt(head, A_EFFSSFIG_ETAT), kEntryPending);
    EXPECT_EQ(RecGetInt(RecNextMember(R_OBJGRAPH_EFFSSFIG, head), A_EFFSSFIG_ETAT),
              kEntryPendingRemoval);

    // Group subsymbol effects go to the tail and belong to their group effect.
    Record* effect = GroupEffect(Group(1), FLineColor, 9, u"A", u"B");
    ASSERT_EQ(ApplyGroupEffectToObject(common, effect), 1);
    Record* tail = RecLastMember(R_OBJGRAPH_EFFSSFIG, g);
    EXPECT_EQ(RecGetOwner(R_EFFCLASSE_EFFSSFIG, tail), effect);
    EXPECT_EQ(RecGetInt(tail, A_EFFSSFIG_VALINT), 9);
    EXPECT_EQ(std::u16string(RecGetString(tail, A_EFFSSFIG_NOMFIG)), u"A");
}

TEST_F(EffectsTest, RotatingANodeRebuildsItsLinksInEverySpace) {
    Record* a = NewNode();
    Record* b = NewNode();
    Record* link = NewLink(a, b);
    Record* nodeCommon = CommonOf(a, R_OBJAPP_NOEUD);
    Record* linkCommon = CommonOf(link, R_OBJAPP_ARC);
    // The link needs a graphic in both spaces, because the rebuild has to reach each of them and
    // not just one.
    for (Record* s : {space_, other_}) {
        AddGraphic(nodeCommon, s, kGraphicDisplayed);
        AddGraphic(linkCommon, s, kGraphicDisplayed);
    }
    // Turning the node changes where its links end, so each link graphic becomes obsolete and a
    // refreshed copy is put before it.
    SetObjectGraphicEffect(nodeCommon, FRotation, kEffectDouble, {0, 90});
    for (Record* s : {space_, other_})
        EXPECT_EQ(StatusesIn(linkCommon, s),
                  (std::vector<int>{kGraphicRefreshed, kGraphicObsolete}));

    // A colour needs nothing rebuilt.
    Record* c = NewNode();
    // The link has only one node here, so any rebuild could come from nowhere but the coloured
    // node.
    Record* link2 = NewLink(c, nullptr);
    AddGraphic(CommonOf(c, R_OBJAPP_NOEUD), space_, kGraphicDisplayed);
    AddGraphic(CommonOf(link2, R_OBJAPP_ARC), space_, kGraphicDisplayed);
    SetObjectGraphicEffect(CommonOf(c, R_OBJAPP_NOEUD), FLineColor, kEffectInt, {2});
    EXPECT_EQ(StatusesIn(CommonOf(link2, R_OBJAPP_ARC), space_),
              (std::vector<int>{kGraphicDisplayed}));
}

TEST_F(EffectsTest, VectorImageEntriesAreSetInPlace) {
    Record* image = RecCreateFONDPLAN(space_, nullptr);
    SetVectorImageEffect(image, FLineColor, kEffectInt, {4});
    SetVectorImageEffect(image, FLineWidth, kEffectDouble, {0, 1.5});
    // The code is already present, so its entry is reused even though the kind of value changes.
    // The integer 4 must be cleared to 0 when 7.5 is stored, or the entry would hold two values.
    SetVectorImageEffect(image, FLineColor, kEffectDouble, {0, 7.5});
    int count = 0;
    for (Record* e = RecFirstMember(R_FONDPLAN_EFFETFOND, image); e && e != image;
         e = RecNextMember(R_FONDPLAN_EFFETFOND, e)) {
        ++count;
        if (RecGetInt(e, A_EFFETFOND_TYPEEFF) == FLineColor) {
            EXPECT_EQ(RecGetInt(e, A_EFFETFOND_VALINT), 0);
            EXPECT_EQ(RecGetDouble(e, A_EFFETFOND_VALFLOAT), 7.5);
        }
    }
    // Three settings with two different codes leave two entries, as a vector image keeps no
    // pending or replaced ones.
    EXPECT_EQ(count, 2);
}

} // namespace
} // namespace vesk
