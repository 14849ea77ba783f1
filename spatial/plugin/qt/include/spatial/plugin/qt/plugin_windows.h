// The plug-in's dialogs as modal Qt windows over their UI-free forms. Without a Qt application
// a dialog is cancelled.
#pragma once

#include "spatial/plugin/choice_dialog.h"
#include "spatial/plugin/document_dialog.h"
#include "spatial/plugin/progress.h"

namespace vesk::plugin {

void ShowDocumentWindow(DocumentDialog& dialog);
void ShowChoiceWindow(ChoiceDialog& dialog);
// Shows the progress window of the model without waiting; null closes it.
void ShowProgressWindow(ProgressModel* model);
// Makes them the plug-in's dialogs.
void InstallQtWindows();

} // namespace vesk::plugin
