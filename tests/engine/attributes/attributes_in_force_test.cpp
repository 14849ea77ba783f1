// An element's own attribute values and the values in force, as the element, its filters and its
// groups set them, and the small services around them.
#include <gtest/gtest.h>

#include <string>

#include "attributes/entries/attribute_entries.h"
#include "attributes_support.h"
#include "graph/context_services.h"
#include "graph/graphic_effect.h"
#include "graph/open/engine_defaults.h"
#include "graph/open/predefined.h"

namespace vesk::testing {
namespace {

// Short names keep the composition table below readable as a table.
constexpr int kH = kSymmetryHorizontal;
constexpr int kV = kSymmetryVertical;
constexpr int kC = kSymmetryCentered;

// Puts values on an element from two sides, its own (Own, OwnInt) and a group's (GroupEntry), and
// reads them back through the two readers: Current for what is in force and OwnValue for what the
// element itself set.
class InForceTest : public AttributesTest {
  protected:
    // The element's graphic in the default space, where the tests place and read graphic entries
    // directly.
    static Record* Master(void* object) {
        return FindObjectGraphic(Common(object), GetDefaultSpace());
    }
    // The kind passed must name the member that was filled: kEffectDouble with d here, kEffectInt
    // with i in OwnInt.
    static void Own(void* object, int code, double d) {
        EffectValue v;
        v.d = d;
        SetObjectGraphicEffect(Common(object), code, kEffectDouble, v);
    }
    static void OwnInt(void* object, int code, int i) {
        EffectValue v;
        v.i = i;
        SetObjectGraphicEffect(Common(object), code, kEffectInt, v);
    }
    // A group entry at the tail of the object's entries, as a group applies it.
    Record* GroupEntry(void* object, int code, int i, double d) {
        Record* group = Group(T_NOEUD);
        // Each call takes a higher priority than the last, 900, 901 and so on, so no two groups
        // made here tie.
        RecSetInt(group, A_CLASSE_PRIOR, 900 + groups_++);
        // The object becomes a member before the effect is applied, as it would be with a real
        // group.
        Join(group, object);
        Record* effect = RecCreateEFFCLASSE(group);
        RecSetInt(effect, A_EFFCLASSE_TYPEEFF, code);
        // Both value fields are filled and the attribute code decides which one counts; callers
        // pass 0 for the other.
        RecSetInt(effect, A_EFFCLASSE_VALINT, i);
        RecSetDouble(effect, A_EFFCLASSE_VALFLOAT, d);
        EXPECT_EQ(ApplyGroupEffectToObject(Common(object), effect), 1);
        return group;
    }
    struct Read {
        int result;
        FEventParameter value;
    };
    // The record starts as 7 everywhere, so that what the reader leaves alone shows.
    static Read ReadWith(int (*reader)(void*, int, FEventParameter*), void* object, int code) {
        Read r{};
        r.value.kind = 7;
        r.value.integer = 7;
        r.result = reader(object, code, &r.value);
        return r;
    }
    static Read Current(void* object, int code) {
        return ReadWith(FGetObjectCurrentAttribute, object, code);
    }
    static Read OwnValue(void* object, int code) {
        return ReadWith(FGetObjectAttribute, object, code);
    }
    int groups_ = 0;
};

// Two different reflections give the third, for instance horizontal with vertical gives centred,
// and the same one twice gives -1, no symmetry at all.
TEST(CombineSymmetriesTest, ComposesReflections) {
    // Values that are no symmetry count as "none" and leave the other argument as it was, on
    // either side.
    const int others[] = {-1, 0, 2042};
    const int table[3][3] = {{-1, kC, kV}, {kC, -1, kH}, {kV, kH, -1}};
    const int values[] = {kH, kV, kC};
    for (int a = 0; a < 3; ++a) {
        for (int b = 0; b < 3; ++b)
            EXPECT_EQ(CombineSymmetries(values[a], values[b]), table[a][b]) << a << " " << b;
        for (int other : others) {
            EXPECT_EQ(CombineSymmetries(values[a], other), values[a]) << other;
            EXPECT_EQ(CombineSymmetries(other, values[a]), values[a]) << other;
        }
    }
    EXPECT_EQ(CombineSymmetries(-1, 0), 0);
}

// Rotations add up, scalings multiply and symmetries compose over own and group entries; the own
// reader sees only what the element set.
TEST_F(InForceTest, CombinedCodesAddUpOverEverySource) {
    void* a = FCreateNode(0.0, 0.0, 0);
    void* b = FCreateNode(5.0, 0.0, 0);
    void* bare = FCreateNode(9.0, 0.0, 0);
    Own(a, FRotation, 30.0);
    GroupEntry(a, FRotation, 0, 15.0);
    // The combined scaling acts on both axes and the group's entry on x alone: x is 2.0 * 1.5 =
    // 3.0 and y stays 2.0. The element has no FXScaling entry of its own, so the own reader finds
    // none.
    Own(a, FXYScaling, 2.0);
    GroupEntry(a, FXScaling, 0, 1.5);
    OwnInt(a, FSymmetry, kH);
    GroupEntry(a, FSymmetry, kV, 0);
    OwnInt(b, FSymmetry, kH);
    // The same reflection from both sources cancels out, so nothing is in force although the own
    // entry is still there to be read.
    GroupEntry(b, FSymmetry, kH, 0);
    struct Case {
        const char* what;
        void* object;
        int code;
        bool own;
        int result, kind;
        double value;
    };
    // With no entries, rotation and scaling read as their neutral values 0.0 and 1.0 with result
    // 1, while a missing symmetry gives result 0 and kind -1. The own reader has no neutral values
    // and reports every missing entry as absent.
    const Case cases[] = {
        {"rotation in force", a, FRotation, false, 1, 2, 45.0},
        {"own rotation", a, FRotation, true, 1, 2, 30.0},
        {"x scaling in force", a, FXScaling, false, 1, 2, 3.0},
        {"y scaling in force", a, FYScaling, false, 1, 2, 2.0},
        {"xy scaling in force", a, FXYScaling, false, 1, 2, 2.0},
        {"own x scaling", a, FXScaling, true, 0, -1, 0},
        {"symmetries composed", a, FSymmetry, false, 1, 1, kC},
        {"own symmetry", a, FSymmetry, true, 1, 1, kH},
        {"symmetries cancel", b, FSymmetry, false, 0, -1, 0},
        {"own symmetry kept", b, FSymmetry, true, 1, 1, kH},
        {"no rotation in force", bare, FRotation, false, 1, 2, 0.0},
        {"no own rotation", bare, FRotation, true, 0, -1, 0},
        {"no scaling in force", bare, FYScaling, false, 1, 2, 1.0},
    };
    // Only the member that belongs to the kind is compared; for kind -1 the result and the kind
    // say everything.
    for (const Case& c : cases) {
        const Read r = c.own ? OwnValue(c.object, c.code) : Current(c.object, c.code);
        EXPECT_EQ(r.result, c.result) << c.what;
        EXPECT_EQ(r.value.kind, c.kind) << c.what;
        if (c.kind == 2) {
            EXPECT_DOUBLE_EQ(r.value.real, c.value) << c.what;
        }
        if (c.kind == 1) {
            EXPECT_EQ(r.value.integer, c.value) << c.what;
        }
    }
    EXPECT_EQ(FErrorCode, 0);
}

// The first entry in force wins: own over group; entries inactive, withdrawn or superseded are
// never read, whatever their place.
TEST_F(InForceTest, OnlyEntriesInForceAreRead) {
    void* node = FCreateNode(0.0, 0.0, 0);
    // The group's 4 is the answer the inactive entries below must not disturb.
    GroupEntry(node, FLineColor, 4, 0);
    EXPECT_EQ(Current(node, FLineColor).value.integer, 4);
    EXPECT_EQ(OwnValue(node, FLineColor).result, 0);
    for (int state : {kEntryWithdrawn, kEntryPendingWithdraw, kEntryPendingRemoval}) {
        // Made directly on the graphic with no group behind it, so only its state keeps it from
        // counting as an own entry. The entries of earlier rounds stay, and by the last round
        // three of them have to be skipped.
        Record* e = RecCreateEFFDIR(Master(node));
        RecSetInt(e, A_EFFDIR_TYPEEFF, FLineColor);
        RecSetInt(e, A_EFFDIR_VALINT, 20 + state);
        RecSetInt(e, A_EFFDIR_ETAT, state);
        EXPECT_EQ(Current(node, FLineColor).value.integer, 4) << state;
        EXPECT_EQ(OwnValue(node, FLineColor).result, 0) << state;
    }
    // An own entry in force now beats the group's 4 and is also what the own reader returns.
    OwnInt(node, FLineColor, 9);
    EXPECT_EQ(Current(node, FLineColor).value.integer, 9);
    EXPECT_EQ(OwnValue(node, FLineColor).value.integer, 9);
    OwnInt(node, FSeparator, 0x1007C);
    const Read sep = Current(node, FSeparator);
    EXPECT_EQ(sep.value.kind, 5);
    // Only the low 16 bits of 0x1007C fit the short value, so 0x7C comes back.
    EXPECT_EQ(sep.value.shortValue, 0x7Cu);
}

TEST_F(InForceTest, SymbolNamesAndTheNullSymbol) {
    void* node = FCreateNode(0.0, 0.0, 0);
    // The engine's default symbol stands for "no symbol" and must be reported as unset, not by
    // name.
    SetNodeGraphicSymbol(Master(node), GetEngineDefaultSymbol());
    EXPECT_EQ(Current(node, FSymbol).result, 0);
    EXPECT_EQ(Current(node, FSymbol).value.kind, -1);
    Record* valve = CreateNamedSymbol(u"valve");
    SetNodeGraphicSymbol(Master(node), valve);
    const Read r = Current(node, FSymbol);
    // Fatal on failure, because the next lines read text that is only there when the call
    // succeeded.
    ASSERT_EQ(r.result, 1);
    EXPECT_EQ(r.value.kind, 3);
    EXPECT_EQ(std::u16string(r.value.text), u"valve");
    // No own FSymbol entry: the symbol came from outside the element's own entries.
    EXPECT_EQ(OwnValue(node, FSymbol).result, 0);
    // The same symbol set as an effect does leave an own entry, and the own reader then gives its
    // name.
    EffectValue v;
    v.record = valve;
    SetObjectGraphicEffect(Common(node), FSymbol, kEffectRecord, v);
    EXPECT_EQ(std::u16string(OwnValue(node, FSymbol).value.text), u"valve");
}

TEST_F(InForceTest, RecordFieldsByKind) {
    void* a = FCreateNode(1.5, 2.5, 0);
    void* b = FCreateNode(4.0, 0.0, FObjectName, u"b", FObjectNumber, 12, 0);
    void* link = Link(a, b);
    // Port -1 means that there is no port: the read gives result 0 and kind -1, but the integer
    // still carries the -1.
    RecSetInt(R(link), A_ARC_PORIG, -1);
    RecSetInt(R(link), A_ARC_PEXT, 3);
    // A link whose ports are left alone reads port 0 with result 1, the node itself, which differs
    // from having no port.
    void* plain = Link(b, a);
    RecSetInt(R(link), A_ARC_TYPEFLECHE, F_EXTREMITY);
    struct Case {
        const char* what;
        void* object;
        int code;
        int result, kind;
        double value;
        // Only looked at for kind 3, so the other rows leave it null.
        const char16_t* text;
    };
    const Case cases[] = {
        {"unnamed", a, FObjectName, 1, 3, 0, u""},
        {"named", b, FObjectName, 1, 3, 0, u"b"},
        {"number", b, FObjectNumber, 1, 1, 12, nullptr},
        {"x", a, 1168, 1, 2, 1.5, nullptr},
        {"y", a, 1169, 1, 2, 2.5, nullptr},
        {"origin port -1", link, FOriginPortNumber, 0, -1, -1, nullptr},
        {"the node itself", plain, FOriginPortNumber, 1, 1, 0, nullptr},
        {"extremity port", link, FExtremityPortNumber, 1, 1, 3, nullptr},
        {"arrow mode", link, FArrowMode, 1, 1, F_EXTREMITY, nullptr},
        {"a node has no arrow", a, FArrowMode, 0, -1, 0, nullptr},
        {"a node has no port number", a, FOriginPortNumber, 0, -1, -1, nullptr},
        {"not on a link", a, FPositionOnLink, 0, -1, 0, nullptr},
        {"net name", net_, FObjectName, 1, 3, 0, u"main"},
        {"net notes", net_, FNotes, 1, 3, 0, u""},
    };
    // These values come from fields of the records and not from attribute entries, so both readers
    // must give the same answer for each row.
    for (const Case& c : cases)
        for (bool own : {false, true}) {
            const Read r = own ? OwnValue(c.object, c.code) : Current(c.object, c.code);
            EXPECT_EQ(r.result, c.result) << c.what;
            EXPECT_EQ(r.value.kind, c.kind) << c.what;
            // The integer is checked for kind -1 as well, since a missing port gives -1 there and
            // other missing values give 0.
            if (c.kind == 1 || c.kind == -1) {
                EXPECT_EQ(r.value.integer, c.value) << c.what;
            }
            if (c.kind == 2) {
                EXPECT_EQ(r.value.real, c.value) << c.what;
            }
            if (c.kind == 3) {
                EXPECT_EQ(std::u16string(r.value.text), c.text) << c.what;
            }
        }
    EXPECT_EQ(FErrorCode, 0);
}

// The value in force of a behaviour code lives on the common record; the own value is the
// element's own entry, and -1 in the integer when there is none.
TEST_F(InForceTest, BehaviourValues) {
    void* node = FCreateNode(0.0, 0.0, 0);
    // The common record is given 7 and the own entry ends at 5, so each reader shows which place
    // it reads.
    RecSetInt(Common(node), A_OBJAPP_PRIOR, 7);
    SetSelectable(Common(node), 0);
    SetMovable(Common(node), 1);
    SetOwnAttributeEntry(Common(node), FPriority, 3);
    // The second set replaces the first entry instead of adding another, which the count at the
    // end confirms.
    SetOwnAttributeEntry(Common(node), FPriority, 5);
    EXPECT_EQ(Current(node, FPriority).value.integer, 7);
    EXPECT_EQ(OwnValue(node, FPriority).value.integer, 5);
    EXPECT_EQ(OwnEntry(node, FPriority), 5);
    const Read none = OwnValue(node, FDetectability);
    EXPECT_EQ(none.result, 0);
    EXPECT_EQ(none.value.kind, -1);
    EXPECT_EQ(none.value.integer, -1);
    EXPECT_EQ(Current(node, FSelectability).value.integer, 0);
    EXPECT_EQ(Current(node, FMobility).value.integer, 1);
    // One own entry per code, a filter's entry of the same code left alone.
    int own = 0;
    ForEachMember(R_OBJAPP_EFFOBJAPP, Common(node), [&](Record* e) {
        own += RecGetInt(e, A_EFFOBJAPP_TYPEEFF) == FPriority ? 1 : 0;
    });
    EXPECT_EQ(own, 1);
}

TEST_F(InForceTest, ErrorsAndObjectsWithoutAttributes) {
    void* node = FCreateNode(0.0, 0.0, 0);
    Record* property = RecCreateVARAPP(Group(T_NOEUD));
    struct Case {
        const char* what;
        void* object;
        int code;
        int error;
        bool untouched; // the own reader leaves the caller's record as it was
    };
    // An address that is no record at all, to show that the object is checked before anything is
    // read from it.
    int junk = 0;
    // The rows expecting 0 follow rows that left an error, and the test never clears it, so each
    // read has to reset the error itself. Groups, properties and spaces are accepted as objects
    // but simply have no value to give.
    const Case cases[] = {
        {"not an object", &junk, FLineColor, FERR_NO_SUCH_OBJECT, true},
        {"code below the range", node, 999, FERR_NO_SUCH_ATTRIBUTE, false},
        {"code above the range", node, 1195, FERR_NO_SUCH_ATTRIBUTE, false},
        {"code without a reading", node, FPatternModel, FERR_NO_SUCH_ATTRIBUTE, false},
        {"graphic code on a net", net_, FLineColor, FERR_NO_SUCH_ATTRIBUTE, false},
        {"group", Group(T_NOEUD), FLineColor, 0, false},
        {"property", property, FObjectName, 0, false},
        {"space", GetDefaultSpace(), FObjectName, 0, false},
    };
    for (const Case& c : cases) {
        const Read own = OwnValue(c.object, c.code);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        EXPECT_EQ(own.result, 0) << c.what;
        // For an invalid object the own reader returns before it touches the caller's record,
        // which keeps its 7; in the other rows it has already been reset to unset.
        EXPECT_EQ(own.value.kind, c.untouched ? 7 : -1) << c.what;
        const Read current = Current(c.object, c.code);
        EXPECT_EQ(FErrorCode, c.error) << c.what;
        // The reader of values in force resets the record in every case, the invalid object
        // included.
        EXPECT_EQ(current.result, 0) << c.what;
        EXPECT_EQ(current.value.kind, -1) << c.what;
        EXPECT_EQ(current.value.integer, 0) << c.what;
    }
    FCloseVesk();
    // With the engine closed the two readers differ in the same way: the own reader leaves the
    // record alone, the other marks it as unset.
    EXPECT_EQ(OwnValue(node, FLineColor).value.kind, 7);
    EXPECT_EQ(FErrorCode, FERR_NOT_OPEN);
    EXPECT_EQ(Current(node, FLineColor).value.kind, -1);
}

TEST_F(InForceTest, PropertiesByNameGroupFirstAndCaseExact) {
    void* node = FCreateNode(0.0, 0.0, 0);
    Record* group = Group(T_NOEUD);
    Join(group, node);
    const auto named = [](Record* owner, const char16_t* name) {
        Record* p = RecCreateVARAPP(owner);
        RecSetString(p, A_VARAPP_NOM, name);
        return p;
    };
    // The same name exists in the node's group and in the default group, so the result shows which
    // is searched first.
    Record* inGroup = named(group, u"Load");
    Record* inDefault = named(GetDefaultNodeGroup(), u"Load");
    Record* onlyDefault = named(GetDefaultNodeGroup(), u"Flow");
    EXPECT_EQ(FindObjectPropertyByName(u"Load", Common(node)), inGroup);
    // Found in the default group once the node's own group has no match.
    EXPECT_EQ(FindObjectPropertyByName(u"Flow", Common(node)), onlyDefault);
    EXPECT_EQ(FindObjectPropertyByName(u"load", Common(node)), nullptr);
    EXPECT_EQ(FindObjectPropertyByName(nullptr, Common(node)), nullptr);
    EXPECT_EQ(FindObjectPropertyByName(u"Load", nullptr), nullptr);
    void* other = FCreateNode(3.0, 0.0, 0);
    // This node never joined the group, so the same name leads to the default group's property.
    EXPECT_EQ(FindObjectPropertyByName(u"Load", Common(other)), inDefault);
}

TEST_F(InForceTest, DefaultColoursComeFromTheEntryTheReferenceOrTheEngine) {
    void* reference = FCreateNode(0.0, 0.0, 0);
    void* target = FCreateNode(2.0, 0.0, 0);
    const int engineDefault = DefaultInt(FLineColor);
    // Reads the target's own values, so the colours have to arrive as its own entries and not
    // merely be in force.
    const auto colours = [&] {
        std::vector<int> out;
        for (int code : {FLineColor, FFillColor, FTextColor, FMarkerColor})
            out.push_back(OwnValue(target, code).value.integer);
        return out;
    };
    // A reference without any entries has no colour to offer, so the engine's default line colour
    // is used for all four codes.
    Record* bare = RecCreateOBJAPP(net_);
    InitDefaultColors(bare, Common(target), nullptr);
    EXPECT_EQ(colours(), std::vector<int>(4, engineDefault));
    // Only the line colour is set on the reference, yet all four colours of the target become 11.
    OwnInt(reference, FLineColor, 11);
    InitDefaultColors(Common(reference), Common(target), nullptr);
    EXPECT_EQ(colours(), std::vector<int>(4, 11));
    Record* entry = RecCreateEFFDIR(Master(reference));
    RecSetInt(entry, A_EFFDIR_VALINT, 6);
    // An entry passed in goes before the reference: its 6 is taken although the reference still
    // has 11.
    InitDefaultColors(Common(reference), Common(target), entry);
    EXPECT_EQ(colours(), std::vector<int>(4, 6));
    RecDeleteRecord(entry);
    RecDeleteRecord(bare);
}

TEST_F(InForceTest, LabelDetectability) {
    void* node = FCreateNode(3.0, 4.0, 0);
    Labelled(node);
    // at() throws when there is no label, so the test stops here instead of using a bad pointer.
    Record* label = Labels(node).at(0);
    EXPECT_EQ(GetObjectDetectability(label), 1);
    // An entry of another code, placed first and also holding 0, must not be taken for the
    // detectability; only the entry added next turns it off.
    Effect(label, FTextColor, 0);
    Effect(label, FDetectability, 0);
    EXPECT_EQ(GetObjectDetectability(label), 0);
}

} // namespace
} // namespace vesk::testing
