// The layout-algorithm object: it serves the "Algo" commands of the commands wrapper with
// the engine's layouts and searches on the workspace's active view. Hierarchical is the
// complex tree layout, grid the matrix layout, orthogonal the general layout, backbone the
// tree layout grown from the selected node; separate spreads overlapping nodes, rotation
// turns the selected node's subtree. The searches (loops, shortest path between two selected
// nodes, tree below the selected node) select and highlight what they find; reset takes the
// highlighting away.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/dispatch.h"

#include <array>
#include <cstdint>
#include <string>
#include <vector>

namespace vesk::tools {

inline constexpr char16_t kAlgoProgId[] = u"CvToolsComp.CvAlgo";

namespace algo {

enum class Kind {
    FindLoops,
    FindPath,
    FindTree,
    Orthogonal,
    Hierarchical,
    Backbone,
    Separate,
    Grid,
    Rotation
};
inline constexpr std::size_t kKindCount = 9;

// The numbered parameters a host sets, with their meaning here.
struct Parameters {
    std::int32_t treeDirection = 0;    // 52: 0 -x, 1 -y, 2 +x, 3 +y
    bool selectionOnly = false;        // 50: layouts act on the selection only
    bool highlight = true;             // 51: searches highlight what they find
    std::int16_t rotationDegrees = 50; // 60: angle of a rotation
    std::int16_t separation = 10;      // 61: step between separated nodes
    std::int16_t minimumWidth = 400;   // 44: smallest area a layout spreads a net over
    std::int16_t minimumHeight = 450;  // 45
};

// Sets parameter id to value; false for an id with no meaning or a value that does not convert.
bool SetParameter(Parameters& parameters, std::int32_t id, const com::Variant& value);

// The parameter dialog without widgets: the values shown, edited, and kept on OK.
class ParameterDialog {
  public:
    explicit ParameterDialog(Parameters& parameters) : parameters_(parameters) {}
    // Starts a showing from the current parameters.
    void Show() { edited = parameters_; }
    void Ok() { parameters_ = edited; }
    Parameters edited;

  private:
    Parameters& parameters_;
};

class ParameterPresenter {
  public:
    virtual ~ParameterPresenter() = default;
    // Runs the shown dialog until OK (true) or Cancel (false).
    virtual bool Run(ParameterDialog& dialog) = 0;
};
// nullptr restores the headless presenter, which cancels.
ParameterPresenter* SetParameterPresenter(ParameterPresenter* presenter);

} // namespace algo

class AlgoCommand;

class Algo final : public com::DispatchObject<Algo, com::IDispatch> {
  public:
    Algo();
    ~Algo() override;
    static const com::DispatchTable<Algo>& Table();

    void PutWorkspace(com::Ptr<cvo::ICvWorkspace> workspace) { workspace_ = std::move(workspace); }
    cvo::ICvWorkspace* Workspace() const { return workspace_.Get(); }
    com::Ptr<AlgoCommand> Command(algo::Kind kind);
    void ShowDialogParameters();
    bool DialogParametersEnabled() const { return true; }
    bool DialogParametersChecked() const { return dialogShown_; }
    void Reset();
    bool ResetEnabled() const { return !highlighted_.empty(); }
    algo::Parameters& Parameters() { return parameters_; }
    // Engine objects highlighted by the searches, until Reset.
    void Highlight(void* object);
    std::u16string helpFile;

  private:
    com::Ptr<cvo::ICvWorkspace> workspace_;
    algo::Parameters parameters_;
    std::array<com::Ptr<AlgoCommand>, algo::kKindCount> commands_;
    std::vector<void*> highlighted_;
    bool dialogShown_ = false;
};

// One layout or search, run on the active view.
class AlgoCommand final : public com::DispatchObject<AlgoCommand, com::IDispatch> {
  public:
    AlgoCommand(Algo* owner, algo::Kind kind) : owner_(owner), kind_(kind) {}
    static const com::DispatchTable<AlgoCommand>& Table();

    void InitParametersFromDialog() { taken_ = owner_->Parameters(); }
    // S_OK when nothing could be done (no view, nothing selected).
    com::HResult ExecuteOnActiveView();
    bool IsEnabled();
    std::u16string ToolTipText() const;
    std::u16string StatusText() const;
    void Detach() { owner_ = nullptr; }

  private:
    Algo* owner_;
    algo::Kind kind_;
    algo::Parameters taken_;
};

} // namespace vesk::tools
