/*
 * Runs the two selection dialogs and turns what the user picked into values for the caller. Each
 * function fills a source with lists and callbacks, moves it into a dialog object and hands that
 * to the installed presenter; a false result from the presenter becomes nullopt. Model, document
 * names and help come through workspace layer hooks, and a hook that is not set gives empty lists
 * or no help. The last accepted digitising choice is shared static state that seeds the next
 * dialog.
 */
#include "workspace/selection_dialogs.h"

#include "objectmodel/schema/model.h"
#include "platform/forms/dialogs.h"
#include "workspace/cv_workspace.h"
#include "workspace/notify.h"
#include "workspace/workspace_layers.h"

namespace vesk::objectmodel {

namespace {

// One instance for the process, created on first use; callers get a reference, so an assignment
// through it is the update.
forms::DigitChoice& Remembered() {
    static forms::DigitChoice choice;
    return choice;
}

// Null when no model hook is set or the hook has no model, so callers test it before use.
schema::Model* TheModel() {
    const auto& hook = GetWorkspaceLayers().model;
    return hook ? hook() : nullptr;
}

// Opens the current workspace's help file at the dialog's context.
void Help(int context) {
    const CvWorkspace* workspace = CvWorkspace::Current();
    const auto& show = GetWorkspaceLayers().showHelp;
    if (workspace != nullptr && show) show(workspace->HelpFile(), context);
}

} // namespace

std::optional<std::pair<std::u16string, std::u16string>> SelectDocumentToOpen() {
    forms::DocumentSelectionSource source;
    if (schema::Model* model = TheModel())
        source.types = model->CollectAssociatedDocumentTypeNames();
    source.documentsOf = [](std::u16string_view type) {
        const auto& names = GetWorkspaceLayers().documents.documentNames;
        return names ? names(type) : std::vector<std::u16string>{};
    };
    source.help = Help;
    forms::DocumentSelection dialog(std::move(source));
    if (!forms::GetDialogPresenter().Run(dialog)) return std::nullopt;
    return std::pair{dialog.ChosenType(), dialog.ChosenDocument()};
}

std::optional<forms::DigitChoice> SelectDigitType() {
    forms::DigitTypeSource source;
    schema::Model* model = TheModel();
    if (model != nullptr) {
        source.nodeTypes = model->CollectGraphicTypeNames(u"CVGNode");
        source.linkTypes = model->CollectGraphicTypeNames(u"CVGLink");
        source.drawingTypes = model->CollectGraphicTypeNames(u"CVGDrawing");
    }
    // Offered when the host allows it and the type's objects can stand alone.
    source.accept = [model](std::u16string_view name) {
        // Without a model every name is refused here, since no type can be found. The lambda holds
        // the raw model pointer, so the model must outlive the dialog.
        if (!notify::IsDigitTypeEnabled(name)) return false;
        const schema::GraphicType* type = model != nullptr ? model->FindGraphicType(name) : nullptr;
        if (type == nullptr) return false;
        const int cls = type->GraphicClass();
        return cls != schema::kGraphicNodeOnLink && cls != schema::kGraphicSubLink;
    };
    source.help = Help;
    forms::DigitTypeSelection dialog(std::move(source), Remembered());
    if (!forms::GetDialogPresenter().Run(dialog)) return std::nullopt;
    // Stored only after the presenter accepts; Cancel returns earlier and leaves the previous
    // choice in place.
    Remembered() = dialog.Choice();
    return Remembered();
}

const forms::DigitChoice& RememberedDigitChoice() {
    return Remembered();
}

void ResetDigitChoice() {
    Remembered() = {};
}

} // namespace vesk::objectmodel
