// Prints a schematic view with a title block for any host: the host gives it the workspace,
// fills its title blocks (or reads them from a configuration file), and then shows the set-up
// dialog or prints at once. For one print the title block's symbol becomes a temporary
// drawing of the view's document whose text zones are properties of the title-block type;
// everything the print added is taken away again, whatever happens on the way.
#pragma once

#include "cvo/views.h"
#include "cvo/workspace.h"
#include "platform/com/dispatch.h"
#include "print/setup_dialog.h"
#include "print/title_block.h"

#include <string>
#include <string_view>

namespace vesk::tools {

inline constexpr char16_t kPrintProgId[] = u"CvToolsComp.CvPrint";
// Caption of the message box that reports a failed print step.
inline constexpr char16_t kStepReportCaption[] = u"CvToolsComp V2.3";

class Print final : public com::DispatchObject<Print, com::IDispatch> {
  public:
    static const com::DispatchTable<Print>& Table();

    void Initialize(com::Ptr<cvo::ICvWorkspace> workspace);
    // Component error 1004 without a workspace.
    com::HResult Setup(com::Ptr<cvo::ICvView> view);
    void PutTitleBlockTypeName(std::u16string name) { typeName_ = std::move(name); }
    const std::u16string& TitleBlockTypeName() const { return typeName_; }
    com::HResult AddTitleBlock(com::Ptr<TitleBlock> block);
    const std::u16string& Title() const { return title_; }
    void PutTitle(std::u16string title) { title_ = std::move(title); }
    // False (and S_OK) when the read stopped; component errors 1011 and 1001 reach the caller.
    com::HResult ReadConfig(std::u16string_view fileName, bool* out);
    // An empty name prints without a title block; component error 1006 for an unknown name.
    com::HResult PrintDirect(std::u16string_view titleBlockName, com::Ptr<cvo::ICvView> view);
    const TitleBlocks& titleBlocks() const { return blocks_; }
    SetupDialog& Dialog() { return dialog_; }
    // The graphic type of title-block drawings, once resolved.
    com::Ptr<cvo::ICvGraphicType> TitleBlockType() const { return type_; }

  private:
    com::HResult ResolveTitleBlockType(std::u16string_view name);
    com::HResult ApplyConfig(std::u16string_view text, bool* out);

    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder_;
    TitleBlocks blocks_;
    std::u16string typeName_;
    com::Ptr<cvo::ICvGraphicType> type_;
    com::Ptr<cvo::ICvView> view_;
    SetupDialog dialog_;
    std::u16string title_;
    // Set once a set-up dialog ended with Print, and kept.
    bool dialogValues_ = false;
};

} // namespace vesk::tools
