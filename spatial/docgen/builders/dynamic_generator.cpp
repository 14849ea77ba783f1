#include "builders/dynamic_generator.h"

#include "cvo_calls.h"
#include "cvo_host.h"
#include "host.h"
#include "report.h"

#include "platform/com/collection.h"

#include <unordered_map>

namespace vesk::spatial::docgen {

struct DynamicGenerator::Walk {
    cvo::ICvDocument& document;
    std::u16string documentName;
    const gis::Network& net;
    Names handled;
    com::Ptr<cvo::ICvGraphicType> nodeType, linkType;
};

namespace {

std::u16string NameOf(std::u16string_view document, gis::ElementId eid) {
    return std::u16string(document) + u"-" + text::FromUtf8(std::to_string(eid));
}

void SetData(cvo::ICvGraphic& g, std::u16string_view name, const com::Variant& value) {
    auto data = New<cvo::ICvUserData>(cvo::kCvUserDataClass);
    Check(data->PutName(name), "the user data cannot be named");
    Check(g.SetUserDataValue(data.Get(), value), "the user data cannot be set");
}

// FCID and FOID; VALIDE "VALID" first when asked. A graphic an earlier population hid is shown.
template <typename G> void Mark(G& graphic, const gis::Element& e, bool valid) {
    const auto asGraphic = com::Ptr<G>(&graphic).template As<cvo::ICvGraphic>();
    if (!asGraphic) throw std::runtime_error("the object is no graphic");
    cvo::ICvGraphic& g = *asGraphic;
    if (valid) {
        SetData(g, u"VALIDE", com::Variant(u"VALID"));
        Check(g.Display(com::kVariantTrue), "the graphic cannot be shown");
    }
    SetData(g, u"FCID", com::Variant(static_cast<std::int32_t>(e.class_id)));
    SetData(g, u"FOID", com::Variant(static_cast<std::int32_t>(e.oid)));
}

// Whether the graphic carries VALIDE "NOT_VALID": a selection population marked it and did not
// find its feature selected, so hid it.
template <typename G> bool IsMarkedNotValid(G& graphic) {
    const auto g = com::Ptr<G>(&graphic).template As<cvo::ICvGraphic>();
    if (!g) return false;
    auto data = New<cvo::ICvUserData>(cvo::kCvUserDataClass);
    Check(data->PutName(u"VALIDE"), "the user data cannot be named");
    com::Variant value;
    if (com::Failed(g->GetUserDataValue(data.Get(), &value))) {
        com::TakeErrorInfo();
        return false;
    }
    return value.Type() == com::VarType::Bstr && value.Text() == u"NOT_VALID";
}

com::Ptr<cvo::ICvPoint> Position(cvo::ICvNode& node) {
    auto p = New<cvo::ICvPoint>(cvo::kCvPointClass);
    double x = 0, y = 0;
    Check(node.GetX(&x), "the node's position cannot be read");
    Check(node.GetY(&y), "the node's position cannot be read");
    p->PutX(x);
    p->PutY(y);
    return p;
}

bool IsJunctionKind(gis::FeatureType t) {
    return t == gis::FeatureType::SimpleJunction || t == gis::FeatureType::ComplexJunction;
}

} // namespace

DynamicGenerator::DynamicGenerator(com::Ptr<cvo::ICvWorkspace> workspace,
                                   gis::Application* application)
    : workspace_(std::move(workspace)), builder_(workspace_.As<cvo::ICvWorkspaceBuilder>()),
      application_(application) {}

std::u16string DynamicGenerator::GetDocTypeName() const {
    return docTypeName_.empty() ? std::u16string(kDynamicDocType) : docTypeName_;
}

gis::CancelTracker DynamicGenerator::NewTracker() const {
    return cancelTracker ? cancelTracker() : gis::CancelTracker();
}

std::u16string DynamicGenerator::Text(std::int32_t message) const {
    std::u16string text;
    workspace_->LoadString(message, &text);
    return text;
}

com::Ptr<cvo::ICvGraphicType> DynamicGenerator::Prepare(std::u16string_view name, std::int32_t cls,
                                                        cvo::ICvDocument& document) {
    com::Ptr<cvo::ICvGraphicType> type;
    Check(workspace_->GetGraphicType(name, type.Put()), "the graphic type cannot be read");
    if (!type) {
        Check(builder_->CreateGraphicType(name, cls, nullptr, com::kVariantTrue, type.Put()),
              "the graphic type cannot be made");
        if (!type) throw std::runtime_error("the graphic type was not made");
    }
    com::Ptr<cvo::ICvDocumentType> docType;
    Check(document.GetType(docType.Put()), "the document's type cannot be read");
    if (docType && !IsExistAssociation(*builder_, *docType, *type)) {
        com::Ptr<cvo::ICvAssociation> a;
        Check(builder_->CreateAssociation(docType.Get(), type.Get(), a.Put()),
              "the association cannot be made");
    }
    return type;
}

com::Ptr<cvo::ICvNode> DynamicGenerator::Node(Walk& w, gis::ElementId junction, bool create,
                                              bool valid) {
    const std::u16string name = NameOf(w.documentName, junction);
    com::Ptr<cvo::ICvNode> node;
    // A name held by an engine object without graphic answers "Node not found": no node.
    if (com::Failed(w.document.GetNode(name, node.Put()))) {
        com::TakeErrorInfo();
        node = nullptr;
    }
    if (!node && create) {
        if (!w.nodeType) w.nodeType = Prepare(kDynamicNodeType, kGraphicNode, w.document);
        const gis::Point p = w.net.JunctionPoint(junction);
        Check(
            w.document.CreateNode(w.nodeType.Get(), name, p.x, p.y, com::kVariantTrue, node.Put()),
            "the node cannot be made");
        if (!node) throw std::runtime_error("the node was not made");
        w.handled.insert(name);
        Mark(*node, w.net.At(junction, gis::ElementType::Junction), valid);
    }
    return node;
}

void DynamicGenerator::PopulateDocumentFromLastTraceTask(cvo::ICvDocument* document) {
    constexpr std::u16string_view prefix =
        u"Class CvSchematicDynamic::PopulateDocumentFromLastTraceTask : ";
    gis::CancelTracker tracker = NewTracker();
    if (document == nullptr) return;
    try {
        auto* ext = application_ == nullptr
                        ? nullptr
                        : dynamic_cast<gis::TraceExtension*>(
                              application_->FindExtension(gis::kTraceExtensionId));
        if (ext == nullptr) throw std::runtime_error("the network analysis is not available");
        const gis::TraceResult* result = ext->LastResult();
        if (result == nullptr) return;
        std::u16string name;
        Check(document->GetName(&name), "the document's name cannot be read");
        Walk w{*document, name, ext->CurrentNetwork(), {}, nullptr, nullptr};
        gis::ProgressIndicator& progress = application_->Progress();
        if (result->junctions) {
            progress.SetRange(0, static_cast<int>(result->junctions->size()));
            progress.SetMessage(text::ToUtf8(Text(kNodesText)));
            progress.SetPosition(0);
            progress.Show();
            for (const gis::ElementId eid : *result->junctions) {
                if (!tracker.Continue()) break;
                const std::u16string node = NameOf(name, eid);
                if (w.handled.insert(node).second) {
                    com::Ptr<cvo::ICvNode> n = Node(w, eid, false, false);
                    if (!n) {
                        n = Node(w, eid, true, false);
                        Check(n->PutRefInitialPosition(Position(*n).Get()),
                              "the initial position cannot be set");
                    }
                }
                progress.Step();
            }
            progress.Hide();
        }
        if (!result->edges) return;
        // The traced junctions once, not a walk of the list per edge end.
        const std::unordered_set<gis::ElementId> traced(
            result->junctions ? result->junctions->begin() : result->edges->end(),
            result->junctions ? result->junctions->end() : result->edges->end());
        progress.SetRange(0, static_cast<int>(result->edges->size()));
        progress.SetMessage(text::ToUtf8(Text(kLinksText)));
        progress.SetPosition(0);
        progress.Show();
        for (const gis::ElementId eid : *result->edges) {
            if (!tracker.Continue()) break;
            const auto [from, to] = w.net.EdgeEnds(eid);
            bool fromMissing = false, toMissing = false;
            if (buildMode_ != 3) {
                fromMissing = !traced.contains(from);
                if (to != from) toMissing = !traced.contains(to);
            }
            if ((fromMissing || toMissing) && buildMode_ == 2) {
                progress.Step();
                continue;
            }
            if (!w.linkType) w.linkType = Prepare(kDynamicLinkType, kGraphicLink, *document);
            com::Ptr<cvo::ICvNode> a = Node(w, from, false, false);
            com::Ptr<cvo::ICvNode> b = Node(w, to, false, false);
            const std::u16string linkName = NameOf(name, eid);
            w.handled.insert(linkName);
            com::Ptr<cvo::ICvLink> link;
            Check(document->GetLink(linkName, link.Put()), "the link cannot be looked up");
            com::Ptr<cvo::ICvPoints> points(new com::Collection<cvo::ICvPoints>);
            const bool created = !link;
            if (created) {
                Check(document->CreateLink(w.linkType.Get(), linkName, a.Get(), b.Get(), 0, 0,
                                           com::kVariantTrue, link.Put()),
                      "the link cannot be made");
                if (!link) throw std::runtime_error("the link was not made");
                if (a) points->Add(Position(*a).Get());
                if (b) points->Add(Position(*b).Get());
                Mark(*link, w.net.At(eid, gis::ElementType::Edge), false);
            }
            if (buildMode_ == 1) {
                for (const bool fromEnd : {true, false}) {
                    if (fromEnd ? !fromMissing : !toMissing) continue;
                    com::Ptr<cvo::ICvNode> n = Node(w, fromEnd ? from : to, true, false);
                    points->Add(Position(*n).Get());
                    Check(fromEnd ? link->PutRefFromNode(n.Get()) : link->PutRefToNode(n.Get()),
                          "the link's end cannot be set");
                }
            }
            // A link that existed keeps its initial points unless this step made some.
            std::int32_t count = 0;
            points->Count(&count);
            if (created || count > 0)
                Check(link->PutRefInitialPoints(points.Get()), "the initial points cannot be set");
            progress.Step();
        }
        progress.Hide();
    } catch (const std::exception& e) {
        Report(prefix, e.what());
    }
}

bool DynamicGenerator::EdgeElement(Walk& w, gis::ElementId eid, bool valid) {
    const gis::Element& edge = w.net.At(eid, gis::ElementType::Edge);
    const auto [from, to] = w.net.EdgeEnds(eid);
    const gis::Element& fe = w.net.At(from, gis::ElementType::Junction);
    const gis::Element& te = w.net.At(to, gis::ElementType::Junction);
    com::Ptr<cvo::ICvPoints> points(new com::Collection<cvo::ICvPoints>);
    com::Ptr<cvo::ICvNode> a = Node(w, from, false, valid);
    com::Ptr<cvo::ICvNode> b = Node(w, to, false, valid);
    // An end node this selection hid (its junction is not selected) counts as missing: build
    // mode 1 shows it again, mode 2 makes no link to it.
    const bool fromHidden = valid && a && IsMarkedNotValid(*a);
    const bool toHidden = valid && b && IsMarkedNotValid(*b);
    bool fromMissing = !a || fromHidden, toMissing = !b || toHidden;
    for (cvo::ICvNode* n : {fromHidden ? nullptr : a.Get(), toHidden ? nullptr : b.Get()}) {
        if (n == nullptr) continue;
        auto p = Position(*n);
        Check(n->PutRefInitialPosition(p.Get()), "the initial position cannot be set");
        points->Add(p.Get());
    }
    if (fe.class_id == te.class_id && fe.oid == te.oid) toMissing = false;
    if ((fromMissing || toMissing) && buildMode_ == 2) return false;
    if (!w.linkType) w.linkType = Prepare(kDynamicLinkType, kGraphicLink, w.document);
    const std::u16string linkName = NameOf(w.documentName, eid);
    com::Ptr<cvo::ICvLink> link;
    Check(w.document.GetLink(linkName, link.Put()), "the link cannot be looked up");
    const bool created = !link;
    if (created) {
        Check(w.document.CreateLink(w.linkType.Get(), linkName, a.Get(), b.Get(), 0, 0,
                                    com::kVariantTrue, link.Put()),
              "the link cannot be made");
        if (!link) throw std::runtime_error("the link was not made");
    }
    w.handled.insert(linkName);
    Mark(*link, edge, valid);
    if (buildMode_ == 1) {
        for (const bool fromEnd : {true, false}) {
            if (fromEnd ? !fromMissing : !toMissing) continue;
            const gis::ElementId end = fromEnd ? from : to;
            const bool found = fromEnd ? a != nullptr : b != nullptr;
            com::Ptr<cvo::ICvNode> n = Node(w, end, true, valid);
            if (found) {
                w.handled.insert(NameOf(w.documentName, end));
                Mark(*n, w.net.At(end, gis::ElementType::Junction), valid);
            }
            auto p = Position(*n);
            Check(n->PutRefInitialPosition(p.Get()), "the initial position cannot be set");
            points->Add(p.Get());
            Check(fromEnd ? link->PutRefFromNode(n.Get()) : link->PutRefToNode(n.Get()),
                  "the link's end cannot be set");
        }
    }
    // Found or made, the link starts again from where its ends are now.
    Check(link->PutRefInitialPoints(points.Get()), "the initial points cannot be set");
    return true;
}

void DynamicGenerator::InsertJunction(Walk& w, const gis::Feature& f) {
    try {
        const gis::ElementId eid = w.net.Eid(f.class_id, f.oid, -1, gis::ElementType::Junction);
        if (eid == 0) return;
        com::Ptr<cvo::ICvNode> n = Node(w, eid, false, true);
        if (!n) {
            n = Node(w, eid, true, true);
            Check(n->PutRefInitialPosition(Position(*n).Get()),
                  "the initial position cannot be set");
        } else {
            w.handled.insert(NameOf(w.documentName, eid));
            Mark(*n, w.net.At(eid, gis::ElementType::Junction), true);
        }
    } catch (const std::exception& e) {
        Report(u"Class CvSchematicDynamic::InsertJunction : ", e.what());
    }
}

void DynamicGenerator::InsertEdge(Walk& w, const gis::Feature& f) {
    try {
        const gis::ElementId eid = w.net.Eid(f.class_id, f.oid, -1, gis::ElementType::Edge);
        if (eid != 0) EdgeElement(w, eid, true);
    } catch (const std::exception& e) {
        Report(u"Class CvSchematicDynamic::InsertEdge : ", e.what());
    }
}

void DynamicGenerator::InsertComplexEdge(Walk& w, const gis::Feature& f) {
    try {
        // Build mode 2 goes on with the next element: one without both ends does not end the
        // others.
        for (const gis::ElementId eid : w.net.ComplexEdge(f.class_id, f.oid))
            EdgeElement(w, eid, true);
    } catch (const std::exception& e) {
        Report(u"Class CvSchematicDynamic::InsertComplexEdge : ", e.what());
    }
}

void DynamicGenerator::PopulateDocumentFromSelection(cvo::ICvDocument* document) {
    constexpr std::u16string_view prefix =
        u"Class CvSchematicDynamic::PopulateDocumentFromSelection : ";
    gis::CancelTracker tracker = NewTracker();
    if (document == nullptr || application_ == nullptr) return;
    try {
        const gis::Network* net = application_->Document().Data().GetNetwork();
        if (net == nullptr) return;
        std::u16string name;
        Check(document->GetName(&name), "the document's name cannot be read");
        Walk w{*document, name, *net, {}, nullptr, nullptr};
        gis::Map& map = application_->Document().ActiveMap();
        gis::ProgressIndicator& progress = application_->Progress();
        for (const bool nodes : {true, false}) {
            const std::size_t count = map.SelectionCount();
            if (count == 0) break;
            com::Ptr<cvo::ICvGraphics> graphics;
            Check(document->GetGraphics(graphics.Put()), "the graphics cannot be read");
            const std::int32_t cls = nodes ? kGraphicNode : kGraphicLink;
            InitUserData(*graphics, cls);
            progress.SetRange(0, static_cast<int>(count));
            progress.SetMessage(text::ToUtf8(Text(nodes ? kNodesText : kLinksText)));
            progress.SetPosition(0);
            progress.Show();
            gis::SelectionCursor cursor = map.Selected();
            // A cancel ends this pass only: its hiding still runs, and the link pass asks again.
            while (tracker.Continue()) {
                const std::optional<gis::Feature> f = cursor.Next();
                if (!f) break;
                const gis::FeatureClass* fc =
                    application_->Document().Data().ClassById(f->class_id);
                const gis::FeatureType kind = fc ? fc->Info().type : gis::FeatureType::Simple;
                if (f->HasOid()) {
                    if (nodes && IsJunctionKind(kind)) InsertJunction(w, *f);
                    if (!nodes && kind == gis::FeatureType::SimpleEdge) InsertEdge(w, *f);
                    if (!nodes && kind == gis::FeatureType::ComplexEdge) InsertComplexEdge(w, *f);
                }
                progress.Step();
            }
            progress.Hide();
            Check(document->GetGraphics(graphics.Put()), "the graphics cannot be read");
            DeleteGraphics(*graphics, cls);
        }
    } catch (const std::exception& e) {
        Report(prefix, e.what());
    }
}

void DynamicGenerator::AddGraphicObjects(bool fromSelection, cvo::ICvDocument* document) {
    if (!fromSelection || document == nullptr || application_ == nullptr) return;
    try {
        const gis::Network* net = application_->Document().Data().GetNetwork();
        if (net == nullptr) return;
        std::u16string name;
        Check(document->GetName(&name), "the document's name cannot be read");
        Walk w{*document, name, *net, {}, nullptr, nullptr};
        gis::Map& map = application_->Document().ActiveMap();
        for (const bool nodes : {true, false}) {
            gis::SelectionCursor cursor = map.Selected();
            while (auto f = cursor.Next()) {
                const gis::FeatureClass* fc =
                    application_->Document().Data().ClassById(f->class_id);
                if (fc == nullptr || !f->HasOid()) continue;
                const gis::FeatureType kind = fc->Info().type;
                const bool junction = IsJunctionKind(kind);
                if (junction != nodes) continue;
                const gis::ElementId eid =
                    net->Eid(f->class_id, f->oid, -1,
                             junction ? gis::ElementType::Junction : gis::ElementType::Edge);
                com::Ptr<cvo::ICvGraphic> shown;
                if (junction) {
                    com::Ptr<cvo::ICvNode> n;
                    document->GetNode(NameOf(name, eid), n.Put());
                    // One a selection population hid is not shown: it is inserted again.
                    if (!n || IsMarkedNotValid(*n)) InsertJunction(w, *f);
                } else {
                    com::Ptr<cvo::ICvLink> l;
                    document->GetLink(NameOf(name, eid), l.Put());
                    if (l && !IsMarkedNotValid(*l)) continue;
                    if (kind == gis::FeatureType::SimpleEdge) InsertEdge(w, *f);
                    if (kind == gis::FeatureType::ComplexEdge) InsertComplexEdge(w, *f);
                }
            }
        }
    } catch (const std::exception& e) {
        Report(u"Class CvSchematicDynamic::AddGraphicObjects : ", e.what());
    }
}

void DynamicGenerator::DeleteDocument(cvo::ICvDocument* document) {
    if (document == nullptr) return;
    try {
        Check(document->DeleteArchive(), "the archive cannot be deleted");
        for (const std::int32_t cls : {kGraphicLink, kGraphicNode}) {
            com::Ptr<cvo::ICvGraphics> graphics;
            Check(document->GetGraphicsByClass(cls, graphics.Put()), "the graphics cannot be read");
            std::int32_t n = 0;
            if (graphics) graphics->Count(&n);
            for (std::int32_t i = 1; i <= n; ++i) {
                com::Ptr<cvo::ICvGraphic> g;
                Check(graphics->GetItem(i, g.Put()), "a graphic cannot be read");
                Check(g->Undisplay(com::kVariantTrue), "a graphic cannot be hidden");
            }
        }
    } catch (const std::exception& e) {
        Report(u"Class CvSchematicDynamic::DeleteDocument : ", e.what());
    }
}

bool DynamicGenerator::DeleteGraphicObject(cvo::ICvGraphic* graphic) {
    if (graphic == nullptr) return false;
    if (com::Failed(graphic->Unselect(com::kVariantTrue))) {
        com::TakeErrorInfo();
        return false;
    }
    return true;
}

} // namespace vesk::spatial::docgen
