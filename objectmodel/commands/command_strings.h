// The command layer's tool-tip, status and progress texts by string number.
// A translation source may be installed; a number it does not hold falls back
// to the built-in text.
#pragma once

#include <functional>
#include <optional>
#include <string>

namespace vesk::objectmodel::commands {

inline constexpr int kOpeningSession = 179;
inline constexpr int kReady = 180;
inline constexpr int kClosingSession = 181;

// The text of a number; empty when neither source holds it.
std::u16string CommandString(int number);

using StringSource = std::function<std::optional<std::u16string>(int number)>;
// Installs the translation source (empty: none) and returns the previous one.
StringSource SetStringSource(StringSource source);

} // namespace vesk::objectmodel::commands
