#include "documents/graphic_object.h"

#include "data/query_request.h"
#include "documents/document.h"
#include "documents/document_layers.h"
#include "documents/engine_access.h"
#include "documents/held_user_data.h"
#include "documents/instance_tables.h"
#include "documents/object_row.h"
#include "documents/point_list.h"
#include "documents/scratch_text.h"
#include "documents/user_data_batch.h"
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model_text.h"
#include "session/locale_number.h"
#include "session/trace.h"

#include <charconv>
#include <cstdio>
#include <set>
#include <unordered_map>
#include <unordered_set>

namespace vesk::documents {
namespace {

std::u16string Widen(const char* text) {
    std::u16string wide;
    for (; *text != '\0'; ++text)
        wide.push_back(static_cast<char16_t>(static_cast<unsigned char>(*text)));
    return wide;
}

// The engine property of the name among the group's, compared without regard to case (the
// last of that name wins).
void* FindGroupProperty(void* group, std::u16string_view name) {
    return FindNamedProperty(TakeList(FGetGroupProperties(group)), name);
}

struct PropertyKey {
    const void* group;
    const schema::AttributeBinding* entry;
    bool operator==(const PropertyKey&) const = default;
};
struct PropertyKeyHash {
    std::size_t operator()(const PropertyKey& key) const {
        return std::hash<const void*>()(key.group) * 31 + std::hash<const void*>()(key.entry);
    }
};

// Property entries found once per load, by group and entry.
std::unordered_map<PropertyKey, void*, PropertyKeyHash>& PropertyCache() {
    static std::unordered_map<PropertyKey, void*, PropertyKeyHash> cache;
    return cache;
}

void* GroupProperty(void* group, const schema::AttributeBinding& entry) {
    auto [at, made] = PropertyCache().try_emplace(PropertyKey{group, &entry});
    if (made) at->second = FindGroupProperty(group, entry.name);
    return at->second;
}

int PropertyValueType(void* property) {
    FEventParameter value{};
    value.kind = -1;
    FGetPropertyAttribute(property, kPropertyValueType, &value);
    return value.kind == 1 ? value.integer : 3;
}

void SetConvertedValue(void* property, void* target, std::u16string_view text) {
    switch (PropertyValueType(property)) {
    case 1: {
        std::string digits;
        for (char16_t c : text)
            digits.push_back(c < 0x80 ? static_cast<char>(c) : '?');
        int number = 0;
        std::from_chars(digits.data(), digits.data() + digits.size(), number);
        FSetPropertyValue(property, target, number);
        break;
    }
    case 2:
        FSetPropertyValue(property, target, objectmodel::ParseLocaleDouble(text));
        break;
    default: {
        const std::u16string value(text);
        FSetPropertyValue(property, target, value.c_str());
    }
    }
}

const schema::GraphicType* ParentOf(const schema::GraphicType& type) {
    return static_cast<const schema::GraphicType*>(type.Parent());
}

// The field an attribute names alone; null for any other attribute.
const std::u16string* PlainField(const schema::Attribute& attribute) {
    return attribute.NamesOneField() ? &static_cast<const schema::TextAttribute&>(attribute).Text()
                                     : nullptr;
}

// Each user datum the type defines or takes from the types above it that has an attribute, the
// nearest type's where a name repeats.
template <class Put> void ForEachUserDatum(const schema::GraphicType& own, Put&& put) {
    if (own.Parent() == nullptr) {
        for (const schema::AttributeBinding& entry : own.UserData())
            if (entry.attribute != nullptr) put(entry);
        return;
    }
    std::unordered_set<std::u16string_view> done;
    for (const schema::GraphicType* type = &own; type != nullptr; type = ParentOf(*type))
        for (const schema::AttributeBinding& entry : type->UserData())
            if (done.insert(entry.name).second && entry.attribute != nullptr) put(entry);
}

} // namespace

void* FindNamedProperty(const std::vector<void*>& properties, std::u16string_view name) {
    void* found = nullptr;
    for (void* property : properties) {
        FEventParameter title{};
        title.kind = -1;
        FGetPropertyAttribute(property, FObjectName, &title);
        if (title.kind == 3 && title.text != nullptr && schema::EqualsNoCase(title.text, name))
            found = property;
    }
    return found;
}

std::u16string ValueText(const FEventParameter& value) {
    char buffer[64];
    switch (value.kind) {
    case 1:
        std::snprintf(buffer, sizeof buffer, "%d", value.integer);
        return Widen(buffer);
    case 2:
        return FixedText(value.real);
    case 3:
        return value.text != nullptr ? std::u16string(value.text) : std::u16string();
    case 5:
        return std::u16string(1, static_cast<char16_t>(value.shortValue));
    default:
        return {};
    }
}

namespace {

std::unordered_map<const schema::GraphicType*, PredefinedAttributes>& PredefinedCache() {
    static std::unordered_map<const schema::GraphicType*, PredefinedAttributes> cache;
    return cache;
}

} // namespace

namespace {

// The type asked last and its entry: a load asks for one type's, several times a row. Entries
// stay where they are while the cache grows.
const schema::GraphicType* g_lastPredefinedType = nullptr;
const PredefinedAttributes* g_lastPredefined = nullptr;

} // namespace

const PredefinedAttributes& Predefined(const schema::GraphicType& type) {
    if (&type == g_lastPredefinedType) return *g_lastPredefined;
    auto [at, made] = PredefinedCache().try_emplace(&type);
    g_lastPredefinedType = &type;
    g_lastPredefined = &at->second;
    if (made) {
        const auto find = [&](std::u16string_view name) { return type.FindAttribute(name, true); };
        at->second = {find(u"CVG_InitialXPosition"), find(u"CVG_InitialYPosition"),
                      find(u"CVG_InitialRotation"),  find(u"CVG_ReferenceLink"),
                      find(u"CVG_RelativePosition"), find(u"CVG_AbsolutePosition"),
                      find(u"CVG_OriginNode"),       find(u"CVG_ExtremityNode"),
                      find(u"CVG_OriginPortNumber"), find(u"CVG_ExtremityPortNumber"),
                      find(u"CVG_InitialListPoints")};
    }
    return at->second;
}

namespace {

std::unordered_map<const schema::GraphicType*, void*>* g_groups = nullptr;
int g_groupScopes = 0;

void* GroupOf(schema::GraphicType& type) {
    if (g_groups == nullptr) return schema::FindGroup(type, false);
    auto [at, made] = g_groups->try_emplace(&type);
    if (made) at->second = schema::FindGroup(type, false);
    return at->second;
}

} // namespace

GroupsFoundOnce::GroupsFoundOnce() {
    if (g_groupScopes++ == 0) g_groups = new std::unordered_map<const schema::GraphicType*, void*>;
}

GroupsFoundOnce::~GroupsFoundOnce() {
    if (--g_groupScopes == 0) {
        delete g_groups;
        g_groups = nullptr;
    }
}

namespace {

// The (object type, property type) pairs whose refused values this load has reported.
std::set<std::pair<const void*, const void*>>& ReportedRefusals() {
    static std::set<std::pair<const void*, const void*>> reported;
    return reported;
}

} // namespace

void ForgetPredefinedAttributes() {
    g_lastPredefinedType = nullptr;
    g_lastPredefined = nullptr;
    PredefinedCache().clear();
    PropertyCache().clear();
    ReportedRefusals().clear();
}

bool& UnplacedMarkers::Nodes() {
    static bool raised = false;
    return raised;
}

bool& UnplacedMarkers::Drawings() {
    static bool raised = false;
    return raised;
}

GraphicObject::GraphicObject(schema::GraphicType& type, std::u16string name)
    : type_(type), name_(std::move(name)) {}

void* GraphicObject::EngineObject() const {
    // The registry answers for any handle, even with argument checking off.
    return engine_ != nullptr && FGetObjectType(engine_) == EngineTypeCode() ? engine_ : nullptr;
}

void GraphicObject::AttachTo(Document& document, bool fresh) {
    if (document_ == &document) return;
    if (document_ != nullptr) {
        objectmodel::Trace(objectmodel::kTraceError,
                           u"Try to create graphic object " + name_ + u" in several documents");
        return;
    }
    document_ = &document;
    document.RegisterObject(*this, fresh);
}

void GraphicObject::Release(bool engineGoes) {
    // The engine object must not point at an object that is gone.
    if (void* engine = engineGoes ? nullptr : EngineObject();
        engine != nullptr && GraphicObjectOf(engine) == this)
        DeleteData(engine, kGraphicObjectKey);
    if (document_ != nullptr) document_->UnregisterObject(*this);
    GraphicTable::Instance().Remove(*this);
}

void GraphicObject::Drop() {
    if (LeaveSharedEngineObject()) {
        // Another type still shows it.
    } else if (void* engine = EngineObject()) {
        DeleteEngine(engine);
    }
    ForgetEngineObject();
    // Destroys this object.
    Release(true);
}

void GraphicObject::DeleteEngine(void* engine) const {
    switch (EngineTypeCode()) {
    case F_NODE_TYPE:
        FDeleteNode(engine);
        break;
    case F_LINK_TYPE:
        FDeleteLink(engine);
        break;
    default:
        FDeleteDrawing(engine);
    }
}

void GraphicObject::DropHeld() {
    SetCurrentHeld(nullptr);
}

bool GraphicObject::Renew() {
    void* engine = EngineObject();
    // An unchanged row compares several user data with its engine object: read in one call.
    std::optional<HeldUserData> held;
    if (engine != nullptr) held.emplace(engine);
    struct Renewing {
        Renewing(GraphicObject& object, HeldUserData* held) : object(object), outer(CurrentHeld()) {
            object.renewing_ = 1;
            SetCurrentHeld(held);
        }
        ~Renewing() {
            object.renewing_ = 0;
            SetCurrentHeld(outer);
        }
        GraphicObject& object;
        HeldUserData* outer;
    } renewing(*this, held ? &*held : nullptr);
    // A drawn object the data now give is made again, as in a cleared net; so is one renamed
    // by hand, which no longer answers to its name.
    void* kept = engine != nullptr && IsDataObject(engine) && HasOwnName(engine)
                     ? RenewEngineObject(engine)
                     : nullptr;
    if (kept == nullptr) {
        DropHeld();
        if (EngineObject() != nullptr) DeleteEngine(engine_);
        ForgetEngineObject();
        return CreateOrUpdate(false);
    }
    Adopt(kept, false);
    return true;
}

bool GraphicObject::HasOwnName(void* engineObject) const {
    FEventParameter name{};
    name.kind = -1;
    FGetObjectAttribute(engineObject, FObjectName, &name);
    return name.kind == 3 && name.text != nullptr && name_ == name.text;
}

bool GraphicObject::IsDataObject(void* engineObject) const {
    return !type_.QueryText().empty() &&
           UserData(engineObject, kDigitizedKey, CurrentHeld()).kind != 1;
}

void* GraphicObject::Net() const {
    if (void* engine = EngineObject())
        if (void* net = FGetObjectNet(engine)) return net;
    return document_ != nullptr ? document_->Net() : nullptr;
}

std::optional<std::u16string> GraphicObject::AttributeValue(std::u16string_view name) const {
    return AttributeValue(type_.FindAttribute(name, true));
}

std::optional<std::u16string>
GraphicObject::AttributeValue(const schema::Attribute* attribute) const {
    std::u16string text;
    if (!ReadAttribute(attribute, text)) return std::nullopt;
    return text;
}

objectmodel::QueryRequest* GraphicObject::LoadRow() const {
    return document_ != nullptr ? document_->CurrentRow() : nullptr;
}

bool GraphicObject::ReadAttribute(const schema::Attribute* attribute, std::u16string& text) const {
    if (attribute == nullptr) return false;
    // An attribute naming one field is that field's text, as the built-in evaluation reads it.
    if (const std::u16string* field = PlainField(*attribute); field && PlainFieldsDirect()) {
        // The row a load reads lives no longer than the load: its columns are found once.
        if (objectmodel::QueryRequest* row = LoadRow()) {
            if (row->IsEOF())
                text.clear();
            else
                row->ReadKnownFieldText(attribute, *field, text);
        } else if (objectmodel::QueryRequest* own = ObjectRows::Instance().Find(*this);
                   own != nullptr && !own->IsEOF()) {
            own->ReadFieldText(*field, text);
        } else {
            text.clear();
        }
        return true;
    }
    EvaluationSubject subject(*this, LoadRow());
    text = Layers().evaluate(*attribute, subject);
    return true;
}

bool GraphicObject::ReadAttribute(const schema::Attribute* attribute, EngineText& text) const {
    if (attribute == nullptr) return false;
    // Most field texts of a load fit the text's own buffer, straight from the row.
    if (const std::u16string* field = PlainField(*attribute); field && PlainFieldsDirect())
        if (objectmodel::QueryRequest* row = LoadRow(); row != nullptr && !row->IsEOF())
            if (const auto in = row->KnownFieldTextIn(attribute, *field, text.Buffer())) {
                text.InBuffer(in->size());
                return true;
            }
    ReadAttribute(attribute, text.String());
    text.InString();
    return true;
}

std::optional<double> GraphicObject::NumberValue(const schema::Attribute* attribute) const {
    if (attribute == nullptr) return std::nullopt;
    if (const std::u16string* field = PlainField(*attribute); field && PlainFieldsDirect()) {
        if (objectmodel::QueryRequest* row = LoadRow())
            return row->IsEOF() ? std::nullopt : row->KnownFieldNumber(attribute, *field);
        objectmodel::QueryRequest* own = ObjectRows::Instance().Find(*this);
        return own == nullptr || own->IsEOF() ? std::nullopt : own->GetFieldNumber(*field);
    }
    EvaluationSubject subject(*this, LoadRow());
    return Layers().evaluateNumber(*attribute, subject);
}

std::u16string GraphicObject::GetPropertyValue(std::u16string_view name) const {
    void* engine = EngineObject();
    void* property = engine != nullptr
                         ? FindNamedProperty(TakeList(FGetObjectProperties(engine)), name)
                         : nullptr;
    if (property == nullptr) return {};
    FEventParameter value{};
    value.kind = -1;
    FGetPropertyValue(engine, property, &value);
    return ValueText(value);
}

void GraphicObject::SetPropertyValue(std::u16string_view name, std::u16string_view value) {
    void* engine = EngineObject();
    if (engine == nullptr) return;
    if (void* property = FindNamedProperty(TakeList(FGetObjectProperties(engine)), name))
        SetConvertedValue(property, engine, value);
}

std::u16string GraphicObject::GetUserData(std::u16string_view key) const {
    void* engine = EngineObject();
    return engine != nullptr ? ValueText(UserData(engine, key)) : std::u16string();
}

void GraphicObject::SetUserData(std::u16string_view key, std::u16string_view value) {
    if (void* engine = EngineObject()) SetTextData(engine, key, value);
}

bool GraphicObject::CreateOrUpdate(bool redisplay, bool knownNew) {
    void* found = knownNew ? nullptr : CheckExisting(FindByName(EngineTypeCode(), name_));
    const bool made = found == nullptr;
    if (made)
        found = CreateEngineObject();
    else if (IsDataObject(found))
        Reinitialize(found);
    if (found == nullptr) return false;
    Adopt(found, redisplay, made);
    return true;
}

void GraphicObject::Adopt(void* found, bool redisplay, bool made) {
    if (void* group = GroupOf(type_)) {
        // The engine makes nodes, links and drawings outside every group: a new one only joins.
        if (made) {
            FInsertObjectInGroup(group, found);
        } else if (FIsGroupMember(found, group) == 0) {
            // Another type of this document over the same rows (one class shown twice) keeps
            // its group on the shared engine object: its property values live there.
            GraphicObject* holder = GraphicObjectOf(found);
            void* kept = holder != nullptr && holder != this && holder->document_ == document_ &&
                                 holder->EngineObject() == found
                             ? GroupOf(holder->type_)
                             : nullptr;
            for (void* other : TakeList(FGetObjectGroups(found)))
                if (other != kept) FRemoveObjectFromGroup(other, found);
            FInsertObjectInGroup(group, found);
        }
    }
    if (engine_ != nullptr && engine_ != found && EngineObject() != nullptr) DeleteEngine(engine_);
    engine_ = found;
    ClearTag();
    ApplyUserData();
    ApplyPropertyValues();
    Redisplay(redisplay);
}

bool GraphicObject::LeaveSharedEngineObject() {
    void* engine = EngineObject();
    if (engine == nullptr || document_ == nullptr) return false;
    void* own = GroupOf(type_);
    // Each group is named like its type: the other holder is found by name, not searched for.
    GraphicObject* other = nullptr;
    for (void* group : TakeList(FGetObjectGroups(engine))) {
        if (group == own) continue;
        FEventParameter name{};
        name.kind = -1;
        FGetGroupAttribute(group, FObjectName, &name);
        if (name.kind != 3 || name.text == nullptr) continue;
        GraphicObject* found = document_->FindObject(name.text, name_);
        if (found != nullptr && found != this && found->EngineObject() == engine) {
            other = found;
            break;
        }
    }
    // A type without an engine group shares its engine object too: the document knows the
    // objects of that name in each of its types.
    if (other == nullptr)
        for (const std::u16string& typeName : document_->ObjectTypeNames()) {
            GraphicObject* found = document_->FindObject(typeName, name_);
            if (found != nullptr && found != this && found->EngineObject() == engine) {
                other = found;
                break;
            }
        }
    if (other == nullptr) return false;
    if (own != nullptr && own != GroupOf(other->type_)) FRemoveObjectFromGroup(own, engine);
    SetPointerData(engine, kGraphicObjectKey, other);
    ForgetEngineObject();
    return true;
}

void GraphicObject::Redisplay(bool redisplay) const {
    if (!redisplay || document_ == nullptr) return;
    FDisplayNet(nullptr, document_->FirstSpace(), FDisplayMode, F_NO_REDRAW, 0);
    Layers().redisplayLegends(*document_);
}

void GraphicObject::ClearTag() const {
    // Tags exist only while an archive read into the net waits for the data.
    if (engine_ != nullptr && (document_ == nullptr || document_->HasTags()))
        DeleteData(engine_, kTagKey);
}

void GraphicObject::ApplyUserData() const {
    if (renewing_) {
        // A renewed object's data are written only where they differ.
        EngineText value;
        ForEachUserDatum(type_, [&](const schema::AttributeBinding& entry) {
            ReadAttribute(entry.attribute, value);
            RenewTextData(engine_, entry.name, value.View());
        });
        const FEventParameter held = UserData(engine_, kGraphicObjectKey, CurrentHeld());
        if (held.kind != 6 || held.pointer != this)
            SetPointerData(engine_, kGraphicObjectKey, const_cast<GraphicObject*>(this));
        return;
    }
    // A new object's data go to the engine together.
    UserDataBatch batch(engine_);
    ForEachUserDatum(type_, [&](const schema::AttributeBinding& entry) {
        // An evaluation may run user code, which finds the data set before it in the engine.
        if (PlainField(*entry.attribute) == nullptr || !PlainFieldsDirect()) batch.Flush();
        batch.Text(entry.name, [&](EngineText& text) { ReadAttribute(entry.attribute, text); });
    });
    batch.Pointer(kGraphicObjectKey, const_cast<GraphicObject*>(this));
}

void GraphicObject::ApplyPropertyValues() const {
    // Most types have no property values to set.
    if (type_.Parent() == nullptr && type_.Properties().empty()) return;
    std::unordered_set<std::u16string_view> done;
    for (const schema::GraphicType* type = &type_; type != nullptr; type = ParentOf(*type)) {
        void* group = type->Properties().empty()
                          ? nullptr
                          : schema::FindGroup(const_cast<schema::GraphicType&>(*type), false);
        if (group != nullptr && FIsGroupMember(engine_, group) == 0) {
            // The engine would refuse each value, one log line per object: said once instead.
            if (ReportedRefusals().insert({&type_, type}).second)
                objectmodel::Trace(objectmodel::kTraceError,
                                   u"Property values of graphic type " + type->Name() +
                                       u" not set on objects of " + type_.Name() +
                                       u": they are not in its group");
            continue;
        }
        for (const schema::AttributeBinding& entry : type->Properties()) {
            if (!done.insert(entry.name).second || entry.attribute == nullptr) continue;
            void* property = group != nullptr ? GroupProperty(group, entry) : nullptr;
            if (property == nullptr) continue;
            EngineText value;
            ReadAttribute(entry.attribute, value);
            SetConvertedValue(property, engine_, value.View());
        }
    }
}

GraphicObject* GraphicObjectOf(void* engineObject) {
    if (engineObject == nullptr) return nullptr;
    const FEventParameter value = UserData(engineObject, kGraphicObjectKey);
    if (value.kind != 6) return nullptr;
    // A pointer read back from an archive or left by an object since destroyed is never
    // followed: the table must hold that very object under the engine object's name.
    FEventParameter name{};
    name.kind = -1;
    FGetObjectAttribute(engineObject, FObjectName, &name);
    if (name.kind != 3 || name.text == nullptr) return nullptr;
    auto* object = static_cast<GraphicObject*>(value.pointer);
    return GraphicTable::Instance().Holds(object, name.text) ? object : nullptr;
}

} // namespace vesk::documents
