/*
 * Runs the model tree window: it turns the current node into a header, a help context and a page,
 * and finds the node again after a page has saved its object. Clicks and the Edit calls set the
 * current node and end in RefreshInformation, which looks up the node's row and lets ShowObject
 * fetch the object and start the page. The current node and page are shared state: the panel
 * buttons act on that page, and Refresh needs both to restore the selection. Model errors while
 * showing a node empty the panel instead of reaching the caller.
 */
#include "tree_window.h"

#include "designer/tree/model/labels.h"
#include "designer/tree/model/object_model.h"
#include "designer/tree/model/vocabulary.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "platform/win/box_watch.h"
#include "platform/win/settings.h"
#include "platform/win/ui_services.h"

#include <charconv>
#include <cmath>
#include <string>

namespace vesk::designer::tree {

namespace {

// Ties a setting's key to a member of the placement, so that reading and writing walk the same
// table and agree on the keys.
struct PlacementKey {
    std::u16string_view key;
    double WindowPlacement::*field;
};
constexpr PlacementKey kPlacementKeys[] = {
    {u"CvTreeLeft", &WindowPlacement::left},
    {u"CvTreeTop", &WindowPlacement::top},
    {u"CvTreeWidth", &WindowPlacement::width},
    {u"CvTreeHeight", &WindowPlacement::height},
};

// A stored number: decimal text with "." as its point, blanks around it allowed.
std::optional<double> ParseNumber(std::u16string_view text) {
    std::string s = vesk::text::ToUtf8(text);
    // std::from_chars skips no leading blanks, so they are cut off first: " 12.5 " becomes "12.5".
    // Text of blanks alone holds no number.
    const auto first = s.find_first_not_of(" \t");
    if (first == std::string::npos) return std::nullopt;
    const auto last = s.find_last_not_of(" \t");
    s = s.substr(first, last - first + 1);
    double value = 0;
    const auto [end, ec] = std::from_chars(s.data(), s.data() + s.size(), value);
    // The whole text must be used up: "12,5" stops at the comma and is refused. "inf" parses but
    // is refused too, since a window cannot be placed by it.
    if (ec != std::errc() || end != s.data() + s.size() || !std::isfinite(value))
        return std::nullopt;
    return value;
}

std::u16string NumberText(double value) {
    char buffer[32];
    // std::to_chars writes the shortest text that reads back as the same value, with "." in every
    // locale, which is the form ParseNumber takes. 32 characters are enough for any double in this
    // form.
    const auto [end, ec] = std::to_chars(buffer, buffer + sizeof buffer, value);
    return vesk::text::FromUtf8(std::string(buffer, ec == std::errc() ? end : buffer));
}

struct MenuRow {
    std::u16string_view tag;
    std::u16string_view menu;
};
constexpr MenuRow kMenus[] = {
    {tag::kWorkspace, u"mnuWorkspace"},
    {tag::kDataSources, u"mnuDataSources"},
    {tag::kDocumentTypes, u"mnuDocumentTypes"},
    {tag::kDocumentType, u"mnuDocumentType"},
    {tag::kDocumentTypeAttributes, u"mnuDocumentTypeAttributes"},
    {tag::kDocumentTypeAttribute, u"mnuDocumentTypeAttribute"},
    {tag::kDocumentTypeAssociations, u"mnuDocumentTypeAssociations"},
    {tag::kAssociation, u"mnuDocumentTypeAssociation"},
    {tag::kGraphicTypes, u"mnuGraphicTypes"},
    {tag::kGraphicType, u""}, // by its group: see below
    {tag::kGraphicTypeAttributes, u"mnuGraphicTypeAttributes"},
    {tag::kGraphicTypeAttribute, u"mnuGraphicTypeAttribute"},
    {tag::kProperties, u"mnuGraphicTypeProperties"},
    {tag::kProperty, u"mnuGraphicTypeProperty"},
    {tag::kAssociatedProperties, u"mnuGraphicTypeAssociatedProperties"},
    {tag::kAssociatedProperty, u"mnuGraphicTypeAssociatedProperty"},
    {tag::kUserDatas, u"mnuGraphicTypeAssociatedUserDatas"},
    {tag::kUserData, u"mnuGraphicTypeAssociatedUserData"},
    {tag::kBehaviors, u"mnuBehaviors"},
    {tag::kDocumentTypeBehaviors, u"mnuBehaviors"},
    {tag::kGraphicTypeBehaviors, u"mnuBehaviors"},
    {tag::kGroupBehaviors, u"mnuBehaviors"},
    {tag::kLegendBehaviors, u"mnuBehaviors"},
    {tag::kPropertyBehaviors, u"mnuBehaviors"},
    {tag::kPropertyFilterBehaviors, u"mnuBehaviors"},
    {tag::kUndefinedBehaviors, u"mnuBehaviors"},
    {tag::kViewTypeBehaviors, u"mnuBehaviors"},
    {tag::kGraphicTypeBehavior, u"mnuBehavior"},
    {tag::kViewTypeBehavior, u"mnuBehavior"},
    {tag::kDocumentTypeBehavior, u"mnuBehavior"},
    {tag::kGroupBehavior, u"mnuBehavior"},
    {tag::kPropertyBehavior, u"mnuBehavior"},
    {tag::kPropertyFilterBehavior, u"mnuBehavior"},
    {tag::kUndefinedBehavior, u"mnuBehavior"},
    {tag::kFlagModels, u"mnuFlagModels"},
    {tag::kFlagModel, u"mnuFlagModel"},
    {tag::kPatternModels, u"mnuPatternModels"},
    {tag::kPatternModel, u"mnuPatternModel"},
};

template <typename T> std::u16string Name(T* object) {
    return NameOf(object);
}

} // namespace

WindowPlacement ReadPlacement() {
    WindowPlacement placement;
    for (const PlacementKey& k : kPlacementKeys) {
        const std::u16string stored = win::GetSetting(kAppTitle, kSettingsSection, k.key);
        // Text that does not parse, empty text included, leaves this one member at its default and
        // does not affect the other three.
        if (const auto value = ParseNumber(stored)) placement.*k.field = *value;
    }
    return placement;
}

void WritePlacement(const WindowPlacement& placement) {
    for (const PlacementKey& k : kPlacementKeys)
        win::SaveSetting(kAppTitle, kSettingsSection, k.key, NumberText(placement.*k.field));
}

std::u16string_view ContextMenuFor(std::u16string_view nodeTag, int image) {
    for (const MenuRow& row : kMenus) {
        if (row.tag != nodeTag) continue;
        // The node's picture tells a group from other graphic types, so the menu is chosen without
        // asking the workspace.
        if (nodeTag == tag::kGraphicType)
            return IsGroupIcon(image) ? u"mnuGraphicType" : u"mnuNotGroupGraphicType";
        return row.menu;
    }
    // A tag without a row has no context menu, for example that of a single data source or of the
    // user attribute sets folder.
    return {};
}

// The tree model asks for the workspace through a function that holds this window's address, so
// the window must not move while the model lives.
TreeWindow::TreeWindow(com::Ptr<cvo::ICvWorkspace> workspace, PageSet& pages, ModifiedFlag& app)
    : workspace_(std::move(workspace)), pages_(pages), app_(app),
      model_(tree_, [this] { return workspace_; }) {
    add_.SetCaption(u"Add");
    delete_.SetCaption(u"Delete");
    edit_.SetCaption(u"Edit");
    addFlag_.SetCaption(u"AddFlag");
    save_.SetCaption(u"Save");
    close_.SetCaption(u"Close");
}

void TreeWindow::Load() {
    placement = ReadPlacement();
    // Node and page are reset before the tree is filled again, so that no button acts on a page
    // from an earlier showing.
    current_ = 0;
    page_ = Page::None;
    model_.CreateFolders();
    model_.RefreshTree();
    // This is the context of the workspace row; it serves until a node with its own context is
    // shown.
    SetHelpContext(1270);
    HidePanel();
    // Open documents are drawn again: the model they show may have changed.
    com::Ptr<cvo::ICvDocuments> documents;
    if (com::Succeeded(workspace_->GetOpenedDocuments(documents.Put())) && documents) {
        std::int32_t count = 0;
        documents->Count(&count);
        // Items are numbered from 1 to the count inclusive. A document that cannot be fetched is
        // passed over and the others are still drawn.
        for (std::int32_t i = 1; i <= count; ++i) {
            com::Ptr<cvo::ICvDocument> document;
            if (com::Succeeded(documents->GetItem(i, document.Put())) && document)
                document->Redraw(1);
        }
        // Takes away what a failed call may have left, so that a later message does not report it
        // as its own cause.
        com::TakeErrorInfo();
    }
}

void TreeWindow::Activate() {
    const int selected = tree_.Selected();
    if (selected != 0) {
        current_ = selected;
        // Only the workspace's panel is read again when the window comes forward. For other nodes
        // the page stays as it is, with whatever it holds at that moment.
        if (tree_.Tag(selected) == tag::kWorkspace) RefreshInformation();
    }
    std::u16string file;
    // If the name cannot be read, the caption keeps its old text.
    if (com::Succeeded(workspace_->GetSessionFileName(&file))) caption_ = std::move(file);
    com::TakeErrorInfo();
}

void TreeWindow::Unload(bool minimised) {
    // A minimised window writes nothing, so the placement stored before stays in force.
    if (!minimised) WritePlacement(placement);
}

void TreeWindow::HidePanel() {
    // Only the visibility is cleared: picture and title keep their values until ShowHeader or
    // Refresh sets new ones.
    header_.imageVisible = false;
    header_.labelVisible = false;
    addFlag_.SetVisible(false);
    edit_.SetVisible(false);
    add_.SetVisible(false);
    delete_.SetVisible(false);
    partsVisible_ = false;
    pages_.HideEditors();
    if (panelChanged) panelChanged();
}

void TreeWindow::SetHelpContext(int help) {
    // 0 means that the object has no context of its own, as with graphic class 1998; the context
    // set before then stays.
    if (help == 0) return;
    help_ = help;
    pages_.SetHelpContext(help);
}

void TreeWindow::ShowHeader(int picture, std::u16string title) {
    // A picture of 0 keeps the one already in the header.
    if (picture != 0) header_.picture = picture;
    header_.imageVisible = true;
    header_.title = std::move(title);
    header_.labelVisible = true;
    if (panelChanged) panelChanged();
}

void TreeWindow::RefreshInformation() {
    // Hiding comes first, so that each early return below leaves an empty panel and not the one of
    // the node shown before.
    HidePanel();
    // A refresh of the tree may have removed the node, and a number without a node must not reach
    // the tree calls below.
    if (current_ != 0 && !tree_.Exists(current_)) current_ = 0;
    if (current_ == 0) return;
    tree_.Select(current_);
    const PanelRow* row = FindPanelRow(tree_.Tag(current_));
    if (row == nullptr) return;
    // A folder has no object and no page, so its row gives the help context and nothing more.
    if (row->lookup == Lookup::Folder) {
        SetHelpContext(row->help);
        if (panelChanged) panelChanged();
        return;
    }
    try {
        ShowObject(*row);
    } catch (const ModelError&) {
        // The node's object is gone (or the session is): the panel stays empty until the next
        // refresh of the tree removes the node.
        page_ = Page::None;
        // The error may come from the page itself, after the header was already shown, so the
        // panel is hidden a second time. With no page set, the panel buttons do nothing.
        HidePanel();
    }
}

// Each case finds its object by name and fills the title and the page's arguments, and where the
// row says 0 also the help context or picture. The common end of the method then shows them.
// Nothing visible changes before the object is found, so a failed lookup leaves the panel hidden.
void TreeWindow::ShowObject(const PanelRow& row) {
    const std::u16string text =
        tree_.Tag(current_).empty() ? std::u16string() : tree_.Text(current_);
    // Attributes, properties and user data lie in a folder below their type, so the type's name is
    // two levels up. For a node "Width" in the attributes folder of "Door" the owner is "Door".
    const std::u16string owner = model_.GrandparentText(current_);
    cvo::ICvWorkspace* w = workspace_.Get();
    PageArgs args;
    int help = row.help;
    int picture = row.picture;
    std::u16string title;
    switch (row.lookup) {
    case Lookup::Folder:
        // RefreshInformation has already dealt with folders; the case only completes the switch.
        return;
    case Lookup::Workspace: {
        std::u16string file;
        Check(w->GetSessionFileName(&file));
        title = std::u16string(WorkspaceTitle(file));
        args.first = com::Ptr<com::IUnknown>(w);
        break;
    }
    case Lookup::DataSource: {
        com::Ptr<cvo::ICvDataSource> source;
        Check(w->GetDataSource(text, source.Put()));
        // Check looks at the result code and Need at the pointer, because a call can succeed and
        // still hand back no object.
        title = Name(Need(source));
        args.first = source;
        break;
    }
    case Lookup::DocumentType: {
        com::Ptr<cvo::ICvDocumentType> type;
        Check(w->GetDocumentType(text, type.Put()));
        title = Name(Need(type));
        args.first = type;
        break;
    }
    case Lookup::GraphicType: {
        com::Ptr<cvo::ICvGraphicType> type;
        Check(w->GetGraphicType(text, type.Put()));
        title = Name(Need(type));
        std::int32_t cls = 0;
        std::int16_t group = 0;
        Check(type->GetGraphicClass(&cls));
        Check(type->GetIsGraphicGroup(&group));
        // Rows 11 and 17 both lead here. The row number changes only the help context; object,
        // title and picture come out the same for both nodes.
        help = GraphicTypeHelp(cls, row.number == 17);
        picture = GraphicTypeIcon(cls, group != 0);
        args.first = type;
        break;
    }
    case Lookup::FlagModel: {
        com::Ptr<cvo::ICvFlagModel> model;
        Check(w->GetFlagModel(text, model.Put()));
        title = Name(Need(model));
        args.first = model;
        break;
    }
    case Lookup::PatternModel: {
        com::Ptr<cvo::ICvPatternModel> model;
        Check(w->GetPatternModel(text, model.Put()));
        title = Name(Need(model));
        picture = PatternModelIcon(TypeOf(model.Get()));
        args.first = model;
        break;
    }
    case Lookup::UserAttributeSet:
    case Lookup::UserProcedureSet: {
        com::Ptr<cvo::ICvUserSet> found;
        if (row.lookup == Lookup::UserAttributeSet) {
            com::Ptr<cvo::ICvUserAttributeSets> sets;
            Check(w->GetUserAttributeSets(sets.Put()));
            // The loop runs to the end, but the test for an empty result keeps the first match.
            // Behaviours below do it the other way round and keep the last.
            for (const auto& s : Items(sets.Get()))
                if (!found && Name(s.Get()) == text) found = s;
        } else {
            com::Ptr<cvo::ICvUserProcedureSets> sets;
            Check(w->GetUserProcedureSets(sets.Put()));
            for (const auto& s : Items(sets.Get()))
                if (!found && Name(s.Get()) == text) found = s;
        }
        title = Name(Need(found));
        args.first = found;
        break;
    }
    case Lookup::Property: {
        com::Ptr<cvo::ICvGraphicType> type;
        Check(w->GetGraphicType(owner, type.Put()));
        com::Ptr<cvo::ICvProperty> property;
        // The node shows a label that holds more than the bare name, so the name is taken out of
        // it before the lookup.
        Check(Need(type)->GetProperty(NameOfLabel(text), property.Put()));
        title = Name(Need(property));
        const std::int32_t propertyType = TypeOf(property.Get());
        const bool associated = row.number == 9;
        help = PropertyHelp(propertyType, associated);
        picture = PropertyIcon(propertyType);
        args.first = property;
        // Only an associated property's page also gets the graphic type, as its second object.
        if (associated) args.second = type;
        if (!associated) {
            // A group's property: the page first, then its header.
            page_ = row.page;
            pages_.Init(row.page, args);
            SetHelpContext(help);
            ShowHeader(picture, std::move(title));
            // Returning here keeps the common end from starting the page a second time.
            return;
        }
        break;
    }
    case Lookup::DocumentAttribute:
    case Lookup::GraphicAttribute: {
        const bool document = row.lookup == Lookup::DocumentAttribute;
        com::Ptr<cvo::ICvElementType> element;
        if (document) {
            com::Ptr<cvo::ICvDocumentType> type;
            Check(w->GetDocumentType(owner, type.Put()));
            element = type;
        } else {
            com::Ptr<cvo::ICvGraphicType> type;
            Check(w->GetGraphicType(owner, type.Put()));
            element = type;
        }
        // Both kinds of type are held by their common interface from here on, so one path reads
        // the attribute. The kind of owner still matters for the help context.
        com::Ptr<cvo::ICvAttribute> attribute;
        Check(Need(element)->GetAttribute(text, attribute.Put()));
        title = Name(Need(attribute));
        const std::int32_t kind = TypeOf(attribute.Get());
        help = AttributeHelp(kind, document);
        picture = AttributeIcon(kind);
        args.first = attribute;
        break;
    }
    case Lookup::UserData: {
        com::Ptr<cvo::ICvGraphicType> type;
        Check(w->GetGraphicType(owner, type.Put()));
        // The graphic type must exist before a user data is made for it; otherwise the page would
        // show one that belongs to nothing.
        Need(type);
        // This object is made from the label alone and not fetched from the workspace, so all it
        // carries at this point is its name.
        auto data = com::Create<cvo::ICvUserData>(u"CVO.CvUserData");
        Check(Need(data)->PutName(NameOfLabel(text)));
        title = Name(data.Get());
        // The order is the reverse of the associated property's: the graphic type comes first and
        // the user data second, and the pages rely on it.
        args.first = type;
        args.second = data;
        break;
    }
    case Lookup::Behavior: {
        const std::int32_t meta = MetaTypeOfBehaviorTag(tree_.Tag(current_));
        help = BehaviorHelp(meta);
        // The label holds both event and type name; together with the meta type from the tag they
        // identify the behaviour.
        const BehaviorKey key = SplitBehaviorLabel(text);
        const auto builder = workspace_.As<cvo::ICvWorkspaceBuilder>();
        com::Ptr<cvo::ICvBehaviors> all;
        Check(Need(builder)->GetBehaviors(all.Put()));
        com::Ptr<cvo::ICvBehavior> found;
        // All three values must agree, since the same event and type name can occur under another
        // meta type.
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
        std::u16string event;
        std::u16string typeName;
        Check(Need(found)->GetEventName(&event));
        Check(found->GetTypeName(&typeName));
        // The title is put together again from the behaviour that was found, not copied from the
        // node.
        title = BehaviorLabel(event, typeName);
        args.first = found;
        break;
    }
    }
    SetHelpContext(help);
    // The page is set before it starts, because a page that calls Refresh while starting is looked
    // up by this value. If starting it fails with a model error, RefreshInformation sets it back
    // to none.
    page_ = row.page;
    ShowHeader(picture, std::move(title));
    pages_.Init(row.page, args);
}

void TreeWindow::NodeClick(int node) {
    current_ = node;
    RefreshInformation();
}

std::u16string_view TreeWindow::RightClick(int node) {
    if (node == 0 || !tree_.Exists(node)) return {};
    current_ = node;
    tree_.Select(node);
    RefreshInformation();
    // Showing the node runs the page's code, which can refresh the tree and remove the node, so it
    // is looked for again before its tag and picture are read.
    if (!tree_.Exists(node)) return {};
    return ContextMenuFor(tree_.Tag(node), tree_.Image(node));
}

void TreeWindow::Show(int node) {
    // 0 is the answer of a search that found nothing; the current node and its panel then stay as
    // they are.
    if (node == 0) return;
    tree_.EnsureVisible(node);
    tree_.SetExpanded(node, true);
    current_ = node;
    RefreshInformation();
}

void TreeWindow::EditBehavior(std::u16string_view label, std::int32_t metaType) {
    Show(model_.GetBehaviorNode(label, metaType));
}

void TreeWindow::EditDocumentType(std::u16string_view name) {
    Show(model_.GetDocumentTypeNode(name));
}

void TreeWindow::EditGraphicType(std::u16string_view name) {
    Show(model_.GetGraphicTypeNode(name));
}

void TreeWindow::EditGraphicTypeFromAssociation(std::u16string_view graphicType,
                                                std::u16string_view documentType) {
    // A graphic type can have a node below a document type besides the one in its own folder; both
    // names are needed to reach the former.
    Show(model_.GetGraphicTypeNodeFromAssociation(graphicType, documentType));
}

void TreeWindow::EditAttribute(cvo::ICvElementType* elementType, std::u16string_view name) {
    if (elementType == nullptr) return;
    std::int32_t meta = 0;
    Check(elementType->GetMetaType(&meta));
    const std::u16string typeName = Name(elementType);
    // Meta type 0 means a graphic type here, and every other value is looked up as a document
    // type.
    const int owner =
        meta == 0 ? model_.GetGraphicTypeNode(typeName) : model_.GetDocumentTypeNode(typeName);
    // Attributes of different types may share a name, so the search starts at the owner's node.
    // Without an owner nothing is shown.
    if (owner != 0) Show(model_.GetAttributeNode(owner, name));
}

void TreeWindow::EditProperty(cvo::ICvGraphicType* graphicType, std::u16string_view label) {
    if (graphicType == nullptr) return;
    const int owner = model_.GetGraphicTypeNode(Name(graphicType));
    // The property is searched by its label below its graphic type, so callers pass the text of
    // the node and not the bare name.
    if (owner != 0) Show(model_.GetPropertyNode(owner, label));
}

void TreeWindow::EditUserData(cvo::ICvGraphicType* graphicType, std::u16string_view label) {
    if (graphicType == nullptr) return;
    const int owner = model_.GetGraphicTypeNode(Name(graphicType));
    if (owner != 0) Show(model_.GetUserDataNode(owner, label));
}

void TreeWindow::EditDataSource(std::u16string_view name) {
    Show(model_.GetDataSourceNode(name));
}

void TreeWindow::EditFlagModel(std::u16string_view name) {
    Show(model_.GetFlagModelNode(name));
}

void TreeWindow::EditPatternModel(std::u16string_view name) {
    Show(model_.GetPatternModelNode(name));
}

void TreeWindow::EditUserAttributeSet(std::u16string_view name) {
    Show(model_.GetUserAttributeNode(name));
}

void TreeWindow::EditUserProcedureSet(std::u16string_view name) {
    Show(model_.GetUserProcedureNode(name));
}

void TreeWindow::Refresh(std::u16string& key) {
    std::u16string metaText;
    std::u16string owner;
    std::u16string currentTag;
    // Refresh can be called after the node has gone, so the number is tested before its tag is
    // read.
    if (current_ != 0 && !tree_.Exists(current_)) current_ = 0;
    if (!key.empty()) {
        currentTag = current_ != 0 ? tree_.Tag(current_) : std::u16string();
        if (MetaTypeOfBehaviorTag(currentTag) >= 0) {
            // A behaviour's key may end in "++" and its meta type: "Label++3" is split into
            // "Label" and "3". The last "++" is the one that counts, so a label may contain
            // others. The caller's string is shortened as well.
            if (const auto at = key.rfind(u"++"); at != std::u16string::npos) {
                metaText = key.substr(at + 2);
                key.resize(at);
            }
        } else {
            metaText = currentTag;
        }
        header_.title = key;
        // Tag and owner are read before the tree is refreshed, since the node may not survive
        // that.
        owner = model_.GrandparentText(current_);
        if (panelChanged) panelChanged();
    }
    // A key names the current node's object after the page saved it: when that was a rename,
    // only what the rename touched is read again.
    if (key.empty() || current_ == 0)
        model_.RefreshTree();
    else
        model_.RefreshRenamed(current_, key);
    // The refresh may have removed the node under its old name; the search below then finds it by
    // the new one.
    if (current_ != 0 && !tree_.Exists(current_)) current_ = 0;
    if (key.empty()) return;
    // The page decides where the key is searched, because the page is what saved the object. Keys
    // are unique only within their kind of object.
    const std::u16string_view name = InfoName(page_);
    int found = 0;
    if (name == u"InfoGraphicType") {
        found = model_.GetGraphicTypeNode(key);
    } else if (name == u"InfoDocumentType") {
        found = model_.GetDocumentTypeNode(key);
    } else if (name == u"InfoAttribute") {
        // Both kinds of attribute use the same page, so the tag kept from before the refresh tells
        // which kind of type owns this one.
        const int ownerNode = currentTag == tag::kGraphicTypeAttribute
                                  ? model_.GetGraphicTypeNode(owner)
                                  : model_.GetDocumentTypeNode(owner);
        if (ownerNode == 0) return;
        found = model_.GetAttributeNode(ownerNode, key);
    } else if (name == u"InfoProperty" || name == u"InfoAssociatedProperty" ||
               name == u"InfoAssociatedUserData") {
        const int ownerNode = model_.GetGraphicTypeNode(owner);
        // If the owner is gone there is nowhere to search, and the current node stays as the
        // refresh left it.
        if (ownerNode == 0) return;
        found = name == u"InfoAssociatedUserData" ? model_.GetUserDataNode(ownerNode, key)
                                                  : model_.GetPropertyNode(ownerNode, key);
    } else if (name == u"InfoBehavior") {
        int kind = 0;
        // One digit from 0 to 6 is taken as the meta type, the same range that BehaviorHelp
        // accepts: "3" gives 3. Any other text gives 0.
        if (metaText.size() == 1 && metaText[0] >= u'0' && metaText[0] <= u'6')
            kind = metaText[0] - u'0';
        found = model_.GetBehaviorNode(key, kind);
    } else if (name == u"InfoFlagModel") {
        found = model_.GetFlagModelNode(key);
    } else if (name == u"InfoPatternModel") {
        found = model_.GetPatternModelNode(key);
    } else {
        // The pages of the workspace, data sources and user sets are not searched for, so their
        // current node is kept.
        return;
    }
    // A search without a result clears the current node. Otherwise the node is only opened and
    // selected: the page is not started again, since it may be the one that made this call.
    current_ = found;
    if (current_ != 0) {
        tree_.SetExpanded(current_, true);
        tree_.Select(current_);
    }
}

void TreeWindow::ClickAdd() {
    if (page_ != Page::None && pages_.HasButtons(page_)) pages_.ClickOnAdd(page_);
}

void TreeWindow::ClickEdit() {
    if (page_ != Page::None && pages_.HasButtons(page_)) pages_.ClickOnEdit(page_);
}

void TreeWindow::ClickAddFlag() {
    if (page_ != Page::None && pages_.HasButtons(page_)) pages_.ClickOnFlag(page_);
}

void TreeWindow::ClickDelete() {
    // Any answer but yes leaves before the page or the modified flag is touched.
    if (win::MessageBox(0, u"Do you confirm?", kAppTitle, win::MB_YESNO) != win::IDYES) return;
    if (page_ != Page::None && pages_.HasButtons(page_)) pages_.ClickOnDelete(page_);
    app_.SetModified(true);
}

bool TreeWindow::ClickSave() {
    // The page's pending rows go into the model before the model is written.
    if (page_ == Page::FlagModel || page_ == Page::PatternModel) {
        try {
            pages_.Save(page_);
        } catch (const ModelError&) {
        }
        // Error information left by the page's save is taken away here, so that the message below
        // describes the workspace's save. A model error in the page does not stop that save.
        com::TakeErrorInfo();
    }
    const auto builder = workspace_.As<cvo::ICvWorkspaceBuilder>();
    // The watch has to be in place before the save starts, as it counts only boxes shown while it
    // lives. Leaving the method puts the earlier services back.
    win::BoxWatch watch;
    // A workspace without the builder interface is treated as a failed save and takes the same
    // path to the message.
    const com::HResult hr = builder ? builder->SaveWorkspace(u"", u"") : com::E_NOINTERFACE;
    if (com::Failed(hr)) {
        // The error information is taken before a box is shown, and if there is none a general
        // text stands in for it.
        const auto info = com::TakeErrorInfo();
        // The object model may have said why in a box of its own: once is enough.
        if (watch.Shown() == 0)
            win::MessageBox(0, info ? info->description : u"The workspace could not be saved",
                            kAppTitle, win::MB_OK);
        return false;
    }
    // The flag is cleared only after a successful save, so a failed one leaves the model marked as
    // changed.
    app_.SetModified(false);
    return true;
}

void TreeWindow::ClickClose() {
    try {
        model_.RefreshTree();
    } catch (const ModelError&) {
        // The window closes all the same; the tree is rebuilt when it shows again.
    }
    // Hiding comes last and is optional, as an empty std::function must not be called.
    if (hide) hide();
}

} // namespace vesk::designer::tree
