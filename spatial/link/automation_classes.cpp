// The automation classes over the link tools' core.
#include "automation_support.h"
#include "cvo_export.h"
#include "feature_fields.h"
#include "geometry_text.h"
#include "identify.h"
#include "messages.h"
#include "platform/com/collection.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "selection_sync.h"
#include "user_data_relation.h"

#include <new>

namespace vesk::spatial::link {
namespace {

using com::Variant;
using Args = std::span<const Variant>;

// Puts the link tools' native classes behind automation objects that hosts call by member name. An
// object holds its native counterpart, and a static table maps member names to small functions
// that check the argument count, convert the arguments, call the native side and convert the
// answer back. Relations pass between objects as shared pointers, so a tool and the relation
// object it was given work on the same settings. The tool classes are initialised first, which
// hands them the schematic, and take their relation through members they share. The table of
// classes near the end drives registration and its undoing.
Variant ToVariant(const gis::Value& v) {
    // Automation integers are 32 bits wide here, so a larger one travels as a double: 3000000000
    // arrives as 3000000000.0. Doubles hold integers exactly up to 2 to the power 53.
    if (auto i = std::get_if<std::int64_t>(&v))
        return *i >= INT32_MIN && *i <= INT32_MAX ? Variant(static_cast<std::int32_t>(*i))
                                                  : Variant(static_cast<double>(*i));
    if (auto d = std::get_if<double>(&v)) return Variant(*d);
    if (auto s = std::get_if<std::string>(&v)) return Variant(text::FromUtf8(*s));
    return Variant::Null();
}

// The reverse of ToVariant, but not an exact mirror: Empty and Null both give the default value,
// and integers come out as doubles, so 5 is written as 5.0.
gis::Value FromVariant(const Variant& v) {
    switch (v.Type()) {
    case com::VarType::Empty:
    case com::VarType::Null:
        return {};
    // A date is passed on as its plain number, without a conversion to text.
    case com::VarType::R4:
    case com::VarType::R8:
    case com::VarType::Date:
        return v.RealValue();
    case com::VarType::Bstr:
        return text::ToUtf8(v.Text());
    default:
        break;
    }
    // Kinds not listed above, integers and booleans among them, must convert to a double; one that
    // does not is refused here, before anything is written.
    Variant converted;
    if (com::Failed(com::ChangeType(v, com::VarType::R8, converted)))
        throw std::invalid_argument("a value of that kind cannot be written");
    return converted.RealValue();
}

// A value that does not convert to a boolean counts as false and raises no error, so the flag
// setters built on this cannot tell a wrong argument from a false one.
bool Truth(const Variant& v) {
    Variant b;
    return com::Succeeded(com::ChangeType(v, com::VarType::Bool, b)) && b.IntegerValue() != 0;
}

// Unlike Truth, a failed conversion is not swallowed but handed to Check; callers in this code
// make the call inside Run.
std::u16string Text(const Variant& v) {
    Variant t;
    Check(com::ChangeType(v, com::VarType::Bstr, t));
    return t.Text();
}

// ---- CvMapLayerFeature and CvMapLayerFeatures: the related features of a graphic, read by
// position or enumerated; hosts make their own lists for their own relations. Map objects have
// no automation face, so an item holds the map and layer by name and the feature by object id
// (with its class id when it came from a relation here); what a host assigns is kept as given.

class MapLayerFeatureObject final
    : public com::DispatchObject<MapLayerFeatureObject, com::IDispatch> {
  public:
    MapLayerFeatureObject() = default;
    // Copies names and ids out of the native item, so the object does not depend on the map
    // afterwards. A missing map or layer gives an empty name, a missing feature leaves both
    // Feature and ClassId Empty. The object id goes out as a double, which also holds ids beyond
    // 32 bits.
    explicit MapLayerFeatureObject(const MapLayerFeature& item)
        : map_(text::FromUtf8(item.map ? item.map->Name() : "")),
          layer_(text::FromUtf8(item.layer ? item.layer->name : "")),
          feature_(item.feature ? Variant(static_cast<double>(item.feature->oid)) : Variant()),
          classId_(item.feature ? Variant(item.feature->class_id) : Variant()) {}
    // Used by Add for items a host describes itself; ClassId stays Empty until the host sets it.
    MapLayerFeatureObject(Variant map, Variant layer, Variant feature)
        : map_(std::move(map)), layer_(std::move(layer)), feature_(std::move(feature)) {}

    static const com::DispatchTable<MapLayerFeatureObject>& Table() {
        using T = MapLayerFeatureObject;
        // Built once, on the first call, and shared by all objects of the class. The functions in
        // it capture nothing and get the object as their first argument. An entry gives the name,
        // then the method, the getter and the setter, with null for a face the member lacks.
        static const com::DispatchTable<T> table{
            {u"Map", nullptr, [](T& s, Args, Variant* r) { return Get(s.map_, r); },
             [](T& s, Args a, Variant*) { return Put(s.map_, a); }},
            {u"Layer", nullptr, [](T& s, Args, Variant* r) { return Get(s.layer_, r); },
             [](T& s, Args a, Variant*) { return Put(s.layer_, a); }},
            {u"Feature", nullptr, [](T& s, Args, Variant* r) { return Get(s.feature_, r); },
             [](T& s, Args a, Variant*) { return Put(s.feature_, a); }},
            {u"ClassId", nullptr, [](T& s, Args, Variant* r) { return Get(s.classId_, r); },
             [](T& s, Args a, Variant*) { return Put(s.classId_, a); }},
        };
        return table;
    }

  private:
    static com::HResult Get(const Variant& held, Variant* r) {
        // A caller may pass no result when it does not want the value.
        if (r != nullptr) *r = held;
        return com::S_OK;
    }
    static com::HResult Put(Variant& held, Args a) {
        if (a.size() != 1) return com::DISP_E_BADPARAMCOUNT;
        held = a[0];
        return com::S_OK;
    }
    Variant map_, layer_, feature_, classId_;
};

// The enumeration member's dispatch id, by which hosts run their for-each loops.
constexpr com::DispId kNewEnumId = -4;

// Holds the item objects themselves. Item, Add and the enumeration hand out the very objects in
// the list, so a property set through one of them shows through the others.
class MapLayerFeaturesObject final
    : public com::DispatchObject<MapLayerFeaturesObject, com::IDispatch, com::IEnumerable> {
  public:
    MapLayerFeaturesObject() = default;
    explicit MapLayerFeaturesObject(const std::vector<MapLayerFeature>& items) {
        items_.reserve(items.size());
        for (const MapLayerFeature& item : items)
            items_.push_back(com::Make<MapLayerFeatureObject>(item));
    }
    // Item first: it is the default member (dispatch id 0).
    static const com::DispatchTable<MapLayerFeaturesObject>& Table() {
        using T = MapLayerFeaturesObject;
        static const com::DispatchTable<T> table{
            {u"Item", [](T& s, Args a, Variant* r) { return s.Item(a, r); },
             [](T& s, Args a, Variant* r) { return s.Item(a, r); }},
            {u"Add",
             [](T& s, Args a, Variant* r) {
                 // The three arguments are the map, the layer and the feature, in that order, kept
                 // without any check of their kind.
                 if (a.size() != 3) return com::DISP_E_BADPARAMCOUNT;
                 auto item = com::Make<MapLayerFeatureObject>(a[0], a[1], a[2]);
                 s.items_.push_back(item);
                 // The host gets the listed object back, not a copy, and can go on to set its
                 // ClassId.
                 if (r != nullptr) *r = Variant::Dispatch(com::Ptr<com::IUnknown>(item.Get()));
                 return com::S_OK;
             }},
            {u"Count", nullptr,
             [](T& s, Args, Variant* r) {
                 if (r != nullptr) *r = Variant(static_cast<std::int32_t>(s.items_.size()));
                 return com::S_OK;
             }},
            {u"Delete",
             [](T& s, Args a, Variant*) {
                 std::size_t at = 0;
                 const com::HResult hr = s.Position(a, &at);
                 // Later items move down by one: after deleting position 2 of 3, the former third
                 // item answers to position 2. A host deleting several should therefore go from
                 // the highest position down.
                 if (com::Succeeded(hr)) s.items_.erase(s.items_.begin() + static_cast<long>(at));
                 return hr;
             }},
            {u"NewEnum", [](T& s, Args, Variant* r) { return s.NewEnum(r); },
             [](T& s, Args, Variant* r) { return s.NewEnum(r); }},
        };
        return table;
    }
    com::HResult Invoke(com::DispId id, com::InvokeKind kind, std::span<const Variant> args,
                        Variant* result) override {
        // The table also offers NewEnum by name, but a for-each loop asks for the fixed id -4,
        // which has to be caught before the table's own ids are consulted.
        if (id == kNewEnumId) return NewEnum(result);
        return DispatchObject::Invoke(id, kind, args, result);
    }
    // The enumeration reads the list through this and EnumAt, whose index starts at 0, while the
    // positions hosts pass to Item and Delete start at 1.
    std::size_t EnumCount() const override { return items_.size(); }
    void EnumAt(std::size_t index, Variant& out) const override {
        out = Variant::Dispatch(com::Ptr<com::IUnknown>(items_[index].Get()));
    }

  private:
    // Positions from 1; a text index is a key, and items have none.
    com::HResult Position(Args a, std::size_t* at) {
        if (a.size() != 1) return com::DISP_E_BADPARAMCOUNT;
        // Has to come before the conversion, which could otherwise turn a text such as "2" into
        // position 2.
        if (a[0].Type() == com::VarType::Bstr) return com::E_INVALIDARG;
        Variant n;
        if (com::Failed(com::ChangeType(a[0], com::VarType::I4, n)))
            return com::DISP_E_TYPEMISMATCH;
        // The test against 1 is what stops 0, which would pass the size test and then wrap round
        // to a huge index when 1 is taken off. With three items, positions 1 to 3 give indexes 0
        // to 2.
        if (n.IntegerValue() < 1 || static_cast<std::size_t>(n.IntegerValue()) > items_.size())
            return com::DISP_E_BADINDEX;
        *at = static_cast<std::size_t>(n.IntegerValue()) - 1;
        return com::S_OK;
    }
    com::HResult Item(Args a, Variant* r) {
        std::size_t at = 0;
        // The position is checked even when the caller wants no result, so a bad one is still
        // reported.
        const com::HResult hr = Position(a, &at);
        if (com::Succeeded(hr) && r != nullptr)
            *r = Variant::Dispatch(com::Ptr<com::IUnknown>(items_[at].Get()));
        return hr;
    }
    com::HResult NewEnum(Variant* r) {
        com::Ptr<com::IUnknown> enumerator;
        const com::HResult hr = com::NewEnumerator(this, enumerator.Put());
        if (com::Succeeded(hr) && r != nullptr) *r = Variant::Unknown(enumerator);
        return hr;
    }
    std::vector<com::Ptr<MapLayerFeatureObject>> items_;
};

// Wraps the native list for a host. The list object carries more than one interface, so the cast
// names the one through which it is handed out.
Variant ListObject(const std::vector<MapLayerFeature>& items) {
    const auto list = com::Make<MapLayerFeaturesObject>(items);
    return Variant::Dispatch(com::Ptr<com::IUnknown>(static_cast<com::IDispatch*>(list.Get())));
}

// ---- CvRelationByUserData

class RelationByUserData final
    : public com::DispatchObject<RelationByUserData, com::IDispatch, ICvOSCVRelation> {
  public:
    // An object created by a host starts with a relation of its own, while RelationObject passes
    // in an existing one, which the new object then shares with its other holders.
    explicit RelationByUserData(
        std::shared_ptr<UserDataRelation> r = std::make_shared<UserDataRelation>())
        : relation_(std::move(r)) {}
    // Hands out the shared pointer itself, so a tool that takes the relation keeps it alive after
    // this automation object is released, and later changes to the keys or separators here reach
    // that tool too.
    std::shared_ptr<Relation> NativeRelation() override { return relation_; }

    static const com::DispatchTable<RelationByUserData>& Table() {
        using T = RelationByUserData;
        static const com::DispatchTable<T> table{
            {u"Initialize",
             [](T& s, Args a, Variant*) {
                 if (a.empty() || a.size() > 2) return com::DISP_E_BADPARAMCOUNT;
                 s.workspace_ = ObjectOf<cvo::ICvWorkspace>(a[0]);
                 // With no workspace the relation is initialised with a null schematic rather than
                 // refused.
                 s.relation_->Initialize(s.workspace_ ? std::make_shared<CvoSchematic>(s.workspace_)
                                                      : nullptr,
                                         nullptr);
                 return com::S_OK;
             }},
            {u"InitAssociation",
             [](T& s, Args a, Variant*) {
                 if (a.size() != 2) return com::DISP_E_BADPARAMCOUNT;
                 return Run([&] { s.relation_->InitAssociation(Text(a[0]), Text(a[1])); });
             }},
            {u"UserDataFeatureOID", nullptr,
             [](T& s, Args, Variant* r) { return Out(s.relation_->oidKey, r); },
             [](T& s, Args a, Variant*) { return Run([&] { s.relation_->oidKey = Text(a[0]); }); }},
            {u"UserDataFeatureClassId", nullptr,
             [](T& s, Args, Variant* r) { return Out(s.relation_->classIdKey, r); },
             [](T& s, Args a, Variant*) {
                 return Run([&] { s.relation_->classIdKey = Text(a[0]); });
             }},
            {u"UserDataFeatureClassName", nullptr,
             [](T& s, Args, Variant* r) { return Out(s.relation_->classNameKey, r); },
             [](T& s, Args a, Variant*) {
                 return Run([&] { s.relation_->classNameKey = Text(a[0]); });
             }},
            {u"FeatureSeparator", nullptr,
             [](T& s, Args, Variant* r) {
                 // The separator is a single code unit, so it is wrapped in a text of length one
                 // for the host.
                 return Out(std::u16string(1, s.relation_->Separator()), r);
             },
             [](T& s, Args a, Variant*) {
                 return Run([&] { s.relation_->SetSeparator(Text(a[0])); });
             }},
            {u"ModelNameSeparator", nullptr,
             [](T& s, Args, Variant* r) {
                 return Out(text::FromUtf8(s.relation_->ModelNameSeparator()), r);
             },
             [](T& s, Args a, Variant*) {
                 return Run([&] {
                     // The three model name options are set by one native call, so each of their
                     // setters reads the other two back and passes them along unchanged. Leaving
                     // that out would reset them.
                     s.relation_->SetModelNameOptions(s.relation_->UseModelName(),
                                                      s.relation_->UseExactModelName(),
                                                      text::ToUtf8(Text(a[0])));
                 });
             }},
            {u"UseModelName", nullptr,
             [](T& s, Args, Variant* r) { return Flag(s.relation_->UseModelName(), r); },
             [](T& s, Args a, Variant*) {
                 s.relation_->SetModelNameOptions(Truth(a[0]), s.relation_->UseExactModelName(),
                                                  s.relation_->ModelNameSeparator());
                 return com::S_OK;
             }},
            {u"UseExactModelName", nullptr,
             [](T& s, Args, Variant* r) { return Flag(s.relation_->UseExactModelName(), r); },
             [](T& s, Args a, Variant*) {
                 s.relation_->SetModelNameOptions(s.relation_->UseModelName(), Truth(a[0]),
                                                  s.relation_->ModelNameSeparator());
                 return com::S_OK;
             }},
            {u"ClearRelation",
             [](T& s, Args a, Variant*) {
                 if (a.size() != 1) return com::DISP_E_BADPARAMCOUNT;
                 return Run([&] {
                     // An argument that yields no graphic is passed over without an error.
                     if (auto g = GraphicOf(a[0])) s.relation_->ClearRelation(*g);
                 });
             }},
            {u"GetFeatures",
             [](T& s, Args a, Variant* r) {
                 if (a.size() != 1) return com::DISP_E_BADPARAMCOUNT;
                 return Run([&] {
                     const auto g = GraphicOf(a[0]);
                     // Unlike in ClearRelation, a missing graphic is passed on as null and the
                     // relation decides what that means.
                     auto items = s.relation_->GetFeatures(g.get());
                     // The host gets a list built for this call; adding to it or deleting from it
                     // does not change the relation.
                     if (r != nullptr) *r = ListObject(items);
                 });
             }},
        };
        return table;
    }

    // Out and Flag are public because the other tool classes answer their own text and flag
    // getters through them.
    static com::HResult Out(const std::u16string& text, Variant* r) {
        if (r != nullptr) *r = Variant(text);
        return com::S_OK;
    }
    static com::HResult Flag(bool value, Variant* r) {
        if (r != nullptr) *r = Variant::Boolean(value);
        return com::S_OK;
    }

  private:
    std::shared_ptr<UserDataRelation> relation_;
    com::Ptr<cvo::ICvWorkspace> workspace_;
};

// Members every tool class shares: Initialize, the relation property and InitOSCVRelation.
#define VESK_LINK_TOOL_MEMBERS                                                                     \
    {u"Initialize", [](T& s, Args a, Variant*) { return s.InitializeWith(a); }},                   \
        {u"ICvOSCVRelation", nullptr, [](T& s, Args, Variant* r) { return s.GetRelation(r); },     \
         [](T& s, Args a, Variant*) { return s.PutRelation(a[0]); }},                              \
    {                                                                                              \
        u"InitOSCVRelation", [](T& s, Args a, Variant* r) {                                        \
            if (a.size() != 1) return com::DISP_E_BADPARAMCOUNT;                                   \
            if (r != nullptr) *r = Variant();                                                      \
            return s.InitRelationFrom(a[0]);                                                       \
        }                                                                                          \
    }

// ---- CvMendrelSelectionMgmt: also follows the workspace's select-in and select-from events.

class SelectionMgmt final : public com::DispatchObject<SelectionMgmt, com::IDispatch>,
                            public ToolBase {
  public:
    // The sink holds a plain pointer to this object, so the connection must be cut before the
    // object goes.
    ~SelectionMgmt() override { Disconnect(); }
    static const com::DispatchTable<SelectionMgmt>& Table();
    SelectionSync sync;

  private:
    class Sink;
    void Initialized() override;
    void Disconnect();
    // The relation in force is kept by the native selection object, not by the base class; the
    // shared relation members reach it through this pair of overrides.
    std::shared_ptr<Relation> CurrentRelation() const override { return sync.SharedRelation(); }
    void SetCurrentRelation(std::shared_ptr<Relation> r) override {
        sync.SetRelation(std::move(r));
    }
    com::Ptr<Sink> sink_;
    // Zero stands for not connected.
    std::uint32_t cookie_ = 0;
};

// A separate object receives the events because the workspace may hold its reference longer than
// the tool lives. The pointer back to the tool does not count as a reference, so the two cannot
// keep each other alive; Detach clears it.
class SelectionMgmt::Sink final : public com::Object<Sink, cvo::ICvWorkspaceEvents> {
  public:
    explicit Sink(SelectionMgmt* owner) : owner_(owner) {}
    void Detach() { owner_ = nullptr; }
    com::HResult Invoke(std::int32_t dispId, std::span<const Variant>, Variant*) override {
        // An event that still arrives after Detach is answered as handled and does nothing.
        if (owner_ == nullptr) return com::S_OK;
        using E = cvo::WorkspaceEvent;
        // The two requests run in opposite directions: select-in carries the map's selection into
        // the schematic, select-from carries the schematic's into the map. Other events are
        // accepted and ignored.
        if (dispId == static_cast<std::int32_t>(E::OnAskForSelectInCorvane))
            return Run([&] { owner_->sync.SelectInSchematic(); });
        if (dispId == static_cast<std::int32_t>(E::OnAskForSelectFromCorvane))
            return Run([&] { owner_->sync.SelectInMap(); });
        return com::S_OK;
    }

  private:
    SelectionMgmt* owner_;
};

// Detaching comes first, so an event raised while the connection is being undone no longer reaches
// the tool. A repeated call finds no sink and does nothing.
void SelectionMgmt::Disconnect() {
    if (sink_) sink_->Detach();
    if (sink_ && workspace_ && cookie_ != 0) workspace_->Unadvise(cookie_);
    sink_.Reset();
    cookie_ = 0;
}

void SelectionMgmt::Initialized() {
    // Initialising again must first silence the earlier sink, or one request could be acted on
    // twice.
    Disconnect();
    sync.Initialize(schematic_, nullptr);
    // Without a workspace the selection object is still initialised; just the events are missing.
    if (!workspace_) return;
    sink_ = com::Make<Sink>(this);
    // A failed connection is not reported: the members can still be called directly, and the zero
    // cookie keeps Disconnect from undoing a connection that was never made.
    if (com::Failed(workspace_->Advise(sink_, &cookie_))) cookie_ = 0;
}

const com::DispatchTable<SelectionMgmt>& SelectionMgmt::Table() {
    using T = SelectionMgmt;
    static const com::DispatchTable<T> table{
        VESK_LINK_TOOL_MEMBERS,
        {u"SelectInCvo",
         [](T& s, Args, Variant*) { return Run([&] { s.sync.SelectInSchematic(); }); }},
        {u"SelectFromCvo", [](T& s, Args, Variant*) { return Run([&] { s.sync.SelectInMap(); }); }},
        {u"SelectFromCvGraphic",
         [](T& s, Args a, Variant*) {
             if (a.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             return Run([&] {
                 const auto g = GraphicOf(a[0]);
                 // A missing graphic goes on as null. This form is given one graphic, where
                 // SelectFromCvo leaves it to the native side to find what is selected.
                 s.sync.SelectInMap(g.get());
             });
         }},
        {u"SelectOnlyInActiveView", nullptr,
         [](T& s, Args, Variant* r) {
             return RelationByUserData::Flag(s.sync.selectOnlyInActiveView, r);
         },
         [](T& s, Args a, Variant*) {
             // Setting an option selects nothing by itself; it is just stored in the selection
             // object. The options below work the same way.
             s.sync.selectOnlyInActiveView = Truth(a[0]);
             return com::S_OK;
         }},
        {u"SelectOnlyFromActiveView", nullptr,
         [](T& s, Args, Variant* r) {
             return RelationByUserData::Flag(s.sync.selectOnlyFromActiveView, r);
         },
         [](T& s, Args a, Variant*) {
             s.sync.selectOnlyFromActiveView = Truth(a[0]);
             return com::S_OK;
         }},
        {u"ZoomToSelectedInOstrane", nullptr,
         [](T& s, Args, Variant* r) {
             return RelationByUserData::Flag(s.sync.zoomToSelectedInMap, r);
         },
         [](T& s, Args a, Variant*) {
             s.sync.zoomToSelectedInMap = Truth(a[0]);
             return com::S_OK;
         }},
        {u"ZoomToSelectedInCVO", nullptr,
         [](T& s, Args, Variant* r) {
             return RelationByUserData::Flag(s.sync.zoomToSelectedInViews, r);
         },
         [](T& s, Args a, Variant*) {
             s.sync.zoomToSelectedInViews = Truth(a[0]);
             return com::S_OK;
         }},
    };
    return table;
}

// ---- CvOstraneFields

class OstraneFields final : public com::DispatchObject<OstraneFields, com::IDispatch>,
                            public ToolBase {
  public:
    static const com::DispatchTable<OstraneFields>& Table() {
        using T = OstraneFields;
        static const com::DispatchTable<T> table{
            VESK_LINK_TOOL_MEMBERS,
            {u"GetValue",
             [](T& s, Args a, Variant* r) {
                 if (a.size() != 2) return com::DISP_E_BADPARAMCOUNT;
                 return Run([&] {
                     const auto g = GraphicOf(a[1]);
                     const auto v = s.fields.GetValue(Text(a[0]), g.get());
                     // Two kinds of nothing are kept apart: Empty when no value was found, Null
                     // when one was found but holds none of the convertible kinds.
                     if (r != nullptr) *r = v ? ToVariant(*v) : Variant();
                 });
             }},
            {u"GetValueDomain",
             [](T& s, Args a, Variant* r) {
                 if (a.size() != 2) return com::DISP_E_BADPARAMCOUNT;
                 return Run([&] {
                     const auto g = GraphicOf(a[1]);
                     const auto v = s.fields.GetValueDomain(Text(a[0]), g.get());
                     // The domain's answer is already text, so it needs no ToVariant; Empty again
                     // means there was none.
                     if (r != nullptr) *r = v ? Variant(*v) : Variant();
                 });
             }},
            {u"SetValue",
             [](T& s, Args a, Variant*) {
                 // The arguments are the field, the graphic, the value and, as an optional fourth,
                 // the operation name.
                 if (a.size() < 3 || a.size() > 4) return com::DISP_E_BADPARAMCOUNT;
                 return Run([&] {
                     const auto g = GraphicOf(a[1]);
                     const std::string name = a.size() == 4 ? text::ToUtf8(Text(a[3]))
                                                            : std::string(kDefaultOperationName);
                     // The value is converted before the native call starts, so one that cannot be
                     // written changes nothing.
                     s.fields.SetValue(Text(a[0]), g.get(), FromVariant(a[2]), name);
                 });
             }},
            {u"ModelNameSeparator", nullptr,
             [](T& s, Args, Variant* r) {
                 return RelationByUserData::Out(s.fields.modelNameSeparator, r);
             },
             [](T& s, Args a, Variant*) {
                 return Run([&] { s.fields.modelNameSeparator = Text(a[0]); });
             }},
            {u"UseModelName", nullptr,
             [](T& s, Args, Variant* r) {
                 return RelationByUserData::Flag(s.fields.useModelName, r);
             },
             [](T& s, Args a, Variant*) {
                 s.fields.useModelName = Truth(a[0]);
                 return com::S_OK;
             }},
            {u"UseExactModelName", nullptr,
             [](T& s, Args, Variant* r) {
                 return RelationByUserData::Flag(s.fields.useExactModelName, r);
             },
             [](T& s, Args a, Variant*) {
                 s.fields.useExactModelName = Truth(a[0]);
                 return com::S_OK;
             }},
        };
        return table;
    }
    FeatureFields fields;

  private:
    // Passes the schematic received at initialisation on to the native object, which does the
    // reading and writing of fields.
    void Initialized() override { fields.Initialize(schematic_, nullptr); }
    std::shared_ptr<Relation> CurrentRelation() const override { return fields.SharedRelation(); }
    // A relation set through the shared members lands in the native object, so the next GetValue
    // or SetValue uses it.
    void SetCurrentRelation(std::shared_ptr<Relation> r) override {
        fields.SetRelation(std::move(r));
    }
};

// ---- CvIdentify

class IdentifyObject final : public com::DispatchObject<IdentifyObject, com::IDispatch>,
                             public ToolBase {
  public:
    static const com::DispatchTable<IdentifyObject>& Table() {
        using T = IdentifyObject;
        static const com::DispatchTable<T> table{
            VESK_LINK_TOOL_MEMBERS,
            {u"ShowIdentify",
             [](T& s, Args a, Variant*) {
                 if (a.size() != 1) return com::DISP_E_BADPARAMCOUNT;
                 return Run([&] {
                     const auto g = GraphicOf(a[0]);
                     // The graphic may be null here; what is then shown is left to the native
                     // side.
                     s.identify.Show(g.get());
                 });
             }},
        };
        return table;
    }
    Identify identify;

  private:
    // The same pattern as in the field tool: the native object gets the schematic here, and holds
    // the relation for the two overrides below.
    void Initialized() override { identify.Initialize(schematic_, nullptr); }
    std::shared_ptr<Relation> CurrentRelation() const override { return identify.SharedRelation(); }
    void SetCurrentRelation(std::shared_ptr<Relation> r) override {
        identify.SetRelation(std::move(r));
    }
};

// ---- CvOstraneGeometry: the object model asks it for the text of a row's geometry field; a
// binary field arrives as one byte per code unit.

class OstraneGeometry final : public com::DispatchObject<OstraneGeometry, com::IDispatch> {
  public:
    static const com::DispatchTable<OstraneGeometry>& Table() {
        using T = OstraneGeometry;
        static const com::DispatchTable<T> table{
            {u"Initialize",
             [](T&, Args a, Variant*) {
                 // The arguments are counted but not kept, since GetGeometry works from its own
                 // arguments alone.
                 return a.empty() || a.size() > 2 ? com::DISP_E_BADPARAMCOUNT : com::S_OK;
             }},
            {u"GetGeometry",
             [](T&, Args a, Variant* r) {
                 if (a.size() != 2) return com::DISP_E_BADPARAMCOUNT;
                 return Run([&] {
                     // The second argument tells whether the value is WKB; one that does not
                     // convert to a boolean counts as false and leads to the no-geometry error.
                     const std::u16string text = GeometryOf(a[0], Truth(a[1]));
                     if (r != nullptr) *r = Variant(text);
                 });
             }},
        };
        return table;
    }

    // Turns a text holding one byte per code unit back into bytes and reads those as WKB. Anything
    // but a text flagged as WKB is refused with the no-geometry error.
    static std::u16string GeometryOf(const Variant& value, bool wkb) {
        // Only bytes can be read here: the map platform hands its geometry as WKB.
        if (!wkb || value.Type() != com::VarType::Bstr) throw ComponentError(kNoGeometry);
        std::vector<std::uint8_t> bytes;
        bytes.reserve(value.Text().size());
        for (char16_t c : value.Text()) {
            // A unit above 0xFF cannot be a byte: 0x0001 becomes the byte 0x01, but 0x0141 would
            // lose its upper half in the cast, so the whole value is refused instead.
            if (c > 0xFF) throw ComponentError(kNoGeometry);
            bytes.push_back(static_cast<std::uint8_t>(c));
        }
        return GeometryTextOfWkb(bytes);
    }
};

// ---- CvFindFC: its settings; the classes and layers it finds have no automation face.

class FindFC final : public com::DispatchObject<FindFC, com::IDispatch> {
  public:
    static const com::DispatchTable<FindFC>& Table() {
        using T = FindFC;
        static const com::DispatchTable<T> table{
            {u"Initialize",
             [](T& s, Args a, Variant*) {
                 if (a.size() > 1) return com::DISP_E_BADPARAMCOUNT;
                 // The finder works on the running application, whatever argument the host passes.
                 s.finder.Initialize(gis::Application::Running());
                 return com::S_OK;
             }},
            {u"UseModelName", nullptr,
             [](T& s, Args, Variant* r) {
                 return RelationByUserData::Flag(s.finder.useModelName, r);
             },
             [](T& s, Args a, Variant*) {
                 s.finder.useModelName = Truth(a[0]);
                 return com::S_OK;
             }},
            {u"UseExactModelName", nullptr,
             [](T& s, Args, Variant* r) {
                 return RelationByUserData::Flag(s.finder.useExactModelName, r);
             },
             [](T& s, Args a, Variant*) {
                 s.finder.useExactModelName = Truth(a[0]);
                 return com::S_OK;
             }},
            {u"ModelNameSeparator", nullptr,
             [](T& s, Args, Variant* r) {
                 // The finder keeps this separator as UTF-8, whereas the field tool keeps UTF-16,
                 // hence the conversion on the way out and again on the way in.
                 return RelationByUserData::Out(text::FromUtf8(s.finder.modelNameSeparator), r);
             },
             [](T& s, Args a, Variant*) {
                 return Run([&] { s.finder.modelNameSeparator = text::ToUtf8(Text(a[0])); });
             }},
        };
        return table;
    }
    FeatureClassFinder finder;
};

// The maker is a plain function pointer, which lets the whole class table be a compile-time
// constant.
struct ClassRow {
    std::u16string_view name;
    com::IUnknown* (*create)();
};

// Gives null when memory runs out instead of throwing. The cast through IDispatch settles which
// base is meant for classes that carry several interfaces.
template <typename T> com::IUnknown* New() {
    return static_cast<com::IDispatch*>(new (std::nothrow) T);
}

// A name here serves twice, as the end of the program id and as the source of the class id, so
// renaming a row changes both and hosts that use the old name no longer find the class.
constexpr ClassRow kClasses[] = {
    {u"CvRelationByUserData", New<RelationByUserData>},
    {u"CvMendrelSelectionMgmt", New<SelectionMgmt>},
    {u"CvOstraneFields", New<OstraneFields>},
    {u"CvOstraneGeometry", New<OstraneGeometry>},
    {u"CvIdentify", New<IdentifyObject>},
    {u"CvFindFC", New<FindFC>},
    {u"CvExport", NewExportObject},
    {u"CvSymbology", NewSymbologyObject},
    {u"CvMapLayerFeatures", New<MapLayerFeaturesObject>},
    {u"CvMapLayerFeature", New<MapLayerFeatureObject>},
};

bool& Registered() {
    static bool registered = false;
    return registered;
}

// The id is computed from the prefixed name, so registering and unregistering arrive at the same
// one without storing it. Narrowing the characters loses nothing as long as class names stay
// ASCII.
com::Guid ClassIdOf(std::u16string_view name) {
    std::string ascii = "CvSpatialTools.";
    for (char16_t c : name)
        ascii += static_cast<char>(c);
    return com::Guid::FromName(ascii);
}

} // namespace

// Just a relation over user data has an automation face here; another kind, or null, gives null,
// and callers must expect that. The new object shares the relation instead of copying it.
com::Ptr<com::IUnknown> RelationObject(std::shared_ptr<Relation> relation) {
    auto own = std::dynamic_pointer_cast<UserDataRelation>(relation);
    if (!own) return nullptr;
    return com::Ptr<com::IUnknown>(
        static_cast<com::IDispatch*>(com::Make<RelationByUserData>(std::move(own)).Get()));
}

com::HResult RegisterLinkClasses() {
    if (Registered()) return com::S_FALSE;
    for (const ClassRow& row : kClasses) {
        com::ClassEntry entry;
        entry.clsid = ClassIdOf(row.name);
        entry.independentProgId = std::u16string(kProgIdPrefix) + std::u16string(row.name);
        // Hosts can ask with or without the version: CvSpatialTools.CvIdentify and
        // CvSpatialTools.CvIdentify.22 are entered for the same class id.
        entry.progId = entry.independentProgId + u".22";
        entry.create = row.create;
        const com::HResult hr = com::RegisterClass(std::move(entry));
        if (com::Failed(hr)) return hr;
    }
    // Set after the last row, so the flag means that the whole table went in.
    Registered() = true;
    return com::S_OK;
}

void UnregisterLinkClasses() {
    // Makes a call without a completed registration, or a second call in a row, do nothing.
    if (!Registered()) return;
    for (const ClassRow& row : kClasses)
        com::UnregisterClass(ClassIdOf(row.name));
    Registered() = false;
}

} // namespace vesk::spatial::link
