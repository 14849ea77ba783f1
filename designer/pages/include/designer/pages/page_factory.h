// The pages of the model objects, made by the name each page reports, so that the window that
// shows them needs to know none of them.
#pragma once

#include "cvo/workspace.h"
#include "designer/panel/application.h"
#include "designer/panel/model_dialog_openers.h"
#include "designer/panel/model_page.h"

#include <functional>
#include <memory>
#include <string_view>

namespace vesk::designer::pages {

// What every page may reach: the designer's visibility answers and modified flag, and the
// workspace being edited.
struct PageContext {
    panel::Application& application;
    std::function<com::Ptr<cvo::ICvWorkspace>()> workspace;
    // The filter and model dialogs of the panel buttons; none in tools without them.
    panel::ModelDialogOpeners* modelDialogs = nullptr;
};

// The page reporting that name ("InfoGraphicType"), or nullptr for a kind without a page yet.
std::unique_ptr<panel::ModelPage> MakePage(std::u16string_view infoName,
                                           const PageContext& context);

} // namespace vesk::designer::pages
