// What the view objects need of layers built beside them: whether a session
// is open, the automation objects of documents, graphics and flags, the
// engine object of a graphic, and the workspace's traces and toolbar
// refresh. Every member may stay empty: then no session counts as
// open unless the session says so, no object is handed out, no graphic
// resolves and nothing is told to hosts.
#pragma once

#include "cvo/views.h"

#include <functional>
#include <string>
#include <string_view>

namespace vesk::objectmodel {

using Text = std::u16string_view;

struct ViewObjectLayers {
    // Default: the session object's answer.
    std::function<bool()> isSessionOpen;
    // The document object of an open document (type name, document name).
    std::function<com::Ptr<cvo::ICvDocument>(Text documentType, Text document)> document;
    // The graphic of an engine object whose CVG_GRO user data names one.
    std::function<com::Ptr<cvo::ICvGraphic>(void* engineObject)> graphicOfEngineObject;
    // A flag object for an engine flag on the engine object that carries it.
    std::function<com::Ptr<cvo::ICvFlag>(void* engineObject, void* engineFlag)> flag;
    // The engine object of the loaded graphic of that type and name. Default:
    // the session's graphic type table.
    std::function<void*(Text graphicType, Text name)> engineObjectOfGraphic;
    // The current workspace's trace (level, text) and toolbar refresh.
    std::function<void(int level, Text text)> trace;
    std::function<void()> refreshToolbar;
};

// Installs the layers and returns the previous ones.
ViewObjectLayers SetViewObjectLayers(ViewObjectLayers layers);

namespace views {

bool IsSessionOpen();
com::Ptr<cvo::ICvDocument> DocumentObject(Text documentType, Text document);
com::Ptr<cvo::ICvGraphic> GraphicOfEngineObject(void* engineObject);
com::Ptr<cvo::ICvFlag> FlagObject(void* engineObject, void* engineFlag);
void* EngineObjectOfGraphic(Text graphicType, Text name);
void Trace(int level, Text text);
void RefreshToolbar();

} // namespace views
} // namespace vesk::objectmodel
