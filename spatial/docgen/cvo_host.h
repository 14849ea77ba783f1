// The generator's surroundings over the object model: the workspace's data sources, texts and
// session, and its documents and graphics as the narrow handles the generator reads.
#pragma once

#include "host.h"

#include "cvo/workspace.h"
#include "platform/com/unknown.h"

#include <memory>
#include <string>

namespace vesk::spatial::docgen {

class CvoDataSources final : public DataSources {
  public:
    explicit CvoDataSources(com::Ptr<cvo::ICvWorkspace> workspace)
        : workspace_(std::move(workspace)) {}
    bool Exists(std::u16string_view name) override;
    std::shared_ptr<data::Connection> Connection(std::u16string_view name) override;
    void Add(std::u16string_view name, std::int32_t kind,
             std::shared_ptr<data::Connection> connection) override;

  private:
    com::Ptr<cvo::ICvWorkspace> workspace_;
};

// The workspace's texts and session for a Host.
Host CvoHost(com::Ptr<cvo::ICvWorkspace> workspace, DataSources& sources,
             gis::Application* application);

class CvoDocument final : public DocumentHandle {
  public:
    explicit CvoDocument(com::Ptr<cvo::ICvDocument> document) : document_(std::move(document)) {}
    std::u16string Name() const override;
    std::u16string TypeName() const override;
    std::int32_t GraphicCount(std::int32_t graphic_class) const override;
    void Refresh() override;

  private:
    com::Ptr<cvo::ICvDocument> document_;
};

class CvoGraphic final : public GraphicHandle {
  public:
    explicit CvoGraphic(com::Ptr<cvo::ICvGraphic> graphic) : graphic_(std::move(graphic)) {}
    std::u16string DocumentName() const override;
    std::u16string Name() const override;
    std::int32_t GraphicClass() const override;
    std::int32_t IncidentLinkCount() const override;
    std::vector<std::u16string> KeyFieldNames() const override;
    void Unselect() override;

  private:
    com::Ptr<cvo::ICvGraphic> graphic_;
};

// Whether an association of the model binds a document type and a graphic type of exactly
// these names.
bool IsExistAssociation(cvo::ICvWorkspaceBuilder& builder, cvo::ICvDocumentType& document_type,
                        cvo::ICvGraphicType& graphic_type);
// Marks every graphic of the class as not valid: user data "VALIDE" set to "NOT_VALID".
void InitUserData(cvo::ICvGraphics& graphics, std::int32_t graphic_class);
// Takes the graphics of the class marked not valid off every view (they stay in the document).
void DeleteGraphics(cvo::ICvGraphics& graphics, std::int32_t graphic_class);

} // namespace vesk::spatial::docgen
