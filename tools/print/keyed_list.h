// A keyed list as the components keep them: items in insertion order, keys compared without
// regard to letter case, a second item under a key refused; nothing is ever removed.
#pragma once

#include "platform/com/error_info.h"
#include "platform/com/unknown.h"
#include "platform/text/path.h"

#include <string>
#include <string_view>
#include <unordered_map>
#include <vector>

namespace vesk::tools {

// The error of a key already present (the automation collection's "key already associated").
inline constexpr com::HResult kDuplicateKey = com::MakeHResult(0x800A01C9);

template <typename T> class KeyedList {
  public:
    com::HResult Add(std::u16string_view key, com::Ptr<T> item) {
        std::u16string folded = text::FoldCase(key);
        if (index_.contains(folded))
            return com::ReportError(u"CvToolsComp",
                                    u"This key is already associated with an element of this "
                                    u"collection",
                                    kDuplicateKey);
        index_.emplace(std::move(folded), items_.size());
        items_.push_back(std::move(item));
        return com::S_OK;
    }
    // The item under the key (any letter case); null when none.
    T* Find(std::u16string_view key) const {
        const auto found = index_.find(text::FoldCase(key));
        return found != index_.end() ? items_[found->second].Get() : nullptr;
    }
    const std::vector<com::Ptr<T>>& Items() const { return items_; }
    std::size_t Size() const { return items_.size(); }

  private:
    std::vector<com::Ptr<T>> items_;
    std::unordered_map<std::u16string, std::size_t> index_;
};

} // namespace vesk::tools
