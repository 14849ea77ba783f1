// The panel over the object model: the workspace's defaults and names for the lists the panel
// fills, and the values of the test page, the workspace's own effects, each call to the model
// recorded so that tools can show what an edit did.
#pragma once

#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "cvo/workspace.h"
#include "designer/panel/panel_sources.h"
#include "designer/panel/table_page.h"
#include "platform/com/unknown.h"

namespace vesk::designer::panel {

// The calls made to the object model, as text.
class CallLog {
  public:
    void Add(std::string call) { calls_.push_back(std::move(call)); }
    const std::vector<std::string>& Calls() const { return calls_; }
    void Clear() { calls_.clear(); }

  private:
    std::vector<std::string> calls_;
};

// A failing call to the object model, with the description it left.
void ThrowIfFailed(com::HResult hr, std::string_view call);

class CvoPanelWorkspace final : public PanelWorkspace {
  public:
    explicit CvoPanelWorkspace(com::Ptr<cvo::ICvWorkspace> workspace)
        : workspace_(std::move(workspace)) {}
    std::int32_t DefaultColour(std::int32_t effect) override;
    std::vector<std::u16string> DataSourceNames() override;
    std::vector<std::u16string> PatternModelNames() override;
    std::vector<std::u16string> FlagModelNames() override;

  private:
    com::Ptr<cvo::ICvWorkspace> workspace_;
};

// The workspace's effects by row caption: colours and numbers as decimal text, enumerated
// values as their words, texts as they are.
class WorkspaceEffects final : public RowStore {
  public:
    WorkspaceEffects(com::Ptr<cvo::ICvWorkspace> workspace, CallLog& log)
        : workspace_(std::move(workspace)), log_(log) {}
    std::u16string Read(std::u16string_view caption) override;
    // A word no list holds, a number that does not read or a colour left empty is refused
    // before the model is called.
    void Write(std::u16string_view caption, std::u16string_view value) override;

  private:
    com::Ptr<cvo::ICvWorkspace> workspace_;
    CallLog& log_;
};

// The tabs of the test page over WorkspaceEffects.
std::vector<TableTab> WorkspaceTestTabs();
inline constexpr char16_t kWorkspaceTestPage[] = u"InfoTestWorkspace";

} // namespace vesk::designer::panel
