// What saving and restoring positions need of an open schema document: its attributes, its
// node and link graphics by name, and their user data. The object model's documents and the
// tests' stand-ins both answer it.
#pragma once

#include "spatial/plugin/point_list.h"

#include <optional>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::plugin {

struct NodePlace {
    double x = 0;
    double y = 0;
    std::optional<double> rotation; // none when the node has no rotation set
};

struct ViewScalings {
    double label = 1;
    double symbol = 1;
};

class SchemaDocument {
  public:
    virtual ~SchemaDocument() = default;

    virtual std::optional<std::string> Attribute(std::string_view name) const = 0;

    // Graphics in the document's order; a graphic is named by its EXTERNAL_ID, "-" and the
    // schema identifier.
    virtual std::vector<std::string> NodeNames() const = 0;
    virtual std::vector<std::string> LinkNames() const = 0;
    virtual std::optional<std::string> UserData(std::string_view graphic,
                                                std::string_view name) const = 0;
    virtual void SetUserData(std::string_view graphic, std::string_view name,
                             std::string value) = 0;

    virtual std::optional<NodePlace> Node(std::string_view name) const = 0;
    // Moves a node to an absolute place; the vertices of its links are deleted.
    virtual void MoveNode(std::string_view name, double x, double y) = 0;
    virtual void SetNodeRotation(std::string_view name, double angle) = 0;

    virtual std::optional<std::vector<Vertex>> LinkVertices(std::string_view name) const = 0;
    // Adds the vertices as the link's vertices 1, 2, ... before those it still has; none
    // removes all its vertices.
    virtual void AddLinkVertices(std::string_view name, const std::vector<Vertex>& vertices) = 0;

    // The scalings of the document's own view.
    virtual ViewScalings Scalings() const = 0;
    virtual void SetScalings(const ViewScalings& scalings) = 0;
};

} // namespace vesk::plugin
