// The "overview" space written as a PostScript page and as a BMP file into the current folder.
#include <cstdio>
#include <filesystem>

#include "sample_steps.h"

namespace sample {

int WritePostscriptAndBitmap() {
    void* space = FGetObjectByName(F_SPACE_TYPE, u"overview");
    std::printf("PostScript and bitmap files:\n");
    // Cleared so that an error left by an earlier step is not reported as this one's.
    FErrorCode = 0;
    FCreatePostscriptFile(nullptr, space, FOrientation, F_LANDSCAPE, FTitle,
                          u"Sample net (overview)", FBorder, FFileName, u"vesk_sample", 0);
    int failed = FErrorCode;
    FCreateBmpFile(space, u"vesk_sample.bmp");
    // The first error is kept: a PostScript error stays even when the bitmap call fails too.
    failed = failed != 0 ? failed : FErrorCode;
    return ReportFiles({"vesk_sample.ps", "vesk_sample.bmp"}, failed);
}

int ReportFiles(std::initializer_list<const char*> names, int failed) {
    for (const char* name : names) {
        // The error_code overload does not throw for a missing file, so the remaining names are
        // still listed.
        std::error_code error;
        const auto size = std::filesystem::file_size(name, error);
        std::printf("  %s: %llu bytes\n", (std::filesystem::current_path() / name).string().c_str(),
                    error ? 0ULL : static_cast<unsigned long long>(size));
        // A missing file turns 0 into 1 but leaves an engine error passed in as it is.
        if (error && failed == 0) failed = 1;
    }
    return failed;
}

} // namespace sample
