// A log written so that every line is in the file as soon as it is written, however the process
// ends afterwards (a kill, _exit, a crash), without a system call per line: a regular file is
// written through a shared mapping of it, which grows in steps and is cut to what was written
// when the log closes or the process exits. Until then, and after an abrupt end, the file runs
// on past the last line in zero bytes. A file that cannot be mapped (a device, a pipe, a file
// system without the calls) takes a system call per write instead.
//
// A file cut under the mapping by another program (another process opening it anew, a shell's
// "> file") costs the lines written since, never the process: a write that finds its page gone
// lands in memory of the process's own, and the log goes on by calls.
//
// Forked processes go on writing the one log: each write lands after everything any of them
// wrote before. Only the process that opened the log maps and cuts it; a child writes with a
// system call per write, so that nothing it does can leave the other's mapping past the end of
// the file.
//
// A write is whole or leaves nothing: bytes that a full disk lets through of a write that fails
// are put back to zero, and the next write takes their place (unless a forked process wrote
// after them meanwhile: they then stay zero bytes between whole writes).
//
// Two processes that open one file apart from each other would write over each other's lines:
// an open holds an advisory lock on its file for as long as the log is open, and a file locked
// by another log is left to it, this log taking a name of its own beside it.
//
// Only a regular file or a character device is written: a FIFO, which would block every write
// once it is full (or the open itself, with no reader), and a socket or block device are
// refused.
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace vesk::file {

class AppendLog {
  public:
    // How an open went.
    struct Opening {
        // The file written: the one named, or, when another log holds that one, the first of
        // "<stem>-2<extension>", "<stem>-3<extension>", ... that none holds.
        std::filesystem::path path;
        // Refused: the file is neither a regular file nor a character device.
        bool notAFile = false;
    };

    // Creates or empties the file; null when it cannot be opened for writing, when it is no file
    // to write a log to, or when every name it could take is held.
    static std::unique_ptr<AppendLog> Open(const std::filesystem::path& path,
                                           Opening* opening = nullptr);
    // Closes it as Close does.
    ~AppendLog();
    AppendLog(const AppendLog&) = delete;
    AppendLog& operator=(const AppendLog&) = delete;

    // Appends the bytes; false when they could not be written (they are then lost).
    bool Append(std::string_view bytes);
    // Cuts the file to what was written (in the process that opened it) and closes it; false
    // when a write or the cut failed. Further appends fail.
    bool Close();
    // Whether writes go through the mapping.
    bool Mapped() const { return mode_ == Mode::Mapped; }

  private:
    enum class Mode : std::uint8_t { Mapped, Positioned, Stream, Closed };
    struct Shared;

    AppendLog() = default;
    bool Grow(std::uint64_t end);
    // Writes the bytes that took [at, at + size) whole, or leaves nothing of them.
    bool WriteAt(std::uint64_t at, std::string_view bytes);
    // Stops writing through the mapping: a system call per write from now on.
    void Unmap();
    // The file cut to what was written, by the process that opened the log only.
    void Cut();

    static void AfterFork();
    static void AtExit();

  public:
    // Called for a bus error at address: true when it lies in a log's mapping, which then
    // becomes memory of the process's own so that the faulting write can finish.
    static bool TakeFault(const void* address) noexcept;

  private:
    int fd_ = -1;
    Mode mode_ = Mode::Stream;
    bool owner_ = true;
    bool failed_ = false;
    volatile int faulted_ = 0; // set by TakeFault, in the middle of a write
    Shared* shared_ = nullptr; // where every process of the log appends next
    std::byte* view_ = nullptr;
    std::size_t viewSize_ = 0;
};

} // namespace vesk::file
