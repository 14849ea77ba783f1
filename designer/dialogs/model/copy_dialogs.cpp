/*
 * Asks for the target or new name of a copy and makes the copy from the object the opener set.
 * OnOk reads and tests the input, creates the new object through the builder or the target type,
 * registers its deletion with Made, and then fills it, mostly through the copy procedures.
 * Registering before filling matters: a step that fails halfway still leaves an action that
 * removes the incomplete object. The tree is refreshed before the new node is opened by name.
 */
#include "designer/dialogs/model/copy_dialogs.h"

#include "designer/dialogs/model/copy_procedures.h"
#include "designer/dialogs/model/creation_dialogs.h"
#include "designer/strings/caption_table.h"
#include "designer/strings/effect_combos.h"

namespace vesk::designer::dialogs {

namespace {

// Captions passed to Str; the type number below is compared with TypeOf to pick out direct
// properties.
constexpr std::int32_t kCopyNameLabel = 11061;
constexpr std::int32_t kParentLabel = 11003;
constexpr std::int32_t kCopyDirectProperty = 2064;

// This text comes from the caption table rather than from Str, so it needs no number here.
const std::u16string& GraphicTypeMustHaveAName() {
    return CaptionTable()(caption::TheGraphicTypeMustHaveAName);
}

} // namespace

// Property.

CopyPropertyDialog::CopyPropertyDialog(TreeAccess* tree) : DialogFrame(tree, 1351) {
    AddField(FieldKind::Combo, target);
}

// A property can be copied onto graphic groups, so types whose group flag is 0 are not listed.
void CopyPropertyDialog::OnLoad() {
    SetTitle(Str(11667));
    SetLabel(target, CaptionTable()(caption::GraphicTypeName));
    target.Clear();
    com::Ptr<cvo::ICvGraphicTypes> types;
    Check(Workspace()->GetGraphicTypes(types.Put()));
    for (const auto& type : Items(types.Get())) {
        std::int16_t group = 0;
        Check(type->GetIsGraphicGroup(&group));
        if (group != 0) target.AddItem(NameOf(type.Get()));
    }
}

// Reads what it needs from the source before creating anything, so a refused effect leaves the
// target type unchanged.
void CopyPropertyDialog::OnOk() {
    if (target.Text().empty()) return Refuse(Str(11575));
    com::Ptr<cvo::ICvGraphicType> type;
    Check(Workspace()->GetGraphicType(target.Text(), type.Put()));
    cvo::ICvGraphicType* onto = Need(type);
    cvo::ICvProperty* source = Need(source_);
    const std::u16string name = NameOf(source);
    const std::int32_t propertyType = TypeOf(source);
    const std::int32_t valueType = ValueTypeOf(source);
    std::int32_t cls = 0;
    Check(onto->GetGraphicClass(&cls));
    // Used as it stands for properties that are not direct; a direct one replaces it with its own
    // effect.
    std::int32_t effect = 1021;
    if (propertyType == kCopyDirectProperty) {
        Check(Need(source_.As<cvo::ICvDirectProperty>())->GetGraphicEffect(&effect));
        // These are the two classes TargetKindOfClass maps to Link. On class 2004 a direct
        // property with effect 1000 passes, while one with effect 1018 is refused.
        if ((cls == 2004 || cls == 1999) && !IsLinkEffect(effect)) return Refuse(Str(11668));
    }
    com::Ptr<cvo::ICvProperty> made;
    Check(onto->CreateProperty(name, propertyType, valueType, effect, made.Put()));
    Made([made] { return made->Delete(); });
    com::Ptr<cvo::ICvFlagModel> flag;
    Check(source->GetDisplayFlagModel(flag.Put()));
    // CopyPropertyContents leaves the flag model out for a Drawing target, so there this is the
    // call that carries it over.
    Check(made->PutRefDisplayFlagModel(flag.Get()));
    CopyPropertyContents(made.Get(), source, TargetKindOfClass(cls));
    Tree().RefreshTree();
    Tree().EditProperty(onto, name);
    MarkModified();
    Close();
}

// Graphic type.

CopyGraphicTypeDialog::CopyGraphicTypeDialog(TreeAccess* tree) : DialogFrame(tree, 1350) {
    AddField(FieldKind::Text, name);
    AddField(FieldKind::Combo, parent);
}

// Needs the source already at loading: parents are limited to types of its graphic class.
void CopyGraphicTypeDialog::OnLoad() {
    SetTitle(Str(11666));
    SetLabel(name, Str(kCopyNameLabel));
    SetLabel(parent, Str(kParentLabel));
    name.SetText(u"");
    parent.Clear();
    std::int32_t cls = 0;
    Check(Need(source_)->GetGraphicClass(&cls));
    com::Ptr<cvo::ICvGraphicTypes> types;
    Check(Workspace()->GetGraphicTypes(types.Put()));
    for (const auto& type : Items(types.Get())) {
        std::int32_t c = 0;
        Check(type->GetGraphicClass(&c));
        if (c == cls) parent.AddItem(NameOf(type.Get()));
    }
    // The empty last entry stands for no parent; OnOk then passes a null father.
    parent.AddItem(u"");
}

// Reserved names are refused before empty ones, and both tests see the trimmed text.
void CopyGraphicTypeDialog::OnOk() {
    const auto workspace = Workspace();
    com::Ptr<cvo::ICvGraphicType> father;
    if (!parent.Text().empty()) Check(workspace->GetGraphicType(parent.Text(), father.Put()));
    name.SetText(Trimmed(name.Text()));
    if (IsReservedTypeName(name.Text())) return Refuse(Str(11617));
    if (name.Text().empty()) return Refuse(GraphicTypeMustHaveAName());
    cvo::ICvGraphicType* source = Need(source_);
    std::int32_t cls = 0;
    std::int16_t group = 0;
    Check(source->GetGraphicClass(&cls));
    Check(source->GetIsGraphicGroup(&group));
    com::Ptr<cvo::ICvGraphicType> made;
    // The group flag is passed as -1 or 0, the two values of a COM boolean, whatever nonzero value
    // the source returned. It must be right at creation, because CopyGraphicTypeContents reads it
    // back from the copy to decide how much to copy.
    Check(Builder()->CreateGraphicType(name.Text(), cls, father.Get(), group != 0 ? -1 : 0,
                                       made.Put()));
    Made([made] { return made->Delete(0); });
    CopyGraphicTypeContents(made.Get(), source);
    MarkModified();
    Tree().RefreshTree();
    Tree().EditGraphicType(name.Text());
    Close();
}

// Document type.

CopyDocumentTypeDialog::CopyDocumentTypeDialog(TreeAccess* tree) : DialogFrame(tree, 1349) {
    AddField(FieldKind::Text, name);
    AddField(FieldKind::Combo, parent);
}

// Unlike for graphic types, document types are offered as parents without regard to class. The
// empty last entry means no parent.
void CopyDocumentTypeDialog::OnLoad() {
    SetTitle(Str(11665));
    SetLabel(name, Str(kCopyNameLabel));
    SetLabel(parent, Str(kParentLabel));
    name.SetText(u"");
    parent.Clear();
    com::Ptr<cvo::ICvDocumentTypes> types;
    Check(Workspace()->GetDocumentTypes(types.Put()));
    for (const auto& type : Items(types.Get()))
        parent.AddItem(NameOf(type.Get()));
    parent.AddItem(u"");
}

void CopyDocumentTypeDialog::OnOk() {
    const auto workspace = Workspace();
    name.SetText(Trimmed(name.Text()));
    if (name.Text().empty()) return Refuse(Str(11657));
    com::Ptr<cvo::ICvDocumentType> father;
    if (!parent.Text().empty()) Check(workspace->GetDocumentType(parent.Text(), father.Put()));
    // The same builder creates the type and then its associations in CopyDocumentTypeContents.
    const auto builder = Builder();
    com::Ptr<cvo::ICvDocumentType> made;
    Check(builder->CreateDocumentType(name.Text(), father.Get(), made.Put()));
    Made([made] { return made->Delete(0); });
    CopyDocumentTypeContents(builder.Get(), made.Get(), Need(source_));
    Tree().RefreshTree();
    Tree().EditDocumentType(name.Text());
    MarkModified();
    Close();
}

// Behaviour.

CopyBehaviorDialog::CopyBehaviorDialog(TreeAccess* tree) : DialogFrame(tree, 1348) {
    AddField(FieldKind::Combo, eventName);
}

// The text is emptied first because the combo is editable and could still show the last event.
void CopyBehaviorDialog::OnLoad() {
    SetTitle(Str(11664));
    SetLabel(eventName, Str(kCopyNameLabel));
    eventName.SetText(u"");
    FillMouseEventCombo(eventName);
}

void CopyBehaviorDialog::OnOk() {
    eventName.SetText(Trimmed(eventName.Text()));
    // The combo's text is turned into the form the model stores. No stored form means there is no
    // event to bind, and the input is refused.
    const std::u16string event = StoredEventName(eventName.Text());
    if (event.empty()) return Refuse(Str(11618));
    cvo::ICvBehavior* source = Need(source_);
    std::int32_t meta = 0;
    std::u16string typeName;
    // The meta type and type name are carried over unchanged, so the copy differs from its source
    // in the event alone.
    Check(source->GetMetaType(&meta));
    Check(source->GetTypeName(&typeName));
    com::Ptr<cvo::ICvBehavior> made;
    Check(Builder()->CreateBehavior(event, meta, typeName, made.Put()));
    Made([made] { return made->Delete(); });
    com::Ptr<cvo::ICvCommand> command;
    Check(source->GetCommand(command.Put()));
    // The copy is given the source's own command object; no new command is created here.
    Check(made->PutCommand(command.Get()));
    MarkModified();
    // The node shows the event as the object model keeps it.
    std::u16string stored;
    Check(made->GetEventName(&stored));
    Tree().RefreshTree();
    // The key is built from the event name read back from the copy, not from the user's text, so
    // it matches the refreshed tree.
    Tree().EditBehavior(BehaviorKey(stored, typeName), meta);
    Close();
}

} // namespace vesk::designer::dialogs
