#include "designer/shell/model_dialogs.h"

#include "designer/dialogs/frame/qt/dialog_form.h"
#include "designer/dialogs/property/qt/create_property_form.h"
#include "designer/panel/model_calls.h"
#include "designer/tree/checks/filter_checks.h"
#include "designer/tree/model/labels.h"
#include "designer/tree/model/object_model.h"
#include "designer/tree/model/vocabulary.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

namespace vesk::designer::shell::qt {

namespace {

constexpr std::int32_t kGraphicClasses[] = {2006, 2004, 2008, 1998, 1999};

// Runs a tree call; its failure becomes the dialog's.
template <typename F> void TreeCall(F&& call) {
    try {
        call();
    } catch (const tree::ModelError& e) {
        throw dialogs::Failure(e.hr, e.description);
    }
}

} // namespace

void TreeAccessOf::RefreshTree() {
    TreeCall([&] { window_().MdlTree().RefreshTree(); });
}

dialogs::ProposedParent TreeAccessOf::CurrentParent() {
    tree::TreeWindow& window = window_();
    const forms::Tree& nodes = window.Nodes();
    const int node = window.CurrentNode();
    if (node == 0 || !nodes.Exists(node)) return {};
    const int parent = nodes.Parent(node);
    if (parent == 0 || nodes.Tag(parent) == tree::tag::kWorkspace) return {};
    dialogs::ProposedParent proposed{nodes.Text(parent), 0};
    for (const std::int32_t cls : kGraphicClasses)
        for (const bool group : {false, true})
            if (tree::GraphicTypeIcon(cls, group) == nodes.Image(parent))
                proposed.graphicClass = cls;
    return proposed;
}

void TreeAccessOf::SetCaption(std::u16string_view caption) {
    tree::TreeWindow& window = window_();
    window.SetCaption(std::u16string(caption));
    // The window's title follows at once.
    if (window.panelChanged) window.panelChanged();
}

void TreeAccessOf::EditDocumentType(std::u16string_view name) {
    TreeCall([&] { window_().EditDocumentType(name); });
}

void TreeAccessOf::EditGraphicType(std::u16string_view name) {
    TreeCall([&] { window_().EditGraphicType(name); });
}

void TreeAccessOf::EditGraphicTypeFromAssociation(std::u16string_view graphicType,
                                                  std::u16string_view documentType) {
    TreeCall([&] { window_().EditGraphicTypeFromAssociation(graphicType, documentType); });
}

void TreeAccessOf::EditProperty(cvo::ICvGraphicType* graphicType, std::u16string_view label) {
    TreeCall([&] { window_().EditProperty(graphicType, label); });
}

void TreeAccessOf::EditUserData(cvo::ICvGraphicType* graphicType, std::u16string_view label) {
    TreeCall([&] { window_().EditUserData(graphicType, label); });
}

void TreeAccessOf::EditFlagModel(std::u16string_view name) {
    TreeCall([&] { window_().EditFlagModel(name); });
}

void TreeAccessOf::EditPatternModel(std::u16string_view name) {
    TreeCall([&] { window_().EditPatternModel(name); });
}

void TreeAccessOf::EditAttribute(cvo::ICvElementType* elementType, std::u16string_view name) {
    TreeCall([&] { window_().EditAttribute(elementType, name); });
}

void TreeAccessOf::EditBehavior(std::u16string_view label, std::int32_t metaType) {
    TreeCall([&] { window_().EditBehavior(label, metaType); });
}

ModelDialogs::ModelDialogs(std::function<com::Ptr<cvo::ICvWorkspace>()> workspace,
                           tree::ModifiedFlag& flag, tree::qt::ModelTreeDialog& treeDialog,
                           QWidget* parent)
    : saveAs(&tree_), createDocumentType(&tree_), createGraphicType(&tree_),
      createAttribute(&tree_), createBehavior(&tree_), createFlagModel(&tree_),
      createPatternModel(&tree_), associateProperty(&tree_), associateUserData(&tree_),
      createAssociation(&tree_), copyProperty(&tree_), copyGraphicType(&tree_),
      copyDocumentType(&tree_), copyBehavior(&tree_),
      addFilter(tree::CheckDiscreteFilter, tree::CheckBoundedFilter), createProperty(&tree_),
      workspace_(std::move(workspace)), flag_(flag),
      tree_([&treeDialog]() -> tree::TreeWindow& { return treeDialog.Window(); }), parent_(parent) {
}

void ModelDialogs::Show(dialogs::DialogFrame& dialog) {
    if (show) {
        show(dialog);
        return;
    }
    dialogs::qt::DialogForm form(dialog, parent_);
    form.Run();
}

void ModelDialogs::AddFilter(const panel::AddFilterRequest& request) {
    addFilter.SetElements(request.elements);
    addFilter.SetContainer(this);
    addFilter.SetCurrentObject(request.page);
    addFilter.SetPropertyAdd(request.property);
    try {
        Show(addFilter);
    } catch (const std::exception& e) {
        win::MessageBox(0, text::FromUtf8(e.what()), tree::kAppTitle, win::MB_OK);
        addFilter.Close();
    }
}

void ModelDialogs::AddModel(const panel::AddModelRequest& request) {
    addModel.fwhat = request.what;
    addModel.boundedProp = request.boundedFilter;
    addModel.discreteProp = request.discreteFilter;
    addModel.graType = request.graphicType;
    addModel.workSpace = Workspace();
    try {
        Show(addModel);
    } catch (const std::exception& e) {
        win::MessageBox(0, text::FromUtf8(e.what()), tree::kAppTitle, win::MB_OK);
        addModel.Close();
    }
}

// A named source is edited where it is; without a name a new one is made and selected in the
// tree. A name no longer in the workspace says so rather than making a new source.
void ModelDialogs::OpenDataSource(std::u16string_view name) {
    if (!openDataSource) return;
    try {
        com::Ptr<cvo::ICvDataSource> source;
        if (!name.empty()) {
            const com::Ptr<cvo::ICvWorkspace> workspace = Workspace();
            panel::Check(panel::Need(workspace)->GetDataSource(name, source.Put()));
            panel::Need(source);
        }
        openDataSource(source, name.empty());
    } catch (const std::exception& e) {
        win::MessageBox(0, text::FromUtf8(e.what()), tree::kAppTitle, win::MB_OK);
    }
}

void ModelDialogs::Open(const tree::menus::DialogRequest& request) {
    using tree::menus::Dialog;
    const auto& object = request.object;
    dialogs::DialogFrame* dialog = nullptr;
    switch (request.dialog) {
    case Dialog::DataSource:
        OpenDataSource(request.text);
        return;
    case Dialog::CreateProperty:
        createProperty.SetGraType(object.As<cvo::ICvGraphicType>());
        createProperty.SetContainer(this);
        if (show) {
            show(createProperty);
        } else {
            dialogs::qt::CreatePropertyForm form(createProperty, parent_);
            form.Run();
        }
        return;
    case Dialog::SaveAs:
        dialog = &saveAs;
        break;
    case Dialog::CreateDocumentType:
        dialog = &createDocumentType;
        break;
    case Dialog::CreateGraphicType:
        dialog = &createGraphicType;
        break;
    case Dialog::CreateFlagModel:
        dialog = &createFlagModel;
        break;
    case Dialog::CreatePatternModel:
        dialog = &createPatternModel;
        break;
    case Dialog::CreateAttribute:
        createAttribute.SetElementType(object.As<cvo::ICvElementType>());
        dialog = &createAttribute;
        break;
    case Dialog::CreateAssociation:
        createAssociation.SetDocumentType(object.As<cvo::ICvDocumentType>());
        dialog = &createAssociation;
        break;
    case Dialog::CopyDocumentType:
        copyDocumentType.SetDocumentTypeToCopy(object.As<cvo::ICvDocumentType>());
        dialog = &copyDocumentType;
        break;
    case Dialog::AssociateUserData:
        associateUserData.SetGraphicType(object.As<cvo::ICvGraphicType>());
        dialog = &associateUserData;
        break;
    case Dialog::AssociateProperty:
        associateProperty.SetGraphicType(object.As<cvo::ICvGraphicType>());
        dialog = &associateProperty;
        break;
    case Dialog::CopyGraphicType:
        copyGraphicType.SetGraphicTypeToCopy(object.As<cvo::ICvGraphicType>());
        dialog = &copyGraphicType;
        break;
    case Dialog::CopyProperty:
        copyProperty.SetPropertyToCopy(object.As<cvo::ICvProperty>());
        dialog = &copyProperty;
        break;
    case Dialog::CopyBehavior:
        copyBehavior.SetBehaviorToCopy(object.As<cvo::ICvBehavior>());
        dialog = &copyBehavior;
        break;
    case Dialog::CreateBehavior:
        // The container first: the preset meta type lists the workspace's types through it.
        createBehavior.SetContainer(this);
        try {
            createBehavior.AffectMetaTypeCombo(request.text);
        } catch (const std::exception& e) {
            win::MessageBox(0, text::FromUtf8(e.what()), tree::kAppTitle, win::MB_OK);
            createBehavior.Close();
            return;
        }
        dialog = &createBehavior;
        break;
    }
    dialog->SetContainer(this);
    try {
        Show(*dialog);
    } catch (const std::exception& e) {
        // Loading failed (the object is gone): said, and nothing is half-made.
        win::MessageBox(0, text::FromUtf8(e.what()), tree::kAppTitle, win::MB_OK);
        dialog->Close();
    }
}

} // namespace vesk::designer::shell::qt
