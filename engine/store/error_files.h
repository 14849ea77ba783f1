// The error file and the journal file: their names (engine settings that the
// parameter file may change) and their streams while the engine is open.
#pragma once

#include <string>
#include <string_view>

namespace vesk {

struct TextFile;

// The default name of both files.
inline constexpr std::u16string_view kDefaultLogFileName = u"vesk.log";
// The name that stands for "no file".
inline constexpr std::u16string_view kNoLogFileName = u"stdout";

// The names the next OpenErrorStreams uses.
void SetErrorFileName(std::u16string_view name);
void SetJournalFileName(std::u16string_view name);
const std::u16string& GetErrorFileName();
const std::u16string& GetJournalFileName();

// Opens the error file and the journal file, each created anew, unless its
// name is "stdout"; a journal named like the error file shares its stream. A
// name that is not acceptable is replaced by "vesk.log" first. Streams still
// open are closed before.
void OpenErrorStreams();

// Closes both streams (a shared stream once).
void CloseErrorStreams();

// Back to the state of a fresh engine open: both names "vesk.log", no
// streams, FErrorCode 0. (The open's defaults drop the error callback.)
void ResetErrorReporting();

// The open streams, or null.
TextFile* ErrorStream();
TextFile* JournalStream();

} // namespace vesk
