// Joins the object model's layers: each layer declares what it needs of the
// others as hooks with safe defaults; these functions fill them, one per
// layer, so that documents, views, commands, types and the workspace work as
// one. The object-model library calls InstallObjectLayers when it starts; a
// program that links the layers statically calls it itself.
#pragma once

#include "assembly/session_layers.h"
#include "cvo/document.h"
#include "workspace/workspace_layers.h"

namespace vesk::objectmodel {

// The session's hooks of every layer: the data sources and the model, the
// command classes and the view state, the other layers' classes, the open
// documents' save questions and what the session releases.
SessionLayers MakeObjectSessionLayers();

// The views of documents, their events and their evaluation.
void InstallDocumentLayers();
// The view windows' host answers, documents and command-layer work.
void InstallViewHooks();
// The command layer's documents and workspace events.
void InstallCommandHooks();
// The editing commands' model, host questions and digit-type dialog, from the workspace.
void InstallEditingHooks();
// The layout and user commands' documents and procedure sets.
void InstallLayoutCommandHooks();
// The document objects' views and the document commands' views, folders,
// dialog and host questions.
void InstallDocumentObjectLayers();
// The view objects' documents, graphics and flags; the view commands'
// margins and printing.
void InstallViewObjectLayers();
// The graphic objects' documents, models, object commands and restored
// positions.
void InstallGraphicsLayers();
// The document object of an open document; null when it is not open.
com::Ptr<cvo::ICvDocument> OpenDocumentObject(Text documentType, Text document);
// The type objects' model, instances and notifications.
void InstallTypesLayers();
// The late-bound calls' workspace object.
void InstallLateBoundHooks();
// The workspace's model, documents, views and commands.
void InstallWorkspaceLayers();
// The automation objects the workspace hands out: types, documents, views,
// legends, symbols, graphics, flags, models and properties.
void FillWorkspaceObjects(WorkspaceObjects& objects);

// The open documents drop what they keep of the data source under that key.
void ForgetRowsOfDataSource(std::u16string_view key);

// Everything above, then the session's layers; a data source's change reaches
// the open documents unless the hooks say otherwise.
void InstallObjectLayers(ModelLayerHooks hooks = {});

} // namespace vesk::objectmodel
