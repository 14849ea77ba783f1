// The parameter file: the engine-wide settings read when the engine opens
// (ParseParameterFile) and written back by FSaveParameterFile.
//
// The open code hands the stream over through the engine state:
//
//   TextFile* file = ReadTextFile(name, kMaxParameterFileBytes); // error 101 when null
//   SetParameterFileStream(file, name);
//   const int failed = ParseParameterFile();              // nothing applied on failure
//   SetParameterFileStream(nullptr, {});
//   CloseTextFile(file);
//   if (failed) ... error 102; LastParameterFileError() says where ...
//   SetParameterFileName(name);                            // for FSaveParameterFile
//   ... after the error streams: TakePendingDefaultSymbols() ...
#pragma once

#include <cstddef>
#include <optional>
#include <string>
#include <string_view>

namespace vesk {

struct TextFile;

// A value or word of the file keeps at most this many units.
inline constexpr std::size_t kMaxParameterTokenLength = 256;
// The largest parameter file read: settings take a few kilobytes, so this is generous.
inline constexpr std::size_t kMaxParameterFileBytes = 4 << 20;

// The stream ParseParameterFile reads, and the name its errors are told
// under. The caller keeps ownership.
void SetParameterFileStream(TextFile* stream, std::u16string_view name);

// Reads the whole stream into a staging copy and applies it only when every
// line is valid: the defaults, the colour, font and PostScript tables, the
// error and log file names, the highlighting attributes and the pending
// default symbols. Returns 0 on success, 1 on an error (nothing applied).
int ParseParameterFile();

// Where the last ParseParameterFile failed.
struct ParameterFileError {
    std::u16string fileName;
    long line = 0;
    std::u16string what;
    // "FOpenVesk, vesk.par: 12": the name to report error 102 under.
    std::u16string Location() const;
};
const ParameterFileError& LastParameterFileError();

// The parameter file the engine was opened with; empty when none.
void SetParameterFileName(std::u16string_view name);
const std::u16string& GetParameterFileName();

// Default symbols named by the file, to be loaded once the engine can.
struct PendingFlagModelSymbol {
    std::u16string name;
    double shiftX = 0;
    double shiftY = 0;
    double position = 0;
};
struct PendingDefaultSymbols {
    std::optional<std::u16string> node;
    std::optional<PendingFlagModelSymbol> flagModel;
};
// Hands the pending names over and forgets them.
PendingDefaultSymbols TakePendingDefaultSymbols();

// Writes the current settings; false when the file cannot be created or
// written.
bool WriteParameterFile(std::u16string_view path);

} // namespace vesk
