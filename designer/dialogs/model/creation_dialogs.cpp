/*
 * Runs the designer's creation dialogs and the save-as dialog. OnLoad fills captions, lists and
 * starting values; OnOk trims and checks the input, creates the object through the builder, hands
 * Made a closure that deletes it again, and has the tree refresh before it edits the new object by
 * name. Save-as writes the session instead. An input that is turned down returns through Refuse
 * before anything is created or saved. The code after each Check counts on that call having
 * succeeded, and the dialogs look for no duplicate names themselves, so such a clash is left to
 * the create call.
 */
#include "designer/dialogs/model/creation_dialogs.h"

#include "designer/strings/caption_table.h"
#include "designer/strings/effect_combos.h"
#include "designer/strings/value_labels.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"

#include <array>
#include <filesystem>

namespace vesk::designer::dialogs {

namespace {

constexpr std::int32_t kCreationNameLabel = 11061;
constexpr std::int32_t kCreationInvalidValue = 11618;
constexpr std::int32_t kTypeNameReserved = 11617;
constexpr std::int32_t kTypeLabel = 11455;

// Pairs the caption number given to Str with the class code the object model takes. Lookups
// compare the displayed text, so two entries must not share a caption or the later one could not
// be chosen.
struct GraphicClass {
    std::int32_t label;
    std::int32_t code;
};
constexpr GraphicClass kGraphicClasses[] = {
    {11464, 2006}, {11465, 2004}, {11466, 2008}, {11661, 1998}, {11662, 1999}};

// Label is a caption number and value is what CreateAttribute receives. Picking the entry with
// caption 11470, for instance, creates an attribute of type 3.
struct AttributeKind {
    std::int32_t label;
    std::int32_t value;
};
// In the order the list is filled; the list sorts them.
constexpr AttributeKind kAttributeKinds[] = {{11468, 5}, {11470, 3}, {11471, 2},
                                             {11472, 1}, {11473, 0}, {11469, 4}};
// Must equal the value of one entry above, here the one with caption 11469, because OnLoad filters
// the list by this number.
constexpr std::int32_t kGeometryKind = 4;

constexpr std::u16string_view kDocumentNames[] = {
    u"CVG_ViewColor",         u"CVG_ViewTitle",        u"CVG_SpaceSymbolScaling",
    u"CVG_SpaceLabelScaling", u"CVG_SymbolPaperScale", u"CVG_LabelPaperScale",
    u"CVG_SpacePaperScale",   u"CVG_VectorImages",     u"CVG_RasterImages"};
constexpr std::u16string_view kLinkNames[] = {u"CVG_OriginNode", u"CVG_ExtremityNode",
                                              u"CVG_OriginPortNumber", u"CVG_ExtremityPortNumber",
                                              u"CVG_InitialListPoints"};
constexpr std::u16string_view kNodeNames[] = {u"CVG_InitialXPosition", u"CVG_InitialYPosition",
                                              u"CVG_InitialRotation"};
// Kept apart from the lists because both class 1998 and class 1999 offer it, each next to a
// different set of names.
constexpr std::u16string_view kReferenceLink = u"CVG_ReferenceLink";
constexpr std::u16string_view kNodeOnLinkMore[] = {u"CVG_RelativePosition",
                                                   u"CVG_AbsolutePosition"};

struct PatternType {
    std::int32_t label;
    std::int32_t value;
};
// The first entry is both the preselected type and the fallback for an unmatched label, so
// reordering the table changes the default.
constexpr PatternType kPatternTypes[] = {{11507, 1021}, {11508, 1109}};

constexpr std::u16string_view kReservedNames[] = {u"FDefaultDrawingGroup", u"FDefaultLinkGroup",
                                                  u"FDefaultNodeGroup"};

// Folds only A to Z, so 'F' equals 'f' while accented letters must match exactly. That suffices
// here because the reserved names are plain ASCII. The length test first keeps b[i] in range.
bool EqualsIgnoringCase(std::u16string_view a, std::u16string_view b) {
    if (a.size() != b.size()) return false;
    for (std::size_t i = 0; i < a.size(); ++i) {
        auto lower = [](char16_t c) {
            return c >= u'A' && c <= u'Z' ? static_cast<char16_t>(c - u'A' + u'a') : c;
        };
        if (lower(a[i]) != lower(b[i])) return false;
    }
    return true;
}

void FillNames(forms::ComboBox& list, const auto& names) {
    for (std::u16string_view n : names)
        list.AddItem(std::u16string(n));
}

// Loads the labels on first use; once they are loaded, further calls do nothing.
void EnsureLabels() {
    if (!ValueLabelsLoaded()) LoadValueLabels();
}

} // namespace

// Compares the whole name: "fdefaultnodegroup" is reserved, "FDefaultNodeGroup2" is not.
// Surrounding spaces would defeat the match, so the caller trims first.
bool IsReservedTypeName(std::u16string_view name) {
    for (std::u16string_view reserved : kReservedNames)
        if (EqualsIgnoringCase(name, reserved)) return true;
    return false;
}

// Turns the event name shown in the list into the one handed to CreateBehavior. Just two names
// gain the CVG prefix, on an exact, case-sensitive match; others pass unchanged. An empty name
// stays empty, which lets OnOk test the result instead of the input.
std::u16string StoredEventName(std::u16string_view shown) {
    if (shown == u"OnInitApplication") return u"CVGOnInitApplication";
    if (shown == u"OnLoadDocument") return u"CVGOnLoadDocument";
    return std::u16string(shown);
}

// Builds the name under which the tree finds a behaviour. "CVGOnLoadDocument" with type "Plan"
// gives "CVGOnLoadDocument-Plan"; without a type the event stands alone, with no trailing hyphen.
std::u16string BehaviorKey(std::u16string_view event, std::u16string_view typeName) {
    std::u16string key(event);
    if (!typeName.empty()) {
        key += u'-';
        key += typeName;
    }
    return key;
}

// Document type.

CreateDocumentTypeDialog::CreateDocumentTypeDialog(TreeAccess* tree) : DialogFrame(tree, 1306) {
    AddField(FieldKind::Text, name);
    AddField(FieldKind::Combo, parent);
}

void CreateDocumentTypeDialog::OnLoad() {
    SetTitle(Str(11645));
    SetLabel(name, Str(kCreationNameLabel));
    SetLabel(parent, Str(11463));
    name.SetText(u"");
    parent.Clear();
    com::Ptr<cvo::ICvDocumentTypes> types;
    Check(Workspace()->GetDocumentTypes(types.Put()));
    for (const auto& type : Items(types.Get()))
        parent.AddItem(NameOf(type.Get()));
    // Set after the list is filled, since the proposal comes from the tree's current parent and
    // not from the list.
    parent.SetText(Tree().CurrentParent().text);
}

void CreateDocumentTypeDialog::OnOk() {
    const auto workspace = Workspace();
    com::Ptr<cvo::ICvDocumentType> father;
    Check(workspace->GetDocumentType(parent.Text(), father.Put()));
    // The trimmed name is written back to the field, so the check, the creation and the tree
    // lookup below all read the same text.
    name.SetText(Trimmed(name.Text()));
    if (name.Text().empty()) return Refuse(Str(11657));
    com::Ptr<cvo::ICvDocumentType> made;
    Check(Builder()->CreateDocumentType(name.Text(), father.Get(), made.Put()));
    // The closure captures the pointer by value, so it can still delete the type after this method
    // has returned.
    Made([made] { return made->Delete(0); });
    Tree().RefreshTree();
    Tree().EditDocumentType(name.Text());
    MarkModified();
    Close();
}

// Save-as.

SaveAsDialog::SaveAsDialog(TreeAccess* tree) : DialogFrame(tree, 1317) {
    AddField(FieldKind::Text, name);
    SetEscapeCancels(false);
}

void SaveAsDialog::OnLoad() {
    SetTitle(Str(2012));
    name.SetText(u"");
}

void SaveAsDialog::OnOk() {
    const std::u16string typed = name.Text();
    if (Trimmed(typed).empty()) return Refuse(Str(11953));
    // The files go into the session's folder and nowhere else.
    if (typed.find(u'/') != std::u16string::npos || typed.find(u'\\') != std::u16string::npos ||
        typed.find(u"..") != std::u16string::npos)
        return Refuse(Str(11952));
    // The object model names the files after the name up to its last dot; the session file
    // name and the overwrite question follow it.
    const std::u16string stem = typed.substr(0, typed.rfind(u'.'));
    // A name that starts with its only dot, such as ".ini", passes the earlier checks but leaves
    // nothing before the dot, so it is refused here.
    if (stem.empty()) return Refuse(Str(11953));
    const auto workspace = Workspace();
    std::u16string current;
    Check(workspace->GetSessionFileName(&current));
    const auto slash = current.find_last_of(u"/\\");
    // Keeps the separator: "C:/work/old.ini" gives "C:/work/", and a typed "plan.v2" then makes
    // "C:/work/plan.ini". A session name without a separator gives an empty folder, hence a
    // relative file name.
    const std::u16string folder =
        slash == std::u16string::npos ? std::u16string() : current.substr(0, slash + 1);
    const std::u16string file = folder + stem + u".ini";
    // Selects the overload of exists that reports through this variable instead of throwing; when
    // the lookup fails it yields false and no question is asked. Any answer but Yes returns with
    // nothing saved and the dialog still open.
    std::error_code error;
    // The question looks where the save will write.
    if (std::filesystem::exists(std::filesystem::path(text::ToUtf8(file)), error) &&
        Box(Str(11613), win::MB_YESNO) != win::IDYES)
        return;
    // The save comes before the modified flag is cleared and the session renamed, as both describe
    // a state that holds only once the files are written. SaveWorkspace gets the name as typed,
    // not the stem.
    Check(Builder()->SaveWorkspace(u"", typed));
    MarkModified(false);
    Check(workspace->PutSessionFileName(file));
    Tree().SetCaption(file);
    Close();
}

// Graphic type.

CreateGraphicTypeDialog::CreateGraphicTypeDialog(TreeAccess* tree) : DialogFrame(tree, 1309) {
    AddField(FieldKind::Text, name);
    AddField(FieldKind::Combo, graphicClass);
    AddField(FieldKind::Combo, father);
    AddField(FieldKind::Check, graphicGroup);
    graphicClass.SetSorted(true);
    graphicClass.click = [this] { ClassChanged(); };
}

// Finds the class by its displayed caption. An unmatched text gives 2006, the class of caption
// 11464, which is also the one OnLoad selects.
std::int32_t CreateGraphicTypeDialog::GraphicClassFromLabel(std::u16string_view label) {
    for (const GraphicClass& c : kGraphicClasses)
        if (Str(c.label) == label) return c.code;
    return 2006;
}

void CreateGraphicTypeDialog::OnLoad() {
    SetTitle(Str(11462));
    SetLabel(name, Str(kCreationNameLabel));
    SetLabel(graphicClass, Str(11100));
    SetLabel(father, Str(11463));
    SetLabel(graphicGroup, Str(11137));
    name.SetText(u"");
    graphicGroup.SetValue(forms::kChecked);
    father.SetVisible(false);
    graphicClass.Clear();
    for (const GraphicClass& c : kGraphicClasses)
        graphicClass.AddItem(Str(c.label));
    graphicClass.SetText(Str(11464));
    ClassChanged();
    // The proposal is applied after ClassChanged, which empties the father field. The class is set
    // before the father's name for the same reason: a class change would wipe the name again.
    const ProposedParent proposed = Tree().CurrentParent();
    if (!proposed.text.empty()) {
        for (const GraphicClass& c : kGraphicClasses)
            if (c.code == proposed.graphicClass) graphicClass.SetText(Str(c.label));
        father.SetText(proposed.text);
    }
}

// Rebuilds the list of possible fathers, which holds just the types whose class code equals the
// chosen one. It runs on each click in the class list and once from OnLoad, which hides the father
// field until this shows it.
void CreateGraphicTypeDialog::ClassChanged() {
    father.SetVisible(true);
    father.Clear();
    father.SetText(u"");
    // Without a container the workspace is not queried: the father list stays empty, but the
    // change is still announced.
    if (Container() == nullptr) return NotifyChanged();
    const std::int32_t code = GraphicClassFromLabel(graphicClass.Text());
    com::Ptr<cvo::ICvGraphicTypes> types;
    Check(Workspace()->GetGraphicTypes(types.Put()));
    for (const auto& type : Items(types.Get())) {
        std::int32_t cls = 0;
        Check(type->GetGraphicClass(&cls));
        if (cls == code) father.AddItem(NameOf(type.Get()));
    }
    NotifyChanged();
}

// The father is looked up by name before the new name is checked, so a failing lookup is met
// first. Trimming must precede the reserved-name test, or a padded reserved name would get past
// it.
void CreateGraphicTypeDialog::OnOk() {
    com::Ptr<cvo::ICvGraphicType> fatherType;
    Check(Workspace()->GetGraphicType(father.Text(), fatherType.Put()));
    const std::int32_t code = GraphicClassFromLabel(graphicClass.Text());
    const auto builder = Builder();
    name.SetText(Trimmed(name.Text()));
    if (IsReservedTypeName(name.Text())) return Refuse(Str(kTypeNameReserved));
    if (name.Text().empty()) return Refuse(CaptionTable()(caption::TheGraphicTypeMustHaveAName));
    com::Ptr<cvo::ICvGraphicType> made;
    // The group flag is passed as a COM boolean, where true is -1 and not 1.
    Check(builder->CreateGraphicType(name.Text(), code, fatherType.Get(),
                                     graphicGroup.IsSet() ? -1 : 0, made.Put()));
    // Handed over before the group steps below, which can still fail when the type already exists.
    Made([made] { return made->Delete(0); });
    MarkModified();
    // Asks the created type whether it is a group instead of relying on the check box, so the
    // effect is set according to what the object model made.
    std::int16_t group = 0;
    Check(made->GetIsGraphicGroup(&group));
    // Groups of nodes on links and of sub-links follow their link: they are made unmovable.
    if (group != 0 && (code == 1998 || code == 1999))
        Check(made->SetEffect(1174, com::Variant(std::int32_t{0})));
    Tree().RefreshTree();
    Tree().EditGraphicType(name.Text());
    Close();
}

// Attribute.

CreateAttributeDialog::CreateAttributeDialog(TreeAccess* tree) : DialogFrame(tree, 1307) {
    AddField(FieldKind::Combo, name);
    AddField(FieldKind::Combo, kind);
    kind.SetSorted(true);
    // Keys never change the kind: it is chosen with the mouse.
    kind.keys.keyDown = [this](int&, int) { kind.SetLocked(true); };
    kind.keys.keyUp = [this](int, int) { kind.SetLocked(false); };
}

// An unmatched label gives 0, the value of caption 11473. This is not the preselected kind: OnLoad
// chooses caption 11472, whose value is 1.
std::int32_t CreateAttributeDialog::AttributeTypeFromLabel(std::u16string_view label) {
    for (const AttributeKind& k : kAttributeKinds)
        if (Str(k.label) == label) return k.value;
    return 0;
}

// Needs type_ to be set beforehand, as the title, the kinds and the suggested names depend on it.
// Meta type 1 gets the document names and 0 the names for its graphic class; for other values the
// name list stays empty.
void CreateAttributeDialog::OnLoad() {
    cvo::ICvElementType* type = Need(type_);
    std::int32_t meta = 0;
    Check(type->GetMetaType(&meta));
    SetTitle(Str(meta == 1 ? 11481 : 11467));
    SetLabel(name, Str(kCreationNameLabel));
    SetLabel(kind, Str(kTypeLabel));
    kind.Clear();
    // The geometry kind is offered only when the meta type is 0, the case treated as a graphic
    // type below.
    for (const AttributeKind& k : kAttributeKinds)
        if (k.value != kGeometryKind || meta == 0) kind.AddItem(Str(k.label));
    kind.SetText(Str(11472));
    name.Clear();
    name.SetText(u"");
    if (meta == 1) {
        FillNames(name, kDocumentNames);
    } else if (meta == 0) {
        const auto graphic = type_.As<cvo::ICvGraphicType>();
        // Starts at 0, which matches none of the classes below, so a type without the graphic
        // interface gets no suggestions.
        std::int32_t cls = 0;
        if (graphic) Check(graphic->GetGraphicClass(&cls));
        if (cls == 2004 || cls == 1999) {
            FillNames(name, kLinkNames);
            if (cls == 1999) name.AddItem(std::u16string(kReferenceLink));
        } else if (cls == 1998) {
            // Class 1998 gets the node names, the reference link and the two position names, six
            // in all; classes 2006 and 2008 get just the three node names.
            FillNames(name, kNodeNames);
            name.AddItem(std::u16string(kReferenceLink));
            FillNames(name, kNodeOnLinkMore);
        } else if (cls == 2008 || cls == 2006) {
            FillNames(name, kNodeNames);
        }
    }
}

// The kind is trimmed as well because it is matched by its exact caption; a stray space would turn
// it into the fallback 0.
void CreateAttributeDialog::OnOk() {
    name.SetText(Trimmed(name.Text()));
    kind.SetText(Trimmed(kind.Text()));
    if (name.Text().empty()) return Refuse(Str(11576));
    const std::int32_t value = AttributeTypeFromLabel(kind.Text());
    com::Ptr<cvo::ICvAttribute> made;
    Check(Need(type_)->CreateAttribute(name.Text(), value, made.Put()));
    // Handed over before the constant is written, so the deletion is already in place if that step
    // fails.
    Made([made] { return made->Delete(); });
    // A view's colour starts as the system's seventh colour.
    if (name.Text() == u"CVG_ViewColor" && value == 0)
        Check(Need(made.As<cvo::ICvAttributeConstant>())->PutConstantValue(u"7"));
    Tree().RefreshTree();
    Tree().EditAttribute(type_.Get(), name.Text());
    MarkModified();
    Close();
}

// Behaviour.

CreateBehaviorDialog::CreateBehaviorDialog(TreeAccess* tree) : DialogFrame(tree, 1305) {
    AddField(FieldKind::Combo, eventName);
    AddField(FieldKind::Combo, objectType);
    AddField(FieldKind::Combo, metaType);
    metaType.click = [this] { FillMetaTypeLists(); };
}

void CreateBehaviorDialog::OnLoad() {
    // The labels are needed before the meta type list is filled, and again in OnOk, where the
    // chosen label is turned back into its value.
    EnsureLabels();
    SetTitle(Str(11570));
    SetLabel(eventName, Str(11571));
    SetLabel(objectType, Str(11572));
    SetLabel(metaType, Str(11573));
    eventName.SetText(u"");
    FillMouseEventCombo(eventName);
    objectType.Clear();
    FillEffectCombo(u"MetaType", metaType, false);
}

// Opens the dialog on a given meta type. Loading comes first because OnLoad fills the meta type
// list and must not run after the choice. An empty label loads the dialog but leaves the choice
// alone.
void CreateBehaviorDialog::AffectMetaTypeCombo(std::u16string_view label) {
    if (!IsOpen()) Load();
    if (label.empty()) return;
    metaType.SetText(std::u16string(label));
    // Choosing the entry the box already shows refills all the same.
    FillMetaTypeLists();
}

// Rebuilds the event and object type lists for the chosen meta type. Graphic and legend group list
// the graphic types, document and view the document types; for anything else only the blank entry
// remains.
void CreateBehaviorDialog::FillMetaTypeLists() {
    // Copied before the refill, which replaces the list, and put back at the end whether or not
    // the new list contains it.
    const std::u16string kept = eventName.Text();
    FillMouseEventCombo(eventName);
    objectType.Clear();
    // The blank entry lets a behaviour be made without an object type; its key is then the event
    // name alone.
    objectType.AddItem(u"");
    const std::u16string& meta = metaType.Text();
    const auto workspace = Workspace();
    auto documentTypes = [&] {
        com::Ptr<cvo::ICvDocumentTypes> types;
        Check(workspace->GetDocumentTypes(types.Put()));
        for (const auto& type : Items(types.Get()))
            objectType.AddItem(NameOf(type.Get()));
    };
    if (meta == CaptionTable()(caption::Graphic) || meta == CaptionTable()(caption::LegendGroup)) {
        com::Ptr<cvo::ICvGraphicTypes> types;
        Check(workspace->GetGraphicTypes(types.Put()));
        for (const auto& type : Items(types.Get()))
            objectType.AddItem(NameOf(type.Get()));
    } else if (meta == CaptionTable()(caption::Document)) {
        documentTypes();
        // Replaces the mouse events filled in above, leaving a single event for this meta type.
        // Undefined does the same with its own event, while the view keeps the mouse events.
        eventName.Clear();
        eventName.AddItem(u"OnLoadDocument");
    } else if (meta == CaptionTable()(caption::View)) {
        documentTypes();
    } else if (meta == CaptionTable()(caption::Undefined)) {
        eventName.Clear();
        eventName.AddItem(u"OnInitApplication");
    }
    eventName.SetText(kept);
    objectType.SetListIndex(-1);
}

// Requires an event and a meta type but accepts an empty object type. The event is converted to
// its stored form before it reaches the builder.
void CreateBehaviorDialog::OnOk() {
    eventName.SetText(Trimmed(eventName.Text()));
    const std::u16string meta = Trimmed(metaType.Text());
    const std::u16string event = StoredEventName(eventName.Text());
    if (event.empty() || meta.empty()) return Refuse(Str(kCreationInvalidValue));
    const std::int32_t metaValue = LabelToValue(meta);
    const std::u16string typeName = objectType.Text();
    com::Ptr<cvo::ICvBehavior> made;
    Check(Builder()->CreateBehavior(event, metaValue, typeName, made.Put()));
    Made([made] { return made->Delete(); });
    MarkModified();
    // The node shows the event as the object model keeps it.
    std::u16string stored;
    Check(made->GetEventName(&stored));
    Tree().RefreshTree();
    // Uses the name read back from the behaviour, so the key agrees with the stored event even
    // where it differs from the one typed.
    Tree().EditBehavior(BehaviorKey(stored, typeName), metaValue);
    Close();
}

// Flag and pattern models.

CreateFlagModelDialog::CreateFlagModelDialog(TreeAccess* tree) : DialogFrame(tree, 1308) {
    AddField(FieldKind::Text, name);
}

void CreateFlagModelDialog::OnLoad() {
    SetTitle(Str(11427));
    SetLabel(name, Str(kCreationNameLabel));
    name.SetText(u"");
}

// Follows the common order: trim, refuse an empty name, create, hand over the deletion, then mark,
// refresh and edit.
void CreateFlagModelDialog::OnOk() {
    const auto builder = Builder();
    name.SetText(Trimmed(name.Text()));
    if (name.Text().empty()) return Refuse(Str(11580));
    com::Ptr<cvo::ICvFlagModel> made;
    Check(builder->CreateFlagModel(name.Text(), made.Put()));
    Made([made] { return made->Delete(); });
    MarkModified();
    Tree().RefreshTree();
    Tree().EditFlagModel(name.Text());
    Close();
}

CreatePatternModelDialog::CreatePatternModelDialog(TreeAccess* tree) : DialogFrame(tree, 1310) {
    AddField(FieldKind::Text, name);
    AddField(FieldKind::Combo, type);
}

void CreatePatternModelDialog::OnLoad() {
    SetTitle(Str(11365));
    SetLabel(name, Str(kCreationNameLabel));
    SetLabel(type, Str(kTypeLabel));
    name.SetText(u"");
    type.Clear();
    for (const PatternType& t : kPatternTypes)
        type.AddItem(Str(t.label));
    type.SetText(Str(kPatternTypes[0].label));
}

void CreatePatternModelDialog::OnOk() {
    const auto builder = Builder();
    name.SetText(Trimmed(name.Text()));
    if (name.Text().empty()) return Refuse(Str(11579));
    // Starts from the first table entry, so a text that matches no caption creates a pattern of
    // type 1021; choosing caption 11508 changes it to 1109.
    std::int32_t value = kPatternTypes[0].value;
    for (const PatternType& t : kPatternTypes)
        if (Str(t.label) == type.Text()) value = t.value;
    com::Ptr<cvo::ICvPatternModel> made;
    Check(builder->CreatePatternModel(name.Text(), value, u"", made.Put()));
    Made([made] { return made->Delete(); });
    MarkModified();
    Tree().RefreshTree();
    Tree().EditPatternModel(name.Text());
    Close();
}

} // namespace vesk::designer::dialogs
