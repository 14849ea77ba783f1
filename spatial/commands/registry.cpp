/*
 * Keeps command factories under lower-cased identifiers, so lookup ignores ASCII case while
 * ProgIds lists the spelling given at registration. RegisterCommands adds a MapCommand factory for
 * each table row.
 */
#include "spatial/commands/command.h"

namespace vesk::spatial {
namespace {

std::u16string Lower(std::u16string_view text) {
    std::u16string lower(text);
    for (char16_t& c : lower)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return lower;
}

} // namespace

// A repeated identifier, even in other case, returns false and keeps the first factory.
bool CommandRegistry::Add(std::u16string progId, Factory make) {
    std::u16string key = Lower(progId);
    return factories_.try_emplace(std::move(key), std::move(progId), std::move(make)).second;
}

std::unique_ptr<ICommand> CommandRegistry::Create(std::u16string_view progId) const {
    const auto found = factories_.find(Lower(progId));
    return found != factories_.end() ? found->second.second() : nullptr;
}

std::vector<std::u16string> CommandRegistry::ProgIds() const {
    std::vector<std::u16string> ids;
    for (const auto& [key, entry] : factories_)
        ids.push_back(entry.first);
    return ids;
}

void RegisterCommands(CommandRegistry& registry) {
    // The factories refer to the table's rows, so the table must outlive the registry.
    for (const CommandRow& row : kCommands)
        registry.Add(u"CvSpatial." + std::u16string(row.className),
                     [&row] { return std::make_unique<MapCommand>(row); });
}

} // namespace vesk::spatial
