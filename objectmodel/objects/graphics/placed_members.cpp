#include "placed_members.h"

#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "graphic_factories.h"
#include "graphics_layers.h"
#include "vesk/vesk.h"

#include <array>

namespace vesk::cvo::placed {
namespace {

namespace docs = documents;

// Enough for any chain of bindings; a longer walk means the engine already holds a loop.
constexpr int kMaxMasterChain = 1 << 16;

HResult TextError(const Placed& p, std::u16string_view text) {
    return ReportErrorText(p.clsid, text);
}

// The engine object and graphic class of an automation graphic; null when its type, its
// graphic or its engine object is missing.
void* FindGraphic(ICvGraphic* graphic, int& graphicClass) {
    const std::optional<GraphicIdentity> id = IdentityOf(graphic);
    const docs::GraphicObject* found = id ? id->FindObject() : nullptr;
    graphicClass = found != nullptr ? found->GraphicClass() : 0;
    return found != nullptr ? found->EngineObject() : nullptr;
}

bool IsLinkClass(int graphicClass) {
    return graphicClass == schema::kGraphicLink || graphicClass == schema::kGraphicSubLink;
}

// True when ancestor is the object or one of its masters, however far up.
bool IsMasterChainOf(void* object, void* ancestor) {
    int steps = 0;
    for (void* at = object; at != nullptr && steps < kMaxMasterChain; at = FGetObjectMaster(at)) {
        if (at == ancestor) return true;
        ++steps;
    }
    return steps >= kMaxMasterChain;
}

} // namespace

HResult Placed::Find(void*& object) const {
    object = id.FindEngineObject();
    return object != nullptr ? com::S_OK : Fail(notFound);
}

HResult Coordinate(const Placed& p, int code, double* out) {
    if (out == nullptr) return com::E_POINTER;
    void* object = nullptr;
    if (p.drawing) {
        // A name of a node read through a drawing object is no drawing.
        const docs::GraphicObject* found = p.id.FindObject();
        if (found == nullptr || found->GraphicClass() != schema::kGraphicDrawing)
            return p.Fail(p.notFound);
        object = found->EngineObject();
        if (object == nullptr) return p.Fail(p.notFound);
    } else if (const HResult hr = p.Find(object); com::Failed(hr)) {
        return hr;
    }
    *out = RealAttribute(object, code).value_or(0.0);
    return com::S_OK;
}

HResult PortPosition(const Placed& p, ICvView* view, std::int32_t numPort, std::int32_t type,
                     ICvPoint** point, VariantBool* found) {
    if (point == nullptr || found == nullptr) return com::E_POINTER;
    void* object = nullptr;
    // A drawing is tested before the view, a node after it.
    if (p.drawing) {
        if (const HResult hr = p.Find(object); com::Failed(hr)) return hr;
        if (view == nullptr) return p.Fail(1255);
    } else {
        if (view == nullptr) return p.Fail(1255);
        if (const HResult hr = p.Find(object); com::Failed(hr)) return hr;
    }
    void* space = SpaceOfView(view);
    if (space == nullptr) return p.Fail(1255);
    std::array<double, 2> xy{};
    const int rc = FGetPortXY(space, object, numPort, type, xy.data());
    *point = NewPointObject(xy[0], xy[1]).Detach();
    *found = AsBool(rc != 0);
    return com::S_OK;
}

HResult GetInitialPosition(const Placed& p, ICvPoint** out) {
    if (out == nullptr) return com::E_POINTER;
    void* object = p.id.FindEngineObject();
    if (object == nullptr)
        return p.drawing ? p.Fail(p.notFound) : TextError(p, u"Object not found");
    const std::optional<double> x = RealData(object, docs::kXPositionKey);
    const std::optional<double> y = RealData(object, docs::kYPositionKey);
    if (x && y) *out = NewPointObject(*x, *y).Detach();
    return com::S_OK;
}

HResult PutInitialPosition(const Placed& p, ICvPoint* point) {
    void* object = nullptr;
    if (const HResult hr = p.Find(object); com::Failed(hr)) return hr;
    if (const auto xy = CoordinatesOf(point)) {
        docs::SetDoubleData(object, docs::kXPositionKey, xy->first);
        docs::SetDoubleData(object, docs::kYPositionKey, xy->second);
    } else {
        docs::DeleteData(object, docs::kXPositionKey);
        docs::DeleteData(object, docs::kYPositionKey);
    }
    return com::S_OK;
}

HResult GetInitialRotation(const Placed& p, double* out) {
    if (out == nullptr) return com::E_POINTER;
    void* object = nullptr;
    if (const HResult hr = p.Find(object); com::Failed(hr)) return hr;
    const std::optional<double> angle = RealData(object, docs::kRotationKey);
    if (!angle) return p.Fail(1236);
    *out = *angle;
    return com::S_OK;
}

HResult PutInitialRotation(const Placed& p, double angle) {
    void* object = nullptr;
    if (const HResult hr = p.Find(object); com::Failed(hr)) return hr;
    docs::SetDoubleData(object, docs::kRotationKey, angle);
    return com::S_OK;
}

HResult Restore(const Placed& p, std::int32_t modeIfNotSet, std::int32_t modeIfSet) {
    void* object = nullptr;
    if (const HResult hr = p.Find(object); com::Failed(hr)) return hr;
    if (p.drawing) {
        RestoreDrawing(object, modeIfSet, modeIfNotSet);
        return com::S_OK;
    }
    void* space = FirstSpaceOf(object);
    if (space == nullptr) return p.Fail(1255);
    RestoreNode(object, space, modeIfSet, modeIfNotSet);
    return com::S_OK;
}

HResult GetMaster(const Placed& p, ICvGraphic** out) {
    if (out == nullptr) return com::E_POINTER;
    void* object = nullptr;
    if (const HResult hr = p.Find(object); com::Failed(hr)) return hr;
    void* master = FGetObjectMaster(object);
    if (master != nullptr)
        if (com::Ptr<ICvGraphic> graphic = GraphicOfEngineObject(master)) *out = graphic.Detach();
    return com::S_OK;
}

HResult PutMaster(const Placed& p, ICvGraphic* master) {
    void* object = nullptr;
    if (const HResult hr = p.Find(object); com::Failed(hr)) return hr;
    // The new master is checked before the old one goes: a refused call keeps the binding.
    void* engineMaster = nullptr;
    if (master != nullptr) {
        int graphicClass = 0;
        engineMaster = FindGraphic(master, graphicClass);
        if (engineMaster == nullptr || IsLinkClass(graphicClass)) return p.Fail(1256);
        // Binding to itself or to one of its own slaves would make the moves follow forever.
        if (IsMasterChainOf(engineMaster, object)) return p.Fail(1256);
    }
    if (void* old = FGetObjectMaster(object)) FUnbindObject(old, object);
    if (engineMaster != nullptr) FBindObject(engineMaster, object);
    return com::S_OK;
}

HResult Slaves(const Placed& p, ICvGraphics** out) {
    if (out == nullptr) return com::E_POINTER;
    void* object = nullptr;
    if (const HResult hr = p.Find(object); com::Failed(hr)) return hr;
    *out = MakeGraphics(docs::TakeList(FGetBoundObjects(object, -1))).Detach();
    return com::S_OK;
}

HResult AddSlave(const Placed& p, ICvGraphic* slave) {
    if (slave == nullptr) return com::S_OK;
    void* object = nullptr;
    if (const HResult hr = p.Find(object); com::Failed(hr)) return hr;
    int graphicClass = 0;
    void* engineSlave = FindGraphic(slave, graphicClass);
    if (engineSlave == nullptr || IsLinkClass(graphicClass) ||
        graphicClass == schema::kGraphicNodeOnLink)
        return p.Fail(1257);
    if (IsMasterChainOf(object, engineSlave)) return p.Fail(1257);
    if (void* old = FGetObjectMaster(engineSlave)) FUnbindObject(old, engineSlave);
    FBindObject(object, engineSlave);
    return com::S_OK;
}

HResult RemoveSlave(const Placed& p, ICvGraphic* slave) {
    if (slave == nullptr) return com::S_OK;
    void* object = nullptr;
    if (const HResult hr = p.Find(object); com::Failed(hr)) return hr;
    int graphicClass = 0;
    void* engineSlave = FindGraphic(slave, graphicClass);
    if (engineSlave == nullptr) return p.Fail(1257);
    FUnbindObject(object, engineSlave);
    return com::S_OK;
}

} // namespace vesk::cvo::placed
