// The bytes of a log the engine writes (UTF-16LE after its mark), also while it is open: the
// file then runs on past its last line in zero bytes, room taken ahead that holds no text.
#pragma once

#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>

namespace vesk::testing {

inline std::string WithoutZeroTail(std::string bytes) {
    // A unit of text is never zero: the journal writes U+0000 escaped.
    while (bytes.size() >= 2 && bytes.size() % 2 == 0 && bytes.back() == '\0' &&
           bytes[bytes.size() - 2] == '\0')
        bytes.resize(bytes.size() - 2);
    return bytes;
}

inline std::string ReadLogBytes(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    return WithoutZeroTail({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()});
}

} // namespace vesk::testing
