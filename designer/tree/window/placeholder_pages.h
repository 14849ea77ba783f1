// Pages that show only which page a node has and what it holds, for the kinds whose own page
// is not built yet: every node then shows something. A built page takes its kind's place.
#pragma once

#include "pages.h"

#include <array>
#include <functional>
#include <string>

namespace vesk::designer::tree {

class PlaceholderPages final : public PageSet {
  public:
    void Init(Page page, const PageArgs& args) override;
    void Save(Page) override {}
    bool HasButtons(Page) const override { return false; }
    void ClickOnAdd(Page) override {}
    void ClickOnEdit(Page) override {}
    void ClickOnDelete(Page) override {}
    void ClickOnFlag(Page) override {}
    void HideEditors() override;

    // What the panel shows now: the page's name and its object's, or nothing.
    const std::u16string& Text() const { return text_; }
    std::function<void()> changed;

  private:
    std::u16string text_;
};

} // namespace vesk::designer::tree
