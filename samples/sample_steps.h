// Steps of the sample session kept in files of their own. Each prints what it did and returns 0
// when everything went through (else the engine's error code or 1).
#pragma once
#include <filesystem>
#include <initializer_list>
#include <string>

#include "platform/text/utf.h"
#include "vesk/vesk.h"

namespace vesk::win {
class HeadlessHost;
}

namespace sample {

// The folder of the sample's data (samples/ of the checkout), where the sample parameter file is
// found unless one is named (sample_dir.cpp).
std::string SampleDir();

// Shows the current net in an engine window and writes the window's picture as a PNG file.
int SaveWindowPicture(const vesk::win::HeadlessHost& host, const char* file);

// Prints the full path and size of each file of the current folder; the first error, or 1 when
// a file is missing.
int ReportFiles(std::initializer_list<const char*> names, int failed);

// White in the engine's default palette: the background of the sample's spaces.
inline constexpr int kWhite = 9;

inline std::string Narrow(const FChar* text) {
    return text != nullptr ? vesk::text::ToUtf8(text) : std::string();
}

// Saves the current net in the build folder, prints its net file, loads it into a new net and
// compares the two (net_file.cpp).
int SaveAndLoadNet();
// Registers an event procedure on "overview", clicks on the station East through the host and
// prints what the procedure found there.
int ClickOnAStation();
// Installs the selection, moving and straight-link tools on "overview", drags a station and
// draws a link with the mouse through the host, prints what the tools posted, writes the
// window's picture, and puts the net back (tool_step.cpp).
int UseTheMouseTools(vesk::win::HeadlessHost& host);
// Gives the stations a load whose filter colours them, shown as labels; disables and enables it.
int ColourStationsByLoad();
// Lays the sample net's ring and spur out as a tree and prints where the stations went.
int LayOutSampleTree();

} // namespace sample

// PostScript and bitmap files of the "overview" space.
namespace sample {
int WritePostscriptAndBitmap();
} // namespace sample

// Loads the sample context, saves it with a small net as a session in the build folder and reads
// the session back into a fresh engine (session_step.cpp). Opens and closes the engine itself.
namespace sample {
int SaveAndReloadSession(const char* parameterFile);
// An exchange file imported, its net saved as a binary image and loaded into a fresh engine.
int ImportExchangeAndSaveBinaryNet();
// The "overview" space printed as vesk_sample.pdf and written as vesk_sample.cvv.
int PrintAndWriteVectorPicture();
// The legend of the current net's stations in its window, saved as a PNG file; a legend saved
// to a legend file and loaded back (legend_step.cpp).
int ShowLegend(const vesk::win::HeadlessHost& host, const char* file);
} // namespace sample

// The journal a run wrote, then each error line in it with the reason the sample caused it; and
// every file of the current folder (and its symbol folder) written since the run started
// (run_report.cpp).
namespace sample {
void PrintJournal(const char* file);
void ListFilesWritten(std::filesystem::file_time_type started);
} // namespace sample
