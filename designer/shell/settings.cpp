#include "designer/shell/settings.h"

#include <charconv>
#include <cmath>
#include <string>

#include "designer/shell/texts.h"
#include "platform/text/utf.h"
#include "platform/win/settings.h"

namespace vesk::designer::shell {
namespace {

constexpr std::u16string_view kLeft = u"MainLeft", kTop = u"MainTop", kWidth = u"MainWidth",
                              kHeight = u"MainHeight";
constexpr std::u16string_view kRecentKeys[] = {u"File1", u"File2", u"File3", u"File4"};

} // namespace

std::u16string UserSettings::Get(std::u16string_view key, std::u16string_view absent) {
    return win::GetSetting(kProgramTitle, kSettingsSection, key, absent);
}

void UserSettings::Save(std::u16string_view key, std::u16string_view value) {
    win::SaveSetting(kProgramTitle, kSettingsSection, key, value);
}

std::optional<float> ReadSingle(std::u16string_view text) {
    const std::string utf8 = text::ToUtf8(text);
    std::size_t begin = utf8.find_first_not_of(" \t");
    std::size_t end = utf8.find_last_not_of(" \t");
    if (begin == std::string::npos) return std::nullopt;
    const char* first = utf8.data() + begin;
    const char* last = utf8.data() + end + 1;
    if (*first == '+') ++first;
    float value = 0;
    const auto [stop, error] = std::from_chars(first, last, value);
    if (error != std::errc() || stop != last || !std::isfinite(value)) return std::nullopt;
    return value;
}

std::u16string WriteSingle(float value) {
    char buffer[32];
    const auto result = std::to_chars(buffer, buffer + sizeof buffer, value);
    return text::FromUtf8(std::string_view(buffer, static_cast<std::size_t>(result.ptr - buffer)));
}

Placement ReadPlacement(SettingsStore& store) {
    Placement p;
    p.left = ReadSingle(store.Get(kLeft, u"100"));
    p.top = ReadSingle(store.Get(kTop, u"100"));
    p.width = ReadSingle(store.Get(kWidth, u"12700"));
    p.height = ReadSingle(store.Get(kHeight, u"9500"));
    p.remembered = ReadSingle(store.Get(kWidth, u"")) && ReadSingle(store.Get(kHeight, u""));
    return p;
}

void SavePlacement(SettingsStore& store, float left, float top, float width, float height) {
    store.Save(kLeft, WriteSingle(left));
    store.Save(kTop, WriteSingle(top));
    store.Save(kWidth, WriteSingle(width));
    store.Save(kHeight, WriteSingle(height));
}

RecentList ReadRecent(SettingsStore& store) {
    RecentList list;
    for (std::size_t i = 0; i < list.size(); ++i)
        list[i] = store.Get(kRecentKeys[i], u"");
    return list;
}

void SaveRecent(SettingsStore& store, const RecentList& list) {
    for (std::size_t i = 0; i < list.size(); ++i)
        store.Save(kRecentKeys[i], list[i]);
}

} // namespace vesk::designer::shell
