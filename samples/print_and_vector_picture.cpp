// The "overview" space printed to a PDF file and written as a vector picture, both into the
// current folder.
#include <cstdio>
#include <filesystem>

#include "platform/win/scripted_ui.h"
#include "sample_steps.h"

namespace sample {

int PrintAndWriteVectorPicture() {
    void* space = FGetObjectByName(F_SPACE_TYPE, u"overview");
    std::printf("printed and vector picture files:\n");
    FErrorCode = 0;
    {
        // The print dialog answers with the PDF printer writing vesk_sample.pdf, on an A4 page
        // lying on its long side as the space does.
        vesk::win::ScriptedUi ui;
        vesk::win::PrintDialogResult answer;
        answer.settings.output = std::filesystem::current_path() / "vesk_sample.pdf";
        answer.settings.landscape = true;
        answer.settings.printableWidthMm = 287;
        answer.settings.printableHeightMm = 200;
        ui.AnswerPrint(answer);
        FPrint(nullptr, space, 1, FTitle, u"Sample net (overview)", 0);
    }
    int failed = FErrorCode;
    FCreateCvvFile(space, u"vesk_sample.cvv");
    failed = failed != 0 ? failed : FErrorCode;
    return ReportFiles({"vesk_sample.pdf", "vesk_sample.cvv"}, failed);
}

} // namespace sample
