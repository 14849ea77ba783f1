// What the graphic objects need of classes built beside them: documents, flag and pattern
// models, the object commands that select, centre, refresh, hide, load or remove a graphic, and
// the names of views and models, restoring recorded positions. Every member has a safe default:
// no document object, no model object, no command run, nothing restored, names read through
// late binding ("Name").
#pragma once

#include "cvo/graphics.h"

#include <functional>
#include <optional>
#include <string>
#include <string_view>

namespace vesk::cvo {

struct GraphicsLayers {
    // The automation document of the document of that type and name.
    std::function<com::Ptr<ICvDocument>(std::u16string_view type, std::u16string_view name)>
        document;
    // The automation flag (pattern) model of an engine model.
    std::function<com::Ptr<ICvFlagModel>(void* engineModel)> flagModel;
    std::function<com::Ptr<ICvPatternModel>(void* engineModel)> patternModel;
    // Runs the object command of the class on the graphic named so, with its display flag.
    std::function<void(std::u16string_view commandClass, std::u16string_view typeName,
                       std::u16string_view objectName, bool display)>
        objectCommand;
    // The name of a view, flag model or pattern model object; nullopt when it has none.
    std::function<std::optional<std::u16string>(com::IUnknown* object)> nameOf;
    // Puts a node (measured in the space), a drawing or a link back where it was recorded;
    // the modes apply to objects with and without a recorded position.
    std::function<void(void* node, void* space, int ifRecorded, int ifNotRecorded)> restoreNode;
    std::function<void(void* drawing, int ifRecorded, int ifNotRecorded)> restoreDrawing;
    std::function<void(void* link)> restoreLink;
};

// Replaces the installed layers; members left empty keep their defaults. Answers the former.
GraphicsLayers SetGraphicsLayers(GraphicsLayers layers);
const GraphicsLayers& GetGraphicsLayers();

com::Ptr<ICvDocument> DocumentOf(std::u16string_view type, std::u16string_view name);
com::Ptr<ICvFlagModel> FlagModelObjectOf(void* engineModel);
com::Ptr<ICvPatternModel> PatternModelObjectOf(void* engineModel);
void RunObjectCommand(std::u16string_view commandClass, std::u16string_view typeName,
                      std::u16string_view objectName, bool display);
std::optional<std::u16string> NameOf(com::IUnknown* object);
void RestoreNode(void* node, void* space, int ifRecorded, int ifNotRecorded);
void RestoreDrawing(void* drawing, int ifRecorded, int ifNotRecorded);
void RestoreLink(void* link);

} // namespace vesk::cvo
