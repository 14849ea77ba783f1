// The symbology import over the object model: graphic types, properties and filters made
// through the workspace's builder. Reached as "CvSpatialTools.CvSymbology".
#include "automation_support.h"
#include "cvo_export.h"
#include "messages.h"
#include "symbology_import.h"

#include <new>

namespace vesk::spatial::link {
namespace {

using com::Variant;

// The same number as kDiscreteProperty in export_document.h. Properties are created with this kind
// so that Discrete can later reach their filters.
constexpr std::int32_t kDiscrete = 2060;
constexpr std::int32_t kTextValue = 3;

// Resolves types and properties by name on every call and keeps none of them, so a type created a
// moment ago is found by the next call. It may be built without a workspace; the calls then throw
// kNoWorkspace.
class CvoTypeBuilder final : public TypeBuilder {
  public:
    // The builder is taken from the member, as the parameter has been moved from by then. This
    // needs workspace_ declared before builder_.
    explicit CvoTypeBuilder(com::Ptr<cvo::ICvWorkspace> workspace)
        : workspace_(std::move(workspace)),
          builder_(workspace_ ? workspace_.As<cvo::ICvWorkspaceBuilder>() : nullptr) {}

    bool HasGraphicType(std::u16string_view name) override { return static_cast<bool>(Type(name)); }
    void CreateGraphicType(std::u16string_view name, std::int32_t graphicClass,
                           std::u16string_view father) override {
        // Reached both without a workspace and with one that does not offer the builder interface;
        // the two give the same error.
        if (!builder_) throw ComponentError(kNoWorkspace);
        // The father is looked up with Type, not Needed, so an unknown father passes a null parent
        // just as an empty name does. Create fathers before their children.
        com::Ptr<cvo::ICvGraphicType> made, parent = father.empty() ? nullptr : Type(father);
        Check(builder_->CreateGraphicType(name, graphicClass, parent.Get(), -1, made.Put()));
    }
    std::int32_t GraphicClassOf(std::u16string_view type) override {
        std::int32_t out = 0;
        Check(Needed(type)->GetGraphicClass(&out));
        return out;
    }
    // An empty name means that the type has no father, the same convention CreateGraphicType takes
    // for its father argument.
    std::u16string FatherOf(std::u16string_view type) override {
        com::Ptr<cvo::ICvGraphicType> father;
        Check(Needed(type)->GetFather(father.Put()));
        std::u16string name;
        if (father) Check(father->GetName(&name));
        return name;
    }
    void SetTypeEffect(std::u16string_view type, std::int32_t effect,
                       std::u16string_view value) override {
        Check(Needed(type)->SetEffect(effect, Variant(value)));
    }
    // False means that the type exists without this property. An unknown type throws, because
    // Property goes through Needed.
    bool HasProperty(std::u16string_view type, std::u16string_view property) override {
        return static_cast<bool>(Property(type, property));
    }
    void CreateDiscreteProperty(std::u16string_view type, std::u16string_view property) override {
        com::Ptr<cvo::ICvProperty> made;
        // The property is tied to the symbol name effect, the one AddFilter then sets on each
        // filter.
        Check(Needed(type)->CreateProperty(property, kDiscrete, kTextValue, kSymbolNameEffect,
                                           made.Put()));
    }
    void DeleteFilters(std::u16string_view type, std::u16string_view property) override {
        const auto discrete = Discrete(type, property);
        com::Ptr<cvo::ICvDiscreteFilters> filters;
        Check(discrete->GetFilters(filters.Put()));
        std::int32_t count = 0;
        if (filters) Check(filters->Count(&count));
        // Counts down so that a removal does not shift the filters still to be visited: going up
        // from 1 in a list of 3, the old second filter would become the first and be passed over.
        for (std::int32_t k = count; k >= 1; --k) {
            Check(filters->Remove(k));
            Check(discrete->DeleteFilter(k));
        }
    }
    // One name serves as the filter's name, its value and both effects. Number 2 with "Valve"
    // makes filter 2, which matches the text "Valve" and carries "Valve" as symbol name and legend
    // note.
    void AddFilter(std::u16string_view type, std::u16string_view property, std::int16_t number,
                   std::u16string_view name) override {
        com::Ptr<cvo::ICvDiscreteFilter> filter;
        Check(Discrete(type, property)->AddFilter(number, name, Variant(name), filter.Put()));
        // A successful call that hands back no filter leaves the effects unset and is not treated
        // as an error.
        if (!filter) return;
        Check(filter->SetEffect(kSymbolNameEffect, Variant(name)));
        Check(filter->SetEffect(kLegendNotesEffect, Variant(name)));
    }

  private:
    // Gives null for an unknown name; the callers decide whether that is an answer, as in
    // HasGraphicType, or an error, as in Needed.
    com::Ptr<cvo::ICvGraphicType> Type(std::u16string_view name) {
        if (!workspace_) throw ComponentError(kNoWorkspace);
        com::Ptr<cvo::ICvGraphicType> type;
        Check(workspace_->GetGraphicType(name, type.Put()));
        return type;
    }
    com::Ptr<cvo::ICvGraphicType> Needed(std::u16string_view name) {
        com::Ptr<cvo::ICvGraphicType> type = Type(name);
        // E_INVALIDARG is a failure code, so Check throws here and the returned pointer is never
        // null.
        if (!type) Check(com::E_INVALIDARG);
        return type;
    }
    com::Ptr<cvo::ICvProperty> Property(std::u16string_view type, std::u16string_view name) {
        com::Ptr<cvo::ICvProperty> property;
        Check(Needed(type)->GetProperty(name, property.Put()));
        return property;
    }
    // A missing property and one that is not discrete end in the same type mismatch error, so
    // callers can use the result without a test.
    com::Ptr<cvo::ICvDiscreteProperty> Discrete(std::u16string_view type,
                                                std::u16string_view name) {
        const com::Ptr<cvo::ICvProperty> property = Property(type, name);
        com::Ptr<cvo::ICvDiscreteProperty> discrete =
            property ? property.As<cvo::ICvDiscreteProperty>() : nullptr;
        if (!discrete) Check(com::DISP_E_TYPEMISMATCH);
        return discrete;
    }

    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder_;
};

// Offers the symbology import to automation callers. The table maps member names to calls; a
// workspace and a relation may arrive in either order, and the import itself is reached only
// through Import.
class SymbologyObject final : public com::DispatchObject<SymbologyObject, com::IDispatch>,
                              public ToolBase {
  public:
    static const com::DispatchTable<SymbologyObject>& Table() {
        using T = SymbologyObject;
        using Args = std::span<const Variant>;
        // Built once on the first call and shared by all objects of the class, which is why the
        // entries capture nothing and get the object as an argument. An entry with a null method
        // followed by two functions is a property with its getter and setter.
        static const com::DispatchTable<T> table{
            {u"Initialize", [](T& s, Args a, Variant*) { return s.InitializeWith(a); }},
            {u"ICvOSCVRelation", nullptr, [](T& s, Args, Variant* r) { return s.GetRelation(r); },
             [](T& s, Args a, Variant*) { return s.PutRelation(a[0]); }},
            {u"InitOSCVRelation",
             [](T& s, Args a, Variant* r) {
                 // Exactly one argument is accepted, and the result is emptied before the relation
                 // is set up, so it holds no old value if that fails.
                 if (a.size() != 1) return com::DISP_E_BADPARAMCOUNT;
                 if (r != nullptr) *r = Variant();
                 return s.InitRelationFrom(a[0]);
             }},
            {u"CreateGraphicTypes",
             [](T& s, Args, Variant*) { return Run([&] { s.Import().CreateGraphicTypes(); }); }},
            {u"InitSymbologyProperty",
             [](T& s, Args a, Variant*) {
                 // The graphic is required and the base text optional.
                 if (a.empty() || a.size() > 2) return com::DISP_E_BADPARAMCOUNT;
                 return Run([&] {
                     const auto g = GraphicOf(a[0]);
                     // An argument that yields no graphic ends the call without doing anything,
                     // and without an error.
                     if (!g) return;
                     Variant base;
                     // Converted inside Run because Check throws, and an exception must not leave
                     // an automation call.
                     if (a.size() == 2) Check(com::ChangeType(a[1], com::VarType::Bstr, base));
                     s.Import().InitSymbologyProperty(*g, base.Text());
                 });
             }},
        };
        return table;
    }

  private:
    SymbologyImport& Import() {
        // Tests the workspace, not import_, and so relies on Initialized having built the import
        // whenever a workspace is set.
        if (!workspace_) throw ComponentError(kNoWorkspace);
        return *import_;
    }
    // The import works on the builder by reference, so the builder is made first. A relation set
    // before initialization is waiting in relation_ and is handed over here.
    void Initialized() override {
        builder_ = std::make_unique<CvoTypeBuilder>(workspace_);
        import_ = std::make_unique<SymbologyImport>(*builder_, gis::Application::Running());
        import_->SetRelation(relation_);
    }
    std::shared_ptr<Relation> CurrentRelation() const override { return relation_; }
    void SetCurrentRelation(std::shared_ptr<Relation> r) override {
        relation_ = std::move(r);
        // Before initialization there is no import yet; the relation is then only kept, and
        // Initialized passes it on.
        if (import_) import_->SetRelation(relation_);
    }
    // Declared before import_ so that it is destroyed after the import that refers to it.
    std::unique_ptr<CvoTypeBuilder> builder_;
    std::unique_ptr<SymbologyImport> import_;
    std::shared_ptr<Relation> relation_;
};

} // namespace

com::IUnknown* NewSymbologyObject() {
    // When memory runs out, the nothrow form gives null and the cast keeps it, so callers get a
    // null pointer rather than an exception.
    return static_cast<com::IDispatch*>(new (std::nothrow) SymbologyObject);
}

} // namespace vesk::spatial::link
