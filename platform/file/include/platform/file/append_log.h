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
#pragma once

#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <memory>
#include <string_view>

namespace vesk::file {

class AppendLog {
  public:
    // Creates or empties the file; null when it cannot be opened for writing.
    static std::unique_ptr<AppendLog> Open(const std::filesystem::path& path);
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
