/*
 * Reads a document through the object model into plain ExportDocument values and hands them to the
 * shapefile writer. ExportObject is the automation front: Initialize takes the workspace and finds
 * or makes a container manager, a relation may then be set, and ExportShapeFile runs ReadForExport
 * followed by ExportShapefiles. ReadForExport walks the graphics twice, first for values, features
 * and container types, then for the boxes of graphics whose type serves as a container. The second
 * walk relies on the lists and kept flags recorded by the first.
 */
#include "cvo_export.h"

#include "automation_support.h"
#include "messages.h"
#include "platform/com/registry.h"
#include "platform/text/path.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"
#include "shapefile_export.h"
#include "spatial/common/procedure_sets.h"
#include "user_data_relation.h"

#include <new>
#include <set>

namespace vesk::spatial::link {
namespace {

using com::Variant;

// Effect numbers as IsEffectSet and GetEffect take them. Rotation is read from types, graphics and
// filters, visibility from types, and the three values from property filters.
constexpr std::int32_t kRotation = 1018;
constexpr std::int32_t kVisibility = 1023;
constexpr std::int32_t kDiscreteValue = 1060;
constexpr std::int32_t kLowerValue = 1061;
constexpr std::int32_t kUpperValue = 1062;
// Serves both as the class name to create the manager from and as the procedure set name it is
// found under.
constexpr char16_t kContainerManagement[] = u"CvToolsComp.CvContainerManagement";

// Text stays text even when it looks like a number: the string "12" is exported as text, the
// integer 12 as the number 12.0. Empty, null and values that do not convert to a double all give
// the empty value.
ExportValue ValueOf(const Variant& v) {
    switch (v.Type()) {
    case com::VarType::Empty:
    case com::VarType::Null:
        return {};
    case com::VarType::Bstr:
        return ExportValue::Text(v.Text());
    default:
        break;
    }
    Variant number;
    if (com::Succeeded(com::ChangeType(v, com::VarType::R8, number)))
        return ExportValue::Number(number.RealValue());
    return {};
}

// Keeps "not set" apart from zero: an effect set to 0 gives 0.0, while one that is unset,
// unreadable or not numeric gives nullopt.
template <typename T> std::optional<double> SetEffect(T& object, std::int32_t effect) {
    std::int16_t set = 0;
    Variant value, number;
    if (com::Failed(object.IsEffectSet(effect, &set)) || set == 0) return std::nullopt;
    if (com::Failed(object.GetEffect(effect, &value)) ||
        com::Failed(com::ChangeType(value, com::VarType::R8, number)))
        return std::nullopt;
    return number.RealValue();
}

// Failure is not reported: the variant then stays as constructed, and ValueOf makes an empty value
// of it.
template <typename T> Variant Effect(T& object, std::int32_t effect) {
    Variant value;
    object.GetEffect(effect, &value);
    return value;
}

// QueryInterface returns a reference already counted for the caller, so Adopt takes it over
// without adding another. A null object gives null, which lets call results be passed in
// unchecked.
template <typename I> com::Ptr<I> As(com::IUnknown* object) {
    void* out = nullptr;
    if (object == nullptr || com::Failed(object->QueryInterface(I::kIid, &out))) return nullptr;
    return com::Ptr<I>::Adopt(static_cast<I*>(out));
}

// Positions in these lists start at 1, so a count of 3 visits items 1, 2 and 3. A failed Count
// leaves 0 and visits nothing, and an item that cannot be fetched is passed over, so callers must
// not take the number of calls for the list's count.
template <typename List, typename Item, typename F> void Each(List* list, F&& f) {
    if (list == nullptr) return;
    std::int32_t count = 0;
    list->Count(&count);
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<Item> item;
        if (com::Succeeded(list->GetItem(i, item.Put())) && item) f(*item);
    }
}

// A property that is neither discrete nor bounded keeps its type and has no filters.
ExportProperty ReadProperty(cvo::ICvProperty& p) {
    ExportProperty out;
    p.GetType(&out.type);
    if (auto discrete = As<cvo::ICvDiscreteProperty>(&p)) {
        com::Ptr<cvo::ICvDiscreteFilters> filters;
        discrete->GetFilters(filters.Put());
        Each<cvo::ICvDiscreteFilters, cvo::ICvDiscreteFilter>(filters.Get(), [&](auto& f) {
            out.filters.push_back(
                {SetEffect(f, kRotation), ValueOf(Effect(f, kDiscreteValue)), {}, {}});
        });
    } else if (auto bounded = As<cvo::ICvBoundedProperty>(&p)) {
        com::Ptr<cvo::ICvBoundedFilters> filters;
        bounded->GetFilters(filters.Put());
        Each<cvo::ICvBoundedFilters, cvo::ICvBoundedFilter>(filters.Get(), [&](auto& f) {
            ExportFilter& filter = out.filters.emplace_back();
            filter.rotation = SetEffect(f, kRotation);
            filter.lower = ValueOf(Effect(f, kLowerValue));
            filter.upper = ValueOf(Effect(f, kUpperValue));
        });
    }
    return out;
}

std::u16string NameOf(cvo::ICvNode* node) {
    std::u16string name;
    if (node != nullptr) node->GetName(&name);
    return name;
}

ExportPoint PointOf(cvo::ICvNode& node) {
    ExportPoint p;
    node.GetX(&p.x);
    node.GetY(&p.y);
    return p;
}

// Gives an empty name when there is no manager, the call fails or the answer is not a graphic. The
// error information of a failed call is taken here so that it does not linger after a failure that
// is being ignored.
std::u16string ContainerTypeOf(com::IDispatch* containers, cvo::ICvGraphic& graphic) {
    if (containers == nullptr) return {};
    const Variant args[] = {Variant::Dispatch(com::Ptr<com::IUnknown>(&graphic))};
    Variant result;
    if (com::Failed(com::CallByName(containers, u"GetContainer", args, &result))) {
        com::TakeErrorInfo();
        return {};
    }
    const com::Ptr<cvo::ICvGraphic> container = As<cvo::ICvGraphic>(result.Object());
    if (!container) return {};
    return CvoGraphic(container).TypeName();
}

// What tells one drawn graphic from another: its kind, name and place (a link's ends).
std::u16string PlaceOf(std::int32_t graphicClass, const ExportGraphic& g) {
    // std::to_string writes six decimals, so places differing by less count as the same: 1.0000001
    // and 1.0000002 both become 1.000000. A node "A" at (1.5, 2) yields its class, "A", "1.500000
    // 2.000000" and then "0.000000 0.000000" twice for the ends it lacks.
    const auto number = [](double v) { return text::FromUtf8(std::to_string(v)); };
    std::u16string key = text::FromUtf8(std::to_string(graphicClass)) + u'\n' + g.name;
    for (const ExportPoint& p :
         {g.at, g.from ? g.from->at : ExportPoint{}, g.to ? g.to->at : ExportPoint{}})
        key += u'\n' + number(p.x) + u' ' + number(p.y);
    // The end names separate links that share a name and end places but join different nodes.
    if (g.from) key += u'\n' + g.from->name;
    if (g.to) key += u'\n' + g.to->name;
    return key;
}

} // namespace

// A null relation, container manager or workspace is allowed and leaves out features, container
// types or boxes respectively. Failing to get the document type, its graphic types or the graphics
// of a type ends the whole read through Check; failures in the smaller reads leave the value at
// its default.
ExportDocument ReadForExport(cvo::ICvWorkspace* workspace, cvo::ICvDocument& document,
                             Relation* relation, com::IDispatch* containers) {
    ExportDocument out;
    com::Ptr<cvo::ICvDocumentType> documentType;
    Check(document.GetType(documentType.Put()));
    com::Ptr<cvo::ICvGraphicTypes> types;
    if (documentType) Check(documentType->GetGraphicTypes(types.Put()));
    // A graphic shared by two types (one feature class shown in two map layers) is listed
    // under both, as a graphic of each with the same name in the same place: it is written
    // once, under the first exported type that lists it.
    std::set<std::u16string> written;
    // kept, lists and out.types grow by one entry per type, so index i means the same type in all
    // three. kept[i] has one flag for each graphic visited, including the dropped ones.
    std::vector<std::vector<bool>> kept;
    std::vector<com::Ptr<cvo::ICvGraphics>> lists;
    Each<cvo::ICvGraphicTypes, cvo::ICvGraphicType>(types.Get(), [&](cvo::ICvGraphicType& type) {
        ExportType t;
        type.GetName(&t.name);
        type.GetGraphicClass(&t.graphicClass);
        // A visibility that cannot be read does not hide the type.
        Variant visible, flag;
        // A visibility that was read must convert to 1 for the type to show; 0 or 2 hides it.
        t.visible = com::Failed(type.GetEffect(kVisibility, &visible)) ||
                    (com::Succeeded(com::ChangeType(visible, com::VarType::I4, flag)) &&
                     flag.IntegerValue() == 1);
        t.rotation = SetEffect(type, kRotation);
        std::vector<com::Ptr<cvo::ICvProperty>> properties;
        com::Ptr<cvo::ICvProperties> list;
        type.GetProperties(list.Put());
        Each<cvo::ICvProperties, cvo::ICvProperty>(list.Get(), [&](cvo::ICvProperty& p) {
            // Filled together with t.properties, so both have the same order, which the values
            // read for each graphic follow.
            properties.emplace_back(&p);
            t.properties.push_back(ReadProperty(p));
        });
        com::Ptr<cvo::ICvGraphics> graphics;
        Check(document.GetGraphicsByType(&type, graphics.Put()));
        // Containers are asked for nodes and drawings; links go without a container type.
        const bool placed = t.graphicClass == kGraphicNode || t.graphicClass == kGraphicDrawing;
        std::vector<bool>& keptOfType = kept.emplace_back();
        Each<cvo::ICvGraphics, cvo::ICvGraphic>(graphics.Get(), [&](cvo::ICvGraphic& graphic) {
            ExportGraphic g;
            graphic.GetName(&g.name);
            for (const auto& p : properties) {
                Variant value;
                graphic.GetPropertyValue(p.Get(), &value);
                // Added even when the read failed, so that entry k remains the value of
                // t.properties[k].
                g.propertyValues.push_back(ValueOf(value));
            }
            if (auto node = As<cvo::ICvNode>(&graphic)) {
                g.at = PointOf(*node);
                g.ownRotation = SetEffect(*node, kRotation);
            } else if (auto drawing = As<cvo::ICvDrawing>(&graphic)) {
                drawing->GetX(&g.at.x);
                drawing->GetY(&g.at.y);
                g.ownRotation = SetEffect(*drawing, kRotation);
            } else if (auto link = As<cvo::ICvLink>(&graphic)) {
                com::Ptr<cvo::ICvNode> from, to;
                link->GetFromNode(from.Put());
                link->GetToNode(to.Put());
                // An end that is missing stays unset, which PlaceOf writes as the point 0 0.
                if (from) g.from = ExportEnd{NameOf(from.Get()), PointOf(*from)};
                if (to) g.to = ExportEnd{NameOf(to.Get()), PointOf(*to)};
                std::int32_t count = 0;
                com::Ptr<cvo::ICvPoints> points;
                if (com::Succeeded(link->GetNumberOfPoints(&count)) && count > 0 &&
                    com::Succeeded(link->GetPoints(nullptr, points.Put())))
                    Each<cvo::ICvPoints, cvo::ICvPoint>(points.Get(), [&](cvo::ICvPoint& p) {
                        ExportPoint at;
                        p.GetX(&at.x);
                        p.GetY(&at.y);
                        g.points.push_back(at);
                    });
            }
            if (relation != nullptr) {
                try {
                    const CvoGraphic handle{com::Ptr<cvo::ICvGraphic>(&graphic)};
                    // Just the first feature is used, stored as its class_id and oid; further ones
                    // are ignored.
                    const auto features = relation->GetFeatures(&handle);
                    if (!features.empty() && features.front().feature)
                        g.feature = std::make_pair(features.front().feature->class_id,
                                                   features.front().feature->oid);
                } catch (const std::exception&) {
                    // A graphic whose feature cannot be told is written without it.
                }
            }
            // The key is inserted only for visible types, so a hidden type neither claims a
            // graphic nor loses one. If hidden type A and visible types B and C all list the same
            // node, A and B keep it and C drops it.
            const bool again = t.visible && !written.insert(PlaceOf(t.graphicClass, g)).second;
            // Recorded before the return below, because the second walk meets the dropped graphics
            // again and has to skip them.
            keptOfType.push_back(!again);
            if (again) return;
            // Asked after the duplicate test, which spares a call to the manager for a graphic
            // that is not kept.
            if (placed) g.containerType = ContainerTypeOf(containers, graphic);
            t.graphics.push_back(std::move(g));
        });
        lists.push_back(graphics);
        out.types.push_back(std::move(t));
    });
    // Many reads above ignore their failure; this takes the error information they may have left.
    com::TakeErrorInfo();

    // Boxes of the container graphics, in the exported document's own first view.
    std::set<std::u16string> containerTypes;
    for (const ExportType& t : out.types)
        for (const ExportGraphic& g : t.graphics)
            if (!g.containerType.empty()) containerTypes.insert(g.containerType);
    com::Ptr<cvo::ICvViews> views;
    com::Ptr<cvo::ICvView> view;
    std::int32_t viewCount = 0;
    // When any of these conditions fails, view stays null and the loop below does not run. Without
    // container graphics the views are not even asked for.
    if (!containerTypes.empty() && workspace != nullptr &&
        com::Succeeded(document.GetViews(views.Put())) && views &&
        com::Succeeded(views->Count(&viewCount)) && viewCount > 0)
        views->GetItem(1, view.Put());
    for (std::size_t i = 0; view && i < out.types.size(); ++i) {
        if (!containerTypes.contains(out.types[i].name)) continue;
        // listed counts the graphics as the list yields them, at those that were kept. With flags
        // true, false, true the third graphic has listed 2 but at 1, and so belongs to
        // graphics[1].
        std::size_t listed = 0, at = 0;
        Each<cvo::ICvGraphics, cvo::ICvGraphic>(lists[i].Get(), [&](cvo::ICvGraphic& graphic) {
            // listed moves on for dropped graphics too. The size test comes first in case the list
            // now yields more graphics than on the first walk.
            if (listed >= kept[i].size() || !kept[i][listed++]) return;
            // at advances before the return below, so a graphic that gets no box does not shift
            // those after it.
            ExportGraphic& g = out.types[i].graphics[at++];
            com::Ptr<cvo::ICvGraphics> one;
            com::Ptr<cvo::ICvPoint> upper, lower;
            // The bounding box is asked of a collection, so each graphic goes into a fresh one of
            // its own to get its box alone.
            if (com::Failed(workspace->CreateGraphics(one.Put())) || !one) return;
            one->Add(&graphic);
            if (com::Succeeded(view->GetGraphicsBoundingBox(one.Get(), upper.Put(), lower.Put())) &&
                upper && lower) {
                ExportPoint u, l;
                upper->GetX(&u.x);
                upper->GetY(&u.y);
                lower->GetX(&l.x);
                lower->GetY(&l.y);
                // The upper point comes first in the pair, the lower second.
                g.box = std::make_pair(u, l);
            }
        });
    }
    com::TakeErrorInfo();
    return out;
}

namespace {

// Shows the wait cursor for as long as it lives.
class WaitCursor {
  public:
    // Holds a plain pointer, so the workspace must outlive the cursor; a null workspace makes both
    // ends do nothing.
    explicit WaitCursor(cvo::ICvWorkspace* workspace) : workspace_(workspace) {
        if (workspace_ != nullptr) workspace_->BeginWaitCursor();
    }
    ~WaitCursor() {
        if (workspace_ != nullptr) workspace_->EndWaitCursor();
    }
    // A copy would call EndWaitCursor a second time for a single BeginWaitCursor.
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    cvo::ICvWorkspace* workspace_;
};

// The automation object behind the export. ToolBase supplies the workspace, schematic and relation
// property; this class stores the native relation and the container manager. InitOSCVRelation
// needs a prior Initialize, whereas the relation property can be set without one.
class ExportObject final : public com::DispatchObject<ExportObject, com::IDispatch>,
                           public ToolBase {
  public:
    static const com::DispatchTable<ExportObject>& Table() {
        using T = ExportObject;
        using Args = std::span<const Variant>;
        // Built on the first call and shared by all instances, which is why the handlers capture
        // nothing and receive the object as s.
        static const com::DispatchTable<T> table{
            {u"Initialize",
             [](T& s, Args a, Variant*) {
                 // Exactly one argument here, although InitializeWith itself would take two.
                 if (a.size() != 1) return com::DISP_E_BADPARAMCOUNT;
                 const com::HResult hr = s.InitializeWith(a);
                 // InitializeWith also succeeds for an argument that is no workspace, so that case
                 // is turned into an error here.
                 if (com::Succeeded(hr) && !s.workspace_)
                     return RaiseComponentError(Messages(), kNoWorkspace);
                 return hr;
             }},
            {u"ICvOSCVRelation", nullptr, [](T& s, Args, Variant* r) { return s.GetRelation(r); },
             [](T& s, Args a, Variant*) { return s.PutRelation(a[0]); }},
            {u"InitOSCVRelation",
             [](T& s, Args a, Variant* r) {
                 if (a.size() != 1) return com::DISP_E_BADPARAMCOUNT;
                 // The method has no value of its own; a caller that passes a result slot gets it
                 // back empty, whatever the outcome.
                 if (r != nullptr) *r = Variant();
                 return s.InitRelationFrom(a[0]);
             }},
            {u"ExportShapeFile",
             [](T& s, Args a, Variant*) {
                 if (a.size() != 2) return com::DISP_E_BADPARAMCOUNT;
                 return s.Export(a[0], a[1]);
             }},
        };
        return table;
    }

  private:
    void Initialized() override {
        // Dropped first so that a repeated Initialize does not keep the manager of the earlier
        // workspace.
        containers_.Reset();
        if (!workspace_) return;
        // The tool components' container manager, made and offered to the others when the
        // workspace has none.
        com::Ptr<com::IUnknown> found;
        Check(FindProcedureSetObject(*workspace_, kContainerManagement, NameMatch::Exact, &found));
        containers_ = As<com::IDispatch>(found.Get());
        if (containers_) return;
        containers_ = com::Create<com::IDispatch>(kContainerManagement);
        if (!containers_) return; // the tool components are not loaded: no container types
        const Variant args[] = {Variant::Dispatch(com::Ptr<com::IUnknown>(workspace_.Get()))};
        Variant ignored;
        Check(com::CallByName(containers_.Get(), u"Initialize", args, &ignored));
        // Offered under its name only after its own Initialize succeeded, so others do not find a
        // manager that is not ready.
        Check(workspace_->AddUserProcedures(containers_.Get(), kContainerManagement));
    }
    std::shared_ptr<Relation> CurrentRelation() const override { return relation_; }
    void SetCurrentRelation(std::shared_ptr<Relation> r) override { relation_ = std::move(r); }

    com::HResult Export(const Variant& documentArg, const Variant& folderArg) {
        // Stands outside Run, so the cursor lasts through reading, writing and the message boxes,
        // and is ended after a failure as well.
        WaitCursor wait(workspace_.Get());
        return Run([&] {
            const com::Ptr<cvo::ICvDocument> document = ObjectOf<cvo::ICvDocument>(documentArg);
            // Check throws on the failed result, so document is not null from here on.
            if (!document) Check(com::E_INVALIDARG);
            Variant folder;
            Check(com::ChangeType(folderArg, com::VarType::Bstr, folder));
            // Without a relation handed over, the features come from the graphics' user data,
            // as the other link tools find them.
            std::shared_ptr<Relation> relation = relation_;
            // The relation made here stays local: the relation property does not show it, and each
            // export without a relation makes a new one. With no schematic either, relation stays
            // null and features are left out.
            if (!relation && schematic_) {
                auto made = std::make_shared<UserDataRelation>();
                made->Initialize(schematic_, nullptr);
                relation = std::move(made);
            }
            // The document is read completely before the writer starts.
            const ExportDocument read =
                ReadForExport(workspace_.Get(), *document, relation.get(), containers_.Get());
            // The writer gets its dialogs as callbacks. The first returns true for Yes alone, the
            // second shows a notice under the given title.
            const ExportResult result = ExportShapefiles(
                read, std::filesystem::path(text::ToOsPath(folder.Text())),
                [] {
                    return win::MessageBox(0, kOverwriteQuestion, u"", win::MB_YESNO) == win::IDYES;
                },
                [](std::u16string_view title, std::u16string_view text) {
                    win::MessageBox(0, text, title, win::MB_OK | win::MB_ICONINFORMATION);
                });
            // Records that failed do not fail the call: with 3 of them the user sees the count in
            // a message and the caller still gets success.
            if (result.failedRecords > 0)
                win::MessageBox(0,
                                text::FromUtf8(std::to_string(result.failedRecords)) +
                                    u" graphics could not be written to the shapefiles.",
                                u"Export ShapeFile", win::MB_OK | win::MB_ICONEXCLAMATION);
        });
    }

    std::shared_ptr<Relation> relation_;
    // Null when the tool components are not loaded; container types then stay empty, and so no
    // boxes are read.
    com::Ptr<com::IDispatch> containers_;
};

} // namespace

// Gives null when memory for the object cannot be had, instead of throwing bad_alloc, so the
// caller has to test the result.
com::IUnknown* NewExportObject() {
    return static_cast<com::IDispatch*>(new (std::nothrow) ExportObject);
}

} // namespace vesk::spatial::link
