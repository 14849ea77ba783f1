// The plug-in's dialogs as modal Qt windows over their UI-free forms. Without a Qt application
// a dialog is cancelled.
#pragma once

#include "spatial/plugin/choice_dialog.h"
#include "spatial/plugin/document_dialog.h"

namespace vesk::plugin {

void ShowDocumentWindow(DocumentDialog& dialog);
void ShowChoiceWindow(ChoiceDialog& dialog);
// Makes them the plug-in's dialogs.
void InstallQtWindows();

} // namespace vesk::plugin
