/*
 * Prepares every file before closing or discarding any.
 */
#include "files/text/saved_files.h"
#include "files/text/text_file.h"

namespace vesk {

bool CommitFileList(SavedFileStreams& files) {
    bool ready = true;
    for (TextFile* file : files)
        if (!PrepareTextFile(*file)) ready = false;
    bool saved = ready;
    for (TextFile* file : files) {
        // CloseTextFile comes before && so that one failure still closes and frees the rest.
        if (ready)
            saved = CloseTextFile(file) && saved;
        else
            DiscardTextFile(file);
    }
    files.clear();
    return saved;
}

} // namespace vesk
