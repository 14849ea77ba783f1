#include "assembly/session_layers.h"

#include "assembly/session_model.h"
#include "data/connections.h"
#include "data/data_source_object.h"

namespace vesk::objectmodel {

SessionLayers MakeSessionLayers() {
    SessionLayers layers;
    // Data sources: a connection that fails is traced and never fails the open.
    layers.openConnections = [](const std::vector<std::u16string>& lines,
                                std::u16string_view folder,
                                FileReadState&) { ReadConnections(lines, folder); };
    layers.dataSources = [] { return SessionDataSources(); };
    layers.saveDataLink = SaveDataLink;

    // The model.
    layers.readModel = ReadSessionModel;
    layers.writeModel = WriteSessionModel;
    layers.parentType = ParentTypeName;
    layers.releaseModules = [] {
        // In this order, after the behaviours ("OnExitApplication" ran):
        // the command-context handler, the evaluators' remembered text, the
        // recordset layer's shared objects, the open documents, then the types
        // and associations, the view windows, the user command libraries.
        ReleaseSessionModel();
        // The context store goes last, with the session.
    };

    // Documents, views and commands add theirs here: openDocuments,
    // writeSessionState, readSessionState, saveSessionState, registerClasses.
    return layers;
}

void InstallSessionLayers(ModelLayerHooks hooks) {
    SetDataSourceRenamer([changed = hooks.dataSourceChanged](DataSourceEntry& entry,
                                                             std::u16string_view from,
                                                             std::u16string_view to) {
        RenameDataSourceInTypes(entry, from, to);
        if (changed) changed(to);
    });
    SetDataSourceDropper(hooks.dataSourceChanged);
    Session::InstallLayers(MakeSessionLayers());
}

} // namespace vesk::objectmodel
