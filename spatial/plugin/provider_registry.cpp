/*
 * Keeps provider factories under names compared without regard to case, in the order they were
 * registered. Each entry holds the name as given, for listing, and its upper-case key, for finding
 * it.
 */
#include "spatial/plugin/provider.h"

#include <algorithm>
#include <cctype>

namespace vesk::plugin {
namespace {

std::string Key(std::string_view name) {
    std::string key(name);
    // The cast to unsigned char is needed because toupper is undefined for negative values, which
    // a plain char can hold.
    for (char& c : key)
        c = static_cast<char>(std::toupper(static_cast<unsigned char>(c)));
    return key;
}

} // namespace

// Refuses an empty name, an empty factory and a name already taken, so the first registration
// stays.
bool ProviderRegistry::Register(std::string name, ProviderFactory factory) {
    std::string key = Key(name);
    if (key.empty() || !factory) return false;
    if (std::any_of(entries_.begin(), entries_.end(), [&](const Entry& e) { return e.key == key; }))
        return false;
    entries_.push_back({std::move(name), std::move(key), std::move(factory)});
    return true;
}

std::unique_ptr<GraphDataProvider> ProviderRegistry::Create(std::string_view name) const {
    std::string key = Key(name);
    for (const Entry& e : entries_)
        if (e.key == key) return e.factory();
    return nullptr;
}

std::vector<std::string> ProviderRegistry::Names() const {
    std::vector<std::string> names;
    for (const Entry& e : entries_)
        names.push_back(e.name);
    return names;
}

} // namespace vesk::plugin
