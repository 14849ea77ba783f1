// Containers: nodes or drawings whose symbol frames other graphics of the same document.
// Membership lies in user data of the contained graphics ("CGT" and "CGN": type and name of
// the container; "CM" on a container: its margin). This class keeps which types are
// containers and what they may hold, fits containers around their contents, moves contents
// along with their container and follows the workspace's moves and opened documents.
#pragma once

#include "cvo/workspace.h"
#include "platform/com/dispatch.h"

#include <cstdint>
#include <set>
#include <string>
#include <string_view>
#include <unordered_set>

namespace vesk::tools {

inline constexpr char16_t kContainerManagementProgId[] = u"CvToolsComp.CvContainerManagement";
// A container with this margin is never fitted.
inline constexpr double kNeverFitted = -99;
// A fit that would divide by a scaling of 0 ends with this result, "Division by zero".
inline constexpr com::HResult kDivisionByZero = com::MakeHResult(0x80020012);

class ContainerManagement final : public com::DispatchObject<ContainerManagement, com::IDispatch> {
  public:
    ContainerManagement();
    ~ContainerManagement() override;
    static const com::DispatchTable<ContainerManagement>& Table();

    // "Workspace is not initialized" (0x80040201) without a workspace.
    com::HResult GetContainer(cvo::ICvGraphic* gra, com::Ptr<cvo::ICvGraphic>* out);
    com::HResult GetGraphicsInContainer(cvo::ICvGraphic* cont, com::Ptr<cvo::ICvGraphics>* out);
    void Initialize(com::Ptr<cvo::ICvWorkspace> workspace);
    void InitContainerTypeGraphicType(std::u16string_view contType, std::u16string_view graType);
    bool IsAContainerType(std::u16string_view contType) const;
    bool CanContainGraphicType(std::u16string_view contType, std::u16string_view graType) const;
    com::HResult IsInContainer(cvo::ICvGraphic* gra, cvo::ICvGraphic* container, bool* out);
    com::HResult InitPositionContainers(cvo::ICvDocument* doc);
    com::HResult InitPositionOneContainer(cvo::ICvGraphic* cont);
    com::HResult MoveObjectsInContainer(cvo::ICvGraphic* container, double dx, double dy);
    void SelectInside(std::u16string_view containerName, std::u16string_view containerType);

    // The workspace's events.
    com::HResult OnMoveObjects(cvo::ICvView* view, cvo::ICvGraphics* graphics, double dx,
                               double dy);
    com::HResult OnOpenDocument(cvo::ICvDocument* document);

    // A margin's text as a number: empty 0.5, not a number 0.
    static double MarginOfText(std::u16string_view text);

  private:
    class Sink;
    using Visited = std::set<std::u16string>;
    std::u16string UserData(cvo::ICvGraphic* graphic, cvo::ICvUserData* descriptor) const;
    com::Ptr<cvo::ICvGraphic> ContainerOf(cvo::ICvGraphic* graphic);
    void Fit(cvo::ICvGraphic* cont, Visited& visited);
    void RefitEnclosing(cvo::ICvGraphic* graphic, Visited& visited);
    com::Ptr<cvo::ICvGraphics> Related(cvo::ICvDocument* doc, cvo::ICvGraphicType* type,
                                       std::u16string_view contType, std::u16string_view contName);
    void MoveContents(cvo::ICvGraphic* cont, cvo::ICvGraphics* skip, double dx, double dy,
                      Visited& visited);
    void StopFollowing();

    com::Ptr<cvo::ICvWorkspace> workspace_;
    std::uint32_t cookie_ = 0;
    com::Ptr<cvo::ICvUserData> cgn_, cgt_, cm_;
    com::Ptr<cvo::ICvUserDatas> containerData_;
    std::unordered_set<std::u16string> table_; // folded keys
};

} // namespace vesk::tools
