// A picture of a space that has no window: what its next display would show, drawn on the
// selected device. Nothing is on a screen, so the statuses stay as they were and the next
// display still draws everything.
#include <vector>

#include "display/interaction/draw_queue.h"
#include "display/interaction/space_redraw.h"
#include "display/render/background_images.h"
#include "graph/graphic_status.h"
#include "graph/graphic_status_chain.h"
#include "store/store.h"

namespace vesk {
namespace {

struct Kept {
    Record* graphic;
    int status;
    std::vector<std::pair<Record*, int>> labels;
    Record* mark;
    int markStatus;
};

bool Shown(int status) {
    return status == kGraphicDisplayed || status == kGraphicNew || status == kGraphicModified ||
           status == kGraphicRefreshed;
}

} // namespace

void DrawSpacePicture(Record* space) {
    if (space == nullptr) return;
    std::vector<Kept> kept;
    ForEachMember(R_ESPACE_OBJGRAPH, space, [&](Record* g) {
        const int status = GetGraphicStatus(g);
        if (!Shown(status)) return;
        Kept k{g, status, {}, FirstMemberOrNull(R_OBJGRAPH_SELECTGRAPH, g), 0};
        ForEachMember(R_OBJGRAPH_TEXTEGRAPH, g, [&](Record* l) {
            k.labels.emplace_back(l, RecGetInt(l, A_TEXTEGRAPH_STATUT));
        });
        if (k.mark != nullptr) k.markStatus = RecGetInt(k.mark, A_SELECTGRAPH_STATUT);
        kept.push_back(std::move(k));
        QueueGraphicForDrawing(g);
    });
    DrawSpaceBackgroundImages(space);
    DrawQueuedGraphics(space);
    for (const Kept& k : kept) {
        RecSetInt(k.graphic, A_OBJGRAPH_STATUT, k.status);
        RecSetInt(k.graphic, A_OBJGRAPH_NUM, 0);
        for (const auto& [label, status] : k.labels)
            RecSetInt(label, A_TEXTEGRAPH_STATUT, status);
        if (k.mark != nullptr) RecSetInt(k.mark, A_SELECTGRAPH_STATUT, k.markStatus);
    }
}

} // namespace vesk
