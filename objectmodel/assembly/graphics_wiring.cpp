/*
 * Gives the graphic automation objects their callbacks: document and model objects, commands run
 * by class name, and restoring initial positions.
 */
#include "assembly/object_layers.h"
#include "commands/command_registry.h"
#include "commands/documents/object_commands.h"
#include "commands/layout/initial_position.h"
#include "effects/models.h"
#include "objects/graphics/graphics_layers.h"

namespace vesk::objectmodel {

void InstallGraphicsLayers() {
    cvo::GraphicsLayers layers;
    layers.document = OpenDocumentObject;
    layers.flagModel = cvo::NewFlagModelObject;
    layers.patternModel = cvo::NewPatternModelObject;
    // The object commands redisplay by their own rule: the display flag has no
    // parameter to reach them through.
    layers.objectCommand = [](std::u16string_view commandClass, std::u16string_view typeName,
                              std::u16string_view objectName, bool) {
        // The command is made by class name for this one call and run on the graphic at once; when
        // it cannot be created, the request ends without effect.
        const commands::CreatedCommand created = commands::CreateCommand(commandClass, u"");
        if (created.status == commands::CreateStatus::Created)
            created.command->ExecuteEvent(commands::kMetaTypeGraphic, typeName, objectName, u"");
    };
    // The two choices, for a position that was recorded and for one that was not, arrive as
    // separate numbers and are packed into one value for the command layer.
    layers.restoreNode = [](void* node, void* space, int ifRecorded, int ifNotRecorded) {
        commands::RestoreNodeInitialPosition(node, space, {ifRecorded, ifNotRecorded});
    };
    layers.restoreDrawing = [](void* drawing, int ifRecorded, int ifNotRecorded) {
        commands::RestoreDrawingInitialPosition(drawing, {ifRecorded, ifNotRecorded});
    };
    layers.restoreLink = commands::RestoreLinkInitialPosition;
    cvo::SetGraphicsLayers(std::move(layers));
}

} // namespace vesk::objectmodel
