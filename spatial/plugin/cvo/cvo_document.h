// An open document of the object model as the plug-in's schema document and archive: its
// attributes, its node and link graphics by name with their user data, and the scalings of one
// of its views.
#pragma once

#include "cvo/document.h"
#include "cvo/graphics.h"
#include "cvo/views.h"
#include "spatial/plugin/document_events.h"
#include "spatial/plugin/schema_document.h"

#include <map>
#include <string>
#include <unordered_map>

namespace vesk::plugin {

class CvoSchemaDocument final : public SchemaDocument {
  public:
    // view: the view whose scalings are read and set; null for none.
    CvoSchemaDocument(cvo::ICvDocument* document, cvo::ICvView* view);
    ~CvoSchemaDocument() override;

    std::optional<std::string> Attribute(std::string_view name) const override;
    std::vector<std::string> NodeNames() const override;
    std::vector<std::string> LinkNames() const override;
    std::optional<std::string> UserData(std::string_view graphic,
                                        std::string_view name) const override;
    void SetUserData(std::string_view graphic, std::string_view name, std::string value) override;
    std::optional<NodePlace> Node(std::string_view name) const override;
    void MoveNode(std::string_view name, double x, double y) override;
    void SetNodeRotation(std::string_view name, double angle) override;
    std::optional<std::vector<Vertex>> LinkVertices(std::string_view name) const override;
    void AddLinkVertices(std::string_view name, const std::vector<Vertex>& vertices) override;
    ViewScalings Scalings() const override;
    void SetScalings(const ViewScalings& scalings) override;

  private:
    // A graphic found by name, kept: a restore or save asks for each graphic many times.
    struct Found {
        com::Ptr<cvo::ICvGraphic> graphic;
        com::Ptr<cvo::ICvNode> node;
        com::Ptr<cvo::ICvLink> link;
    };
    const Found* Find(std::string_view name) const;
    com::Ptr<cvo::ICvGraphic> Graphic(std::string_view name) const;
    com::Ptr<cvo::ICvNode> NodeOf(std::string_view name) const;
    com::Ptr<cvo::ICvLink> LinkOf(std::string_view name) const;
    cvo::ICvUserData* UserDataObject(std::string_view name) const;
    std::vector<std::string> Names(std::int32_t graphic_class) const;

    com::Ptr<cvo::ICvDocument> document_;
    com::Ptr<cvo::ICvView> view_;
    // Made once per document, not once per graphic.
    mutable std::map<std::string, com::Ptr<cvo::ICvUserData>, std::less<>> user_data_;
    mutable std::unordered_map<std::string, Found> found_;
};

class CvoArchive final : public DocumentArchive {
  public:
    explicit CvoArchive(cvo::ICvDocument* document) : document_(document) {}
    bool Exists() const override;
    void Delete() override;

  private:
    com::Ptr<cvo::ICvDocument> document_;
};

// The document's first view; null when it shows in none.
com::Ptr<cvo::ICvView> FirstView(cvo::ICvDocument& document);

} // namespace vesk::plugin
