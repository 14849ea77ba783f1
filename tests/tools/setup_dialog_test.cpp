/*
 * Drives a print set-up dialog through its public calls and checks both the state it shows and the
 * values it leaves in the title blocks. The fixture fixes today's date and hands over the
 * workspace, the view and an empty block collection; a test then adds its blocks, calls Show,
 * chooses and types, and ends with Print or Cancel. Typed text reaches a block at Print, whereas
 * document attributes are written as soon as a block is chosen and so survive a Cancel.
 */
#include "print/document_values.h"
#include "print/setup_dialog.h"
#include "print_fakes.h"

#include <gtest/gtest.h>

namespace vesk::tools {
namespace {

using testing::World;

class SetupDialogTest : public ::testing::Test {
  protected:
    SetupDialogTest() {
        SetTodayForTesting([] { return std::u16string(u"15/12/2026"); });
        dialog_.Initialize(world_.workspace);
        dialog_.PutView(world_.view);
        dialog_.SetTitleBlocks(&blocks_);
    }
    // The date hook is set through a free function and outlives the fixture, so it is cleared here
    // to keep later tests from seeing the fixed date.
    ~SetupDialogTest() override { SetTodayForTesting(nullptr); }

    // Numbers names, labels and values from 1, so attribut 2 is A2 with the value "host 2". The
    // returned reference stays usable because blocks_ holds the block after the local pointer is
    // gone.
    TitleBlock& Block(std::u16string name, std::u16string cgm, int attributs,
                      std::int16_t fieldSize = 20) {
        auto block = com::Make<TitleBlock>();
        block->name = std::move(name);
        block->cgmName = std::move(cgm);
        for (int i = 1; i <= attributs; ++i) {
            auto a = com::Make<TitleBlockAttribut>();
            a->attName = u"A" + text::FromUtf8(std::to_string(i));
            a->label = u"Label " + text::FromUtf8(std::to_string(i));
            a->value = com::Variant(u"host " + text::FromUtf8(std::to_string(i)));
            a->fieldSize = fieldSize;
            block->AddAttribut(a);
        }
        AddTitleBlock(blocks_, block);
        return *block;
    }
    int VisibleFields() const {
        int n = 0;
        for (const SetupField& f : dialog_.View().fields)
            n += f.visible ? 1 : 0;
        return n;
    }

    // Declared before dialog_, so they are destroyed after it; the dialog was given the address of
    // blocks_.
    World world_;
    TitleBlocks blocks_;
    SetupDialog dialog_;
};

TEST_F(SetupDialogTest, EmptyCollectionShowsTheDesignValues) {
    dialog_.Show();
    EXPECT_EQ(dialog_.View().titleText, u"Titre du document");
    EXPECT_EQ(dialog_.View().nameIndex, -1);
    EXPECT_FALSE(dialog_.View().cornerAndSizeShown);
    EXPECT_EQ(VisibleFields(), 0);
    EXPECT_EQ(dialog_.View().width, 6075);
    EXPECT_EQ(dialog_.View().clickedPosition, 3);
    dialog_.Print();
    EXPECT_TRUE(dialog_.Imprime());
    EXPECT_EQ(dialog_.Titre(), u"Titre du document");
    EXPECT_EQ(dialog_.nomCartouche(), u"");
}

TEST_F(SetupDialogTest, FieldsFollowTheChosenBlockOnly) {
    TitleBlock& wide = Block(u"Wide", u"frame", 16, 50);
    TitleBlock& small = Block(u"Small", u"", 2, 40);
    world_.document->attributes[u"A1"] = u"from document";
    dialog_.Show();
    // Wide has 16 attributs, so this also pins the limit of 15 visible fields.
    EXPECT_EQ(VisibleFields(), 15);
    EXPECT_EQ(dialog_.View().fields[0].text, u"from document");
    EXPECT_EQ(dialog_.View().fields[1].text, u"host 2");
    // A field size of 50 gives 50 * 100 = 5000.
    EXPECT_EQ(dialog_.View().fields[0].width, 5000);
    EXPECT_EQ(dialog_.View().width, 7240);
    EXPECT_EQ(dialog_.View().height, 2685 + 15 * 480);
    EXPECT_TRUE(dialog_.View().cornerAndSizeShown);
    // Choosing takes the document's values into the block at once; the others keep the host's.
    EXPECT_EQ(testing::Show(wide.Attributs().Items()[0]->value), "from document");
    EXPECT_EQ(testing::Show(wide.Attributs().Items()[1]->value), "host 2");

    dialog_.ChooseTitleBlock(1);
    EXPECT_EQ(VisibleFields(), 2);
    EXPECT_FALSE(dialog_.View().cornerAndSizeShown);
    EXPECT_EQ(dialog_.View().width, 6540); // 4000 + 2040 is less
    EXPECT_TRUE(dialog_.View().titleLocked);
    // TypeField counts from 1, while fields and Items() count from 0. Field 3 does not exist for
    // this two-attribut block, so its text must land nowhere.
    dialog_.TypeField(2, u"typed");
    dialog_.TypeField(3, u"nowhere");
    dialog_.ClickPosition(5);
    dialog_.ChooseSize(1);
    dialog_.Print();
    EXPECT_EQ(testing::Show(small.Attributs().Items()[0]->value), "from document");
    EXPECT_EQ(testing::Show(small.Attributs().Items()[1]->value), "typed");
    EXPECT_EQ(testing::Show(wide.Attributs().Items()[2]->value), "host 3");
    // The block stores 34 for clicked position 5 and 0.5 for size index 1, even though its empty
    // cgmName hides both choices.
    EXPECT_EQ(small.position, 34);
    EXPECT_DOUBLE_EQ(small.size, 0.5);
    EXPECT_EQ(dialog_.nomCartouche(), u"Small");
    EXPECT_EQ(dialog_.Titre(), u"");

    // The next showing offers the corner and size again, and the first block.
    dialog_.Show();
    EXPECT_EQ(dialog_.View().clickedPosition, 5);
    EXPECT_EQ(dialog_.View().sizeIndex, 1);
    EXPECT_EQ(dialog_.View().nameIndex, 0);
    dialog_.Cancel();
    EXPECT_FALSE(dialog_.Imprime());
}

TEST_F(SetupDialogTest, ChoosingABlockChangesItsValuesEvenWhenTheDialogIsCancelled) {
    TitleBlock& first = Block(u"First", u"frame", 2);
    TitleBlock& second = Block(u"Second", u"frame", 2);
    world_.document->attributes[u"A2"] = u"from document";
    dialog_.Show();
    dialog_.ChooseTitleBlock(1);
    dialog_.TypeField(1, u"typed, never printed");
    dialog_.Cancel();
    EXPECT_FALSE(dialog_.Imprime());
    // Show chose the first block and ChooseTitleBlock the second, so both took A2 from the
    // document.
    for (TitleBlock* block : {&first, &second}) {
        EXPECT_EQ(testing::Show(block->Attributs().Items()[0]->value), "host 1");
        EXPECT_EQ(testing::Show(block->Attributs().Items()[1]->value), "from document");
    }
}

TEST_F(SetupDialogTest, LockedFieldsKeepTheirTextAndOverflowingWidthsTheirDesign) {
    TitleBlock& block = Block(u"Locked", u"frame", 1, 400);
    block.Attributs().Items()[0]->locked = true;
    dialog_.Show();
    EXPECT_TRUE(dialog_.View().fields[0].locked);
    // 400 * 100 = 40000 exceeds the 16-bit maximum of 32767, so the field keeps its design width.
    EXPECT_EQ(dialog_.View().fields[0].width, 3135);
    dialog_.TypeField(1, u"changed");
    dialog_.PrinterSetup();
    dialog_.Print();
    EXPECT_EQ(testing::Show(block.Attributs().Items()[0]->value), "host 1");
    EXPECT_EQ(world_.log, testing::Log{"printer set-up"});
}

} // namespace
} // namespace vesk::tools
