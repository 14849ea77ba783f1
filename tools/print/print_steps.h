// One print of a view, with or without a title block, as a sequence of steps that each
// report their own failure in a message box naming the step. Whatever fails, the properties
// the print added go again, those it changed get their settings back, the temporary drawing
// leaves the document and the document's modified flag is as it was.
#pragma once

#include "cvo/views.h"
#include "cvo/workspace.h"
#include "print/title_block.h"

#include <functional>
#include <string>

namespace vesk::tools {

struct PrintJob {
    cvo::ICvWorkspace* workspace = nullptr;
    cvo::ICvWorkspaceBuilder* builder = nullptr;
    cvo::ICvView* view = nullptr;
    TitleBlock* block = nullptr; // null: no title block
    // True once a set-up dialog ended with Print: the title is the dialog's and empty zones
    // are no longer filled from the document.
    bool dialogValues = false;
    std::u16string dialogTitle; // the dialog's last title; "" until it printed once
    std::u16string fallbackTitle;
    std::function<com::HResult()> resolveType;
    std::function<cvo::ICvGraphicType*()> type;
};

// The scaling of the title-block drawing: the view's width, widened to the printable area's
// proportions when the view is the taller, times the block's size factor.
double TitleBlockScaling(double left, double top, double right, double bottom,
                         double printableWidth, double printableHeight, double size);

// Runs the print; failures are shown as step reports, never returned.
void RunPrintJob(const PrintJob& job);

} // namespace vesk::tools
