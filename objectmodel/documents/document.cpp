#include "documents/document.h"

#include "data/query_request.h"
#include "documents/archive.h"
#include "documents/document_layers.h"
#include "documents/document_texts.h"
#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "documents/instance_tables.h"
#include "documents/object_row.h"
#include "documents/scratch_text.h"
#include "objectmodel/schema/attribute_definitions.h"
#include "objectmodel/schema/engine_group.h"
#include "objectmodel/schema/model_text.h"
#include "platform/text/utf.h"
#include "session/context_store.h"
#include "session/session.h"
#include "session/session_texts.h"
#include "session/trace.h"
#include "session/workspace.h"

#include <algorithm>
#include <cstdint>
#include <exception>
#include <unordered_set>
#include <utility>

namespace vesk::documents {
namespace {

using objectmodel::ContextStore;
using objectmodel::Trace;

void Status(std::u16string_view text) {
    objectmodel::Session::GetInstance().SetStatusText(text);
}

std::u16string Fill(std::u16string_view format, std::vector<std::u16string> values) {
    return schema::SubstituteValues(format, values);
}

// Keeps the engine's event generation and switches it off for the scope.
class EventsOff {
  public:
    EventsOff() {
        FEventParameter value{};
        value.kind = -1;
        FGetVeskDefault(FVeskEventGeneration, &value);
        kept_ = value.kind == 1 ? value.integer : 0;
        FSetVeskDefault(FVeskEventGeneration, 0, 0);
    }
    ~EventsOff() { FSetVeskDefault(FVeskEventGeneration, kept_, 0); }
    EventsOff(const EventsOff&) = delete;
    EventsOff& operator=(const EventsOff&) = delete;

  private:
    int kept_ = 0;
};

// Argument checking is off while objects are loaded or removed.
class CheckingOff {
  public:
    CheckingOff() { FSetVeskDefault(FErrorTesting, 0, 0); }
    ~CheckingOff() { FSetVeskDefault(FErrorTesting, 1, 0); }
    CheckingOff(const CheckingOff&) = delete;
    CheckingOff& operator=(const CheckingOff&) = delete;
};

enum class Pass { NodesAndDrawings, Links, NodesOnLinks, SubLinks };

Pass PassOf(const schema::GraphicType& type) {
    const std::u16string& cls = type.InstanceClass();
    if (schema::InstanceClassDerivesFrom(cls, u"CVGSubLink")) return Pass::SubLinks;
    if (schema::InstanceClassDerivesFrom(cls, u"CVGLink")) return Pass::Links;
    if (schema::InstanceClassDerivesFrom(cls, u"CVGNodeOnLink")) return Pass::NodesOnLinks;
    return Pass::NodesAndDrawings;
}

enum EngineKinds : unsigned { kNodes = 1, kLinks = 2, kDrawings = 4, kAllKinds = 7 };

struct TypeKinds {
    unsigned own;  // the kind of the type's engine objects
    unsigned made; // the kinds its load may add to the net
};

TypeKinds KindsOf(const schema::GraphicType& type) {
    const std::u16string& cls = type.InstanceClass();
    // A link's missing end becomes an anonymous node.
    if (schema::InstanceClassDerivesFrom(cls, u"CVGLink")) return {kLinks, kLinks | kNodes};
    if (schema::InstanceClassDerivesFrom(cls, u"CVGNode")) return {kNodes, kNodes};
    if (schema::InstanceClassDerivesFrom(cls, u"CVGDrawing")) return {kDrawings, kDrawings};
    return {kAllKinds, kAllKinds};
}

bool IsMissingKey(std::u16string_view key) {
    return key.find_first_not_of(u'-') == std::u16string_view::npos;
}

std::u16string Describe(const std::exception& e) {
    return text::FromUtf8(e.what()).substr(0, 100);
}

// The engine handles a document's objects hold, with their kinds: filled once, then asked for
// every object of the net, without the sorting or the node per entry of the standard sets.
class HandleSet {
  public:
    explicit HandleSet(std::size_t count) {
        std::size_t size = 16;
        while (size < count * 2)
            size *= 2;
        slots_.resize(size);
    }
    void Insert(const void* handle, int kind) {
        for (std::size_t i = Start(handle);; i = (i + 1) & (slots_.size() - 1)) {
            Slot& slot = slots_[i];
            if (slot.handle == handle && slot.kind == kind) return;
            if (slot.handle == nullptr) {
                slot = {handle, kind};
                if (++used_ * 2 > slots_.size()) Grow();
                return;
            }
        }
    }
    bool Contains(const void* handle, int kind) const {
        for (std::size_t i = Start(handle);; i = (i + 1) & (slots_.size() - 1)) {
            const Slot& slot = slots_[i];
            if (slot.handle == nullptr) return false;
            if (slot.handle == handle && slot.kind == kind) return true;
        }
    }

  private:
    struct Slot {
        const void* handle = nullptr;
        int kind = 0;
    };
    std::size_t Start(const void* handle) const {
        // Handles are aligned addresses: their low bits say little.
        const auto bits = reinterpret_cast<std::uintptr_t>(handle);
        return static_cast<std::size_t>((bits >> 4) * 0x9E3779B97F4A7C15ull >> 20) &
               (slots_.size() - 1);
    }
    void Grow() {
        std::vector<Slot> old(slots_.size() * 2);
        old.swap(slots_);
        used_ = 0;
        for (const Slot& slot : old)
            if (slot.handle != nullptr) Insert(slot.handle, slot.kind);
    }
    std::vector<Slot> slots_;
    std::size_t used_ = 0;
};

} // namespace

Document::Document(const schema::Model& model, schema::ObjectType& type, std::u16string name)
    : model_(model), type_(type), name_(std::move(name)) {
    FEventParameter value{};
    value.kind = -1;
    if (FGetVeskDefault(FSymbolScaling, &value) != 0 && value.kind == 2)
        symbolScaling_ = labelScaling_ = value.real;
}

Document::~Document() = default;

std::u16string Document::NetName() const {
    return type_.Name() + u"::#::" + name_;
}

std::u16string Document::DefaultTitle() const {
    return type_.Name() + u"::" + name_;
}

void Document::SetContext() const {
    ContextStore& context = ContextStore::GetInstance();
    context.Clear();
    context.SetValue(u"CVG_NetName", NetName());
    context.SetValue(u"CVG_ViewName", NetName());
    context.SetValue(u"CVG_DocumentName", name_);
    context.SetValue(u"CVG_DocumentType", type_.Name());
}

bool Document::Open(bool display, bool restore) {
    const DocumentLayers& layers = Layers();
    layers.beforeOpenDocument(type_.Name(), name_);
    if (net_ != nullptr) {
        layers.activateViews(*this);
        return true;
    }
    // Every query is read before anything shows: an open that cannot read its data opens
    // nothing rather than part of the document.
    SetContext();
    loadFailure_.clear();
    if (!QueriesOpen()) {
        opened_.clear();
        loadIncomplete_ = true;
        TraceLoadFailure();
        return false;
    }
    const std::u16string netName = NetName();
    net_ = FCreateNet(FObjectName, netName.c_str(), 0);
    if (net_ == nullptr) {
        opened_.clear();
        return false;
    }
    FSetCurrentNet(net_);
    std::u16string title = DefaultTitle();
    if (std::optional<std::u16string> own = DocumentAttribute(u"CVG_ViewTitle"))
        title = std::move(*own);
    try {
        space_ = layers.openFirstView(*this, title, netName);
        SetContext();
        Load(restore);
        opened_.clear();
        if (loadIncomplete_) {
            TraceLoadFailure();
            return false;
        }
        layers.registerViewEvents(*this, netName);
        FSetVeskDefault(FSelectionMode, 1, 0);
        if (!restore) layers.fitAll(*this);
        if (display) FDisplayNet(nullptr, space_, FDisplayMode, F_REDRAW, 0);
        layers.activateViews(*this);
        layers.onOpenView(type_.Name(), name_, netName);
    } catch (const std::exception& e) {
        opened_.clear();
        Trace(objectmodel::kTraceCallFailure,
              std::u16string(texts::kFailLoadDocument) + u" : " + Describe(e));
        return false;
    }
    return true;
}

void Document::TraceLoadFailure() {
    if (loadFailure_.empty()) loadFailure_ = Fill(texts::kDataNotRead, {name_});
    std::u16string text(texts::kFailLoadDocument);
    text.append(u" : ").append(loadFailure_);
    Trace(objectmodel::kTraceCallFailure, text);
}

void Document::NoteLoadFailure(std::u16string_view why) {
    loadIncomplete_ = true;
    if (loadFailure_.empty()) loadFailure_ = why;
}

void Document::Load(bool restore, bool inPlace) {
    {
        CheckingOff checking;
        GroupsFoundOnce groups;
        FSetCurrentNet(net_);
        UnplacedMarkers::Nodes() = UnplacedMarkers::Drawings() = true;
        loadIncomplete_ = false;
        // Open and a full refresh load into a new or cleared net.
        kindsInNet_ = inPlace ? unsigned{kAllKinds} : 0u;
        ++loadMark_;
        inPlace_ = inPlace;
        ForgetPredefinedAttributes();
        // Reads after the load see the data at least as new as the load did.
        ObjectRows::Instance().ForgetAll();
        const bool archived = !inPlace && restore && ArchiveExists(*this);
        if (archived) {
            kindsInNet_ = kAllKinds;
            UnplacedMarkers::Nodes() = UnplacedMarkers::Drawings() = false;
            LoadArchive(*this, space_);
            TagAllObjects();
        }
        std::vector<schema::GraphicType*> passes[4];
        for (const schema::Association& association : model_.CollectAssociations(nullptr, &type_))
            if (association.graphicType != nullptr)
                passes[static_cast<int>(PassOf(*association.graphicType))].push_back(
                    association.graphicType);
        const bool creation = objectmodel::Session::GetInstance().GetExecutionMode() == 1;
        for (int pass = 0; pass < 4; ++pass) {
            for (schema::GraphicType* type : passes[pass]) {
                if (creation)
                    ShowElementTypeRecords(*type);
                else
                    LoadElementType(*type);
            }
            // Gone before the next pass, so that no link finds a node the data dropped; rows
            // that could not be read confirm nothing and drop nothing.
            if (inPlace && !loadIncomplete_) DropUnconfirmedObjects(passes[pass]);
            if (pass == 0) ApplyMatrixLayoutWhenUnplaced(inPlace);
        }
        if (inPlace && !loadIncomplete_) DropObjectsOfOtherTypes(passes);
        inPlace_ = false;
        if (archived) LoadArchiveLabels(*this, space_);
    }
    if (!loadIncomplete_ && tagged_)
        RemoveStaleObjects();
    else if (tagged_)
        Trace(objectmodel::kTraceError, Fill(texts::kArchiveKept, {name_}));
    tagged_ = false;
    Status(texts::kExecutingProgram);
    objectmodel::Session::GetInstance().Events().Fire(u"OnLoadDocument", 1, type_.Name(), name_);
    Layers().onOpenDocument(type_.Name(), name_);
    Status(texts::kReady);
}

void Document::ApplyMatrixLayoutWhenUnplaced(bool inPlace) {
    if (!UnplacedMarkers::Nodes() || !UnplacedMarkers::Drawings()) return;
    FObjectList* objects = FGetObjectsInNetByType(net_, -1);
    if (inPlace && objects != nullptr) {
        // Links kept from the last load are not yet there in a cleared net.
        FObjectList* placed = FCreateList();
        for (FListCell* cell = objects->first; cell != nullptr; cell = cell->next)
            if (FGetObjectType(cell->value) != F_LINK_TYPE)
                FInsertObjectInList(cell->value, placed, 0);
        FDeleteList(objects);
        objects = placed;
    }
    if (objects != nullptr && objects->count > 0)
        FTkApplyMatrixLayout(area_.xmin, area_.xmax, area_.ymin, area_.ymax, objects);
    if (objects != nullptr) FDeleteList(objects);
}

void Document::LoadElementType(schema::GraphicType& type) {
    Status(Fill(texts::kLoadingObjects, {type.Name()}));
    const std::u16string failure = Fill(texts::kFailDisplayType, {type.Name()});
    try {
        if (!type.QueryText().empty())
            LoadFromRows(type);
        else
            LoadFromGroup(type);
    } catch (const std::exception& e) {
        NoteLoadFailure(failure + u" : " + Describe(e));
        Trace(objectmodel::kTraceCallFailure, failure + u" : " + Describe(e));
    } catch (...) {
        NoteLoadFailure(failure);
        Trace(objectmodel::kTraceCallFailure, failure);
    }
}

enum class Loaded { Done, Repeated, Refused };

struct LoadResult {
    Loaded status;
    // The object that now stands for the row; null unless done and still held.
    GraphicObject* object = nullptr;
};

// Creates or updates the object of that name for the row (or member) at hand; an object that
// cannot be made, or that another document holds, leaves nothing behind. A load into a cleared
// net starts with no object, so one the document holds already came from an earlier row; in
// place (mark not 0) one this load has not marked yet is renewed.
// netLacksKind: the net holds no engine object of the type's kind but those of this load's rows.
// known: the document's object of that type and name, when the caller found it already.
// likelyNew: the document held no object of the type before this load (a first open).
static LoadResult LoadObject(Document& document, schema::GraphicType& type,
                             std::u16string_view name,
                             const std::function<void(GraphicObject&)>& prepare,
                             bool netLacksKind = false, unsigned mark = 0,
                             GraphicObject* known = nullptr, bool likelyNew = false) {
    bool made = false;
    GraphicObject* object =
        known != nullptr ? known
                         : GraphicTable::Instance().GetOrCreate(type, name, &made, likelyNew);
    if (object == nullptr) return {Loaded::Refused};
    if (object->Owner() == &document) {
        if (mark == 0 || object->Mark() == mark) return {Loaded::Repeated};
        object->SetMark(mark);
        try {
            if (!object->Renew()) {
                object->Release();
                return {Loaded::Done};
            }
        } catch (...) {
            object->Release();
            throw;
        }
        return {Loaded::Done, object};
    }
    // A type's names are unique in its model: an object the table just made is new here too.
    object->AttachTo(document, made);
    object->SetMark(mark);
    // Taking it over would move the other document's engine object into this net.
    if (object->Owner() != &document) return {Loaded::Refused};
    try {
        if (prepare) prepare(*object);
        // An object new to the table whose kind the net lacks has no engine object to find.
        if (!object->CreateOrUpdate(false, made && netLacksKind)) {
            object->Release();
            return {Loaded::Done};
        }
    } catch (...) {
        object->Release();
        throw;
    }
    return {Loaded::Done, object};
}

// The request's row is the one objects read their fields from while it lives.
struct Document::RowScope {
    RowScope(objectmodel::QueryRequest*& slot, objectmodel::QueryRequest& row) : slot(slot) {
        slot = &row;
    }
    ~RowScope() { slot = nullptr; }
    objectmodel::QueryRequest*& slot;
};

// The last load's order is taken from while its rows are read; what is left in it at the end
// was not confirmed and forgets its place.
struct Document::TakingScope {
    TakingScope(RowOrder*& slot, RowOrder& previous) : slot(slot), previous(previous) {
        slot = &previous;
    }
    ~TakingScope() {
        slot = nullptr;
        for (GraphicObject* object : previous.objects)
            if (object != nullptr) object->SetRowSlot(GraphicObject::kNoSlot);
    }
    RowOrder*& slot;
    RowOrder& previous;
};

GraphicObject* Document::TakeFromOrder(RowOrder& previous, std::size_t& next,
                                       const schema::GraphicType& type, std::u16string_view key) {
    if (previous.live == 0) return nullptr;
    GraphicObject* object = next < previous.objects.size() ? previous.objects[next] : nullptr;
    if (object == nullptr || object->Name() != key) {
        // Rows added, removed or moved: the order goes on from the object's own place.
        object = GraphicTable::Instance().Find(type, key);
        const std::uint32_t slot = object != nullptr ? object->RowSlot() : GraphicObject::kNoSlot;
        if (slot >= previous.objects.size() || previous.objects[slot] != object) return nullptr;
        next = slot;
    }
    previous.objects[next++] = nullptr;
    --previous.live;
    object->SetRowSlot(GraphicObject::kNoSlot);
    return object;
}

void Document::LoadFromRows(schema::GraphicType& type) {
    // Started afresh before anything can fail: rows that are not read confirm no object.
    RowOrder previous = std::exchange(rowOrders_[&type], RowOrder{});
    RowOrder& order = rowOrders_[&type];
    order.mark = loadMark_;
    TakingScope taking(takingFrom_, previous);
    // A refresh has read the rows already, when it checked they could be read.
    std::unique_ptr<objectmodel::QueryRequest> opened;
    if (const auto found = opened_.find(&type); found != opened_.end()) {
        opened = std::move(found->second);
        opened_.erase(found);
    } else {
        opened = std::make_unique<objectmodel::QueryRequest>(type.QueryKey(), &type.KeyFields());
        SetQueryParameters(type, *opened);
        if (!opened->Open()) {
            const std::u16string failure = Fill(texts::kFailDisplayType, {type.Name()});
            NoteLoadFailure(opened->Failure().empty() ? failure
                                                      : failure + u" : " + opened->Failure());
            return;
        }
    }
    objectmodel::QueryRequest& request = *opened;
    const TypeKinds kinds = KindsOf(type);
    const bool netLacksKind = (kindsInNet_ & kinds.own) == 0;
    kindsInNet_ |= kinds.made;
    // The tables are sized once for the rows, not grown step by step as they come.
    const std::size_t rows = request.RowCount();
    order.objects.reserve(std::max(previous.objects.size(), rows));
    if (rows > 0) {
        GraphicTable::Instance().Reserve(type, rows);
        ReserveObjects(type, rows);
    }
    std::size_t next = 0;
    const bool firstLoad = previous.objects.empty();
    // A first load finds each name new at a random place of its type's table; from this many
    // rows on, the table (half a MiB and more) no longer stays cached while the objects are
    // made, and the next row's place is fetched while this row's object is made.
    constexpr std::size_t kFetchAheadRows = std::size_t{1} << 15;
    const bool fetchAhead = firstLoad && rows >= kFetchAheadRows;
    RowScope scope(currentRow_, request);
    EngineText keyText;
    char16_t ahead[32];
    for (; !request.IsEOF(); request.MoveNext()) {
        if (const auto in = request.RowKeyIn(keyText.Buffer())) {
            keyText.InBuffer(in->size());
            if (fetchAhead)
                if (const auto next = request.NextRowKeyIn(ahead))
                    GraphicTable::Instance().Prefetch(type, *next);
        } else {
            request.ReadRowKey(keyText.String());
            keyText.InString();
        }
        const std::u16string_view key = keyText.View();
        if (IsMissingKey(key)) {
            Trace(objectmodel::kTraceError, Fill(texts::kRowWithoutKey, {type.Name()}));
            continue;
        }
        GraphicObject* known = TakeFromOrder(previous, next, type, key);
        const LoadResult loaded = LoadObject(*this, type, key, nullptr, netLacksKind,
                                             inPlace_ ? loadMark_ : 0, known, firstLoad);
        if (loaded.status == Loaded::Repeated) {
            Trace(objectmodel::kTraceError,
                  Fill(texts::kDuplicateKey, {std::u16string(key), type.Name()}));
        } else if (loaded.object != nullptr && order.objects.size() < GraphicObject::kNoSlot) {
            loaded.object->SetRowSlot(static_cast<std::uint32_t>(order.objects.size()));
            order.objects.push_back(loaded.object);
            ++order.live;
        }
    }
    // A first load grew the order as it went: what it holds stays until the next load.
    if (order.objects.capacity() - order.objects.size() > order.objects.size() / 4)
        order.objects.shrink_to_fit();
    request.Close();
}

bool Document::WithRow(schema::GraphicType& type, std::u16string_view key,
                       const std::function<void()>& use) {
    if (net_ == nullptr || type.QueryText().empty()) return false;
    objectmodel::QueryRequest request(type.QueryKey(), &type.KeyFields());
    SetQueryParameters(type, request);
    if (!request.FindByKey(key) || request.IsEOF()) return false;
    RowScope scope(currentRow_, request);
    FSetCurrentNet(net_);
    use();
    return true;
}

GraphicObject* Document::LoadFromData(schema::GraphicType& type, std::u16string_view name) {
    if (!WithRow(type, name, [&] { LoadObject(*this, type, name, nullptr); })) return nullptr;
    GraphicObject* object = GraphicTable::Instance().Find(type, name);
    return object != nullptr && object->Owner() == this ? object : nullptr;
}

bool Document::ReloadFromData(GraphicObject& object, bool redisplay) {
    bool updated = false;
    if (object.Owner() != this) return false;
    WithRow(object.Type(), object.Name(), [&] { updated = object.CreateOrUpdate(redisplay); });
    // Later reads of its attributes see the data as they are now, its row gone or not.
    ObjectRows::Instance().ForgetAll();
    return updated;
}

void Document::LoadFromGroup(schema::GraphicType& type) {
    void* group = schema::FindGroup(type, true);
    if (group == nullptr) return;
    const Pass pass = PassOf(type);
    kindsInNet_ |= KindsOf(type).made;
    const unsigned mark = inPlace_ ? loadMark_ : 0;
    for (void* member : TakeList(FGetGroupMembers(group))) {
        FEventParameter name{};
        name.kind = -1;
        FGetObjectAttribute(member, FObjectName, &name);
        if (name.kind != 3 || name.text == nullptr || *name.text == u'\0') continue;
        LoadObject(
            *this, type, name.text,
            [&](GraphicObject& object) {
                if (pass == Pass::NodesOnLinks) {
                    static_cast<NodeOnLinkObject&>(object).SetReferenceLink(FGetSuperLink(member));
                } else if (pass == Pass::SubLinks) {
                    auto& sub = static_cast<SubLinkObject&>(object);
                    void* origin = nullptr;
                    void* extremity = nullptr;
                    FGetNodesConnectedToLink(member, &origin, &extremity);
                    sub.SetCarryingLink(FGetSuperLink(member));
                    sub.SetOriginNode(origin);
                    sub.SetExtremityNode(extremity);
                }
            },
            false, mark);
    }
}

void Document::ShowElementTypeRecords(schema::GraphicType& type) {
    objectmodel::QueryRequest request(type.QueryKey(), &type.KeyFields());
    if (!request.Open()) return;
    const DocumentLayers& layers = Layers();
    for (int i = 0; i < request.GetFieldCount(); ++i) {
        const std::u16string index = text::FromUtf8(std::to_string(i));
        layers.showMessage(u"Num : " + index + u"      Value : " + request.GetFieldText(index) +
                           u" ");
    }
    layers.showMessage(u"Identifier " + request.GetRowKey());
    layers.showMessage(u"Parameters names " + schema::Join(type.Parameters(), u","));
    request.Close();
}

bool Document::SetQueryParameters(schema::GraphicType& type, objectmodel::QueryRequest& request) {
    const std::vector<std::u16string>& names = type.Parameters();
    if (names.empty()) return false;
    std::vector<std::u16string> values;
    for (const std::u16string& stored : names) {
        // A stored parameter carries its kind after the name (":" or ":T").
        const std::u16string name = schema::ParameterName(stored);
        if (name == u"CVG_DocumentName") {
            values.push_back(name_);
        } else if (std::optional<std::u16string> own = DocumentAttribute(name)) {
            values.push_back(std::move(*own));
        } else {
            values.push_back(ContextStore::GetInstance().GetValue(name));
            if (values.back().empty())
                Trace(objectmodel::kTraceError,
                      Fill(texts::kParameterNotFound, {type.QueryKey(), name}));
        }
    }
    return request.SetParameterValues(values);
}

std::optional<std::u16string> Document::DocumentAttribute(std::u16string_view name) {
    const schema::Attribute* attribute = type_.FindAttribute(name, true);
    if (attribute == nullptr) return std::nullopt;
    if (!documentRow_ && !type_.QueryText().empty()) {
        documentRow_ =
            std::make_unique<objectmodel::QueryRequest>(type_.QueryKey(), &type_.KeyFields());
        if (!documentRow_->FindByKey(name_)) documentRow_->Close();
    }
    EvaluationSubject subject(*this, documentRow_.get());
    return Layers().evaluate(*attribute, subject);
}

void Document::ForgetRowOf(const objectmodel::DataSourceEntry& entry) {
    if (documentRow_ && (documentRow_->Entry() == &entry || documentRow_->Entry() == nullptr))
        documentRow_.reset();
    // A type whose checked rows go is read again when its turn comes.
    std::erase_if(opened_, [&](const auto& type) { return type.second->Entry() == &entry; });
}

bool Document::Refresh(bool display) {
    if (net_ == nullptr) return false;
    {
        EventsOff events;
        SetContext();
        loadFailure_.clear();
        // Asked before anything changes: a refresh that could not read its data would empty
        // the net and pass for one that did.
        if (!QueriesOpen()) {
            opened_.clear();
            loadIncomplete_ = true;
            return false;
        }
        try {
            if (!RefreshInPlace()) {
                ReleaseAllObjects(true);
                FClearNet(net_);
                Load(true);
            }
        } catch (...) {
            opened_.clear();
            throw;
        }
        opened_.clear();
        if (!loadIncomplete_) modified_ = false;
    }
    if (display) FDisplayNet(nullptr, nullptr, FDisplayMode, F_REDRAW, 0);
    Layers().redisplayLegends(*this);
    Layers().activateViews(*this);
    return true;
}

bool Document::QueriesOpen() {
    if (objectmodel::Session::GetInstance().GetExecutionMode() == 1) return true;
    for (const schema::Association& association : model_.CollectAssociations(nullptr, &type_)) {
        schema::GraphicType* type = association.graphicType;
        if (type == nullptr || type->QueryText().empty()) continue;
        auto request =
            std::make_unique<objectmodel::QueryRequest>(type->QueryKey(), &type->KeyFields());
        SetQueryParameters(*type, *request);
        if (!request->Open()) {
            const std::u16string failure = Fill(texts::kFailDisplayType, {type->Name()});
            Trace(objectmodel::kTraceError, failure);
            loadFailure_ =
                request->Failure().empty() ? failure : failure + u" : " + request->Failure();
            return false;
        }
        opened_[type] = std::move(request);
    }
    return true;
}

bool Document::RefreshInPlace() {
    // An archive brings back what was saved, and creation mode shows rows into an empty net:
    // both need the cleared net. So do types made from their group's members.
    if (objectmodel::Session::GetInstance().GetExecutionMode() == 1 || ArchiveExists(*this))
        return false;
    std::vector<schema::GraphicType*> onLinks;
    for (const schema::Association& association : model_.CollectAssociations(nullptr, &type_)) {
        schema::GraphicType* type = association.graphicType;
        if (type == nullptr) continue;
        if (type->QueryText().empty()) return false;
        const Pass pass = PassOf(*type);
        if (pass == Pass::NodesOnLinks || pass == Pass::SubLinks) onLinks.push_back(type);
    }
    {
        CheckingOff checking;
        Status(texts::kDeletingAllObjects);
        if (!DropObjectsNotFromData()) {
            Status(texts::kReady);
            return false;
        }
        // What lies on links is made again after them, as in a cleared net.
        std::vector<GraphicObject*> objects;
        for (schema::GraphicType* type : onLinks)
            ForEachObjectOfType(type->Name(), [&](GraphicObject& o) { objects.push_back(&o); });
        for (GraphicObject* object : objects)
            object->Drop();
        if (!objects.empty()) ForgetGoneEngineObjects();
        // A cleared net has nothing selected.
        for (void* space : TakeList(FGetSpacesAssociatedWithNet(net_)))
            FUnselectAll(space);
        Status(texts::kReady);
    }
    Load(true, true);
    return true;
}

bool Document::DropObjectsNotFromData() {
    // The engine objects the document's objects hold: any other in the net is no data's. A
    // net object of a kind is held when an object of that kind adopted its handle, which is
    // what asking each object for its engine object would tell.
    HandleSet held(ObjectCount());
    const auto hold = [&](const GraphicObject& object) {
        if (void* engine = object.AdoptedHandle()) held.Insert(engine, object.EngineTypeCode());
    };
    std::size_t ordered = 0;
    for (const auto& [type, order] : rowOrders_)
        ordered += order.live;
    // The row orders hold only registered objects, each once: when they hold as many, they
    // hold them all, in lists cheaper to walk than the registry.
    if (ordered == ObjectCount()) {
        for (const auto& [type, order] : rowOrders_)
            for (const GraphicObject* object : order.objects)
                if (object != nullptr) hold(*object);
    } else {
        for (const auto& [type, objects] : registry_)
            for (const GraphicObject* object : objects)
                hold(*object);
    }
    std::vector<std::pair<void*, int>> strays;
    for (int kind : {F_NODE_TYPE, F_LINK_TYPE, F_DRAWING_TYPE}) {
        // Walked where the engine made it: most of a refresh's net is held, nothing to copy.
        FObjectList* list = FGetObjectsInNetByType(net_, kind);
        if (list == nullptr) continue;
        bool compaction = false;
        for (FListCell* cell = list->first; cell != nullptr && !compaction; cell = cell->next) {
            if (held.Contains(cell->value, kind)) continue;
            compaction = FIsCompactionObject(cell->value) != 0;
            strays.emplace_back(cell->value, kind);
        }
        FDeleteList(list);
        if (compaction) return false;
    }
    for (const auto& [object, kind] : strays) {
        // Deleting a node took its links with it.
        if (FGetObjectType(object) != kind) continue;
        if (kind == F_NODE_TYPE)
            FDeleteNode(object);
        else if (kind == F_LINK_TYPE)
            FDeleteLink(object);
        else
            FDeleteDrawing(object);
    }
    if (!strays.empty()) ForgetGoneEngineObjects();
    return true;
}

void Document::DropObjectsOfOtherTypes(const std::vector<schema::GraphicType*> (&passes)[4]) {
    std::unordered_set<std::u16string_view> loaded;
    for (const auto& pass : passes)
        for (const schema::GraphicType* type : pass)
            loaded.insert(type->Name());
    std::vector<GraphicObject*> others;
    for (const auto& [type, objects] : registry_)
        if (!loaded.contains(type)) others.insert(others.end(), objects.begin(), objects.end());
    for (GraphicObject* object : others)
        object->Drop();
    if (!others.empty()) ForgetGoneEngineObjects();
}

void Document::ForgetGoneEngineObjects() {
    ForEachObject([](GraphicObject& object) { object.ForgetGoneEngineObject(); });
}

void Document::DropUnconfirmedObjects(const std::vector<schema::GraphicType*>& types) {
    std::vector<GraphicObject*> unconfirmed;
    for (const schema::GraphicType* type : types) {
        const auto entry = registry_.find(type->Name());
        if (entry == registry_.end()) continue;
        // The load's rows gave every object the type holds: none to look for.
        const auto order = rowOrders_.find(type);
        if (order != rowOrders_.end() && order->second.mark == loadMark_ &&
            order->second.live == entry->second.size())
            continue;
        for (GraphicObject* object : entry->second)
            if (object->Mark() != loadMark_) unconfirmed.push_back(object);
    }
    for (GraphicObject* object : unconfirmed)
        object->Drop();
    if (!unconfirmed.empty()) ForgetGoneEngineObjects();
}

void Document::Close(bool fromApi) {
    const DocumentLayers& layers = Layers();
    {
        EventsOff events;
        ContextStore::GetInstance().Clear();
        const auto caption = [this] {
            std::u16string text(objectmodel::texts::kCaption);
            text.append(u" - ").append(DefaultTitle());
            return text;
        };
        if (saveMode_ != objectmodel::kNotSaveByHost && modified_ &&
            // Every mode but "always" (0) and "never" (1) leaves the choice to the host.
            (saveMode_ == objectmodel::kSaveByHost ||
             layers.isDocumentSaveByHost(type_.Name(), name_)) &&
            layers.askYesNo(objectmodel::texts::kSaveDocument, caption()))
            Save();
        layers.onCloseDocument(type_.Name(), name_, fromApi);
        ReleaseAllObjects(net_ != nullptr);
        if (net_ != nullptr) {
            for (void* space : TakeList(FGetSpacesAssociatedWithNet(net_))) {
                FEventParameter name{};
                name.kind = -1;
                FGetSpaceAttribute(space, FObjectName, &name);
                if (name.kind == 3 && name.text != nullptr)
                    layers.closeView(*this, space, name.text, fromApi);
            }
            FDeleteNet(net_);
            net_ = nullptr;
            space_ = nullptr;
        }
    }
    DocumentTable::Instance().Remove(*this);
}

bool Document::Save() {
    const bool written = SaveArchive(*this);
    // A save that failed leaves the work unsaved.
    modified_ = !written;
    Layers().onSaveDocument(*this);
    return written;
}

void Document::ReserveObjects(const schema::GraphicType& type, std::size_t n) {
    // A load appends its objects: the table by name is made when first asked.
    Entry& entry = registry_[type.Name()];
    entry.ReserveAppends(entry.size() + n);
}

void Document::RegisterObject(GraphicObject& object, bool fresh) {
    // Rows of one type come one after another: their entry is looked up once.
    if (lastTypeName_ == nullptr || *lastTypeName_ != object.Type().Name()) {
        const auto entry = registry_.try_emplace(object.Type().Name()).first;
        lastTypeName_ = &entry->first;
        lastEntry_ = &entry->second;
    }
    if (fresh)
        lastEntry_->Append(object);
    else
        lastEntry_->Assign(object);
}

void Document::UnregisterObject(GraphicObject& object) {
    if (const std::uint32_t slot = object.RowSlot(); slot != GraphicObject::kNoSlot) {
        const auto leave = [&](RowOrder* order) {
            if (order == nullptr || slot >= order->objects.size() ||
                order->objects[slot] != &object)
                return false;
            order->objects[slot] = nullptr;
            --order->live;
            return true;
        };
        if (!leave(takingFrom_)) {
            const auto order = rowOrders_.find(&object.Type());
            if (order != rowOrders_.end()) leave(&order->second);
        }
        object.SetRowSlot(GraphicObject::kNoSlot);
    }
    const auto entry = registry_.find(object.Type().Name());
    if (entry == registry_.end()) return;
    entry->second.Erase(object);
}

GraphicObject* Document::FindObject(std::u16string_view typeName, std::u16string_view name) const {
    const auto entry = registry_.find(std::u16string(typeName));
    if (entry == registry_.end()) return nullptr;
    return entry->second.Find(name);
}

std::size_t Document::ObjectCount() const {
    std::size_t count = 0;
    for (const auto& [type, objects] : registry_)
        count += objects.size();
    return count;
}

void Document::ForEachObject(const std::function<void(GraphicObject&)>& visit) const {
    for (const auto& [type, objects] : registry_)
        for (GraphicObject* object : objects)
            visit(*object);
}

void Document::ForEachObjectOfType(std::u16string_view typeName,
                                   const std::function<void(GraphicObject&)>& visit) const {
    const auto entry = registry_.find(std::u16string(typeName));
    if (entry == registry_.end()) return;
    for (GraphicObject* object : entry->second)
        visit(*object);
}

std::vector<std::u16string> Document::ObjectTypeNames() const {
    std::vector<std::u16string> names;
    for (const auto& [type, objects] : registry_)
        if (!objects.empty()) names.push_back(type);
    return names;
}

void Document::ReleaseAllObjects(bool netGoes) {
    CheckingOff checking;
    Status(texts::kDeletingAllObjects);
    std::vector<GraphicObject*> objects;
    objects.reserve(ObjectCount());
    ForEachObject([&](GraphicObject& object) { objects.push_back(&object); });
    // Emptied first: the objects leave together, without each being looked for by name.
    registry_.clear();
    lastTypeName_ = nullptr;
    lastEntry_ = nullptr;
    for (GraphicObject* object : objects)
        object->Release(netGoes);
    rowOrders_.clear();
    Status(texts::kReady);
}

void Document::RemoveObjectsOfType(const schema::GraphicType& type) {
    {
        CheckingOff checking;
        const auto entry = registry_.find(type.Name());
        if (entry != registry_.end()) {
            std::vector<GraphicObject*> objects(entry->second.begin(), entry->second.end());
            for (GraphicObject* object : objects)
                object->Delete(false);
            registry_.erase(type.Name());
            rowOrders_.erase(&type);
            lastTypeName_ = nullptr;
            lastEntry_ = nullptr;
        }
    }
    Layers().redisplayLegends(*this);
}

void Document::TagAllObjects() {
    tagged_ = true;
    for (int type : {F_NODE_TYPE, F_LINK_TYPE, F_DRAWING_TYPE})
        for (void* object : TakeList(FGetObjectsInNetByType(net_, type)))
            FSetUserData(object, kTagKey.data(), 1, 1);
}

void Document::RemoveStaleObjects() {
    EventsOff events;
    // What hangs on a stale object goes with it in the engine; objects of the layer that
    // stand for those engine objects go first, through their own delete, so that none is left
    // holding an engine object that no longer exists.
    const auto dropObject = [](void* engine) {
        if (GraphicObject* object = GraphicObjectOf(engine)) object->Delete(false);
    };
    const auto dropOnLink = [&](void* link) {
        for (void* on : TakeList(FGetObjectsOnLink(link, F_LINK_TYPE)))
            dropObject(on);
        for (void* on : TakeList(FGetObjectsOnLink(link, F_NODE_TYPE)))
            dropObject(on);
    };
    for (void* node : TakeList(FGetObjectsInNetByType(net_, F_NODE_TYPE))) {
        if (FGetObjectType(node) != F_NODE_TYPE || !HasIntegerData(node, kTagKey)) continue;
        if (FIsCompactionObject(node) != 0) {
            DeleteData(node, kTagKey);
            continue;
        }
        for (void* link : TakeList(FGetIncidentLinks(node, -1))) {
            dropOnLink(link);
            dropObject(link);
        }
        FDeleteNode(node);
    }
    for (void* link : TakeList(FGetObjectsInNetByType(net_, F_LINK_TYPE))) {
        if (FGetObjectType(link) != F_LINK_TYPE || !HasIntegerData(link, kTagKey)) continue;
        if (FIsCompactionObject(link) != 0) {
            DeleteData(link, kTagKey);
            continue;
        }
        dropOnLink(link);
        FDeleteLink(link);
    }
    for (void* drawing : TakeList(FGetObjectsInNetByType(net_, F_DRAWING_TYPE)))
        if (FGetObjectType(drawing) == F_DRAWING_TYPE && HasIntegerData(drawing, kTagKey))
            FDeleteDrawing(drawing);
}

} // namespace vesk::documents
