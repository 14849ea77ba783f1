// The builders whose documents are rows of the document database, opened through a document
// type that reads them back. Each names the document in the new-document dialog, has its
// generator write the rows from the selection or the last trace, and opens or refreshes the
// document. The CGM builder also derives graphic types and CGM symbols from the map's
// symbology, gives each graphic its feature's value and, optionally, the feature's interior
// vertices as link points; the in-database builder opens its documents under a type the
// session's model prepares, and deletes a graphic's rows by the key its name holds.
#pragma once

#include "cvo_host.h"
#include "generator.h"
#include "symbols/symbology.h"

#include "spatial/commands/spatial_document.h"

#include <memory>
#include <optional>
#include <string>

namespace vesk::spatial::docgen {

inline constexpr std::u16string_view kCgmBuilderProgId = u"CvSpatialDocument.CvDocCGM";
inline constexpr std::u16string_view kInDbBuilderProgId = u"CvSpatialDocument.CvDocInDB";

enum class BuilderKind { Cgm, InDatabase };

class DatabaseBuilder final : public ICvSpatialDocument,
                              public std::enable_shared_from_this<DatabaseBuilder> {
  public:
    explicit DatabaseBuilder(BuilderKind kind = BuilderKind::Cgm);
    ~DatabaseBuilder() override;

    com::HResult Initialize(cvo::ICvWorkspace* workspace,
                            std::shared_ptr<HostApplication> osApp) override;
    com::HResult CreateAndDisplayNewDocument(bool fromSelection,
                                             com::Ptr<cvo::ICvDocument>* out) override;
    com::HResult IsDocumentBySelectionEnabled(bool* out) override;
    com::HResult IsDocumentByTracingEnabled(bool* out) override;
    com::HResult IsDocumentDeleteEnabled(cvo::ICvDocument* document, bool* out) override;
    com::HResult RefreshDocument(cvo::ICvDocument* document) override;
    com::HResult DeleteDocument(cvo::ICvDocument* document) override;
    com::HResult IsRemoveObjectsEnabled(cvo::ICvDocument* document, bool* out) override;
    com::HResult RemoveObject(cvo::ICvGraphic* graphic, bool* out) override;
    com::HResult AddObjects(bool fromSelection, cvo::ICvDocument* document) override;

    // The builder's own members.
    std::u16string DocTypeName() const;
    void SetDocTypeName(std::u16string name);
    bool addLinkPoints = false;

    // Handlers of the workspace's events.
    void OnOpenSession();
    void OnOpenDocument(cvo::ICvDocument* document);
    void OnCloseSession();

    Generator* GetGenerator() { return generator_.get(); }
    symbols::Symbology* GetSymbology() { return symbology_.get(); }

  private:
    class Events;
    struct DocumentName {
        std::int32_t id = 0;
        std::u16string name;
    };
    std::optional<DocumentName> GetDocumentId();
    void CreateDocType();
    void CreateDocumentSymbols();
    bool OwnType(cvo::ICvDocument& document) const;
    void ReleaseReferences();
    std::u16string Prefix(std::u16string_view cgmPrefix) const;

    BuilderKind kind_;
    com::Ptr<cvo::ICvWorkspace> workspace_;
    com::Ptr<cvo::ICvWorkspaceBuilder> builder_;
    com::Ptr<Events> events_;
    std::uint32_t cookie_ = 0;
    gis::Application* application_ = nullptr;
    std::shared_ptr<HostApplication> osApp_;
    std::unique_ptr<CvoDataSources> sources_;
    std::unique_ptr<Generator> generator_;
    std::unique_ptr<symbols::Symbology> symbology_;
    com::Ptr<cvo::ICvDocumentType> documentType_;
};

// The automation class the object model creates for a user procedure set of the builder's
// name: its Initialize(workspace) makes and registers the builder.
com::HResult RegisterBuilderClasses();

} // namespace vesk::spatial::docgen
