// A main for builds without libFuzzer: runs the target once on each file
// named, and on each file of each folder named, so that seed corpora and
// crash reproducers replay as plain tests under any compiler.
#include <algorithm>
#include <cstdint>
#include <cstdio>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <utility>
#include <vector>

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, std::size_t size);

// What libFuzzer's -malloc_limit_mb does in scripts/fuzz: an input that makes
// the reader ask for this much at once has found a fault. A static library's
// objects also loaded inside a shared library are same-size twins, no ODR fault.
extern "C" const char* __asan_default_options() {
    return "max_allocation_size_mb=512:allocator_may_return_null=0:detect_odr_violation=1";
}

int main(int argc, char** argv) {
    namespace fs = std::filesystem;
    std::vector<fs::path> files;
    for (int i = 1; i < argc; ++i) {
        const fs::path arg = argv[i];
        if (fs::is_directory(arg)) {
            for (const auto& entry : fs::recursive_directory_iterator(arg))
                if (entry.is_regular_file()) files.push_back(entry.path());
        } else if (fs::is_regular_file(arg)) {
            files.push_back(arg);
        } else {
            std::fprintf(stderr, "no such file or folder: %s\n", argv[i]);
            return 2;
        }
    }
    std::sort(files.begin(), files.end());
    // Every input is read before the first run, which may give up root.
    std::vector<std::pair<std::string, std::vector<std::uint8_t>>> inputs;
    for (const fs::path& file : files) {
        std::ifstream in(file, std::ios::binary);
        inputs.emplace_back(file.string(),
                            std::vector<std::uint8_t>(std::istreambuf_iterator<char>(in),
                                                      std::istreambuf_iterator<char>()));
    }
    for (const auto& [name, bytes] : inputs) {
        std::fprintf(stderr, "replaying %s\n", name.c_str());
        LLVMFuzzerTestOneInput(bytes.data(), bytes.size());
    }
    std::printf("%zu inputs replayed\n", inputs.size());
    return inputs.empty() ? 1 : 0;
}
