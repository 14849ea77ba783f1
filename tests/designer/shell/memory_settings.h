// A per-user settings store kept in memory, so tests leave the user's own settings alone.
#pragma once

#include <map>
#include <string>
#include <string_view>

#include "designer/shell/settings.h"

namespace vesk::designer::shell::testing {

class MemorySettings final : public SettingsStore {
  public:
    std::u16string Get(std::u16string_view key, std::u16string_view absent) override {
        const auto found = values.find(std::u16string(key));
        return found != values.end() ? found->second : std::u16string(absent);
    }
    void Save(std::u16string_view key, std::u16string_view value) override {
        values[std::u16string(key)] = value;
    }
    std::map<std::u16string, std::u16string> values;
};

} // namespace vesk::designer::shell::testing
