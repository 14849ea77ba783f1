// How the map components report their own failures: a result numbered from the interface
// error base plus a message number n, whose description is message n of the component. The
// text comes from the component's resource library when one is registered, else from its own
// table; a number without text reads "Unknown error" and n.
#pragma once

#include "platform/com/result.h"

#include <cstdint>
#include <optional>
#include <stdexcept>
#include <string>
#include <string_view>

namespace vesk::spatial {

struct ComponentMessages {
    std::u16string_view source;          // the error's source, the component's name
    std::u16string_view resourceLibrary; // programmatic identifier of its resource library
    // The component's own text of a message; nullopt when it has none.
    std::optional<std::u16string_view> (*text)(std::int32_t n);
    // Whether the fallback "Unknown error" text comes from the resource library when one is
    // held (else always from the own table).
    bool fallbackFromLibrary = false;
};

constexpr com::HResult ComponentResult(std::int32_t n) {
    return com::kInterfaceErrorBase + n;
}

// The description of message n: the text, then a blank and the added text when there is one.
std::u16string ComponentDescription(const ComponentMessages& messages, std::int32_t n,
                                    std::u16string_view added = {});

// Installs the error information of message n and returns its result.
com::HResult RaiseComponentError(const ComponentMessages& messages, std::int32_t n,
                                 std::u16string_view added = {});

// A component error thrown inside an operation and raised at its automation boundary.
class ComponentError : public std::runtime_error {
  public:
    explicit ComponentError(std::int32_t n, std::u16string added = {});
    std::int32_t Number() const { return number_; }
    const std::u16string& Added() const { return added_; }

  private:
    std::int32_t number_;
    std::u16string added_;
};

} // namespace vesk::spatial
