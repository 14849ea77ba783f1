/*
 * Fills three factory slots with functions that copy the texts they are given into strings of
 * their own and build a new object at each call.
 */
#include "objects/views/workspace_objects.h"

#include "objects/views/view_objects.h"
#include "workspace/workspace_layers.h"

namespace vesk::objectmodel::views {

void ProvideWorkspaceViewObjects(WorkspaceObjects& objects) {
    objects.view = [](Text view, Text documentType, Text document) -> Object {
        return NewViewObject(std::u16string(view), std::u16string(documentType),
                             std::u16string(document));
    };
    // The legend slot takes the view name last, while NewViewObject wants it first. All three are
    // plain texts, so the compiler would not notice a mix-up.
    objects.legend = [](Text documentType, Text document, Text view) -> Object {
        return NewLegendObject(NewViewObject(std::u16string(view), std::u16string(documentType),
                                             std::u16string(document)));
    };
    objects.symbol = [](Text name) -> Object { return NewSymbolObject(std::u16string(name)); };
}

} // namespace vesk::objectmodel::views
