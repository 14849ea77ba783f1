#include "fuzz_support.h"

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <fcntl.h>
#include <fstream>
#include <grp.h>
#include <iterator>
#include <pwd.h>
#include <sys/prctl.h>
#include <unistd.h>

namespace vesk::fuzz {
namespace {

// Gives the folder to the user nobody and becomes that user.
void DropRoot(const std::string& folder) {
    if (::geteuid() != 0) return;
    const passwd* nobody = ::getpwnam("nobody");
    if (nobody == nullptr || ::chown(folder.c_str(), nobody->pw_uid, nobody->pw_gid) != 0 ||
        ::setgroups(0, nullptr) != 0 || ::setgid(nobody->pw_gid) != 0 ||
        ::setuid(nobody->pw_uid) != 0 || ::setuid(0) == 0) {
        Fail("cannot become the user nobody");
    }
    // A process that changed its user may not be traced, not even by the leak
    // checker that stops it to scan its memory.
    ::prctl(PR_SET_DUMPABLE, 1);
}

void RemoveScratch() {
    std::error_code ec;
    std::filesystem::current_path("/", ec);
    std::filesystem::remove_all(Scratch(), ec);
}

// Files in memory where the system has a memory file system: an input's files cost no disk.
std::filesystem::path ScratchParent() {
    const char* memory = "/dev/shm";
    if (::access(memory, W_OK | X_OK) == 0) return memory;
    return std::filesystem::temp_directory_path();
}

std::filesystem::path MakeScratch() {
    std::string pattern = (ScratchParent() / "vesk_fuzz_XXXXXX").string();
    if (::mkdtemp(pattern.data()) == nullptr) Fail("cannot make the scratch folder");
    DropRoot(pattern);
    std::error_code ec;
    std::filesystem::current_path(pattern, ec);
    if (ec) Fail("cannot enter the scratch folder");
    ::setenv("HOME", pattern.c_str(), 1);
    ::setenv("XDG_CONFIG_HOME", pattern.c_str(), 1);
    return pattern;
}

} // namespace

const std::filesystem::path& Scratch() {
    static const std::filesystem::path scratch = MakeScratch();
    // Registered once the path is made, so that it is removed before the path goes.
    static const bool removed_at_exit = std::atexit(RemoveScratch) == 0;
    (void)removed_at_exit;
    return scratch;
}

void Fail(const char* what) {
    std::fprintf(stderr, "==fuzz== oracle failed: %s\n", what);
    std::abort();
}

// Straight to the descriptor: a stream's buffer would be a fresh allocation for every input.
void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    const int fd = ::open(path.c_str(), O_WRONLY | O_CREAT | O_TRUNC | O_CLOEXEC, 0666);
    if (fd < 0) Fail("cannot write a scratch file");
    std::size_t done = 0;
    while (done < bytes.size()) {
        const ssize_t n = ::write(fd, bytes.data() + done, bytes.size() - done);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0) break;
        done += static_cast<std::size_t>(n);
    }
    if (::close(fd) != 0 || done != bytes.size()) Fail("cannot write a scratch file");
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace vesk::fuzz
