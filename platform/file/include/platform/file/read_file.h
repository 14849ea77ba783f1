// Reading a named file whole. Only a regular file is read: a device, a FIFO, a socket or a
// folder is refused without being read, and the open itself cannot block on a FIFO.
#pragma once

#include <cstddef>
#include <filesystem>
#include <limits>
#include <string>

namespace vesk::file {

enum class ReadStatus {
    Ok,
    Missing,    // no such file (or a part of its path is no folder)
    NotRegular, // a device, FIFO, socket or folder
    TooLarge,   // more bytes than the reader takes
    Failed,     // it exists but could not be opened or read (permissions, I/O error)
};

inline constexpr std::size_t kNoSizeLimit = std::numeric_limits<std::size_t>::max();

// Opens a regular file of at most maxBytes bytes for blocking reads; the descriptor, or -1 with
// the reason in status. The caller closes it.
int OpenRegularFile(const std::filesystem::path& path, ReadStatus& status,
                    std::size_t maxBytes = kNoSizeLimit);

// Reads the file into bytes (emptied first); at most maxBytes are taken.
ReadStatus ReadRegularFile(const std::filesystem::path& path, std::string& bytes,
                           std::size_t maxBytes = kNoSizeLimit);

} // namespace vesk::file
