// An open engine with a current net "main", and a decoder of binary net images written for the
// tests alone, so that a fault shared by the writer and the reader still shows.
#pragma once

#include <bit>
#include <cstdint>
#include <cstring>
#include <fstream>
#include <iterator>
#include <string>

#include "build_support.h"

namespace vesk::testing {

class ImageDecoder {
  public:
    explicit ImageDecoder(std::string bytes) : bytes_(std::move(bytes)) {}

    std::int32_t I() {
        std::uint32_t v = 0;
        for (int i = 0; i < 4; ++i)
            v |= static_cast<std::uint32_t>(Byte()) << (8 * i);
        return static_cast<std::int32_t>(v);
    }
    std::int16_t H() { return static_cast<std::int16_t>(Byte() | (Byte() << 8)); }
    float F() { return std::bit_cast<float>(static_cast<std::uint32_t>(I())); }
    std::u16string S() {
        const std::int32_t n = I();
        std::u16string s;
        for (std::int32_t i = 0; i < n && !Done(); ++i)
            s.push_back(static_cast<char16_t>(Byte() | (Byte() << 8)));
        return s;
    }
    bool Done() const { return at_ >= bytes_.size(); }
    std::size_t At() const { return at_; }

  private:
    unsigned Byte() { return at_ < bytes_.size() ? static_cast<unsigned char>(bytes_[at_++]) : 0; }
    std::string bytes_;
    std::size_t at_ = 0;
};

class BinaryNetTest : public BuildTest {
  protected:
    static std::string Read(const std::string& name) {
        std::ifstream in(name, std::ios::binary);
        return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
    }
    static void Write(const std::string& name, const std::string& bytes) {
        std::ofstream(name, std::ios::binary) << bytes;
    }
    // The image of the net saved to a file.
    static std::string Image(void* net, const char16_t* file = u"net.bin") {
        FSaveBinaryNet(net, file, 0);
        return Read(text::ToUtf8(file));
    }
    static double X(void* o) { return RecGetDouble(Common(o), A_OBJAPP_X); }
    static double Y(void* o) { return RecGetDouble(Common(o), A_OBJAPP_Y); }
};

} // namespace vesk::testing
