/*
 * Lets the plug-in read and change an open document through plain strings, numbers and vectors,
 * while the object model is called underneath. Graphics are looked up by name and kept in a cache,
 * which listing the names also fills, so a listing makes later lookups cheap. User data objects
 * are kept by name in the same way and serve all graphics. Failures of the object model do not
 * reach the caller as errors: reads give an empty result and writes are passed over. A small
 * archive class asks the same kind of document about its archive and deletes it.
 */
#include "cvo_document.h"

#include "cvo/collections.h"
#include "cvo/enums.h"
#include "cvo/graphics.h"
#include "om_calls.h"

#include <stdexcept>

namespace vesk::plugin {
namespace {

using cvo_calls::Check;
using cvo_calls::New;
using cvo_calls::TextOf;

std::u16string U(std::string_view text) {
    return text::FromUtf8(text);
}

// A failing read reads as nothing; the caller passes the item over.
template <typename F> auto Try(F f) -> decltype(f()) {
    try {
        return f();
    } catch (const std::exception&) {
        // The empty value depends on the lambda: no names for a list, nullopt for an optional, 0
        // for a write.
        return {};
    }
}

} // namespace

// Items are counted from 1. If the count cannot be read it stays 0, and the result is null as for
// a document without views.
com::Ptr<cvo::ICvView> FirstView(cvo::ICvDocument& document) {
    com::Ptr<cvo::ICvViews> views;
    if (com::Failed(document.GetViews(views.Put())) || !views) return nullptr;
    std::int32_t count = 0;
    views->Count(&count);
    com::Ptr<cvo::ICvView> view;
    if (count > 0) views->GetItem(1, view.Put());
    return view;
}

CvoSchemaDocument::CvoSchemaDocument(cvo::ICvDocument* document, cvo::ICvView* view)
    : document_(document), view_(view) {}

CvoSchemaDocument::~CvoSchemaDocument() = default;

std::optional<std::string> CvoSchemaDocument::Attribute(std::string_view name) const {
    std::u16string value;
    if (com::Failed(document_->GetAttributeValue(U(name), &value))) {
        com::TakeErrorInfo();
        return std::nullopt;
    }
    return text::ToUtf8(value);
}

// Lists the graphics of one class and caches each under its name. An item that cannot be fetched
// or named is left out and the rest still listed, but if the collection itself cannot be read the
// list is empty.
std::vector<std::string> CvoSchemaDocument::Names(std::int32_t graphic_class) const {
    return Try([&] {
        com::Ptr<cvo::ICvGraphics> graphics;
        Check(document_->GetGraphicsByClass(graphic_class, graphics.Put()),
              "the graphics cannot be read");
        std::int32_t count = 0;
        graphics->Count(&count);
        std::vector<std::string> names;
        names.reserve(static_cast<std::size_t>(count));
        for (std::int32_t k = 1; k <= count; ++k) {
            com::Ptr<cvo::ICvGraphic> graphic;
            std::u16string name;
            if (com::Failed(graphics->GetItem(k, graphic.Put())) || !graphic ||
                com::Failed(graphic->GetName(&name)))
                continue;
            names.push_back(text::ToUtf8(name));
            // A name already in the cache is overwritten, so of two graphics with the same name in
            // a listing the later one is kept.
            Found& found = found_[names.back()];
            found.node = graphic.As<cvo::ICvNode>();
            found.link = graphic.As<cvo::ICvLink>();
            // Moved last, since the node and link interfaces above are asked from this pointer.
            found.graphic = std::move(graphic);
        }
        return names;
    });
}

std::vector<std::string> CvoSchemaDocument::NodeNames() const {
    return Names(cvo::cvGraphicNode);
}

std::vector<std::string> CvoSchemaDocument::LinkNames() const {
    return Names(cvo::cvGraphicLink);
}

// Looks in the cache first, then asks the document for a node and only then for a link, so outside
// the cache a name borne by both gives the node. The returned pointer stays valid as the map
// grows, because growth does not move an unordered_map's elements and none are erased here.
const CvoSchemaDocument::Found* CvoSchemaDocument::Find(std::string_view name) const {
    std::string key(name);
    if (auto it = found_.find(key); it != found_.end()) return &it->second;
    const std::u16string wide = U(name);
    Found found;
    if (!com::Failed(document_->GetNode(wide, found.node.Put())) && found.node) {
        found.graphic = found.node.As<cvo::ICvGraphic>();
    } else if (!com::Failed(document_->GetLink(wide, found.link.Put())) && found.link) {
        found.graphic = found.link.As<cvo::ICvGraphic>();
    } else {
        com::TakeErrorInfo();
        return nullptr; // not kept: a graphic may come later
    }
    return &found_.emplace(std::move(key), std::move(found)).first->second;
}

com::Ptr<cvo::ICvGraphic> CvoSchemaDocument::Graphic(std::string_view name) const {
    const Found* f = Find(name);
    return f ? f->graphic : nullptr;
}

com::Ptr<cvo::ICvNode> CvoSchemaDocument::NodeOf(std::string_view name) const {
    const Found* f = Find(name);
    return f ? f->node : nullptr;
}

com::Ptr<cvo::ICvLink> CvoSchemaDocument::LinkOf(std::string_view name) const {
    const Found* f = Find(name);
    return f ? f->link : nullptr;
}

// Gives the object that stands for one user data name, making it on first use. It can throw, so
// callers run it inside Try. The object enters the map only after it has been named, so a failed
// naming leaves nothing behind and the next call tries again.
cvo::ICvUserData* CvoSchemaDocument::UserDataObject(std::string_view name) const {
    auto it = user_data_.find(name);
    if (it == user_data_.end()) {
        auto object = New<cvo::ICvUserData>(cvo::kCvUserDataClass);
        Check(object->PutName(U(name)), "the user data cannot be named");
        it = user_data_.emplace(std::string(name), std::move(object)).first;
    }
    return it->second.Get();
}

// A graphic that is not found and a value that cannot be read both give nullopt.
std::optional<std::string> CvoSchemaDocument::UserData(std::string_view graphic,
                                                       std::string_view name) const {
    return Try([&]() -> std::optional<std::string> {
        com::Ptr<cvo::ICvGraphic> g = Graphic(graphic);
        if (!g) return std::nullopt;
        com::Variant value;
        Check(g->GetUserDataValue(UserDataObject(name), &value), "the user data cannot be read");
        return TextOf(value);
    });
}

void CvoSchemaDocument::SetUserData(std::string_view graphic, std::string_view name,
                                    std::string value) {
    Try([&] {
        if (com::Ptr<cvo::ICvGraphic> g = Graphic(graphic))
            Check(g->SetUserDataValue(UserDataObject(name), com::Variant(U(value))),
                  "the user data cannot be written");
        // Try returns an empty value on failure, which a void lambda would not allow, so this one
        // returns a number nobody reads.
        return 0;
    });
}

// The position is required, so failing to read either coordinate gives nullopt. The rotation is
// optional: it keeps its default unless the effect is set, can be read and converts to a double.
std::optional<NodePlace> CvoSchemaDocument::Node(std::string_view name) const {
    com::Ptr<cvo::ICvNode> node = NodeOf(name);
    if (!node) return std::nullopt;
    NodePlace place;
    if (com::Failed(node->GetX(&place.x)) || com::Failed(node->GetY(&place.y))) {
        com::TakeErrorInfo();
        return std::nullopt;
    }
    cvo::VariantBool set = 0;
    com::Variant angle, real;
    if (!com::Failed(node->IsEffectSet(cvo::cvNodeRotation, &set)) && set != 0 &&
        !com::Failed(node->GetEffect(cvo::cvNodeRotation, &angle)) &&
        !com::Failed(com::ChangeType(angle, com::VarType::R8, real)))
        place.rotation = real.RealValue();
    return place;
}

void CvoSchemaDocument::MoveNode(std::string_view name, double x, double y) {
    if (com::Ptr<cvo::ICvNode> node = NodeOf(name))
        node->Move(x, y, cvo::cvDeleteLinkPoints, cvo::cvAbsoluteMove);
    // Taken whether or not the move worked, so a failure leaves no error info behind for a later
    // call.
    com::TakeErrorInfo();
}

void CvoSchemaDocument::SetNodeRotation(std::string_view name, double angle) {
    if (com::Ptr<cvo::ICvNode> node = NodeOf(name))
        node->SetEffect(cvo::cvNodeRotation, com::Variant(angle));
    com::TakeErrorInfo();
}

// A link without points gives an empty vector, while a missing link gives nullopt. One unreadable
// point also gives nullopt, so a caller never gets part of a path.
std::optional<std::vector<Vertex>> CvoSchemaDocument::LinkVertices(std::string_view name) const {
    return Try([&]() -> std::optional<std::vector<Vertex>> {
        com::Ptr<cvo::ICvLink> link = LinkOf(name);
        if (!link) return std::nullopt;
        com::Ptr<cvo::ICvPoints> points;
        Check(link->GetPoints(nullptr, points.Put()), "the link's points cannot be read");
        std::vector<Vertex> vertices;
        std::int32_t count = 0;
        if (points) points->Count(&count);
        for (std::int32_t k = 1; k <= count; ++k) {
            com::Ptr<cvo::ICvPoint> p;
            Check(points->GetItem(k, p.Put()), "a point cannot be read");
            Vertex v;
            p->GetX(&v.x);
            p->GetY(&v.y);
            vertices.push_back(v);
        }
        return vertices;
    });
}

// An empty list removes all the link's points. Any other list is added at positions 1, 2, 3 and so
// on, and removes nothing itself. If one point fails, those before it stay and those after it are
// not added.
void CvoSchemaDocument::AddLinkVertices(std::string_view name,
                                        const std::vector<Vertex>& vertices) {
    Try([&] {
        com::Ptr<cvo::ICvLink> link = LinkOf(name);
        if (!link) return 0;
        if (vertices.empty()) Check(link->RemoveAllPoints(), "the link's points cannot be removed");
        std::int32_t number = 0;
        for (const Vertex& v : vertices) {
            auto point = New<cvo::ICvPoint>(cvo::kCvPointClass);
            point->PutX(v.x);
            point->PutY(v.y);
            Check(link->AddPoint(++number, point.Get()), "a point cannot be added");
        }
        return 0;
    });
}

ViewScalings CvoSchemaDocument::Scalings() const {
    ViewScalings scalings;
    if (!view_) return scalings;
    // The two scalings are read independently: if the label's cannot be read or converted, it
    // keeps its default and the symbol's is still read.
    for (auto [effect, value] : {std::pair{cvo::cvViewLabelScaling, &scalings.label},
                                 std::pair{cvo::cvViewSymbolScaling, &scalings.symbol}}) {
        com::Variant v, real;
        if (!com::Failed(view_->GetEffect(effect, &v)) &&
            !com::Failed(com::ChangeType(v, com::VarType::R8, real)))
            *value = real.RealValue();
    }
    com::TakeErrorInfo();
    return scalings;
}

// Without a view there is nothing to set. Otherwise both values are written, the second even if
// the first fails.
void CvoSchemaDocument::SetScalings(const ViewScalings& scalings) {
    if (!view_) return;
    view_->SetEffect(cvo::cvViewLabelScaling, com::Variant(scalings.label));
    view_->SetEffect(cvo::cvViewSymbolScaling, com::Variant(scalings.symbol));
    com::TakeErrorInfo();
}

// Starts from 0, so a call that fails without setting the flag reads as no archive.
bool CvoArchive::Exists() const {
    cvo::VariantBool exists = 0;
    document_->IsArchiveExist(&exists);
    return exists != 0;
}

void CvoArchive::Delete() {
    document_->DeleteArchive();
}

} // namespace vesk::plugin
