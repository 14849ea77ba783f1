#include "fuzz_support.h"

#include <cstdio>
#include <cstdlib>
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

void WriteFile(const std::filesystem::path& path, std::span<const std::uint8_t> bytes) {
    std::ofstream out(path, std::ios::binary | std::ios::trunc);
    out.write(reinterpret_cast<const char*>(bytes.data()),
              static_cast<std::streamsize>(bytes.size()));
    if (!out.flush()) Fail("cannot write a scratch file");
}

std::string ReadFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

} // namespace vesk::fuzz
