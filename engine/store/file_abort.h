// The common exit of a failed file load or save.
#pragma once

#include <string_view>
#include <vector>

#include "files/text/saved_files.h"
#include "store/record.h"

namespace vesk {

// Closes every stream of the list and empties it.
void CloseFileList(SavedFileStreams& streams);

// Reports the error under the function's name, drops the open streams (a save keeps every
// file of its set open until it ends, so none of them replaces the file it was to replace)
// and gives every symbol read the empty name, so that no later load finds it by name. All
// three lists are left empty.
void AbortFileOperation(std::u16string_view function_name, int code, SavedFileStreams& streams,
                        SavedFileNames& written, std::vector<Record*>& symbols);

} // namespace vesk
