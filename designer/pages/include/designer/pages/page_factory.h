// The pages of the model objects, made by the name each page reports, so that the window that
// shows them needs to know none of them.
#pragma once

#include "cvo/types.h"
#include "cvo/workspace.h"
#include "designer/panel/application.h"
#include "designer/panel/model_dialog_openers.h"
#include "designer/panel/model_page.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>

namespace vesk::designer::pages {

namespace filter {
class FilterEffectWindow;
}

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
    // The query editor on an element type's own data source, query and parameters; it writes
    // them and redisplays the host's page.
    std::function<void(panel::IContainer& host, com::Ptr<cvo::ICvElementType> elementType)>
        openElementQueryEditor;
    // The dialog that attaches one of the workspace's flag models to a graphic type; true when it
    // attached one.
    std::function<bool(panel::IContainer& host, com::Ptr<cvo::ICvGraphicType> graphicType)>
        openAttachFlagModel;
    // Whether a filter's name and value (discrete) or range (bounded) may be stored beside the
    // property's other filters; the filter being edited is given by its number (-1: new).
    std::function<bool(cvo::ICvProperty*, std::u16string_view name, std::u16string_view value,
                       std::int32_t number)>
        checkDiscreteFilter;
    std::function<bool(cvo::ICvProperty*, std::u16string_view name, std::u16string_view lower,
                       std::u16string_view upper, std::int32_t number)>
        checkBoundedFilter;
    // The add-filter dialog on a discrete or bounded property; it adds the filter and marks the
    // model modified.
    std::function<void(panel::IContainer& host, com::Ptr<cvo::ICvProperty> property)> openAddFilter;
    // The dialog that attaches one of the workspace's pattern models to a property filter.
    std::function<void(panel::IContainer& host, com::Ptr<cvo::ICvPropertyFilter> filter)>
        openAddPatternModel;
    // Shows the filter-effect window modally: loads it, runs it until it closes (which unloads
    // it). Unset: the window cannot be shown.
    std::function<void(filter::FilterEffectWindow& window)> showFilterWindow;
    // The filter and model dialogs of the panel buttons; none in tools without them.
    panel::ModelDialogOpeners* modelDialogs = nullptr;
};

// The page reporting that name ("InfoGraphicType"), or nullptr for a kind without a page yet.
std::unique_ptr<panel::ModelPage> MakePage(std::u16string_view infoName,
                                           const PageContext& context);

} // namespace vesk::designer::pages
