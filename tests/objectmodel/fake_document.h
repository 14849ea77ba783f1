// A document for tests of layers that take documents from others: readable by name through
// late binding ("Name", "Type"); its own members are not implemented.
#pragma once

#include "cvo/document.h"
#include "platform/com/dispatch.h"

#include <string>

namespace vesk::cvo::testing {

// Late-bound callers get real answers through Table, while callers of the ICvDocument interface
// get E_NOTIMPL from each of its methods here. The same name is therefore readable as "Name" by
// late binding but not through GetName. A layer under test that starts to need one of the
// interface methods will see a failed result until that method is given a body here.
class FakeDocument final : public com::DispatchObject<FakeDocument, ICvDocument, com::IDispatch> {
  public:
    // Both arguments are taken by value and moved into the fields, so the document keeps its own
    // name and its own pointer to the type. Leaving the type out makes a document whose "Type"
    // reads as Null.
    explicit FakeDocument(std::u16string name, com::Ptr<com::IUnknown> type = nullptr)
        : name_(std::move(name)), type_(std::move(type)) {}
    // The table is a function-local static: it is built at the first call and then shared by all
    // fakes, so it may hold only member bindings and nothing that belongs to one document. A
    // further late-bound member needs both a method and an entry here.
    static const com::DispatchTable<FakeDocument>& Table() {
        static const com::DispatchTable<FakeDocument> table = {
            {u"Name", nullptr, com::Bind<&FakeDocument::Name>},
            {u"Type", nullptr, com::Bind<&FakeDocument::Type>},
        };
        return table;
    }
    std::u16string Name() const { return name_; }
    // A missing type is reported as a Null variant instead of a dispatch variant around a null
    // pointer, so a caller can tell the two cases apart by the variant's kind.
    com::Variant Type() const {
        return type_ ? com::Variant::Dispatch(type_) : com::Variant::Null();
    }
    using H = com::HResult;
    // These overrides leave their out parameters untouched, so a caller must look at the result
    // before it reads them. The override keyword makes the build fail if a signature in
    // ICvDocument changes.
    H GetType(ICvDocumentType**) override { return com::E_NOTIMPL; }
    H GetName(std::u16string*) override { return com::E_NOTIMPL; }
    H Open() override { return com::E_NOTIMPL; }
    H Save() override { return com::E_NOTIMPL; }
    H Close() override { return com::E_NOTIMPL; }
    H NewView() override { return com::E_NOTIMPL; }
    H Refresh() override { return com::E_NOTIMPL; }
    H GetGraphics(ICvGraphics**) override { return com::E_NOTIMPL; }
    H GetViews(ICvViews**) override { return com::E_NOTIMPL; }
    H GetGraphicsByType(ICvGraphicType*, ICvGraphics**) override { return com::E_NOTIMPL; }
    H GetGraphicsByClass(std::int32_t, ICvGraphics**) override { return com::E_NOTIMPL; }
    H GetLinksBetweenNodes(ICvNode*, ICvNode*, std::int32_t, std::int32_t, std::int32_t,
                           ICvLinks**) override {
        return com::E_NOTIMPL;
    }
    H CreateNode(ICvGraphicType*, std::u16string_view, double, double, VariantBool,
                 ICvNode**) override {
        return com::E_NOTIMPL;
    }
    H CreateLink(ICvGraphicType*, std::u16string_view, ICvNode*, ICvNode*, std::int32_t,
                 std::int32_t, VariantBool, ICvLink**) override {
        return com::E_NOTIMPL;
    }
    H CreateSubLink(ICvGraphicType*, std::u16string_view, ICvLink*, ICvNode*, ICvNode*,
                    std::int32_t, std::int32_t, VariantBool, ICvSubLink**) override {
        return com::E_NOTIMPL;
    }
    H CreateDrawing(ICvGraphicType*, std::u16string_view, double, double, VariantBool,
                    ICvDrawing**) override {
        return com::E_NOTIMPL;
    }
    H CreateNodeOnLink(ICvGraphicType*, std::u16string_view, ICvLink*, std::int32_t, double,
                       VariantBool, ICvNodeOnLink**) override {
        return com::E_NOTIMPL;
    }
    H SetModified(VariantBool) override { return com::E_NOTIMPL; }
    H Redraw(std::int32_t) override { return com::E_NOTIMPL; }
    H IsArchiveExist(VariantBool*) override { return com::E_NOTIMPL; }
    H DeleteArchive() override { return com::E_NOTIMPL; }
    H IsModified(VariantBool*) override { return com::E_NOTIMPL; }
    H RestoreInitialPosition(std::int32_t, std::int32_t) override { return com::E_NOTIMPL; }
    H GetNode(std::u16string_view, ICvNode**) override { return com::E_NOTIMPL; }
    H GetLink(std::u16string_view, ICvLink**) override { return com::E_NOTIMPL; }
    H GetDrawing(std::u16string_view, ICvDrawing**) override { return com::E_NOTIMPL; }
    H RefreshLegend(std::int32_t) override { return com::E_NOTIMPL; }
    H GetAttributeValue(std::u16string_view, std::u16string*) override { return com::E_NOTIMPL; }
    H GetSaveMode(std::int32_t*) override { return com::E_NOTIMPL; }
    H PutSaveMode(std::int32_t) override { return com::E_NOTIMPL; }
    H GetGraphicsByUserData(ICvUserDatas*, ICvValues*, ICvGraphicType*, ICvGraphics**) override {
        return com::E_NOTIMPL;
    }

  private:
    std::u16string name_;
    // Held as plain IUnknown, so a test can pass in another fake as the type; null means the
    // document has none.
    com::Ptr<com::IUnknown> type_;
};

} // namespace vesk::cvo::testing
