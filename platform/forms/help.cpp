/*
 * Finds the help context for a chain of numbers and passes it to the help service installed at
 * that moment. FolderHelp answers by opening a numbered HTML page, RecordingHelp by noting the
 * number. False comes back when no context is set or the service declines.
 */
#include "platform/forms/help.h"

#include <string>
#include <system_error>

#include "platform/forms/installed.h"

namespace vesk::forms {
namespace {

class NoHelp final : public HelpService {
  public:
    bool ShowTopic(int) override { return false; }
};

NoHelp none;
Installed<HelpService> installedHelp(none);

} // namespace

HelpService* SetHelpService(HelpService* service) {
    return installedHelp.Set(service);
}

HelpService& GetHelpService() {
    return installedHelp.Get();
}

// Zero counts as unset: {0, 12, 7} gives 12, an empty list 0.
int HelpContextOf(const std::vector<int>& innermostFirst) {
    for (int context : innermostFirst)
        if (context != 0) return context;
    return 0;
}

bool ShowHelpFor(const std::vector<int>& innermostFirst) {
    const int context = HelpContextOf(innermostFirst);
    return context != 0 && GetHelpService().ShowTopic(context);
}

FolderHelp::FolderHelp(std::filesystem::path folder, Opener open)
    : folder_(std::move(folder)), open_(std::move(open)) {}

// The page's name is made from the number alone, so no context can name a file elsewhere.
std::filesystem::path FolderHelp::PageOf(int context) const {
    return folder_ / (std::to_string(context) + ".html");
}

bool FolderHelp::ShowTopic(int context) {
    if (context <= 0 || !open_) return false;
    const std::filesystem::path page = PageOf(context);
    std::error_code error;
    // The error code overload returns false instead of throwing when the lookup fails.
    if (!std::filesystem::is_regular_file(page, error)) return false;
    return open_(page);
}

RecordingHelp::RecordingHelp() : previous_(SetHelpService(this)) {}

// Reinstalls what the constructor's call returned, so nested instances must end in reverse order.
RecordingHelp::~RecordingHelp() {
    SetHelpService(previous_);
}

bool RecordingHelp::ShowTopic(int context) {
    shown.push_back(context);
    return true;
}

} // namespace vesk::forms
