// Runs any command by its text for a host and answers its state and texts: workspace commands
// through command objects of the workspace, layout commands ("Algo...") through the
// layout-algorithm object. One command object per text is kept until the workspace (or the
// algorithm object) is set again.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/dispatch.h"

#include <string>
#include <string_view>
#include <unordered_map>

namespace vesk::tools {

inline constexpr char16_t kCommandsWrapperProgId[] = u"CvToolsComp.CvCommandsWrapper";

class CommandsWrapper final : public com::DispatchObject<CommandsWrapper, com::IDispatch> {
  public:
    static const com::DispatchTable<CommandsWrapper>& Table();

    com::HResult ExecuteCommand(std::u16string_view cmdName);
    com::HResult GetCommandToolTip(std::u16string_view cmdName, std::u16string* out);
    com::HResult GetCommandStatus(std::u16string_view cmdName, std::u16string* out);
    com::HResult IsCommandEnabled(std::u16string_view cmdName, bool* out);
    com::HResult IsCommandChecked(std::u16string_view cmdName, bool* out);

    // Setting either reference (even to the same object) empties its cache.
    void PutCvAlgo(com::Ptr<com::IDispatch> algo);
    com::Ptr<com::IDispatch> CvAlgo() const { return algo_; }
    void PutCvWorkspace(com::Ptr<cvo::ICvWorkspace> workspace);
    com::Ptr<cvo::ICvWorkspace> CvWorkspace() const { return workspace_; }

  private:
    // The cached command of a text; null (and S_OK) when there is none to ask.
    com::HResult FindCommand(std::u16string_view cmdName, com::Ptr<cvo::ICvCommand>* out);
    com::HResult FindAlgoCommand(std::u16string_view cmdName, com::Ptr<com::IDispatch>* out);
    // A text answer of the layout path: the parameter dialog's, the reset's or the command's.
    com::HResult AlgoText(std::u16string_view cmdName, std::u16string_view dialogMember,
                          std::u16string_view resetMember, std::u16string_view commandMember,
                          std::u16string* out);

    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<com::IDispatch> algo_;
    std::unordered_map<std::u16string, com::Ptr<cvo::ICvCommand>> commands_;
    std::unordered_map<std::u16string, com::Ptr<com::IDispatch>> algoCommands_;
};

} // namespace vesk::tools
