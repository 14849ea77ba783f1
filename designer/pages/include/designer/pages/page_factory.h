// The pages of the model objects, made by the name each page reports, so that the window that
// shows them needs to know none of them.
#pragma once

#include "cvo/types.h"
#include "cvo/workspace.h"
#include "designer/panel/application.h"
#include "designer/panel/model_page.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vesk::designer::pages {

// What every page may reach: the designer's visibility answers and modified flag, and the
// workspace being edited.
struct PageContext {
    panel::Application& application;
    std::function<com::Ptr<cvo::ICvWorkspace>()> workspace;
    // Windows and dialogs a page opens modally over its host's panel; each may be unset (tools,
    // tests), and a page then opens nothing.
    // The pole window of the graphic type and flag model; it redisplays the caller.
    std::function<void(panel::IContainer& host, com::Ptr<cvo::ICvGraphicType> graphicType,
                       std::u16string flagModel, panel::IInformation& caller)>
        openPoleWindow;
    // The sub-graphic window of a sub-symbol of a graphic type (kind 0) or a property filter
    // (kind 1); when it closes the caller saves an edit still open and redisplays.
    std::function<void(panel::IContainer& host, com::Ptr<com::IUnknown> owner,
                       std::u16string subSymbol, std::int16_t ownerKind,
                       panel::IInformation& caller)>
        openSubGraphicWindow;
    // The identifier field editor on an element type's field attribute (null: the type's own
    // identifier fields); it writes the attribute and redisplays the host's page.
    std::function<void(panel::IContainer& host, com::Ptr<cvo::ICvElementType> elementType,
                       com::Ptr<cvo::ICvAttributeField> attribute)>
        openIdentifierEditor;
    // The data source dialog on a source (null: a new one); the source it holds afterwards, null
    // when cancelled.
    std::function<com::Ptr<cvo::ICvDataSource>(
        panel::IContainer& host, com::Ptr<cvo::ICvDataSource> source, bool selectInTree)>
        openDataSourceDialog;
    // The query editor on a query attribute; it writes the attribute and redisplays the page.
    std::function<void(panel::IContainer& host, com::Ptr<cvo::ICvAttributeQuery> attribute)>
        openQueryEditor;
};

// The page reporting that name ("InfoGraphicType"), or nullptr for a kind without a page yet.
std::unique_ptr<panel::ModelPage> MakePage(std::u16string_view infoName,
                                           const PageContext& context);

} // namespace vesk::designer::pages
