// Command texts of the classes built here: what each writes, and that the
// text read back gives the same command.
#include "commands/command_registry.h"
#include "view_fixture.h"

namespace vesk::objectmodel::commands {
namespace {

using CommandTextTest = testing::ViewTest;

// Takes a command text through splitting, creation and writing. The check on the status does not
// stop the test, because a function that returns a value cannot use the fatal form. When no
// command was made an empty text is returned instead of following a null pointer.
std::u16string TextOf(std::u16string_view commandText) {
    const CommandText split = SplitCommandText(commandText);
    const CreatedCommand made = CreateCommand(split.className, split.parameters);
    EXPECT_EQ(made.status, CreateStatus::Created) << text::ToUtf8(commandText);
    return made.command ? made.command->GetCommandText() : u"";
}

// Both columns of the table go through TextOf and must give the second one. For example "mobility"
// is written as cvGraphicTypeMobility, and that longer name must then come back unchanged.
TEST_F(CommandTextTest, EveryClassWritesATextThatReadsBackToItself) {
    // The break written before each item of a container or popup menu: a backslash, a space, a
    // newline and six spaces. The second pass shows that reading skips it, since otherwise the
    // class names after it would not be found.
    const std::u16string line = u"\\ \n      ";
    const struct {
        std::u16string_view given;
        std::u16string written;
    } cases[] = {
        {u"CVGCommandSetInteractor#cvModePan", u"CVGCommandSetInteractor#cvModeSelect"},
        {u"CVGCommandSetZoomOutLMode", u"CVGCommandSetZoomOutLMode"},
        {u"CVGCommandDelegate#View#Overview#Opened",
         u"CVGCommandDelegate#cvMetaTypeView#Overview#Opened"},
        {u"CVGCommandDelegateSubType#Moved", u"CVGCommandDelegateSubType#Moved"},
        {u"CVGCommandOnLegendEntry#mobility", u"CVGCommandOnLegendEntry#cvGraphicTypeMobility"},
        {u"CVGCommandOnAllViews#CVGCommandOnLegendEntry#RESIZING",
         u"CVGCommandOnAllViews#CVGCommandOnLegendEntry#cvGraphicTypeResizing"},
        {u"CVGCommandContainer#CVGCommandLegend&&CVGCommandSetPanMode",
         u"CVGCommandContainer#" + line + u"CVGCommandLegend&&" + line + u"CVGCommandSetPanMode"},
        {u"CVGCommandPopupMenu#Show#CVGCommandLegend",
         u"CVGCommandPopupMenu#" + line + u"Show#CVGCommandLegend"},
        {u"CVGCommandOpenSession", u"CVGCommandOpenSession"},
        {u"CVGCommandLoadSession", u"CVGCommandLoadSession"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(TextOf(c.given), c.written) << text::ToUtf8(c.given);
        EXPECT_EQ(TextOf(c.written), c.written) << text::ToUtf8(c.written);
    }
}

} // namespace
} // namespace vesk::objectmodel::commands
