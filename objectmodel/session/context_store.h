// The object layer's process-wide store of named text values: the position,
// net, view, document and object names of the operation being handled. Keys
// compare ignoring case. A few keys are computed when nothing is stored under
// them. A copy can be saved and restored around a nested operation.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::objectmodel {

// One item of a list value: an object or document name and its type name.
struct ContextItem {
    std::u16string name;
    std::u16string typeName;
};

// Where computed values come from: the engine, the open documents.
class ContextSources {
  public:
    virtual ~ContextSources() = default;
    // Makes the net of that name the engine's current net, when there is one.
    virtual void MakeNetCurrent(std::u16string_view netName) = 0;
    // The port number found at (x, y) in the view; none when there is no such view.
    virtual std::optional<int> LinkPortAt(std::u16string_view viewName, double x, double y) = 0;
    // Every open document, by document type in table order.
    virtual std::vector<ContextItem> OpenedDocuments() = 0;
    // The selected graphic objects of the view (none when there is no such
    // view), or of every view.
    virtual std::vector<ContextItem> SelectedObjects(std::u16string_view viewName) = 0;
    virtual std::vector<ContextItem> SelectedObjectsInAllViews() = 0;
};

// Installs the sources (nullptr: computed keys are empty and no net is made
// current) and returns the previous ones; the caller keeps ownership.
ContextSources* SetContextSources(ContextSources* sources);

// Items joined as name "::#::" type, items separated by "::&::".
std::u16string ObjectListText(const std::vector<ContextItem>& items);

class ContextStore {
  public:
    ContextStore() { ++changes_; }
    // The store, created on first use.
    static ContextStore& GetInstance();
    // Deletes the store; the next use creates a new, empty one.
    static void Release();

    // Stores the value; "CVG_NetName" also makes that net current.
    void SetValue(std::u16string_view key, std::u16string_view value);
    // The value stored when it is not empty, else the computed value of the
    // key, else the empty text.
    std::u16string GetValue(std::u16string_view key) const;
    // Counts the changes of the stored values (and of the store itself): what a reader learnt
    // from MayGive holds while the count stays.
    static std::uint64_t Changes() { return changes_; }
    // False when GetValue(key) is sure to give the empty text, told from the key's length and
    // first letter alone: a load asks this for every field it reads.
    bool MayGive(std::u16string_view key) const {
        const std::uint64_t length = LengthBit(key.size());
        const std::uint64_t head = HeadBit(key);
        return ((lengths_ & length) != 0 && (heads_ & head) != 0) ||
               ((kComputedLengths & length) != 0 && (kComputedHeads & head) != 0);
    }
    // Empties the current values; the saved copy stays.
    void Clear();
    // The saved copy becomes a copy of the current values.
    void Save();
    // The current values become a copy of the saved copy; its net is made
    // current again.
    void Restore();

  private:
    std::u16string Computed(std::u16string_view key) const;
    std::u16string Stored(std::u16string_view key) const;

    // One bit per length of the current keys (63 for any longer) and one per first letter,
    // without regard to case: most reads (a row's fields while a document loads) ask for a key
    // that no stored key matches in both, and are answered without folding and hashing it.
    static constexpr std::uint64_t LengthBit(std::size_t length) {
        return std::uint64_t{1} << (length < 63 ? length : 63);
    }
    static constexpr std::uint64_t HeadBit(std::u16string_view key) {
        if (key.empty()) return std::uint64_t{1} << 62;
        const char16_t c = key[0];
        if ((c >= u'a' && c <= u'z') || (c >= u'A' && c <= u'Z'))
            return std::uint64_t{1} << ((c | 0x20) - u'a');
        if (c >= u'0' && c <= u'9') return std::uint64_t{1} << (26 + (c - u'0'));
        // Some letters beyond ASCII fold to ASCII ones: they may match any key.
        if (c >= 0x80) return ~std::uint64_t{0};
        return std::uint64_t{1} << 63;
    }
    void NoteLengths();
    // The lengths and first letters of the keys computed when nothing is stored under them.
    static const std::uint64_t kComputedLengths;
    static const std::uint64_t kComputedHeads;

    std::unordered_map<std::u16string, std::u16string> current_;
    std::unordered_map<std::u16string, std::u16string> saved_;
    std::uint64_t lengths_ = 0;
    std::uint64_t heads_ = 0;
    static inline std::uint64_t changes_ = 0;
};

} // namespace vesk::objectmodel
