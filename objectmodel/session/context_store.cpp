/*
 * Keeps the session's context values under case-folded keys, with one saved copy that can be
 * restored. A read looks at the stored values first and, if that gives nothing, computes a few
 * known keys from the registered sources. Two bit masks over key lengths and key heads let most
 * misses skip folding and lookup, so they must cover every stored key. Storing or restoring the
 * net name also makes that net current in the sources.
 */
#include "session/context_store.h"

#include "platform/text/format.h"
#include "platform/text/path.h"
#include "session/locale_number.h"

#include <algorithm>
#include <memory>
#include <utility>

namespace vesk::objectmodel {
namespace {

constexpr std::u16string_view kNetName = u"CVG_NetName";
constexpr std::u16string_view kItemSeparator = u"::&::";
constexpr std::u16string_view kPartSeparator = u"::#::";

constexpr std::u16string_view kLinkPort = u"CVG_LinkPort";
constexpr std::u16string_view kOpenedNetNames = u"CVG_OpenedNetNames";
constexpr std::u16string_view kSelectedInCurrentView = u"CVG_SelectedObjectsInCurrentView";
constexpr std::u16string_view kSelectedInAllViews = u"CVG_SelectedObjectsInAllViews";

// Null until SetContextSources is called; computed keys then read as empty and no net is made
// current.
ContextSources*& Sources() {
    static ContextSources* sources = nullptr;
    return sources;
}

std::unique_ptr<ContextStore>& Instance() {
    static std::unique_ptr<ContextStore> store;
    return store;
}

void MakeNetCurrent(std::u16string_view name) {
    if (ContextSources* sources = Sources()) sources->MakeNetCurrent(name);
}

} // namespace

// Masks for the four computed keys, built as for stored ones, so that Computed can reject other
// keys before comparing any text.
const std::uint64_t ContextStore::kComputedLengths =
    LengthBit(kLinkPort.size()) | LengthBit(kOpenedNetNames.size()) |
    LengthBit(kSelectedInCurrentView.size()) | LengthBit(kSelectedInAllViews.size());
const std::uint64_t ContextStore::kComputedHeads = HeadBit(kLinkPort) | HeadBit(kOpenedNetNames) |
                                                   HeadBit(kSelectedInCurrentView) |
                                                   HeadBit(kSelectedInAllViews);

// Returns the previous sources, so a caller can put them back. The store does not own them.
ContextSources* SetContextSources(ContextSources* sources) {
    return std::exchange(Sources(), sources);
}

// Two items give "N1::#::City::&::N2::#::Road". The text is no longer empty after the first item
// even if its names are, so the separator is not lost.
std::u16string ObjectListText(const std::vector<ContextItem>& items) {
    std::u16string text;
    for (const ContextItem& item : items) {
        if (!text.empty()) text += kItemSeparator;
        text += item.name;
        text += kPartSeparator;
        text += item.typeName;
    }
    return text;
}

ContextStore& ContextStore::GetInstance() {
    std::unique_ptr<ContextStore>& store = Instance();
    if (!store) store = std::make_unique<ContextStore>();
    return *store;
}

// The saved copy goes with the store; the next GetInstance starts with an empty one.
void ContextStore::Release() {
    Instance().reset();
    ++changes_;
}

// A bit may stand for several keys and cannot be cleared for one alone, so the masks are rebuilt
// from all keys.
void ContextStore::NoteLengths() {
    lengths_ = 0;
    heads_ = 0;
    for (const auto& [key, value] : current_) {
        lengths_ |= LengthBit(key.size());
        heads_ |= HeadBit(key);
    }
}

// An empty value is stored but reads like an absent one, so GetValue then falls back to the
// computed value.
void ContextStore::SetValue(std::u16string_view key, std::u16string_view value) {
    current_[text::FoldCase(key)] = value;
    ++changes_;
    lengths_ |= LengthBit(key.size());
    heads_ |= HeadBit(key);
    if (text::EqualIgnoringCase(key, kNetName)) MakeNetCurrent(value);
}

std::u16string ContextStore::Stored(std::u16string_view key) const {
    // A clear bit proves that the key is absent; set bits prove nothing, so the map still decides.
    if ((lengths_ & LengthBit(key.size())) == 0 || (heads_ & HeadBit(key)) == 0) return {};
    const auto found = current_.find(text::FoldCase(key));
    return found != current_.end() ? found->second : std::u16string();
}

std::u16string ContextStore::GetValue(std::u16string_view key) const {
    std::u16string value = Stored(key);
    return value.empty() ? Computed(key) : value;
}

// Reads other keys through GetValue, which can come back here. That ends at once, as the keys read
// are not computed ones.
std::u16string ContextStore::Computed(std::u16string_view key) const {
    ContextSources* sources = Sources();
    if (sources == nullptr || (kComputedLengths & LengthBit(key.size())) == 0 ||
        (kComputedHeads & HeadBit(key)) == 0)
        return {};
    if (text::EqualIgnoringCase(key, kLinkPort)) {
        const double x = ParseLocaleDouble(GetValue(u"CVG_X"));
        const double y = ParseLocaleDouble(GetValue(u"CVG_Y"));
        const std::optional<int> port = sources->LinkPortAt(GetValue(u"CVG_ViewName"), x, y);
        return port ? text::Format(u"%d", *port) : std::u16string();
    }
    if (text::EqualIgnoringCase(key, kOpenedNetNames))
        return ObjectListText(sources->OpenedDocuments());
    if (text::EqualIgnoringCase(key, kSelectedInCurrentView))
        return ObjectListText(sources->SelectedObjects(GetValue(u"CVG_ViewName")));
    if (text::EqualIgnoringCase(key, kSelectedInAllViews))
        return ObjectListText(sources->SelectedObjectsInAllViews());
    return {};
}

// Leaves the saved copy alone, so Restore can still bring the values back.
void ContextStore::Clear() {
    current_.clear();
    lengths_ = 0;
    heads_ = 0;
    ++changes_;
}

void ContextStore::Save() {
    saved_ = current_;
}

// The saved copy is kept, so it can be restored repeatedly; without an earlier Save the store ends
// up empty.
void ContextStore::Restore() {
    current_ = saved_;
    // Without this the masks would describe the replaced values, and Stored could reject keys that
    // were just restored.
    NoteLengths();
    ++changes_;
    const auto net = current_.find(text::FoldCase(kNetName));
    if (net != current_.end()) MakeNetCurrent(net->second);
}

} // namespace vesk::objectmodel
