// Stand-ins for containers: one document that is also its own type and view, graphic types,
// graphics with user data and the box each covers, and a workspace that finds types by name.
// Moves, effects, selections and redraws are logged.
#pragma once

#include "cvo/enums.h"
#include "print_fakes.h"

#include <algorithm>
#include <cstdio>

namespace vesk::tools::testing {

// Type and Item both keep a reference to Doc, and Doc creates both, so members that need the full
// Doc are declared here and defined inline below it.
struct Doc;

// Doc owns its types through com::Ptr, while a type refers back by plain reference, so a Type must
// not be used once its Doc is gone.
struct Type final : com::Object<Type, cvo::testing::StubGraphicType> {
    Type(Doc& doc, std::u16string name, std::int32_t graphicClass)
        : doc(doc), name(std::move(name)), graphicClass(graphicClass) {}
    // The comma binds last: the assignment runs first, and S_OK is what the function returns. The
    // same form recurs in the other short getters.
    com::HResult GetName(std::u16string* out) override { return *out = name, com::S_OK; }
    com::HResult GetGraphicClass(std::int32_t* out) override {
        return *out = graphicClass, com::S_OK;
    }
    // An effect missing from the map is a failure with error info, not an empty value, so a test
    // can tell "unset" from a stored 0.
    com::HResult GetEffect(std::int32_t e, com::Variant* out) override {
        const auto found = effects.find(e);
        if (found == effects.end()) return com::ReportError(u"CVO", u"Effect not set", com::E_FAIL);
        *out = found->second;
        return com::S_OK;
    }
    com::HResult GetGraphic(std::u16string_view n, cvo::ICvGraphic** out) override;
    Doc& doc;
    std::u16string name;
    std::int32_t graphicClass;
    std::map<std::int32_t, com::Variant> effects;
};

// A node, drawing or link of the document, with the box it covers.
struct Item final : com::Object<Item, cvo::testing::StubNode, cvo::testing::StubDrawing,
                                cvo::testing::StubGraphic> {
    Item(Doc& doc, Type* type, std::u16string name) : doc(doc), type(type), name(std::move(name)) {}
    com::HResult GetName(std::u16string* out) override { return *out = name, com::S_OK; }
    // Detach gives the reference up to the caller, who has to release it.
    com::HResult GetType(cvo::ICvGraphicType** out) override {
        *out = com::Ptr<cvo::ICvGraphicType>(type).Detach();
        return com::S_OK;
    }
    com::HResult GetGraphicClass(std::int32_t* out) override {
        return *out = type->graphicClass, com::S_OK;
    }
    com::HResult GetDocument(cvo::ICvDocument** out) override;
    // The field is looked up by the name the user-data object reports. A missing key fails with
    // error info, which differs from a key stored with empty text.
    com::HResult GetUserDataValue(cvo::ICvUserData* d, com::Variant* out) override {
        std::u16string key;
        d->GetName(&key);
        const auto found = userData.find(key);
        if (found == userData.end()) return com::ReportError(u"CVO", u"No value", com::E_FAIL);
        *out = com::Variant(found->second);
        return com::S_OK;
    }
    com::HResult SetEffect(std::int32_t e, const com::Variant& v) override;
    // Both overloads of Move end in Moved, so the log reads the same whichever one is called. The
    // third argument here is dropped.
    com::HResult Move(double x, double y, std::int32_t, std::int32_t mode) override {
        return Moved(x, y, mode);
    }
    com::HResult Move(double x, double y, std::int32_t mode) override { return Moved(x, y, mode); }
    com::HResult Select(cvo::VariantBool) override;
    com::HResult Moved(double x, double y, std::int32_t mode);
    // Puts this item in a container by writing the container's type name and name as text; no
    // pointer is kept. With a room C, CGT becomes "Room" and CGN becomes "C". An item has one
    // container at a time, as a second call overwrites both values.
    void In(Item& container) {
        userData[u"CGT"] = container.type->name;
        userData[u"CGN"] = container.name;
    }
    Doc& doc;
    // Not owned: Doc::types keeps the type alive.
    Type* type;
    std::u16string name;
    std::map<std::u16string, std::u16string> userData;
    // Other types whose lists hold it too (one feature class shown in two layers).
    std::vector<cvo::ICvGraphicType*> groups;
    // Set by Doc::Add. Moved and SetEffect just write to the log, so the box keeps its first
    // values however often the item is moved or resized.
    double xmin = 0, ymin = 0, xmax = 0, ymax = 0;
};

struct Doc final : com::Object<Doc, cvo::testing::StubDocument, cvo::testing::StubDocumentType,
                               cvo::testing::StubView> {
    // The document answers as its own type and its one view.
    using cvo::testing::StubDocument::GetName;
    com::HResult GetName(std::u16string* out) override { return *out = u"North", com::S_OK; }
    com::HResult GetType(cvo::ICvDocumentType** out) override {
        *out = com::Ptr<cvo::ICvDocumentType>(this).Detach();
        return com::S_OK;
    }
    // Builds a new list on each call, so a type added later does not show up in a list already
    // handed out.
    com::HResult GetGraphicTypes(cvo::ICvGraphicTypes** out) override {
        auto list = com::Ptr<cvo::ICvGraphicTypes>(new com::Collection<cvo::ICvGraphicTypes>);
        for (const auto& t : types)
            list->Add(t.Get());
        *out = list.Detach();
        return com::S_OK;
    }
    com::HResult GetViews(cvo::ICvViews** out) override {
        auto list = com::Ptr<cvo::ICvViews>(new com::Collection<cvo::ICvViews>);
        // Doc has several interface bases; the cast picks the view's pointer for the list.
        list->Add(static_cast<cvo::ICvView*>(this));
        *out = list.Detach();
        return com::S_OK;
    }
    // A null type and no wanted values switch both filters off, so this returns all items.
    com::HResult GetGraphics(cvo::ICvGraphics** out) override { return List(nullptr, {}, out); }
    com::HResult GetGraphicsByType(cvo::ICvGraphicType* t, cvo::ICvGraphics** out) override {
        return List(t, {}, out);
    }
    // The two lists run in parallel and count from 1: value i belongs to name i. The pairs are
    // gathered as text and passed on to List.
    com::HResult GetGraphicsByUserData(cvo::ICvUserDatas* names, cvo::ICvValues* values,
                                       cvo::ICvGraphicType* t, cvo::ICvGraphics** out) override {
        ++byUserData;
        std::vector<std::pair<std::u16string, std::u16string>> wanted;
        std::int32_t count = 0;
        names->Count(&count);
        for (std::int32_t i = 1; i <= count; ++i) {
            cvo::ICvUserData* d = nullptr;
            names->GetItem(i, &d);
            std::u16string n;
            d->GetName(&n);
            // GetItem handed over a reference; it is given back once the name has been read.
            d->Release();
            com::Variant v;
            values->GetItem(i, &v);
            wanted.emplace_back(n, v.Text());
        }
        return List(t, wanted, out);
    }
    // The one filter behind the three queries. An item passes if t is null, is its own type or is
    // among its groups, and if all wanted pairs match. Results keep the order in which items were
    // added, and no match gives an empty list, not null.
    com::HResult List(cvo::ICvGraphicType* t,
                      const std::vector<std::pair<std::u16string, std::u16string>>& wanted,
                      cvo::ICvGraphics** out) {
        auto list = com::Ptr<cvo::ICvGraphics>(new com::Collection<cvo::ICvGraphics>);
        for (const auto& item : items) {
            if (t != nullptr && static_cast<cvo::ICvGraphicType*>(item->type) != t &&
                std::find(item->groups.begin(), item->groups.end(), t) == item->groups.end())
                continue;
            // Starts true so that an empty list of wanted pairs accepts the item.
            bool match = true;
            for (const auto& [n, v] : wanted)
                match = match && item->userData[n] == v;
            if (match) list->Add(static_cast<cvo::ICvGraphic*>(item.Get()));
        }
        *out = list.Detach();
        return com::S_OK;
    }
    com::HResult Redraw(std::int32_t mode) override {
        log.push_back("redraw " + std::to_string(mode));
        return com::S_OK;
    }
    // The view's members.
    com::HResult GetEffect(std::int32_t e, com::Variant* out) override {
        // Symbol scaling is the one view effect answered. A negative symbolScaling makes that fail
        // too, while 0 is passed on as a value.
        if (e != cvo::cvViewSymbolScaling || symbolScaling < 0) return com::E_FAIL;
        *out = com::Variant(symbolScaling);
        return com::S_OK;
    }
    // Returns the upper left and lower right corners, with y growing upwards. Boxes (0, 0, 5, 10)
    // and (15, 2, 20, 8) give (0, 10) and (20, 0).
    com::HResult GetGraphicsBoundingBox(cvo::ICvGraphics* graphics, cvo::ICvPoint** ul,
                                        cvo::ICvPoint** lr) override {
        // The limits start inside out so that the first item replaces all four. An empty list
        // leaves them that way.
        double x0 = 1e300, y0 = 1e300, x1 = -1e300, y1 = -1e300;
        std::int32_t count = 0;
        graphics->Count(&count);
        for (std::int32_t i = 1; i <= count; ++i) {
            cvo::ICvGraphic* g = nullptr;
            graphics->GetItem(i, &g);
            // Valid because the lists come from this document and hold Items; a graphic of another
            // class must not be passed in.
            auto* item = static_cast<Item*>(g);
            x0 = std::min(x0, item->xmin);
            y0 = std::min(y0, item->ymin);
            x1 = std::max(x1, item->xmax);
            y1 = std::max(y1, item->ymax);
            // Released after the last read, since item is the same object as g.
            g->Release();
        }
        *ul = com::Make<testing::FakePoint>(x0, y1).Detach();
        *lr = com::Make<testing::FakePoint>(x1, y0).Detach();
        return com::S_OK;
    }
    using cvo::testing::StubDocumentType::GetDocument;
    com::HResult GetDocument(cvo::ICvDocument** out) override {
        *out = com::Ptr<cvo::ICvDocument>(this).Detach();
        return com::S_OK;
    }
    com::HResult UnselectAll() override {
        log.push_back("unselect all");
        return com::S_OK;
    }

    // The returned pointer stays good while types holds the entry: growth of the vector moves the
    // Ptrs, not the objects.
    Type* AddType(std::u16string n, std::int32_t graphicClass) {
        types.push_back(com::Make<Type>(*this, std::move(n), graphicClass));
        return types.back().Get();
    }
    // Coordinates are left, bottom, right, top. A second item with the same type and name is kept
    // in items but takes over the entry in byName.
    Item& Add(Type* t, std::u16string n, double x0, double y0, double x1, double y1) {
        items.push_back(com::Make<Item>(*this, t, std::move(n)));
        Item& item = *items.back();
        // The line break keeps the two parts apart: "AB" with "C" and "A" with "BC" would
        // otherwise share a key.
        byName[t->name + u'\n' + item.name] = &item;
        item.xmin = x0;
        item.ymin = y0;
        item.xmax = x1;
        item.ymax = y1;
        return item;
    }
    std::vector<com::Ptr<Type>> types;
    std::vector<com::Ptr<Item>> items;
    // Plain pointers into items, so both have to be cleared together.
    std::map<std::u16string, Item*> byName;
    Log log;
    double symbolScaling = 1;
    int byUserData = 0;
};

// Looks under the item's own type; groups are not consulted. If nothing is found the result is
// still S_OK and *out is untouched, so the caller must set it to null first.
inline com::HResult Type::GetGraphic(std::u16string_view n, cvo::ICvGraphic** out) {
    // Found by name as the object model finds it, not by walking the document.
    const auto found = doc.byName.find(name + u'\n' + std::u16string(n));
    if (found != doc.byName.end())
        *out = com::Ptr<cvo::ICvGraphic>(static_cast<cvo::ICvGraphic*>(found->second)).Detach();
    return com::S_OK;
}
inline com::HResult Item::GetDocument(cvo::ICvDocument** out) {
    *out = com::Ptr<cvo::ICvDocument>(&doc).Detach();
    return com::S_OK;
}
inline com::HResult Item::SetEffect(std::int32_t e, const com::Variant& v) {
    doc.log.push_back(Utf8(name) + " effect " + std::to_string(e) + " " + Show(v));
    return com::S_OK;
}
// Any mode other than cvAbsoluteMove is logged as a relative move: "move C to 10 5" against "move
// P by 1 2".
inline com::HResult Item::Moved(double x, double y, std::int32_t mode) {
    // Two %g numbers take at most 13 characters each, so the text fits well within 64.
    char text[64];
    std::snprintf(text, sizeof text, " %s %g %g", mode == cvo::cvAbsoluteMove ? "to" : "by", x, y);
    doc.log.push_back("move " + Utf8(name) + text);
    return com::S_OK;
}
inline com::HResult Item::Select(cvo::VariantBool) {
    doc.log.push_back("select " + Utf8(name));
    return com::S_OK;
}

// The workspace finds types by name in the one document.
struct Workspace final : com::Object<Workspace, cvo::testing::StubWorkspace> {
    explicit Workspace(Doc& doc) : doc(doc) {}
    // Names must match exactly, case included. With no match *out keeps its value and the call
    // still succeeds.
    com::HResult GetGraphicType(std::u16string_view n, cvo::ICvGraphicType** out) override {
        for (const auto& t : doc.types)
            if (t->name == n) *out = com::Ptr<cvo::ICvGraphicType>(t).Detach();
        return com::S_OK;
    }
    // Holds a single sink, so a second Advise replaces the first, and the cookie is 1 each time.
    com::HResult Advise(com::Ptr<cvo::ICvWorkspaceEvents> s, std::uint32_t* cookie) override {
        sink = s;
        *cookie = 1;
        return com::S_OK;
    }
    com::HResult Unadvise(std::uint32_t) override {
        sink = nullptr;
        return com::S_OK;
    }
    Doc& doc;
    // Null until Advise. Tests raise events by calling Invoke on it, as the fakes raise none
    // themselves.
    com::Ptr<cvo::ICvWorkspaceEvents> sink;
};

} // namespace vesk::tools::testing
