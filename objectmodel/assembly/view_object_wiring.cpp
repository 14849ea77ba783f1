/*
 * Hands the view objects and the view commands the functions they need from the document, graphics
 * and workspace side, as two separate tables that are each filled completely before being
 * installed.
 */
#include "assembly/object_layers.h"
#include "commands/views/view_command_hooks.h"
#include "objects/graphics/graphic_factories.h"
#include "objects/views/view_object_layers.h"
#include "workspace/notify.h"
#include "workspace/workspace_settings.h"

namespace vesk::objectmodel {

void InstallViewObjectLayers() {
    ViewObjectLayers layers;
    layers.document = OpenDocumentObject;
    layers.graphicOfEngineObject = cvo::GraphicOfEngineObject;
    layers.flag = cvo::FlagOfEngineFlag;
    layers.trace = notify::OnTrace;
    layers.refreshToolbar = notify::OnRefreshToolbar;
    SetViewObjectLayers(std::move(layers));

    commands::ViewCommandHooks hooks;
    // The settings are read at each call, so a margin changed after the installation counts from
    // the next fit.
    hooks.fitMargin = [] {
        return commands::Margin{Settings().fitMargin, Settings().fitMarginMode};
    };
    hooks.fitAllMargin = [] {
        return commands::Margin{Settings().fitAllMargin, Settings().fitAllMarginMode};
    };
    hooks.isPrintMadeByHost = [](const commands::DocumentRef& document, std::u16string_view view) {
        // The view goes first here, ahead of the document's type and name.
        return notify::IsPrintMadeByCorvane({view, document.typeName, document.name});
    };
    commands::SetViewCommandHooks(std::move(hooks));
}

} // namespace vesk::objectmodel
