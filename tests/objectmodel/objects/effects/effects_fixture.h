// An open engine with one net shown in one space, for the effect and model objects.
#pragma once

#include "platform/com/error_info.h"
#include "vesk/vesk.h"

#include <gtest/gtest.h>

#include <string>

namespace vesk::cvo {

inline std::string A(std::u16string_view text) {
    return std::string(text.begin(), text.end());
}

inline const FChar* F(const char16_t* text) {
    return reinterpret_cast<const FChar*>(text);
}

class EffectsFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        ASSERT_EQ(FOpenVesk(nullptr), 610);
        com::TakeErrorInfo();
    }
    void TearDown() override { FCloseVesk(); }

    // The description of the error the last failing call left.
    static std::string LastError() {
        const auto info = com::TakeErrorInfo();
        return info ? A(info->description) : std::string("(none)");
    }
};

} // namespace vesk::cvo
