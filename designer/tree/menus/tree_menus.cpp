/*
 * Turns a context-menu item's name into work on the current node's object. Run finds the item and
 * catches what fails, and Dispatch reads the node's texts, looks the named objects up in the
 * workspace and either changes them or hands a request to the dialog opener. Deletions ask first,
 * and every change made here directly to the object model ends in Epilogue, which needs the change
 * done before it rebuilds the tree. An object that is no longer found ends the item without a
 * message. The window supplies the workspace, the nodes and the model tree, so the item acts on
 * whatever node is current when Run is called.
 */
#include "designer/tree/menus/tree_menus.h"

#include "designer/strings/caption_table.h"
#include "designer/strings/designer_strings.h"
#include "designer/tree/model/labels.h"
#include "designer/tree/model/object_model.h"
#include "designer/tree/model/vocabulary.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "platform/win/box_watch.h"
#include "platform/win/ui_services.h"

#include <algorithm>
#include <exception>

namespace vesk::designer::tree::menus {

namespace {

// String id of the message shown when deleting an association finds no single link to delete.
constexpr std::int32_t kNotDeleted = 11951;

struct FolderCaption {
    std::u16string_view tag;
    CaptionId caption;
};
// Searched from the top by exact tag. The legend and group folders share one caption, so a caption
// does not lead back to a single folder.
constexpr FolderCaption kFolderCaptions[] = {
    {tag::kGraphicTypeBehaviors, caption::Graphic},
    {tag::kDocumentTypeBehaviors, caption::Document},
    {tag::kViewTypeBehaviors, caption::View},
    {tag::kLegendBehaviors, caption::LegendGroup},
    {tag::kGroupBehaviors, caption::LegendGroup},
    {tag::kPropertyBehaviors, caption::LegendProperty},
    {tag::kPropertyFilterBehaviors, caption::LegendPropertyFitler},
    {tag::kUndefinedBehaviors, caption::Undefined},
};

// Owner 0 means the box belongs to no window. The result is the button pressed, which Confirm
// compares with IDYES.
int Box(std::u16string_view text, std::uint32_t type) {
    return win::MessageBox(0, text, kAppTitle, type);
}

// A failed call leaves through Check. A null result is a call that succeeded but found nothing, so
// callers must test it before use.
com::Ptr<cvo::ICvDocumentType> DocumentTypeNamed(cvo::ICvWorkspace* w, std::u16string_view n) {
    com::Ptr<cvo::ICvDocumentType> type;
    Check(w->GetDocumentType(n, type.Put()));
    return type;
}

com::Ptr<cvo::ICvGraphicType> GraphicTypeNamed(cvo::ICvWorkspace* w, std::u16string_view n) {
    com::Ptr<cvo::ICvGraphicType> type;
    Check(w->GetGraphicType(n, type.Put()));
    return type;
}

// The names of the document types that hold the type (or, with its descendants, any of them),
// each once, in the order met.
void DocumentTypesHolding(cvo::ICvWorkspaceBuilder* builder, cvo::ICvGraphicType* type,
                          bool descendants, std::vector<std::u16string>& names) {
    com::Ptr<cvo::ICvAssociations> found;
    // The null document type leaves that side open: the call gives the type's links to any
    // document type.
    Check(builder->GetAssociations(nullptr, type, found.Put()));
    for (const auto& association : Items(found.Get())) {
        com::Ptr<cvo::ICvDocumentType> document;
        Check(association->GetDocumentType(document.Put()));
        if (!document) continue;
        std::u16string name = NameOf(document.Get());
        // The list is shared by the whole recursion, so a document type reached through both a
        // parent and its child is still named once.
        if (std::find(names.begin(), names.end(), name) == names.end())
            names.push_back(std::move(name));
    }
    // The recursion passes true on, so the walk covers the whole subtree and not just the first
    // level of children.
    if (!descendants) return;
    com::Ptr<cvo::ICvGraphicTypes> children;
    Check(type->GetChildren(children.Put()));
    for (const auto& child : Items(children.Get()))
        DocumentTypesHolding(builder, child.Get(), true, names);
}

} // namespace

// Builds the text in singular or plural by the number of names. For "Road" held by "Map" it
// starts: The document type Map uses the graphic type "Road": its documents. With "Map" and "Plan"
// it starts: The document types Map, Plan use the graphic type "Road": their documents.
std::u16string DeleteQuestion(std::u16string_view typeName,
                              const std::vector<std::u16string>& documentTypes) {
    const std::u16string_view confirm = CaptionTable()(caption::AreYouSure);
    if (documentTypes.empty()) return std::u16string(confirm);
    std::u16string list;
    for (const std::u16string& name : documentTypes) {
        if (!list.empty()) list += u", ";
        list += name;
    }
    const bool many = documentTypes.size() > 1;
    return (many ? u"The document types " : u"The document type ") + list +
           (many ? u" use" : u" uses") + u" the graphic type \"" + std::u16string(typeName) +
           u"\": " + (many ? u"their" : u"its") +
           u" documents will no longer show it, and its behaviours go with it.\n" +
           std::u16string(confirm);
}

std::u16string_view MetaTypeCaptionOfFolder(std::u16string_view folderTag) {
    for (const FolderCaption& row : kFolderCaptions)
        if (row.tag == folderTag) return CaptionTable()(row.caption);
    return {};
}

// The window and the flag are kept by reference and must outlive this object. The opener may be
// null here and set later with SetOpener.
TreeMenus::TreeMenus(TreeWindow& window, ModifiedFlag& app, DialogOpener* opener)
    : window_(window), app_(app), opener_(opener) {}

// An unknown item name does nothing. Exceptions of the two kinds caught here stop at this point,
// so the menu's caller sees neither a failure nor a result.
void TreeMenus::Run(std::u16string_view itemName) {
    const MenuItem* item = FindItem(itemName);
    if (item == nullptr) return;
    try {
        Dispatch(*item);
    } catch (const ModelError& e) {
        Box(e.description, win::MB_OK);
    } catch (const std::exception& e) {
        // The exception's narrow text is read as UTF-8, whereas a model error's description goes
        // to the box as it is.
        Box(text::FromUtf8(e.what()), win::MB_OK);
    }
    // Runs after success, early return and caught failure alike, so error information this item
    // left behind is not picked up by a later one.
    com::TakeErrorInfo();
}

// Gives an empty string when there is no current node, when it has been removed, or when the level
// asked for does not exist. For an attribute below a type's "Attributes" folder, Text is the
// attribute's name and Grandparent the type's.
std::u16string TreeMenus::NodeText(Of of) {
    const forms::Tree& nodes = window_.Nodes();
    const int node = window_.CurrentNode();
    if (node == 0 || !nodes.Exists(node)) return {};
    switch (of) {
    case Of::None:
        return {};
    case Of::Text:
        return nodes.Text(node);
    case Of::Parent: {
        const int parent = nodes.Parent(node);
        return parent != 0 ? nodes.Text(parent) : std::u16string();
    }
    case Of::Grandparent:
        return window_.MdlTree().GrandparentText(node);
    }
    return {};
}

// Anything but Yes counts as a refusal, so callers return before they change anything.
bool TreeMenus::Confirm(std::u16string_view question) {
    return Box(question.empty() ? CaptionTable()(caption::AreYouSure) : question, win::MB_YESNO) ==
           win::IDYES;
}

// The order matters. The flag is set first, so the change stays marked even if the rebuild throws.
// The selection is read after the rebuild because the deleted object's node may be gone by then.
void TreeMenus::Epilogue() {
    app_.SetModified(true);
    window_.MdlTree().RefreshTree();
    window_.NodeClick(window_.Nodes().Selected());
}

// Without an opener the request is dropped silently. With one, the call returns after the dialog
// closed, which is what lets Dispatch refresh the tree afterwards.
void TreeMenus::Open(Dialog dialog, com::Ptr<com::IUnknown> object, std::u16string text) {
    if (opener_ != nullptr) opener_->Open({dialog, std::move(object), std::move(text)});
}

// Cases that return skip the refresh at the end; only those that break reach it: editing a data
// source, the graphic type dialogs grouped in one case, and creating a behaviour. A new case must
// choose between the two.
void TreeMenus::Dispatch(const MenuItem& item) {
    cvo::ICvWorkspace* w = window_.Workspace();
    if (w == nullptr) return;
    // The item decides which node gives the first name, while the second is the clicked node's own
    // text. Items on something inside a type need both: for an association, the document type and
    // the graphic type.
    const std::u16string name = NodeText(item.of);
    const std::u16string text = NodeText(Of::Text);
    switch (item.action) {
    case Action::SaveWorkspace: {
        const auto builder = com::Ptr<cvo::ICvWorkspace>(w).As<cvo::ICvWorkspaceBuilder>();
        // Must exist before the save starts, as its count is read to learn whether a box appeared
        // during the call.
        win::BoxWatch watch;
        const com::HResult hr = Need(builder)->SaveWorkspace(u"", u"");
        // A failure the object model has already shown in its box is not said twice.
        if (com::Failed(hr) && watch.Shown() > 0) return;
        // Reached on success and on failures not yet shown. A failure leaves here for Run's box,
        // before the flag is cleared.
        Check(hr);
        // Cleared only once the files are written: a failed save keeps the changes marked.
        app_.SetModified(false);
        return;
    }
    case Action::SaveAs:
        return Open(Dialog::SaveAs);
    case Action::AddDataSource:
        return Open(Dialog::DataSource);
    case Action::EditDataSource:
        Open(Dialog::DataSource, nullptr, name);
        break;
    case Action::CreateDocumentType:
        return Open(Dialog::CreateDocumentType);
    case Action::DeleteDocumentType:
    case Action::DeleteDocumentTypeTree: {
        if (!Confirm()) return;
        const auto type = DocumentTypeNamed(w, name);
        if (!type) return;
        // The argument separates the two items: -1 takes the descendants as well, 0 the type
        // without them.
        Check(type->Delete(item.action == Action::DeleteDocumentTypeTree ? -1 : 0));
        return Epilogue();
    }
    case Action::CreateDocumentAttribute: {
        const auto type = DocumentTypeNamed(w, name);
        if (!type) return;
        return Open(Dialog::CreateAttribute, type);
    }
    case Action::CreateAssociation: {
        const auto type = DocumentTypeNamed(w, name);
        if (!type) return;
        return Open(Dialog::CreateAssociation, type);
    }
    case Action::CopyDocumentType: {
        const auto type = DocumentTypeNamed(w, name);
        if (!type) return;
        return Open(Dialog::CopyDocumentType, type);
    }
    case Action::DeleteDocumentAttribute:
    case Action::DeleteGraphicAttribute: {
        if (!Confirm()) return;
        // Document and graphic types are both held as element types, so one path deletes the
        // attribute of either. The name is the owner's, the text the attribute's.
        com::Ptr<cvo::ICvElementType> owner;
        if (item.action == Action::DeleteDocumentAttribute)
            owner = DocumentTypeNamed(w, name);
        else
            owner = GraphicTypeNamed(w, name);
        if (!owner) return;
        com::Ptr<cvo::ICvAttribute> attribute;
        Check(owner->GetAttribute(text, attribute.Put()));
        if (!attribute) return;
        Check(attribute->Delete());
        return Epilogue();
    }
    case Action::DeleteAssociation: {
        if (!Confirm()) return;
        const auto document = DocumentTypeNamed(w, name);
        const auto graphic = GraphicTypeNamed(w, text);
        // Both types must be there before the search: a null argument to GetAssociations leaves
        // that side open and would match links to other types.
        if (!document || !graphic) return;
        const auto builder = com::Ptr<cvo::ICvWorkspace>(w).As<cvo::ICvWorkspaceBuilder>();
        com::Ptr<cvo::ICvAssociations> found;
        Check(Need(builder)->GetAssociations(document.Get(), graphic.Get(), found.Put()));
        const auto associations = Items(found.Get());
        if (associations.size() != 1) {
            // Nothing or more than one link between the two types: say so, change nothing.
            Box(DesignerStrings().Text(kNotDeleted), win::MB_OK);
            return;
        }
        Check(associations.front()->Delete());
        return Epilogue();
    }
    case Action::CreateGraphicType:
        return Open(Dialog::CreateGraphicType);
    case Action::DeleteGraphicType:
    case Action::DeleteGraphicTypeTree: {
        // Every deletion asks, with or without the type's descendants, and names the document
        // types it would be taken out of.
        const auto type = GraphicTypeNamed(w, name);
        // Unlike the other deletions, this one looks the type up before asking, because the
        // question is built from its associations.
        if (!type) return;
        const bool tree = item.action == Action::DeleteGraphicTypeTree;
        std::vector<std::u16string> holders;
        const auto builder = com::Ptr<cvo::ICvWorkspace>(w).As<cvo::ICvWorkspaceBuilder>();
        // The same flag drives this search and the Delete call below, so the question names
        // holders for exactly the types about to go.
        DocumentTypesHolding(Need(builder), type.Get(), tree, holders);
        if (!Confirm(DeleteQuestion(name, holders))) return;
        Check(type->Delete(tree ? -1 : 0));
        return Epilogue();
    }
    case Action::CreateGraphicAttribute:
    case Action::CreateProperty:
    case Action::AssociateUserData:
    case Action::AssociateProperty:
    case Action::CopyGraphicType: {
        const auto type = GraphicTypeNamed(w, name);
        if (!type) return;
        // One lookup serves five items and only the dialog differs. The last arm stands for
        // CopyGraphicType, so an action added to this group needs its own arm.
        const Dialog dialog = item.action == Action::CreateGraphicAttribute
                                  ? Dialog::CreateAttribute
                              : item.action == Action::CreateProperty    ? Dialog::CreateProperty
                              : item.action == Action::AssociateUserData ? Dialog::AssociateUserData
                              : item.action == Action::AssociateProperty ? Dialog::AssociateProperty
                                                                         : Dialog::CopyGraphicType;
        Open(dialog, type);
        break;
    }
    case Action::DeleteProperty:
    case Action::CopyProperty: {
        // Only the deletion asks; copying changes nothing by itself and goes on to its dialog.
        if (item.action == Action::DeleteProperty && !Confirm()) return;
        const auto type = GraphicTypeNamed(w, name);
        if (!type) return;
        com::Ptr<cvo::ICvProperty> property;
        // The node shows a caption built around the property, so the name is taken out of it
        // before the lookup.
        Check(type->GetProperty(CaptionTable::GetPropertyName(text), property.Put()));
        if (!property) return;
        if (item.action == Action::CopyProperty) return Open(Dialog::CopyProperty, property);
        Check(property->Delete());
        return Epilogue();
    }
    case Action::DissociateProperty:
    case Action::DissociateUserData: {
        const auto type = GraphicTypeNamed(w, name);
        if (!type) return;
        // For a node reading "Speed - (Value)" this is "Speed", the name the type knows the
        // property by.
        const std::u16string bound(NameOfLabel(text));
        if (item.action == Action::DissociateProperty) {
            com::Ptr<cvo::ICvProperty> property;
            Check(type->GetProperty(bound, property.Put()));
            // A property that has already gone is a quiet stop here instead of a failure of the
            // dissociation.
            if (!property) return;
            Check(type->DissociateProperty(bound));
        } else {
            // User data has its own rule for getting the name out of the node's text, applied to
            // the whole text and not to the part cut above.
            Check(type->DissociateUserData(CaptionTable::GetUserDataName(text)));
        }
        return Epilogue();
    }
    case Action::CreateBehavior:
        // The current node is the behaviours folder itself: its tag picks the caption, and a tag
        // outside the table gives an empty text.
        Open(Dialog::CreateBehavior, nullptr,
             std::u16string(MetaTypeCaptionOfFolder(window_.Nodes().Tag(window_.CurrentNode()))));
        break;
    case Action::DeleteBehavior:
    case Action::CopyBehavior: {
        if (item.action == Action::DeleteBehavior && !Confirm()) return;
        // "Click-Road" becomes event "Click" and type name "Road"; a label without a dash has an
        // empty type name and matches only behaviours without one.
        const BehaviorKey key = SplitBehaviorLabel(text);
        // A tag of no behaviour kind gives a negative number, which is searched as meta type 0.
        const int meta =
            std::max(0, MetaTypeOfBehaviorTag(window_.Nodes().Tag(window_.CurrentNode())));
        const auto builder = com::Ptr<cvo::ICvWorkspace>(w).As<cvo::ICvWorkspaceBuilder>();
        com::Ptr<cvo::ICvBehaviors> all;
        Check(Need(builder)->GetBehaviors(all.Put()));
        com::Ptr<cvo::ICvBehavior> found;
        // The behaviour is found by going through the whole list. Event, type name and meta type
        // must all agree, since the label alone does not tell the meta type.
        for (const auto& b : Items(all.Get())) {
            std::u16string event;
            std::u16string typeName;
            std::int32_t m = 0;
            Check(b->GetEventName(&event));
            Check(b->GetTypeName(&typeName));
            Check(b->GetMetaType(&m));
            // The last one that matches counts.
            if (event == key.event && typeName == key.typeName && m == meta) found = b;
        }
        if (!found) return;
        if (item.action == Action::CopyBehavior) return Open(Dialog::CopyBehavior, found);
        Check(found->Delete());
        return Epilogue();
    }
    case Action::CreateFlagModel:
        return Open(Dialog::CreateFlagModel);
    case Action::DeleteFlagModel: {
        if (!Confirm()) return;
        com::Ptr<cvo::ICvFlagModel> model;
        Check(w->GetFlagModel(name, model.Put()));
        if (!model) return;
        Check(model->Delete());
        return Epilogue();
    }
    case Action::CreatePatternModel:
        return Open(Dialog::CreatePatternModel);
    case Action::DeletePatternModel: {
        if (!Confirm()) return;
        com::Ptr<cvo::ICvPatternModel> model;
        Check(w->GetPatternModel(name, model.Put()));
        if (!model) return;
        Check(model->Delete());
        return Epilogue();
    }
    }
    // Runs once the dialog has closed, and also when no opener was set. It rebuilds the tree
    // without marking the model modified.
    if (item.refreshAfter) window_.MdlTree().RefreshTree();
}

} // namespace vesk::designer::tree::menus
