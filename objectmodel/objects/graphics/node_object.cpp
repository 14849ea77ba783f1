// CvNode and CvNodeOnLink: a node of an open document, found again on every call.
#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "graphic_classes.h"
#include "graphic_factories.h"
#include "placed_members.h"
#include "vesk/vesk.h"

namespace vesk::cvo {
namespace {

using com::HResult;
namespace docs = documents;

constexpr int kPositioningMode = 1087;
constexpr int kPositionOnLink = 1140;

template <typename Derived, typename... Faces>
class NodeBase
    : public placed::PlacedClass<Derived, graphic::GraphicClass<Derived, ICvNode, Faces...>> {
    using Base = placed::PlacedClass<Derived, graphic::GraphicClass<Derived, ICvNode, Faces...>>;

  public:
    using Base::Base;

    placed::Placed Placement() const { return {this->Identity(), kCvNodeClass, 1252, false}; }

    HResult Move(double x, double y, std::int32_t computeMode, std::int32_t moveMode) override {
        void* node = nullptr;
        if (const HResult hr = Placement().Find(node); com::Failed(hr)) return hr;
        FMoveNode(node, x, y, computeMode, FMoveMode, moveMode, 0);
        return com::S_OK;
    }
    HResult GetIncidentLinks(std::int32_t endPointType, ICvLinks** out) override {
        if (out == nullptr) return com::E_POINTER;
        void* node = nullptr;
        if (const HResult hr = Placement().Find(node); com::Failed(hr)) return hr;
        *out = MakeGraphicsAs<ICvLinks>(docs::TakeList(FGetIncidentLinks(node, endPointType)))
                   .Detach();
        return com::S_OK;
    }
};

class CvNode final : public NodeBase<CvNode> {
  public:
    using NodeBase::NodeBase;
};

class CvNodeOnLink final : public NodeBase<CvNodeOnLink, ICvNodeOnLink> {
  public:
    using NodeBase::NodeBase;

    HResult GetReferenceLink(ICvLink** out) override {
        if (out == nullptr) return com::E_POINTER;
        void* node = nullptr;
        if (const HResult hr = Find(node); com::Failed(hr)) return hr;
        void* link = FGetSuperLink(node);
        com::Ptr<ICvLink> object =
            link != nullptr ? GraphicOfEngineObject(link).As<ICvLink>() : nullptr;
        if (!object) return Fail(1253);
        *out = object.Detach();
        return com::S_OK;
    }
    HResult GetPositioningMode(std::int32_t* out) override {
        if (out == nullptr) return com::E_POINTER;
        void* node = nullptr;
        if (const HResult hr = Find(node); com::Failed(hr)) return hr;
        const std::optional<std::int32_t> mode = IntegerAttribute(node, kPositioningMode);
        if (!mode) return Fail(1236);
        *out = *mode;
        return com::S_OK;
    }
    HResult GetPositionOnLink(double* out) override {
        if (out == nullptr) return com::E_POINTER;
        void* node = nullptr;
        if (const HResult hr = Find(node); com::Failed(hr)) return hr;
        const std::optional<double> position = RealAttribute(node, kPositionOnLink);
        if (!position) return Fail(1236);
        *out = *position;
        return com::S_OK;
    }
    HResult PutPositionOnLink(double position) override {
        void* node = nullptr;
        if (const HResult hr = Find(node); com::Failed(hr)) return hr;
        FMoveNodeOnLink(node, position, docs::kKeepLinkPoints);
        return com::S_OK;
    }
    HResult GetInitialPositionOnLink(double* out) override {
        if (out == nullptr) return com::E_POINTER;
        void* node = nullptr;
        if (const HResult hr = Find(node); com::Failed(hr)) return hr;
        *out = RealData(node, docs::kPositionOnLinkKey).value_or(-1.0);
        return com::S_OK;
    }
    HResult PutInitialPositionOnLink(double position) override {
        void* node = nullptr;
        if (const HResult hr = Find(node); com::Failed(hr)) return hr;
        docs::SetDoubleData(node, docs::kPositionOnLinkKey, position);
        return com::S_OK;
    }

  private:
    HResult Fail(std::int32_t number) const { return graphic::Fail(kCvNodeOnLinkClass, number); }
    HResult Find(void*& node) const {
        node = Identity().FindEngineObject();
        return node != nullptr ? com::S_OK : Fail(1252);
    }
};

} // namespace

ICvGraphic* NewCvNode(GraphicIdentity id, bool onLink) {
    if (onLink) return new CvNodeOnLink(std::move(id));
    return new CvNode(std::move(id));
}

} // namespace vesk::cvo
