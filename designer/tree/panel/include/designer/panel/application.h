// What the panel asks of the designer's application object: which tabs and rows a page shows
// and edits, and the application-wide flag that the model has unsaved changes. The designer's
// shell provides the real one.
#pragma once

#include <string_view>

namespace vesk::designer::panel {

class Application {
  public:
    virtual ~Application() = default;
    virtual bool IsVisible(std::u16string_view pageName, std::u16string_view caption) = 0;
    virtual bool IsEditable(std::u16string_view pageName, std::u16string_view caption) = 0;
    virtual void SetModified(bool modified) = 0;
};

// Shows and edits everything, and keeps the flag: what the designer answers, and a stand-in
// for tools and tests.
class OpenApplication final : public Application {
  public:
    bool IsVisible(std::u16string_view, std::u16string_view) override { return true; }
    bool IsEditable(std::u16string_view, std::u16string_view) override { return true; }
    void SetModified(bool modified) override { modified_ = modified; }
    bool Modified() const { return modified_; }

  private:
    bool modified_ = false;
};

} // namespace vesk::designer::panel
