// The designer's per-user settings: the main window's placement and the recent sessions, as
// texts under the program's title and section "SettingsV1.0".
#pragma once

#include <optional>
#include <string>
#include <string_view>

#include "designer/shell/recent_list.h"

namespace vesk::designer::shell {

class SettingsStore {
  public:
    virtual ~SettingsStore() = default;
    // The stored text, or `absent` when there is none.
    virtual std::u16string Get(std::u16string_view key, std::u16string_view absent) = 0;
    virtual void Save(std::u16string_view key, std::u16string_view value) = 0;
};

// The per-user store of the platform; a store that does not read gives every default.
class UserSettings final : public SettingsStore {
  public:
    std::u16string Get(std::u16string_view key, std::u16string_view absent) override;
    void Save(std::u16string_view key, std::u16string_view value) override;
};

// The main window's edges and size, in twips; a value that did not read is absent and the window
// keeps its own.
struct Placement {
    std::optional<float> left, top, width, height;
    // Whether the store held the size: a first start leaves the desktop's size to the window.
    bool remembered = false;
};

// The single-precision number a whole text holds (blanks around it allowed); none for a text
// that is no finite number.
std::optional<float> ReadSingle(std::u16string_view text);
// The shortest decimal text that reads back as the same single.
std::u16string WriteSingle(float value);

Placement ReadPlacement(SettingsStore& store);
void SavePlacement(SettingsStore& store, float left, float top, float width, float height);
RecentList ReadRecent(SettingsStore& store);
void SaveRecent(SettingsStore& store, const RecentList& list);

} // namespace vesk::designer::shell
