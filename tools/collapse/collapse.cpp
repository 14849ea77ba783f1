/*
 * Folds a set of graphics into one receiving node by moving links and hiding what is left over.
 * CollapseOnNode checks its inputs and reads the receiving node's name once, CollapseSet sorts the
 * graphics into links and nodes, and CollapseNode does the work for one node. A link leads back
 * into CollapseSet with its two end nodes. The steps run through Try, and one failure counter is
 * passed by reference down the whole path, so a failed step adds to the total and the work goes
 * on.
 */
#include "collapse/collapse.h"

#include "containers/graphic_reads.h"
#include "cvo/enums.h"
#include "errors/call_failure.h"

namespace vesk::tools {
namespace {

// Runs one step; a failure is counted and forgotten.
template <typename F> void Try(std::int32_t& failures, F&& f) {
    if (!Quietly(f)) ++failures;
    // Clears the error information of a failed step, so that it does not outlive a call that
    // reports failures by count.
    com::TakeErrorInfo();
}

// Called inside Try in all places, so that a failed Check is counted there.
std::u16string NodeName(cvo::ICvNode* node) {
    std::u16string name;
    Check(node->GetName(&name));
    return name;
}

// The links of the node on one side, or none when they cannot be read.
std::vector<com::Ptr<cvo::ICvLink>> LinksOf(cvo::ICvNode* node, std::int32_t side,
                                            std::int32_t& failures) {
    // Filled by the last statement of the step, so an earlier failure leaves it empty and the
    // caller's loop has nothing to do.
    std::vector<com::Ptr<cvo::ICvLink>> links;
    Try(failures, [&] {
        cvo::ICvLinks* raw = nullptr;
        Check(node->GetIncidentLinks(side, &raw));
        // GetIncidentLinks hands over a reference in raw; the smart pointer takes it and releases
        // it when the step ends.
        const auto list = Adopt(raw);
        links = ItemsOf(list.Get());
    });
    return links;
}

} // namespace

void Collapse::CollapseNode(cvo::ICvNode* node, cvo::ICvNode* receiving,
                            const std::u16string& receivingName, std::int32_t& failures) {
    struct Side {
        std::int32_t incident;
        bool origin; // the end that moves to the receiving node
    };
    // The links of the second side are read after the first side has been moved, which matters for
    // a link from a node N to itself. The first pass makes it run from the receiving node R to N,
    // and its other end is still N, so it stays visible. The second pass finds it by its
    // extremity, moves that end to R too, sees R at both ends and hides it.
    for (const Side side : {Side{cvo::cvOriginNode, true}, Side{cvo::cvExtremityNode, false}}) {
        for (const auto& link : LinksOf(node, side.incident, failures)) {
            Try(failures, [&] {
                Check(side.origin ? link->PutRefFromNode(receiving)
                                  : link->PutRefToNode(receiving));
            });
            // Runs after the move and looks at the end that was not moved: if that is the
            // receiving node, the link now starts and ends there and is hidden.
            Try(failures, [&] {
                cvo::ICvNode* raw = nullptr;
                Check(side.origin ? link->GetToNode(&raw) : link->GetFromNode(&raw));
                // A link with nothing at its other end cannot be a loop; leaving early here is not
                // counted as a failure.
                if (raw == nullptr) return;
                // Nodes are compared by name and not by pointer.
                if (NodeName(Adopt(raw).Get()) != receivingName) return;
                const auto graphic = Query<cvo::ICvGraphic>(link.Get());
                if (graphic) Check(graphic->Undisplay(0));
            });
        }
    }
    Try(failures, [&] {
        const auto graphic = Query<cvo::ICvGraphic>(node);
        if (graphic) Check(graphic->Undisplay(0));
    });
}

void Collapse::CollapseSet(cvo::ICvGraphics* graphics, cvo::ICvNode* receiving,
                           const std::u16string& receivingName, std::int32_t& failures) {
    std::vector<com::Ptr<cvo::ICvGraphic>> items;
    // The set is copied into a list before anything is moved or hidden, so the changes below do
    // not disturb the loop.
    Try(failures, [&] { items = ItemsOf(graphics); });
    for (const auto& g : items) {
        std::int32_t graphicClass = 0;
        Try(failures, [&] { graphicClass = ClassOf(g.Get()); });
        if (graphicClass == cvo::cvGraphicLink) {
            Try(failures, [&] {
                const auto link = Query<cvo::ICvLink>(g.Get());
                if (!link) return;
                // The new set holds the link's end nodes and no links, so the recursion does not
                // go on from link to link. The ends are read now, not up front: if an earlier item
                // already moved one to the receiving node, that end is recognised below and
                // skipped.
                auto ends = NewGraphics();
                cvo::ICvNode *from = nullptr, *to = nullptr;
                Check(link->GetFromNode(&from));
                const auto origin = Adopt(from);
                Check(link->GetToNode(&to));
                const auto extremity = Adopt(to);
                for (cvo::ICvNode* end : {origin.Get(), extremity.Get()})
                    if (const auto asGraphic = Query<cvo::ICvGraphic>(end))
                        Check(ends->Add(asGraphic.Get()));
                CollapseSet(ends.Get(), receiving, receivingName, failures);
            });
        } else if (graphicClass == cvo::cvGraphicNode) {
            const auto node = Query<cvo::ICvNode>(g.Get());
            if (!node) continue;
            // The receiving node stays as it is, whatever the set holds.
            bool isReceiving = false;
            Try(failures, [&] {
                const auto receivingGraphic = Query<cvo::ICvGraphic>(receiving);
                // Name and type must both match. The null test comes before TypeNameOf because &&
                // stops at the first false, so the receiving graphic is not used when it is
                // missing.
                isReceiving = NodeName(node.Get()) == receivingName && receivingGraphic &&
                              TypeNameOf(g.Get()) == TypeNameOf(receivingGraphic.Get());
            });
            if (!isReceiving) CollapseNode(node.Get(), receiving, receivingName, failures);
        }
    }
}

std::int32_t Collapse::CollapseOnNode(cvo::ICvGraphics* graphics, cvo::ICvNode* receiving) {
    // Without a workspace, a set or a receiving node nothing is tried, so the answer is 0 as well.
    if (!workspace_ || graphics == nullptr || receiving == nullptr) return 0;
    std::int32_t failures = 0;
    std::u16string receivingName;
    Try(failures, [&] { receivingName = NodeName(receiving); });
    CollapseSet(graphics, receiving, receivingName, failures);
    return failures;
}

const com::DispatchTable<Collapse>& Collapse::Table() {
    using Args = std::span<const com::Variant>;
    static const com::DispatchTable<Collapse> table = {
        {u"Initialize",
         [](Collapse& self, Args args, com::Variant*) {
             if (args.size() != 1) return com::DISP_E_BADPARAMCOUNT;
             // An argument that holds no object clears the workspace, after which CollapseOnNode
             // does nothing and answers 0.
             self.Initialize(args[0].Object() != nullptr
                                 ? Query<cvo::ICvWorkspace>(args[0].Object())
                                 : nullptr);
             return com::S_OK;
         }},
        {u"CollapseOnNode",
         [](Collapse& self, Args args, com::Variant* out) {
             if (args.size() != 2) return com::DISP_E_BADPARAMCOUNT;
             const auto graphics =
                 args[0].Object() != nullptr ? Query<cvo::ICvGraphics>(args[0].Object()) : nullptr;
             const auto node =
                 args[1].Object() != nullptr ? Query<cvo::ICvNode>(args[1].Object()) : nullptr;
             const std::int32_t failures = self.CollapseOnNode(graphics.Get(), node.Get());
             // Failed steps show up only in this number; the call itself still answers S_OK.
             if (out != nullptr) *out = com::Variant(failures);
             return com::S_OK;
         }},
    };
    return table;
}

} // namespace vesk::tools
