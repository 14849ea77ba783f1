// A small world of object-model stand-ins for printing: a workspace with its builder, a view
// of one document, the title-block type with its properties, and the drawings printing makes.
// Every call that changes something is logged.
#pragma once

#include "platform/com/error_info.h"
#include "platform/text/utf.h"
#include "stubs.h"

#include <map>
#include <memory>
#include <string>
#include <vector>

namespace vesk::tools::testing {

using Log = std::vector<std::string>;

inline std::string Utf8(std::u16string_view text) {
    return text::ToUtf8(text);
}

// Turns any value into text for the log. One that cannot be converted shows as "?", so the line is
// still written and a comparison fails visibly.
inline std::string Show(const com::Variant& v) {
    com::Variant text;
    if (com::Failed(com::ChangeType(v, com::VarType::Bstr, text))) return "?";
    return Utf8(text.Text());
}

// A point that just stores its two coordinates; the views in both sets of fakes use it to hand out
// the corners of an area.
struct FakePoint final : com::Object<FakePoint, cvo::ICvPoint> {
    FakePoint(double x, double y) : x(x), y(y) {}
    com::HResult GetX(double* out) override { return *out = x, com::S_OK; }
    com::HResult PutX(double v) override { return x = v, com::S_OK; }
    com::HResult GetY(double* out) override { return *out = y, com::S_OK; }
    com::HResult PutY(double v) override { return y = v, com::S_OK; }
    double x, y;
};

// The fakes hold a World reference and World creates some of them as members, so bodies that reach
// into World are defined after it.
struct World;

// A property whose effects sit in a map. Setting or removing one is silent; what was set becomes
// visible when PrintWithTitleBlock copies it to World::atPrint.
struct FakeProperty final : com::Object<FakeProperty, cvo::testing::StubProperty> {
    FakeProperty(World& w, std::u16string name) : world(w), name(std::move(name)) {}
    com::HResult GetName(std::u16string* out) override { return *out = name, com::S_OK; }
    com::HResult GetType(std::int32_t* out) override { return *out = type, com::S_OK; }
    // Fails with error info for an effect that was not set. IsEffectSet answers the same question
    // without a failure.
    com::HResult GetEffect(std::int32_t e, com::Variant* out) override {
        const auto found = effects.find(e);
        if (found == effects.end()) return com::ReportError(u"CVO", u"Effect not set", com::E_FAIL);
        *out = found->second;
        return com::S_OK;
    }
    com::HResult SetEffect(std::int32_t e, const com::Variant& v) override;
    // Removing an effect that is not set also succeeds.
    com::HResult RemoveEffect(std::int32_t e) override {
        effects.erase(e);
        return com::S_OK;
    }
    // True is -1 here, the automation convention, so callers should test for non-zero and not for
    // 1.
    com::HResult IsEffectSet(std::int32_t e, std::int16_t* out) override {
        *out = effects.contains(e) ? -1 : 0;
        return com::S_OK;
    }
    com::HResult Delete() override;
    com::HResult GetGraphicType(cvo::ICvGraphicType** out) override;
    World& world;
    std::u16string name;
    // Used unless FakeType::Add sets another; CreateProperty ignores the type it is asked for and
    // leaves this one.
    std::int32_t type = 2063;
    // Set by FakeType::Add, and null for a property made through CreateProperty. A plain pointer,
    // because the type already holds the property by Ptr and a counted one back would keep both
    // alive for good.
    cvo::ICvGraphicType* owner = nullptr;
    std::map<std::int32_t, com::Variant> effects;
};

// A graphic type that owns its properties by name. Creating a property or setting an effect
// through the interface is logged; Add is the silent way to prepare a type for a test.
struct FakeType final : com::Object<FakeType, cvo::testing::StubGraphicType> {
    FakeType(World& w, std::u16string name) : world(w), name(std::move(name)) {}
    com::HResult GetName(std::u16string* out) override { return *out = name, com::S_OK; }
    // An unknown name is no failure: the result is S_OK and *out is left alone, so the caller must
    // start from null.
    com::HResult GetProperty(std::u16string_view n, cvo::ICvProperty** out) override {
        const auto found = properties.find(std::u16string(n));
        if (found != properties.end()) *out = com::Ptr<cvo::ICvProperty>(found->second).Detach();
        return com::S_OK;
    }
    com::HResult CreateProperty(std::u16string_view n, std::int32_t, std::int32_t, std::int32_t,
                                cvo::ICvProperty** out) override;
    com::HResult SetEffect(std::int32_t e, const com::Variant& v) override;
    com::HResult GetGraphicClass(std::int32_t* out) override {
        return *out = graphicClass, com::S_OK;
    }
    // The type is its own group, so code that climbs to the group finds the same properties.
    com::HResult GetGraphicGroup(cvo::ICvGraphicType** out) override {
        *out = com::Ptr<cvo::ICvGraphicType>(this).Detach();
        return com::S_OK;
    }
    // The list follows the map and so comes sorted by name, not in order of creation.
    com::HResult GetProperties(cvo::ICvProperties** out) override {
        auto list = com::Ptr<cvo::ICvProperties>(new com::Collection<cvo::ICvProperties>);
        for (auto& [n, p] : properties)
            list->Add(p.Get());
        *out = list.Detach();
        return com::S_OK;
    }
    // A property of the type, in its map.
    com::Ptr<FakeProperty> Add(std::u16string n, std::int32_t propertyType) {
        auto p = com::Make<FakeProperty>(world, n);
        p->type = propertyType;
        p->owner = this;
        // The name is moved into the key last, after the property has taken its own copy.
        properties[std::move(n)] = p;
        return p;
    }
    World& world;
    std::u16string name;
    // CreateGraphicType logs the class it is asked for but does not store it, so a type made that
    // way reports this value.
    std::int32_t graphicClass = 2008;
    std::map<std::u16string, com::Ptr<FakeProperty>> properties;
};

// Keeps nothing but a reference to the log, so a new one can be made for each GetLegend call and
// its refreshes still land in the common sequence.
struct FakeLegend final : com::Object<FakeLegend, cvo::testing::StubLegend> {
    explicit FakeLegend(Log& log) : log(log) {}
    com::HResult Refresh(std::int32_t mode) override {
        log.push_back("refresh legend " + std::to_string(mode));
        return com::S_OK;
    }
    Log& log;
};

// Logs each step as it comes and remembers none, so a wrong order of name, parameter and execute
// shows up as a wrong order of lines.
struct FakeCommand final : com::Object<FakeCommand, cvo::testing::StubCommand> {
    explicit FakeCommand(Log& log) : log(log) {}
    com::HResult PutName(std::u16string_view n) override {
        log.push_back("command " + Utf8(n));
        return com::S_OK;
    }
    com::HResult PutParameter(std::u16string_view p) override {
        log.push_back("parameter " + Utf8(p));
        return com::S_OK;
    }
    com::HResult Execute() override {
        log.push_back("execute");
        return com::S_OK;
    }
    Log& log;
};

struct FakeDocumentType final : com::Object<FakeDocumentType, cvo::testing::StubDocumentType> {
    // CreateAssociation writes the same "Plan" as a literal in its log line, so a change here has
    // to be made there too.
    com::HResult GetName(std::u16string* out) override { return *out = u"Plan", com::S_OK; }
};

// A drawing that stores effects and property values without logging them. They come to light when
// the drawing is printed, in the log line and in World::atPrint. Creating, undisplaying and
// removing it are logged at once.
struct FakeDrawing final
    : com::Object<FakeDrawing, cvo::testing::StubDrawing, cvo::testing::StubGraphic> {
    FakeDrawing(World& w, std::u16string name) : world(w), name(std::move(name)) {}
    using cvo::testing::StubDrawing::GetName;
    com::HResult GetName(std::u16string* out) override { return *out = name, com::S_OK; }
    com::HResult SetEffect(std::int32_t e, const com::Variant& v) override;
    com::HResult SetPropertyValue(cvo::ICvProperty* p, const com::Variant& v) override;
    com::HResult Undisplay(cvo::VariantBool redraw) override;
    com::HResult Remove(cvo::VariantBool) override;
    World& world;
    std::u16string name;
    std::map<std::int32_t, com::Variant> effects;
    // Keyed by property name, which is how the print step matches a value to its property.
    std::map<std::u16string, com::Variant> values;
};

struct FakeDocument final : com::Object<FakeDocument, cvo::testing::StubDocument> {
    explicit FakeDocument(World& w) : world(w) {}
    com::HResult GetType(cvo::ICvDocumentType** out) override {
        *out = com::Make<FakeDocumentType>().Detach();
        return com::S_OK;
    }
    com::HResult GetName(std::u16string* out) override { return *out = u"North", com::S_OK; }
    com::HResult IsModified(cvo::VariantBool* out) override {
        return *out = modified ? -1 : 0, com::S_OK;
    }
    // Any non-zero value counts as modified; IsModified then answers -1.
    com::HResult SetModified(cvo::VariantBool m) override {
        modified = m != 0;
        return com::S_OK;
    }
    // A missing attribute is a failure with error info, unlike an attribute that is present but
    // empty.
    com::HResult GetAttributeValue(std::u16string_view n, std::u16string* out) override {
        const auto found = attributes.find(std::u16string(n));
        if (found == attributes.end())
            return com::ReportError(u"CVO", u"Attribute not found", com::E_FAIL);
        *out = found->second;
        return com::S_OK;
    }
    com::HResult CreateDrawing(cvo::ICvGraphicType*, std::u16string_view n, double, double,
                               cvo::VariantBool, cvo::ICvDrawing** out) override;
    World& world;
    // Raised by CreateDrawing and left alone by Remove, so adding and removing a drawing leaves
    // the document modified until SetModified(0).
    bool modified = false;
    std::map<std::u16string, std::u16string> attributes;
    // Holds the drawings that currently exist. CreateDrawing checks it for duplicates and Remove
    // frees the name again.
    std::map<std::u16string, com::Ptr<FakeDrawing>> drawings;
};

struct FakeView final : com::Object<FakeView, cvo::testing::StubView> {
    explicit FakeView(World& w) : world(w) {}
    com::HResult GetDocument(cvo::ICvDocument** out) override;
    // Answers one effect, with labelScaling. Others fail without error info, unlike those of a
    // property.
    com::HResult GetEffect(std::int32_t e, com::Variant* out) override {
        if (e != 1161) return com::E_FAIL;
        *out = com::Variant(labelScaling);
        return com::S_OK;
    }
    // The area starts at the origin and y grows upwards: with the defaults the upper left is (0,
    // 20) and the lower right (10, 0).
    com::HResult GetDisplayArea(cvo::ICvPoint** ul, cvo::ICvPoint** lr) override {
        *ul = com::Make<FakePoint>(0.0, height).Detach();
        *lr = com::Make<FakePoint>(width, 0.0).Detach();
        return com::S_OK;
    }
    com::HResult PrintView(std::u16string_view title, cvo::VariantBool hide) override;
    com::HResult Redraw(std::int32_t mode) override;
    com::HResult GetLegend(cvo::ICvLegend** out) override;
    com::HResult GetName(std::u16string* out) override { return *out = name, com::S_OK; }
    std::u16string name = u"Plan::#::North::1";
    com::HResult PrintWithTitleBlock(std::int32_t position, cvo::ICvDrawing* drawing,
                                     std::u16string_view title, cvo::VariantBool hide) override;
    World& world;
    double labelScaling = 2, width = 10, height = 20;
    // Makes PrintWithTitleBlock fail before it logs or records anything. PrintView does not look
    // at it.
    bool failPrint = false;
};

// One object serves as workspace and as its builder, so a type created through the builder side is
// found at once by GetGraphicType.
struct FakeWorkspace final
    : com::Object<FakeWorkspace, cvo::testing::StubWorkspace, cvo::testing::StubWorkspaceBuilder> {
    explicit FakeWorkspace(World& w) : world(w) {}
    com::HResult GetActiveView(cvo::ICvView** out) override;
    com::HResult GetGraphicType(std::u16string_view n, cvo::ICvGraphicType** out) override;
    com::HResult CreateGraphicType(std::u16string_view n, std::int32_t graphicClass,
                                   cvo::ICvGraphicType*, cvo::VariantBool group,
                                   cvo::ICvGraphicType** out) override;
    // The list is empty on each call, even after CreateAssociation, so code that checks first will
    // find no association and create one.
    com::HResult GetAssociations(cvo::ICvDocumentType*, cvo::ICvGraphicType*,
                                 cvo::ICvAssociations** out) override {
        *out = com::Ptr<cvo::ICvAssociations>(new com::Collection<cvo::ICvAssociations>).Detach();
        return com::S_OK;
    }
    com::HResult CreateAssociation(cvo::ICvDocumentType*, cvo::ICvGraphicType* t,
                                   cvo::ICvAssociation**) override;
    com::HResult GetPrintableArea(double* w, double* h) override {
        *w = printableWidth;
        *h = printableHeight;
        return com::S_OK;
    }
    com::HResult PrintSetup() override;
    com::HResult CreateCommand(cvo::ICvCommand** out) override;
    // The cookie is the slot number plus one, so 0 is not handed out. Two sinks get 1 and 2.
    com::HResult Advise(com::Ptr<cvo::ICvWorkspaceEvents> sink, std::uint32_t* cookie) override {
        sinks.push_back(sink);
        *cookie = static_cast<std::uint32_t>(sinks.size());
        return com::S_OK;
    }
    com::HResult Unadvise(std::uint32_t cookie) override {
        // The slot is emptied, not erased, which keeps other cookies valid: after Unadvise(1),
        // cookie 2 still means the second slot and the next Advise returns 3. A cookie out of
        // range is ignored.
        if (cookie >= 1 && cookie <= sinks.size()) sinks[cookie - 1] = nullptr;
        return com::S_OK;
    }
    // Entries may be null after Unadvise, so a test that raises events has to skip those.
    std::vector<com::Ptr<cvo::ICvWorkspaceEvents>> sinks;
    // Makes GetActiveView succeed without giving a view, the state of a workspace with no view
    // open.
    bool noView = false;
    World& world;
    double printableWidth = 1, printableHeight = 1;
};

// Owns the whole set of fakes, which refer back to it by plain reference. It must therefore
// outlive them and stay where it was built: a copied World would hold fakes that still write to
// the first one.
struct World {
    Log log;
    // Passing *this this early works because the constructors store the reference and do not read
    // members that are not yet built.
    com::Ptr<FakeWorkspace> workspace = com::Make<FakeWorkspace>(*this);
    com::Ptr<FakeDocument> document = com::Make<FakeDocument>(*this);
    com::Ptr<FakeView> view = com::Make<FakeView>(*this);
    std::map<std::u16string, com::Ptr<FakeType>> types;
    // Text sizes of the type's properties and the drawing's values when the page printed.
    std::map<std::u16string, std::string> atPrint;

    // Adds a type without a log line, for setting up a test. The same name again replaces the
    // entry, while a Ptr to the earlier type stays usable.
    com::Ptr<FakeType> AddType(std::u16string name) {
        auto type = com::Make<FakeType>(*this, name);
        types[name] = type;
        return type;
    }
};

inline com::HResult FakeProperty::SetEffect(std::int32_t e, const com::Variant& v) {
    effects[e] = v;
    return com::S_OK;
}
// Goes by name through all types and not through owner, which is null for created properties. A
// property of the same name on another type is removed as well.
inline com::HResult FakeProperty::Delete() {
    world.log.push_back("delete property " + Utf8(name));
    for (auto& [typeName, type] : world.types)
        type->properties.erase(name);
    return com::S_OK;
}
inline com::HResult FakeProperty::GetGraphicType(cvo::ICvGraphicType** out) {
    *out = owner;
    // The pointer was copied from a plain member, so the caller's reference has to be added by
    // hand. Without an owner the caller gets null and S_OK.
    if (owner != nullptr) owner->AddRef();
    return com::S_OK;
}
inline com::HResult FakeView::Redraw(std::int32_t mode) {
    world.log.push_back("redraw view " + std::to_string(mode));
    return com::S_OK;
}
inline com::HResult FakeView::GetLegend(cvo::ICvLegend** out) {
    *out = com::Make<FakeLegend>(world.log).Detach();
    return com::S_OK;
}
inline com::HResult FakeWorkspace::CreateCommand(cvo::ICvCommand** out) {
    *out = com::Ptr<cvo::ICvCommand>(com::Make<FakeCommand>(world.log)).Detach();
    return com::S_OK;
}
// The three numbers are ignored. Unlike CreateDrawing, a repeated name is accepted and replaces
// the property, so a needless second creation shows just as an extra log line.
inline com::HResult FakeType::CreateProperty(std::u16string_view n, std::int32_t, std::int32_t,
                                             std::int32_t, cvo::ICvProperty** out) {
    world.log.push_back("create property " + Utf8(n));
    auto p = com::Make<FakeProperty>(world, std::u16string(n));
    properties[std::u16string(n)] = p;
    *out = com::Ptr<cvo::ICvProperty>(p).Detach();
    return com::S_OK;
}
// Logged but not kept: the type has no effects to read back.
inline com::HResult FakeType::SetEffect(std::int32_t e, const com::Variant& v) {
    world.log.push_back("type effect " + std::to_string(e) + " " + Show(v));
    return com::S_OK;
}
inline com::HResult FakeDrawing::SetEffect(std::int32_t e, const com::Variant& v) {
    effects[e] = v;
    return com::S_OK;
}
// The value is filed under the name the property reports, so any ICvProperty will do, and setting
// it again overwrites the earlier one.
inline com::HResult FakeDrawing::SetPropertyValue(cvo::ICvProperty* p, const com::Variant& v) {
    std::u16string n;
    p->GetName(&n);
    values[n] = v;
    return com::S_OK;
}
inline com::HResult FakeDrawing::Undisplay(cvo::VariantBool redraw) {
    world.log.push_back("undisplay " + Utf8(name) + (redraw ? " with redraw" : ""));
    return com::S_OK;
}
// Also takes the drawing out of the document, after which CreateDrawing accepts the same name
// again.
inline com::HResult FakeDrawing::Remove(cvo::VariantBool) {
    world.log.push_back("remove " + Utf8(name));
    world.document->drawings.erase(name);
    return com::S_OK;
}
inline com::HResult FakeDocument::CreateDrawing(cvo::ICvGraphicType*, std::u16string_view n, double,
                                                double, cvo::VariantBool visualize,
                                                cvo::ICvDrawing** out) {
    // Checked before anything changes, so a refused creation leaves no log line and does not mark
    // the document modified. A drawing left over from an earlier print is caught here.
    if (drawings.contains(std::u16string(n)))
        return com::ReportError(u"CVO", u"Graphic object already exist", com::E_FAIL);
    world.log.push_back("create drawing " + Utf8(n) + (visualize ? " shown" : ""));
    modified = true;
    auto d = com::Make<FakeDrawing>(world, std::u16string(n));
    drawings[std::u16string(n)] = d;
    *out = com::Ptr<cvo::ICvDrawing>(static_cast<cvo::ICvDrawing*>(d.Get())).Detach();
    return com::S_OK;
}
inline com::HResult FakeView::GetDocument(cvo::ICvDocument** out) {
    *out = com::Ptr<cvo::ICvDocument>(world.document).Detach();
    return com::S_OK;
}
// A zero hide adds " with dialog" to the line; a quiet print has no suffix.
inline com::HResult FakeView::PrintView(std::u16string_view title, cvo::VariantBool hide) {
    world.log.push_back("print view '" + Utf8(title) + "'" + (hide ? "" : " with dialog"));
    return com::S_OK;
}
// Records what the printer would see at this moment: position, title and two effects of the
// drawing in the log, then for each property its two effects and the drawing's value in atPrint.
// Changes made after printing, such as putting old sizes back, do not alter that record.
inline com::HResult FakeView::PrintWithTitleBlock(std::int32_t position, cvo::ICvDrawing* drawing,
                                                  std::u16string_view title,
                                                  cvo::VariantBool hide) {
    // Comes first, so a failed print leaves neither a log line nor an entry in atPrint.
    if (failPrint) return com::ReportError(u"CVO", u"Printer not ready", com::E_FAIL);
    // The drawing must be one that FakeDocument made, since its maps are read directly.
    auto* d = static_cast<FakeDrawing*>(drawing);
    world.log.push_back("print with " + Utf8(d->name) + " at " + std::to_string(position) +
                        " scaling " + Show(d->effects[1020]) + " symbol " + Show(d->effects[1021]) +
                        " '" + Utf8(title) + "'" + (hide ? "" : " with dialog"));
    // atPrint is keyed by property name alone. If two types share a name, the type that sorts
    // later overwrites the earlier entry.
    for (auto& [typeName, type] : world.types)
        for (auto& [name, p] : type->properties)
            world.atPrint[name] = Show(p->effects[1010]) + " port " + Show(p->effects[1106]) +
                                  " value " + Show(d->values[name]);
    return com::S_OK;
}
// With noView set, *out keeps what the caller put there and the call still succeeds, so the
// pointer has to be tested and not just the result.
inline com::HResult FakeWorkspace::GetActiveView(cvo::ICvView** out) {
    if (!noView) *out = com::Ptr<cvo::ICvView>(world.view).Detach();
    return com::S_OK;
}
// The name must match exactly. An unknown one gives S_OK with *out untouched, which is how callers
// learn that the type has yet to be created.
inline com::HResult FakeWorkspace::GetGraphicType(std::u16string_view n,
                                                  cvo::ICvGraphicType** out) {
    const auto found = world.types.find(std::u16string(n));
    if (found != world.types.end()) *out = com::Ptr<cvo::ICvGraphicType>(found->second).Detach();
    return com::S_OK;
}
// Logs the request, then stores the type through AddType so that later lookups find it. The class
// and the group flag survive just in the log: a non-zero flag adds " group" to the line.
inline com::HResult FakeWorkspace::CreateGraphicType(std::u16string_view n,
                                                     std::int32_t graphicClass,
                                                     cvo::ICvGraphicType*, cvo::VariantBool group,
                                                     cvo::ICvGraphicType** out) {
    world.log.push_back("create type " + Utf8(n) + " class " + std::to_string(graphicClass) +
                        (group ? " group" : ""));
    *out = com::Ptr<cvo::ICvGraphicType>(world.AddType(std::u16string(n))).Detach();
    return com::S_OK;
}
// Writes a log line and nothing else: no association is made and the out pointer is not set, so a
// caller must not rely on it.
inline com::HResult FakeWorkspace::CreateAssociation(cvo::ICvDocumentType*, cvo::ICvGraphicType* t,
                                                     cvo::ICvAssociation**) {
    std::u16string n;
    t->GetName(&n);
    world.log.push_back("associate Plan with " + Utf8(n));
    return com::S_OK;
}
// Stands for the printer dialog without showing one. The printable area stays as it was, so a test
// that needs another size sets printableWidth and printableHeight itself.
inline com::HResult FakeWorkspace::PrintSetup() {
    world.log.push_back("printer set-up");
    return com::S_OK;
}

} // namespace vesk::tools::testing
