// The dynamic builder: no database; names the document in the dialog, creates its type and
// the document when they are missing, lets the dynamic generator put the traced or selected
// network elements straight into it, and fits the view.
#pragma once

#include "builders/dynamic_generator.h"

#include "spatial/commands/spatial_document.h"

#include <memory>
#include <optional>
#include <string>

namespace vesk::spatial::docgen {

inline constexpr std::u16string_view kDynamicBuilderProgId = u"CvSpatialDocument.CvDocDynamic";

class DynamicBuilder final : public ICvSpatialDocument,
                             public std::enable_shared_from_this<DynamicBuilder> {
  public:
    DynamicBuilder();
    ~DynamicBuilder() override;

    com::HResult Initialize(cvo::ICvWorkspace* workspace,
                            std::shared_ptr<HostApplication> osApp) override;
    com::HResult CreateAndDisplayNewDocument(bool fromSelection,
                                             com::Ptr<cvo::ICvDocument>* out) override;
    com::HResult IsDocumentBySelectionEnabled(bool* out) override;
    com::HResult IsDocumentByTracingEnabled(bool* out) override;
    com::HResult IsDocumentDeleteEnabled(cvo::ICvDocument* document, bool* out) override;
    com::HResult DeleteDocument(cvo::ICvDocument* document) override;
    com::HResult IsRemoveObjectsEnabled(cvo::ICvDocument* document, bool* out) override;
    com::HResult RemoveObject(cvo::ICvGraphic* graphic, bool* out) override;
    com::HResult AddObjects(bool fromSelection, cvo::ICvDocument* document) override;

    DynamicGenerator* GetGenerator() { return generator_.get(); }
    void OnCloseSession();

  private:
    class Events;
    std::optional<std::u16string> GetDocumentId();
    bool OwnType(cvo::ICvDocument& document) const;

    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder_;
    com::Ptr<Events> events_;
    std::uint32_t cookie_ = 0;
    gis::Application* application_ = nullptr;
    std::unique_ptr<DynamicGenerator> generator_;
};

com::HResult RegisterDynamicBuilderClass();

} // namespace vesk::spatial::docgen
