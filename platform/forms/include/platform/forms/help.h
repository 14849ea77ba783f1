// Help by context number: F1 on a control or a highlighted menu item shows the topic of its
// number. On the desktop the topic is a page of the help folder opened in the browser; in tests
// a recorder keeps the numbers asked for.
#pragma once

#include <filesystem>
#include <functional>
#include <vector>

namespace vesk::forms {

class HelpService {
  public:
    virtual ~HelpService() = default;
    // Shows the topic; false when there is none to show.
    virtual bool ShowTopic(int context) = 0;
};

// Installs the service (nullptr restores the default, which shows nothing) and returns the
// previous one; the caller keeps ownership.
HelpService* SetHelpService(HelpService* service);
HelpService& GetHelpService();

// The first non-zero context of a control and then of the windows holding it, innermost first;
// 0 (no help) when all are 0. Shows it when there is one.
int HelpContextOf(const std::vector<int>& innermostFirst);
bool ShowHelpFor(const std::vector<int>& innermostFirst);

// Topics are "<context>.html" in the help folder, opened by the given function (the desktop's
// browser in a Qt program). A context without a page, or 0, opens nothing.
class FolderHelp final : public HelpService {
  public:
    using Opener = std::function<bool(const std::filesystem::path& page)>;
    FolderHelp(std::filesystem::path folder, Opener open);
    bool ShowTopic(int context) override;
    std::filesystem::path PageOf(int context) const;

  private:
    std::filesystem::path folder_;
    Opener open_;
};

// Keeps every context asked for; installs itself for its lifetime.
class RecordingHelp final : public HelpService {
  public:
    RecordingHelp();
    ~RecordingHelp() override;
    RecordingHelp(const RecordingHelp&) = delete;
    RecordingHelp& operator=(const RecordingHelp&) = delete;
    bool ShowTopic(int context) override;
    std::vector<int> shown;

  private:
    HelpService* previous_;
};

} // namespace vesk::forms
