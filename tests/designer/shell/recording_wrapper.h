// A commands wrapper that runs nothing: it records every command text it is given and answers
// from its script. Its tool tips and status texts name the command.
#pragma once

#include <functional>
#include <set>
#include <span>
#include <string>
#include <vector>

#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"

namespace vesk::designer::shell::testing {

class RecordingWrapper final : public com::DispatchObject<RecordingWrapper, com::IDispatch> {
  public:
    using Args = std::span<const com::Variant>;

    static const com::DispatchTable<RecordingWrapper>& Table() {
        static const com::DispatchTable<RecordingWrapper> table = {
            {u"ExecuteCommand",
             [](RecordingWrapper& self, Args args, com::Variant*) {
                 const std::u16string command = Arg(args);
                 self.executed.push_back(command);
                 if (self.failing.contains(command))
                     return com::ReportError(u"CvCommandsWrapper", u"Failed on " + command,
                                             com::E_FAIL);
                 if (self.onExecute) self.onExecute(command);
                 return com::S_OK;
             }},
            {u"GetCommandToolTip",
             [](RecordingWrapper&, Args args, com::Variant* out) {
                 if (out != nullptr) *out = com::Variant(u"tip " + Arg(args));
                 return com::S_OK;
             }},
            {u"GetCommandStatus",
             [](RecordingWrapper&, Args args, com::Variant* out) {
                 if (out != nullptr) *out = com::Variant(u"status " + Arg(args));
                 return com::S_OK;
             }},
            {u"IsCommandEnabled",
             [](RecordingWrapper& self, Args args, com::Variant* out) {
                 const std::u16string command = Arg(args);
                 self.asked.push_back(command);
                 if (self.unanswered.contains(command)) return com::E_FAIL;
                 if (out != nullptr) *out = com::Variant::Boolean(!self.disabled.contains(command));
                 return com::S_OK;
             }},
            {u"IsCommandChecked",
             [](RecordingWrapper& self, Args args, com::Variant* out) {
                 const std::u16string command = Arg(args);
                 if (self.unanswered.contains(command)) return com::E_FAIL;
                 if (out != nullptr) *out = com::Variant::Boolean(self.checked.contains(command));
                 return com::S_OK;
             }},
            {u"CvWorkspace", nullptr, nullptr,
             [](RecordingWrapper& self, Args, com::Variant*) {
                 ++self.workspaceSets;
                 return com::S_OK;
             }},
            {u"CvAlgo", nullptr, nullptr,
             [](RecordingWrapper&, Args, com::Variant*) { return com::S_OK; }},
        };
        return table;
    }

    std::vector<std::u16string> executed;
    std::vector<std::u16string> asked;
    std::set<std::u16string> disabled, checked, failing, unanswered;
    std::function<void(const std::u16string&)> onExecute;
    int workspaceSets = 0;

  private:
    static std::u16string Arg(Args args) {
        return !args.empty() && args[0].Type() == com::VarType::Bstr ? args[0].Text()
                                                                     : std::u16string();
    }
};

} // namespace vesk::designer::shell::testing
