// Hooks that stand in for the session and documents while the user commands run, and the
// traces they write.
#pragma once

#include "commands/layout/command_hooks.h"
#include "session/context_store.h"
#include "session/trace.h"

#include <gtest/gtest.h>
#include <string>
#include <vector>

namespace vesk::objectmodel::commands::testing {

// A sink call kept whole. The defaulted equality compares both level and text, so a test can match
// the complete list of traces in one check.
struct TraceLine {
    int level;
    std::u16string text;
    bool operator==(const TraceLine&) const = default;
};

// SetUp keeps the hooks and the sink it replaces. The lambdas it installs capture this fixture, so
// TearDown must put the earlier ones back before the fixture dies.
class UserCommandFixture : public ::testing::Test {
  protected:
    void SetUp() override {
        LayoutHooks hooks;
        hooks.isSessionOpen = [] { return true; };
        hooks.markModified = [this](std::u16string_view key) { modified_.emplace_back(key); };
        hooks.waitCursor = [](bool) {};
        previousHooks_ = SetLayoutHooks(std::move(hooks));
        previousSink_ = SetTraceSink([this](int level, std::u16string_view text) {
            traces_.push_back({level, std::u16string(text)});
        });
        // The view the commands act on; a user function that ran is expected to report exactly
        // this key to markModified.
        ContextStore::GetInstance().SetValue(u"CVG_ViewName", u"Plan::#::North::1");
    }
    void TearDown() override {
        SetTraceSink(std::move(previousSink_));
        SetLayoutHooks(std::move(previousHooks_));
        ContextStore::Release();
    }

    std::vector<std::u16string> modified_;
    std::vector<TraceLine> traces_;
    LayoutHooks previousHooks_;
    TraceSink previousSink_;
};

} // namespace vesk::objectmodel::commands::testing
