// The one implementation of the members every graphic class shares (ICvGraphic): identity,
// type, document, properties, user data, labels, selection, display commands and flags. Each
// class is a GraphicClass over its own faces; the shared members answer with the identity of
// CvGraphic.
#pragma once

#include "cvo/errors.h"
#include "graphic_identity.h"
#include "platform/com/dispatch.h"
#include "platform/com/error_info.h"

#include <span>

namespace vesk::cvo::graphic {

using com::HResult;

// Builds the failed HResult for an object model error, reported under the class in clsid. The link
// classes, for example, return Fail(kCvLinkClass, 1253) when their engine object cannot be found.
HResult Fail(const com::Guid& clsid, std::int32_t number);

// These functions take the identity instead of the object, so one compiled body serves every class
// built on GraphicClass. A change to one of them changes the member for all of those classes at
// once.
HResult Type(const GraphicIdentity& id, ICvGraphicType** out);
HResult Name(const GraphicIdentity& id, std::u16string* out);
HResult Class(const GraphicIdentity& id, std::int32_t* out);
HResult Document(const GraphicIdentity& id, ICvDocument** out);
// Takes self as well as the identity, as CreateFlag and GetFlag do. The pointer comes from Self()
// and carries no added reference, so code that stores it must take its own.
HResult Flags(const GraphicIdentity& id, ICvGraphic* self, ICvFlags** out);
HResult Unselect(const GraphicIdentity& id, VariantBool redraw);
// Common route of Center, Select, Refresh, Undisplay, Display and Remove, which differ only in the
// commandClass text and the flag. Unselect does not pass through here and has its own function.
HResult DisplayCommand(const GraphicIdentity& id, std::u16string_view commandClass, bool display);
HResult CreateFlag(const GraphicIdentity& id, ICvGraphic* self, ICvFlagModel* model,
                   std::int32_t mode, std::int32_t visibility, ICvFlag** out);
HResult GetFlag(const GraphicIdentity& id, ICvGraphic* self, ICvFlagModel* model, ICvFlag** out);
HResult GetPropertyValue(const GraphicIdentity& id, ICvProperty* property, com::Variant* out);
HResult SetPropertyValue(const GraphicIdentity& id, ICvProperty* property,
                         const com::Variant& value);
HResult GetUserDataValue(const GraphicIdentity& id, ICvUserData* data, com::Variant* out);
HResult SetUserDataValue(const GraphicIdentity& id, ICvUserData* data, const com::Variant& value);
HResult DeleteUserData(const GraphicIdentity& id, ICvUserData* data);
HResult SetLabelEffect(const GraphicIdentity& id, ICvProperty* property, std::int32_t effect,
                       const com::Variant& value);
HResult GetLabelEffect(const GraphicIdentity& id, ICvProperty* property, std::int32_t effect,
                       com::Variant* out);
HResult IsLabelEffectSet(const GraphicIdentity& id, ICvProperty* property, std::int32_t effect,
                         VariantBool* out);
HResult UnsetLabelEffect(const GraphicIdentity& id, ICvProperty* property, std::int32_t effect);
HResult LabelPosition(const GraphicIdentity& id, ICvView* view, ICvProperty* property,
                      ICvPoint** out);
HResult LabelBox(const GraphicIdentity& id, ICvView* view, ICvProperty* property, ICvPoints** out);
HResult MoveLabel(const GraphicIdentity& id, ICvProperty* property, double x, double y,
                  std::int32_t mode);
HResult IsSelected(const GraphicIdentity& id, VariantBool* out);
HResult AttributeValue(const GraphicIdentity& id, std::u16string_view name, std::u16string* out);

// Late binding of the members hosts reach by name.
com::Variant TypeVariant(const GraphicIdentity& id);
// The late-bound variants return their value directly instead of an HResult. The handlers in Table
// therefore have no failure to pass on and answer S_OK.
com::Variant DocumentVariant(const GraphicIdentity& id);
std::int32_t ClassValue(const GraphicIdentity& id);

// A graphic class over its own faces (ICvNode, ICvLink ...), answering ICvGraphic too.
template <typename Derived, typename... Faces>
class GraphicClass : public com::DispatchObject<Derived, ICvGraphic, Faces..., com::IDispatch,
                                                com::SupportsErrorInfoFor<ICvGraphic, Faces...>> {
  public:
    // Takes the identity by value and moves it in, so a caller can hand over a temporary or
    // std::move its own copy without a further copy being made.
    explicit GraphicClass(GraphicIdentity id) : id_(std::move(id)) {}

    // The reference points into this object and is valid only as long as the object lives. Derived
    // classes use it to look up their engine object on each call.
    const GraphicIdentity& Identity() const { return id_; }

    HResult GetType(ICvGraphicType** out) override { return graphic::Type(id_, out); }
    HResult GetName(std::u16string* out) override { return graphic::Name(id_, out); }
    HResult GetGraphicClass(std::int32_t* out) override { return graphic::Class(id_, out); }
    HResult GetDocument(ICvDocument** out) override { return graphic::Document(id_, out); }
    HResult GetFlags(ICvFlags** out) override { return graphic::Flags(id_, Self(), out); }
    // The graphic:: qualifier is required. Inside the class the plain name finds this member first
    // and hides the namespace function, so the call would not compile. The same holds for
    // CreateFlag, GetFlag, the property and user data members, and others with equal names.
    HResult Unselect(VariantBool redraw) override { return graphic::Unselect(id_, redraw); }
    // Has no redraw argument, so the display flag is fixed to true.
    HResult Center() override { return Command(u"CVGCommandCenterObject", true); }
    // The flag is compared with 0, not with 1, because COM's usual true is -1. A redraw of -1 or 1
    // both become true, and only 0 becomes false. The other redraw members that go through Command
    // convert in the same way.
    HResult Select(VariantBool redraw) override {
        return Command(u"CVGCommandSelectObject", redraw != 0);
    }
    HResult Refresh(VariantBool redraw) override {
        return Command(u"CVGCommandRefreshObject", redraw != 0);
    }
    HResult Undisplay(VariantBool redraw) override {
        return Command(u"CVGCommandUndisplayObject", redraw != 0);
    }
    HResult Display(VariantBool redraw) override {
        return Command(u"CVGCommandLoadAndDisplayObject", redraw != 0);
    }
    HResult Remove(VariantBool redraw) override {
        return Command(u"CVGCommandRemoveObject", redraw != 0);
    }
    HResult CreateFlag(ICvFlagModel* model, std::int32_t mode, std::int32_t visibility,
                       ICvFlag** out) override {
        return graphic::CreateFlag(id_, Self(), model, mode, visibility, out);
    }
    HResult GetFlag(ICvFlagModel* model, ICvFlag** out) override {
        return graphic::GetFlag(id_, Self(), model, out);
    }
    HResult GetPropertyValue(ICvProperty* property, com::Variant* out) override {
        return graphic::GetPropertyValue(id_, property, out);
    }
    HResult SetPropertyValue(ICvProperty* property, const com::Variant& value) override {
        return graphic::SetPropertyValue(id_, property, value);
    }
    HResult GetUserDataValue(ICvUserData* data, com::Variant* out) override {
        return graphic::GetUserDataValue(id_, data, out);
    }
    HResult SetUserDataValue(ICvUserData* data, const com::Variant& value) override {
        return graphic::SetUserDataValue(id_, data, value);
    }
    HResult SetLabelEffect(ICvProperty* property, std::int32_t effect,
                           const com::Variant& value) override {
        return graphic::SetLabelEffect(id_, property, effect, value);
    }
    HResult GetLabelEffect(ICvProperty* property, std::int32_t effect, com::Variant* out) override {
        return graphic::GetLabelEffect(id_, property, effect, out);
    }
    HResult GetLabelPosition(ICvView* view, ICvProperty* property, ICvPoint** out) override {
        return graphic::LabelPosition(id_, view, property, out);
    }
    HResult MoveLabel(ICvProperty* property, double x, double y, std::int32_t mode) override {
        return graphic::MoveLabel(id_, property, x, y, mode);
    }
    HResult IsSelected(VariantBool* out) override { return graphic::IsSelected(id_, out); }
    HResult GetAttributeValue(std::u16string_view name, std::u16string* out) override {
        return graphic::AttributeValue(id_, name, out);
    }
    HResult IsLabelEffectSet(ICvProperty* property, std::int32_t effect,
                             VariantBool* out) override {
        return graphic::IsLabelEffectSet(id_, property, effect, out);
    }
    HResult UnsetLabelEffect(ICvProperty* property, std::int32_t effect) override {
        return graphic::UnsetLabelEffect(id_, property, effect);
    }
    HResult GetLabelBoundingBox(ICvView* view, ICvProperty* property, ICvPoints** out) override {
        return graphic::LabelBox(id_, view, property, out);
    }
    HResult DeleteUserData(ICvUserData* data) override {
        return graphic::DeleteUserData(id_, data);
    }

    // Maps names to handlers for late binding. The local static is built at the first call and
    // then shared by all objects of the same Derived. Each Derived gets its own table, because the
    // handlers take a Derived&. A member that hosts should reach by name through this table needs
    // a row here; overriding the interface method is not enough.
    static const com::DispatchTable<Derived>& Table() {
        static const com::DispatchTable<Derived> table = {
            {u"Name", nullptr, &NameMember},
            {u"Type", nullptr, &TypeMember},
            {u"Document", nullptr, &DocumentMember},
            {u"GraphicClass", nullptr, &ClassMember},
        };
        return table;
    }

  protected:
    // Casts down to Derived and then up to its ICvGraphic face. The first cast is valid only if
    // Derived is the very class that inherits from this GraphicClass, so a new class must name
    // itself as the first template argument.
    ICvGraphic* Self() { return static_cast<ICvGraphic*>(static_cast<Derived*>(this)); }

  private:
    // Adds this object's identity to the command. The view is passed straight on, and the callers
    // here use literals, so the text outlives the call.
    HResult Command(std::u16string_view commandClass, bool display) {
        return graphic::DisplayCommand(id_, commandClass, display);
    }
    // A caller that wants no result may pass a null r. The handler then skips the value and still
    // succeeds, and the handlers below follow the same rule. Arguments are ignored, not rejected.
    static HResult NameMember(Derived& self, std::span<const com::Variant>, com::Variant* r) {
        if (r) *r = com::Variant(self.id_.name);
        return com::S_OK;
    }
    static HResult TypeMember(Derived& self, std::span<const com::Variant>, com::Variant* r) {
        if (r) *r = TypeVariant(self.id_);
        return com::S_OK;
    }
    static HResult DocumentMember(Derived& self, std::span<const com::Variant>, com::Variant* r) {
        if (r) *r = DocumentVariant(self.id_);
        return com::S_OK;
    }
    // ClassValue gives a plain integer, so it is wrapped in a Variant here, unlike the type and
    // document values, which arrive as Variants.
    static HResult ClassMember(Derived& self, std::span<const com::Variant>, com::Variant* r) {
        if (r) *r = com::Variant(ClassValue(self.id_));
        return com::S_OK;
    }

    // Set by the constructor and not changed by any member here; derived classes see it only as
    // const through Identity().
    GraphicIdentity id_;
};

} // namespace vesk::cvo::graphic
