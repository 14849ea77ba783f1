// CvLink and CvSubLink: a link of an open document (or a piece of one between nodes on it),
// found again on every call.
#include "documents/engine_access.h"
#include "documents/graphic_object.h"
#include "documents/point_list.h"
#include "graphic_classes.h"
#include "graphic_factories.h"
#include "graphic_members.h"
#include "graphics_layers.h"
#include "own_effects.h"
#include "vesk/vesk.h"

#include <array>

namespace vesk::cvo {
namespace {

using com::HResult;
namespace docs = documents;

// Attribute codes for reading a port. Writing does not use them: SetPort names the end by F_ORIGIN
// or F_EXTREMITY instead.
constexpr int kOriginPort = 1026, kExtremityPort = 1027;
// Where the engine finds a point on a link: at its origin or extremity end.
constexpr int kAtOriginNode = 2045, kAtExtremityNode = 2044;

// Shared body of links and sub-links. Derived must supply a static MovesPoints(), which MovePoint
// consults. Methods that touch the engine call Find first and keep the pointer only for that call,
// since the link may be gone by the next one. Errors raised through the member Fail carry
// kCvLinkClass, also for a sub-link.
template <typename Derived, typename... Faces>
class LinkBase
    : public OwnEffectMembers<Derived, graphic::GraphicClass<Derived, ICvLink, Faces...>> {
    using Base = OwnEffectMembers<Derived, graphic::GraphicClass<Derived, ICvLink, Faces...>>;

  public:
    using Base::Base;

    // Does not fail when the link is gone: the owner then holds a null object together with 1253,
    // the same number Find reports. The explicit this-> is needed because the base depends on a
    // template parameter, so a plain Identity() would not be looked up there.
    EffectOwner Owner() const { return {kCvLinkClass, 1253, this->Identity().FindEngineObject()}; }

    HResult GetFromNode(ICvNode** out) override { return EndNode(F_ORIGIN, out); }
    HResult PutRefFromNode(ICvNode* node) override { return Attach(F_ORIGIN, node); }
    HResult GetToNode(ICvNode** out) override { return EndNode(F_EXTREMITY, out); }
    HResult PutRefToNode(ICvNode* node) override { return Attach(F_EXTREMITY, node); }
    HResult GetFromPort(std::int32_t* out) override { return Port(kOriginPort, out); }
    HResult PutFromPort(std::int32_t port) override { return SetPort(F_ORIGIN, port); }
    HResult GetToPort(std::int32_t* out) override { return Port(kExtremityPort, out); }
    HResult PutToPort(std::int32_t port) override { return SetPort(F_EXTREMITY, port); }

    // Without a view the points are measured in the first space of the link, whereas GetFromPoint
    // and GetToPoint insist on a view. If neither way yields a space, the call fails with 1255.
    // The caller's pointer is written only at the end, so a failure leaves it untouched.
    HResult GetPoints(ICvView* view, ICvPoints** out) override {
        if (out == nullptr) return com::E_POINTER;
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        void* space = view != nullptr ? SpaceOfView(view) : FirstSpaceOf(link);
        if (space == nullptr) return Fail(1255);
        com::Ptr<ICvPoints> points = NewPointsObject();
        const int count = FGetNumberOfLinkPoints(link);
        // The engine numbers link points from 1, so the loop includes count. With three points it
        // reads 1, 2 and 3.
        for (int i = 1; i <= count; ++i) {
            std::array<double, 2> xy{};
            FGetLinkPointXY(space, link, i, xy.data());
            points->Add(NewPointObject(xy[0], xy[1]).Get());
        }
        *out = points.Detach();
        return com::S_OK;
    }
    HResult GetNumberOfPoints(std::int32_t* out) override {
        if (out == nullptr) return com::E_POINTER;
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        *out = FGetNumberOfLinkPoints(link);
        return com::S_OK;
    }
    HResult GetFromPoint(ICvView* view, ICvPoint** out) override {
        return EndPoint(view, F_ORIGIN, out);
    }
    HResult GetToPoint(ICvView* view, ICvPoint** out) override {
        return EndPoint(view, F_EXTREMITY, out);
    }
    // The link is looked up before the point is examined, so a vanished link reports 1253 even if
    // the point is unusable too. Without coordinates the answer is E_POINTER and nothing is added.
    HResult AddPoint(std::int32_t numPoint, ICvPoint* point) override {
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        const auto xy = CoordinatesOf(point);
        if (!xy) return com::E_POINTER;
        FAddLinkPoint(link, numPoint, FLinkPoint, xy->first, xy->second, 0);
        return com::S_OK;
    }
    HResult RemovePoint(std::int32_t numPoint) override {
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        FDeleteLinkPoint(link, numPoint);
        return com::S_OK;
    }
    HResult RemoveAllPoints() override {
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        // The count is read once and then point 1 is deleted that many times, relying on the
        // remaining points moving down after each deletion. With three points, n runs 3, 2, 1 and
        // point 1 is removed each time. Deleting by n instead would remove them from the far end.
        for (int n = FGetNumberOfLinkPoints(link); n > 0; --n)
            FDeleteLinkPoint(link, 1);
        return com::S_OK;
    }

    HResult GetCurrentEffect(std::int32_t effect, com::Variant* out) override {
        return GetOwnEffect(Owner(), effect, out, EffectTargetKind::CurrentValue);
    }

    // Reads the recorded points from the user data of the link, not from its present shape. A link
    // with no usable record fails with 1236, while a record whose text cannot be parsed succeeds
    // with an empty collection.
    HResult GetInitialPoints(ICvPoints** out) override {
        if (out == nullptr) return com::E_POINTER;
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        const FEventParameter recorded = docs::UserData(link, docs::kPointsKey);
        if (recorded.kind != 3) return Fail(1236);
        com::Ptr<ICvPoints> points = NewPointsObject();
        // A text that does not read as numbers gives no points.
        const std::vector<double> xy =
            docs::ParseLinkPoints(TextOfValue(recorded)).value_or(std::vector<double>{});
        // Numbers are taken in x, y pairs. The test on i + 1 drops an unpaired last number: five
        // numbers give two points, and the fifth is ignored.
        for (std::size_t i = 0; i + 1 < xy.size(); i += 2)
            points->Add(NewPointObject(xy[i], xy[i + 1]).Get());
        *out = points.Detach();
        return com::S_OK;
    }
    // Records the points under the key GetInitialPoints reads; the link itself is not moved. A
    // null collection deletes the record, which differs from an empty collection, which is still
    // written.
    HResult PutRefInitialPoints(ICvPoints* points) override {
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        if (points == nullptr) {
            docs::DeleteData(link, docs::kPointsKey);
            return com::S_OK;
        }
        std::vector<double> coordinates;
        // Starts at 0 so that a Count call that leaves it unset records no points, since its
        // result is not checked.
        std::int32_t count = 0;
        points->Count(&count);
        for (std::int32_t i = 1; i <= count; ++i) {
            ICvPoint* item = nullptr;
            points->GetItem(i, &item);
            // Adopt takes over the reference GetItem handed out, so it is released at the end of
            // each pass and not counted twice.
            const auto point = com::Ptr<ICvPoint>::Adopt(item);
            // An empty item has no place to record.
            if (const auto xy = CoordinatesOf(point.Get())) {
                coordinates.push_back(xy->first);
                coordinates.push_back(xy->second);
            }
        }
        std::u16string text = docs::FormatLinkPoints(coordinates);
        // Keeps a separator in the stored text when there are no coordinates, so that an empty
        // recording differs from a deleted one.
        if (coordinates.empty()) text += u";";
        docs::SetTextData(link, docs::kPointsKey, text);
        return com::S_OK;
    }
    // Delegates to the restoreLink hook. If none is installed, nothing moves and the call still
    // succeeds.
    HResult RestoreInitialPosition() override {
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        RestoreLink(link);
        return com::S_OK;
    }

    // Add is called once per engine model of the link, with null where PatternModelObjectOf has no
    // object to give, as when no patternModel hook is installed.
    HResult GetPatternModels(ICvPatternModels** out) override {
        if (out == nullptr) return com::E_POINTER;
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        auto models = com::Ptr<ICvPatternModels>(com::Make<com::Collection<ICvPatternModels>>());
        for (void* model : docs::TakeList(FGetLinkPatternModels(link)))
            models->Add(PatternModelObjectOf(model).Get());
        *out = models.Detach();
        return com::S_OK;
    }
    HResult AddPatternModel(ICvPatternModel* model) override {
        return ChangePatternModel(model, true);
    }
    HResult RemovePatternModel(ICvPatternModel* model) override {
        return ChangePatternModel(model, false);
    }

    // Turns the engine's answer about a point into one signed number: positive for a segment,
    // negative for a point on the link or the extremity end, 0 for the origin node. Here a point
    // without coordinates fails with 1225, not with E_POINTER as in AddPoint.
    HResult GetNumSegmentAtPoint(ICvView* view, ICvPoint* point, std::int32_t* out) override {
        if (out == nullptr) return com::E_POINTER;
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        if (view == nullptr) return Fail(1255);
        const auto xy = CoordinatesOf(point);
        if (!xy) return Fail(1225);
        void* space = SpaceOfView(view);
        const std::array<double, 2> at{xy->first, xy->second};
        std::array<double, 2> projection{}, first{}, second{};
        int a = 0, b = 0;
        const int code = FGetLinkSegmentAtPoint(space, link, at.data(), projection.data(), &a,
                                                first.data(), &b, second.data());
        void* origin = nullptr;
        void* extremity = nullptr;
        FGetNodesConnectedToLink(link, &origin, &extremity);
        // The order of these tests matters, as each later one overrides the earlier. With a = 2
        // and b = 3 the result is 3 if the link has an origin node and 2 if not. With a = b = 2 it
        // is -2.
        std::int32_t result = a;
        if (origin != nullptr) result = a + 1;
        if (a == b) result = -a;
        // Must follow the a == b test, which also matches here and would leave 0, the value
        // reserved for the origin node.
        if (a == 0 && b == 0) result = 1;
        if (code == kAtOriginNode) result = 0;
        // One step beyond the last point in the negative direction: a link with three points gives
        // -4, which cannot be mistaken for point 3, given as -3.
        if (code == kAtExtremityNode) result = -1 - FGetNumberOfLinkPoints(link);
        *out = result;
        return com::S_OK;
    }
    HResult GetNodesOnLink(ICvNodes** out) override { return OnLink<ICvNodes>(F_NODE_TYPE, out); }
    HResult GetSubLinks(ICvLinks** out) override { return OnLink<ICvLinks>(F_LINK_TYPE, out); }
    HResult MovePoint(std::int32_t numPoint, double x, double y, std::int32_t moveMode) override {
        // Tested before the lookup, so on a sub-link the call succeeds without effect even when
        // its engine object no longer exists.
        if (!Derived::MovesPoints()) return com::S_OK;
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        FMoveLinkPoint(link, numPoint, x, y, FMoveMode, moveMode, 0);
        return com::S_OK;
    }

  protected:
    HResult Fail(std::int32_t number) const { return graphic::Fail(kCvLinkClass, number); }
    // Callers test the returned HResult before using link, which is null on failure. Both the
    // pointer and the result come from a fresh lookup by identity.
    HResult Find(void*& link) const {
        link = this->Identity().FindEngineObject();
        return link != nullptr ? com::S_OK : Fail(1253);
    }

  private:
    // A link with no node at this end is not an error: the result is S_OK with a null node. The
    // output is cleared before the lookup, so it is also null when the link cannot be found.
    HResult EndNode(int end, ICvNode** out) {
        if (out == nullptr) return com::E_POINTER;
        *out = nullptr;
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        void* ends[2] = {nullptr, nullptr};
        FGetNodesConnectedToLink(link, &ends[0], &ends[1]);
        void* node = end == F_ORIGIN ? ends[0] : ends[1];
        if (node != nullptr) *out = GraphicOfEngineObject(node).As<ICvNode>().Detach();
        return com::S_OK;
    }
    // A null node detaches this end. Otherwise the node is resolved through its identity, and the
    // two failures are kept apart: 1229 if its type is unknown, 1252 if the type exists but the
    // object does not. The link is changed only after both checks.
    HResult Attach(int end, ICvNode* node) {
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        if (node == nullptr) {
            FChangeLinkEndpoint(link, end, FNode, nullptr, 0);
            return com::S_OK;
        }
        const std::optional<GraphicIdentity> id = IdentityOf(node);
        if (id->FindType() == nullptr) return Fail(1229);
        void* engineNode = id->FindEngineObject();
        if (engineNode == nullptr) return Fail(1252);
        FChangeLinkEndpoint(link, end, FNode, engineNode, 0);
        return com::S_OK;
    }
    // A link without the attribute reads as port 0, so callers cannot tell a missing port from
    // port 0.
    HResult Port(int code, std::int32_t* out) {
        if (out == nullptr) return com::E_POINTER;
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        *out = IntegerAttribute(link, code).value_or(0);
        return com::S_OK;
    }
    HResult SetPort(int end, std::int32_t port) {
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        FChangeLinkEndpoint(link, end, FPortNumber, port, 0);
        return com::S_OK;
    }
    // Needs a view because the coordinates are read in that view's space. A null view and a view
    // without a space both fail with 1255, but the first is reported before the link is looked up
    // and the second after.
    HResult EndPoint(ICvView* view, int end, ICvPoint** out) {
        if (out == nullptr) return com::E_POINTER;
        if (view == nullptr) return Fail(1255);
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        void* space = SpaceOfView(view);
        if (space == nullptr) return Fail(1255);
        std::array<double, 2> xy{};
        FGetLinkEndpointXY(space, link, end, xy.data());
        *out = NewPointObject(xy[0], xy[1]).Detach();
        return com::S_OK;
    }
    // The model is matched by name, not by object: its name is looked up among the engine's
    // pattern models. A null model, one without a name or one the engine does not know leaves the
    // link unchanged and still answers S_OK.
    HResult ChangePatternModel(ICvPatternModel* model, bool add) {
        if (model == nullptr) return com::S_OK;
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        const std::optional<std::u16string> name = NameOf(model);
        void* engineModel = name ? docs::FindByName(F_PATTERN_MODEL_TYPE, *name) : nullptr;
        if (engineModel == nullptr) return com::S_OK;
        if (add)
            FSetObjectAttribute(link, FPatternModel, engineModel);
        else
            FUnsetObjectAttribute(link, FPatternModel, engineModel);
        return com::S_OK;
    }
    // Serves both nodes and sub-links: code selects the engine type to list, and Coll must be the
    // matching collection interface.
    template <typename Coll> HResult OnLink(int code, Coll** out) {
        if (out == nullptr) return com::E_POINTER;
        void* link = nullptr;
        if (const HResult hr = Find(link); com::Failed(hr)) return hr;
        *out = MakeGraphicsAs<Coll>(docs::TakeList(FGetObjectsOnLink(link, code))).Detach();
        return com::S_OK;
    }
};

class CvLink final : public LinkBase<CvLink> {
  public:
    using LinkBase::LinkBase;
    static constexpr bool MovesPoints() { return true; }
};

// Adds ICvSubLink to the faces and otherwise shares the behaviour of LinkBase.
class CvSubLink final : public LinkBase<CvSubLink, ICvSubLink> {
  public:
    using LinkBase::LinkBase;
    // A sub-link's points are its link's.
    static constexpr bool MovesPoints() { return false; }

    HResult GetReferenceLink(ICvLink** out) override {
        if (out == nullptr) return com::E_POINTER;
        void* sub = Identity().FindEngineObject();
        // The super link is asked for only if the sub-link itself was found. A missing sub-link, a
        // missing super link and an object without the ICvLink face all end in the same 1253,
        // reported under kCvSubLinkClass.
        void* link = sub != nullptr ? FGetSuperLink(sub) : nullptr;
        com::Ptr<ICvLink> object =
            link != nullptr ? GraphicOfEngineObject(link).As<ICvLink>() : nullptr;
        if (!object) return graphic::Fail(kCvSubLinkClass, 1253);
        *out = object.Detach();
        return com::S_OK;
    }
    // The user data of a sub-link stay as they are.
    HResult DeleteUserData(ICvUserData*) override { return com::S_OK; }
};

} // namespace

// The object comes back as a raw pointer that nothing here holds, so the caller must take it over.
// The identity is not checked at this point; a link that does not exist shows up as 1253 at the
// first call that needs it.
ICvGraphic* NewCvLink(GraphicIdentity id, bool subLink) {
    if (subLink) return new CvSubLink(std::move(id));
    return new CvLink(std::move(id));
}

} // namespace vesk::cvo
