// The common exit of a failed file load or save.
#pragma once

#include <string_view>
#include <vector>

#include "files/saved_files.h"
#include "store/record.h"

namespace vesk {

// Closes every stream of the list and empties it.
void CloseFileList(SavedFileStreams& streams);

// Reports the error under the function's name, closes the open streams, deletes the files a
// save had written (a loader, FLoadNet, FLoadContext, FLoadLegend or FLoadSession, deletes
// nothing) and gives every symbol read the empty name, so that no later load finds it by
// name. All three lists are left empty.
void AbortFileOperation(std::u16string_view function_name, int code, SavedFileStreams& streams,
                        SavedFileNames& written, std::vector<Record*>& symbols);

} // namespace vesk
