/*
 * Checks the state bits of records and the mapping between public type codes and record types. The
 * setters and getters work on a mask whose bits depend on the record's type, and graph objects
 * keep theirs in the common record they hang from. Records are created and deleted within each
 * test; the fixture only builds the schema.
 */
#include "store/constructors.h"
#include "store/destructors.h"
#include "store/object_state.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/schema.h"
#include "vesk/codes.h"

#include <gtest/gtest.h>

namespace vesk {
namespace {

class ObjectStateTest : public ::testing::Test {
  protected:
    void SetUp() override { BuildSchema(); }
};

TEST_F(ObjectStateTest, SettersFollowTheirFlagRules) {
    Record* group = RecCreateCLASSE();
    SetSelectable(group, 1);
    SetResizable(group, 1);
    SetMovable(group, 1);
    // The three user bits together: 1 + 2 + 4.
    EXPECT_EQ(RecGetInt(group, A_CLASSE_MASQUEETAT), 7);
    // Only 1 sets the three user bits; any other value clears them.
    SetSelectable(group, 2);
    SetMovable(group, -1);
    EXPECT_EQ(IsSelectable(group), 0);
    EXPECT_EQ(IsMovable(group), 0);
    EXPECT_EQ(IsResizable(group), 1);
    // Any non-zero value sets "being deleted".
    SetBeingDeleted(group, 2);
    // The getter gives 1 although 2 was passed in: the value is reduced to a single bit.
    EXPECT_EQ(IsBeingDeleted(group), 1);
    // Resizable (2) survived the calls above, and "being deleted" adds 8 without touching it.
    EXPECT_EQ(RecGetInt(group, A_CLASSE_MASQUEETAT), 2 | 8);
    SetBeingDeleted(group, 0);
    EXPECT_EQ(IsBeingDeleted(group), 0);
    RecDeleteCLASSE(group);
}

TEST_F(ObjectStateTest, EachTypeCarriesOnlyItsOwnBits) {
    Record* net = RecCreateRESEAU();
    Record* space = RecCreateESPACE();
    // A net has only "being deleted"; a space has no mask at all.
    for (Record* r : {net, space}) {
        SetSelectable(r, 1);
        SetResizable(r, 1);
        SetMovable(r, 1);
        EXPECT_EQ(IsSelectable(r) + IsResizable(r) + IsMovable(r), 0);
    }
    // The setters wrote nothing at all: a bit the type does not carry is ignored, not stored and
    // hidden.
    EXPECT_EQ(RecGetInt(net, A_RESEAU_MASQUEETAT), 0);
    SetBeingDeleted(space, 1);
    EXPECT_EQ(IsBeingDeleted(space), 0);
    SetBeingDeleted(net, 1);
    EXPECT_EQ(IsBeingDeleted(net), 1);
    // Null counts as being deleted, so a caller that tests this flag need not test for null first.
    EXPECT_EQ(IsBeingDeleted(nullptr), 1);
    RecDeleteESPACE(space);
    RecDeleteRESEAU(net);
}

TEST_F(ObjectStateTest, GraphObjectsKeepTheirStateInTheCommonRecord) {
    Record* net = RecCreateRESEAU();
    Record* common = RecCreateOBJAPP(net);
    Record* link = RecCreateARC(common);
    EXPECT_EQ(GetStateRecord(link), common);
    EXPECT_EQ(GetStateRecord(net), net);
    EXPECT_FALSE(IsObjectAbsent(link));
    // The mark goes to the record that GetStateRecord returns; the link then reads as absent
    // through it.
    SetBeingDeleted(GetStateRecord(link), 1);
    EXPECT_TRUE(IsObjectAbsent(link));
    RecDeleteRESEAU(net);
    EXPECT_TRUE(IsObjectAbsent(link)); // freed with its net
}

TEST_F(ObjectStateTest, PublicTypeCodes) {
    // Codes 2000 to 2018 each map to a record type. Anything outside that range comes back
    // unchanged, as -1, 1999 and 2019 show.
    const std::pair<int, int> record_types[] = {
        {2000, T_DRAPEAU},    {2001, T_TYPEDRAPEAU}, {2002, T_CLASSE},     {2003, T_LEGENDE},
        {2004, T_ARC},        {2005, T_RESEAU},      {2006, T_NOEUD},      {2007, T_TYPEMOTIF},
        {2008, T_HABILLAGE},  {2009, T_HAMPE},       {2010, T_POINTOBJET}, {2011, T_VARAPP},
        {2012, T_IMAGE},      {2013, T_TRAITUNION},  {2014, T_INDIC},      {2015, T_ESPACE},
        {2016, T_SOUSRESEAU}, {2017, T_FAISCEAU},    {2018, T_FONDPLAN},   {-1, -1},
        {1999, 1999},         {2019, 2019},
    };
    for (auto [code, type] : record_types)
        EXPECT_EQ(GetRecordTypeOfPublicType(code), type) << code;

    Record* groups[3] = {RecCreateCLASSE(), RecCreateCLASSE(), RecCreateCLASSE()};
    // One record type stands for several public types, told apart by this attribute: 19 gives a
    // flag model, 7 a trunk and 12 a plain group.
    RecSetAttribute(groups[0], A_CLASSE_TYPECL, 19);
    RecSetAttribute(groups[1], A_CLASSE_TYPECL, 7);
    RecSetAttribute(groups[2], A_CLASSE_TYPECL, 12);
    EXPECT_EQ(GetPublicObjectType(groups[0]), F_FLAG_MODEL_TYPE);
    EXPECT_EQ(GetPublicObjectType(groups[1]), F_TRUNK_TYPE);
    EXPECT_EQ(GetPublicObjectType(groups[2]), F_GROUP_TYPE);
    for (Record* g : groups)
        RecDeleteCLASSE(g);
    // A freed record gives -1, the same answer as null.
    EXPECT_EQ(GetPublicObjectType(groups[0]), -1);
    EXPECT_EQ(GetPublicObjectType(nullptr), -1);
}

} // namespace
} // namespace vesk
