/*
 * Checks the files a view produces: pictures from ExportAs and pages from PrintView and
 * PrintWithTitleBlock. The tests use the fixture's view and look for the results in its temporary
 * folder, comparing the first bytes or a signature. Print dialogs are answered by a scripted user
 * interface, and failures are read from the message number, the error text and the log.
 */
#include "view_objects_fixture.h"

#include "platform/win/scripted_ui.h"

namespace vesk::objectmodel::views::testing {
namespace {

using ViewOutputTest = ViewObjectsTest;

// Reads the whole file as bytes; one that cannot be opened gives an empty string.
std::string Read(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

// Looks only at the folder itself, not at folders inside it.
std::vector<std::filesystem::path> Pdfs(const std::filesystem::path& dir) {
    std::vector<std::filesystem::path> found;
    for (const auto& entry : std::filesystem::directory_iterator(dir))
        if (entry.path().extension() == ".pdf") found.push_back(entry.path());
    return found;
}

TEST_F(ViewOutputTest, ExportWritesBmpAndMetafiles) {
    EXPECT_EQ(view_->ExportAs(0, text::FromUtf8((dir_ / "north.bmp").string())), com::S_OK);
    EXPECT_TRUE(StartsWith(dir_ / "north.bmp", "BM"));
    EXPECT_EQ(view_->ExportAs(1, text::FromUtf8((dir_ / "north.emf").string())), com::S_OK);
    const std::string emf = Read(dir_ / "north.emf");
    // The signature of an enhanced metafile is at bytes 40 to 43 of its header, so the size is
    // checked before they are cut out.
    ASSERT_GT(emf.size(), 44u);
    EXPECT_EQ(emf.substr(40, 4), " EMF");
    // Any other type writes nothing.
    EXPECT_EQ(view_->ExportAs(2, text::FromUtf8((dir_ / "north.png").string())), com::S_OK);
    EXPECT_FALSE(std::filesystem::exists(dir_ / "north.png"));
}

TEST_F(ViewOutputTest, AFailedExportIsReportedAndTraced) {
    const std::u16string missing = text::FromUtf8((dir_ / "missing" / "north").string());
    struct Case {
        std::int32_t type;
        const char* extension;
        std::int32_t error;
        const char* text;
    };
    for (const Case& c : {Case{0, ".bmp", 1283, "Error during bmp file creation"},
                          Case{1, ".emf", 1316, "Error during wmf file creation"}}) {
        // Emptied for each case, so that the single entry expected below belongs to this export.
        log_.clear();
        EXPECT_EQ(Number(view_->ExportAs(c.type, missing + text::FromUtf8(c.extension))), c.error);
        EXPECT_EQ(Description(), c.text);
        ASSERT_EQ(log_.size(), 1u);
        // Searching backwards from position 0 can match only at the beginning. What follows the
        // colon is left open.
        EXPECT_EQ(log_[0].rfind(std::string("trace 1 ") + c.text + " : ", 0), 0u) << log_[0];
    }
    EXPECT_FALSE(std::filesystem::exists(dir_ / "missing"));
}

TEST_F(ViewOutputTest, AFailedExportKeepsWhatWasThere) {
    // A folder in the way cannot be replaced by the picture written aside.
    std::filesystem::create_directories(dir_ / "north.bmp");
    // The file inside makes the folder one that is not empty, and its content shows afterwards
    // that nothing was touched.
    std::ofstream(dir_ / "north.bmp" / "kept.txt") << "old";
    EXPECT_EQ(Number(view_->ExportAs(0, text::FromUtf8((dir_ / "north.bmp").string()))), 1283);
    EXPECT_EQ(Read(dir_ / "north.bmp" / "kept.txt"), "old");
    // Looks for the leftovers of the picture written aside. The folder itself has no dot after
    // "bmp" and so does not match.
    for (const auto& entry : std::filesystem::directory_iterator(dir_))
        EXPECT_EQ(entry.path().filename().string().find("north.bmp."), std::string::npos)
            << entry.path();
}

TEST_F(ViewOutputTest, PrintingWithoutADialogNeedsAPrinter) {
    win::ScriptedUi ui;
    // No answer means no printer here, as the argument -1 prints without asking. The same script
    // with the argument 0 stands for a cancelled dialog, which is a success.
    ui.AnswerPrint(std::nullopt);
    EXPECT_EQ(view_->PrintView(u"North", -1), com::DISP_E_EXCEPTION);
    EXPECT_EQ(Description(), "No printer available");
    EXPECT_TRUE(Pdfs(dir_).empty());
}

TEST_F(ViewOutputTest, PrintViewWritesAPage) {
    EXPECT_EQ(view_->PrintView(u"North", -1), com::S_OK);
    const auto pdfs = Pdfs(dir_);
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_TRUE(StartsWith(pdfs[0], "%PDF"));
}

TEST_F(ViewOutputTest, CancellingThePrintDialogPrintsNothing) {
    win::ScriptedUi ui;
    ui.AnswerPrint(std::nullopt);
    EXPECT_EQ(view_->PrintView(u"", 0), com::S_OK);
    // Checked first because the next line reads the first entry.
    ASSERT_FALSE(ui.Calls().empty());
    EXPECT_EQ(ui.Calls()[0].kind, win::UiKind::PrintDialog);
    EXPECT_TRUE(Pdfs(dir_).empty());
}

TEST_F(ViewOutputTest, PrintWithTitleBlockPlacesTheDrawing) {
    FSetCurrentNet(Net());
    // Entered in frames_, so that a graphic named "block" of type "Frame" leads to this drawing.
    frames_[u"block"] = FCreateDrawing(50.0, 50.0, FObjectName, u"block", 0);
    ASSERT_NE(frames_[u"block"], nullptr);
    FDisplayNet(nullptr, Space(), 0);
    const auto block = As<cvo::ICvDrawing>(Named(u"block", Named(u"Frame")).Get());
    // Cleared so that the check below sees only errors raised while printing.
    FErrorCode = 0;
    EXPECT_EQ(view_->PrintWithTitleBlock(34, block.Get(), u"North", -1), com::S_OK);
    EXPECT_EQ(FErrorCode, 0);
    const auto pdfs = Pdfs(dir_);
    ASSERT_EQ(pdfs.size(), 1u);
    EXPECT_TRUE(StartsWith(pdfs[0], "%PDF"));
}

TEST_F(ViewOutputTest, TitleBlocksMustBeKnownDrawings) {
    const auto typed = [](std::u16string name, std::u16string type) {
        return As<cvo::ICvDrawing>(Named(std::move(name), Named(std::move(type))).Get());
    };
    // A null drawing and a typed one that is not in frames_ both give 1254, while a drawing
    // without a type gives 1229.
    EXPECT_EQ(Number(view_->PrintWithTitleBlock(14, nullptr, u"", -1)), 1254);
    const auto untyped = As<cvo::ICvDrawing>(Named(u"block").Get());
    EXPECT_EQ(Number(view_->PrintWithTitleBlock(14, untyped.Get(), u"", -1)), 1229);
    EXPECT_EQ(Number(view_->PrintWithTitleBlock(14, typed(u"block", u"Frame").Get(), u"", -1)),
              1254);
    EXPECT_TRUE(Pdfs(dir_).empty());
    // The drawing without a type now gives 1255 instead of 1229, so the view is checked before the
    // title block.
    CloseSession();
    EXPECT_EQ(Number(view_->PrintWithTitleBlock(14, untyped.Get(), u"", -1)), 1255);
}

} // namespace
} // namespace vesk::objectmodel::views::testing
