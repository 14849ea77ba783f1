// What the generator needs of its surroundings, kept narrow: the workspace's data sources and
// texts, the open documents and their graphics. The map commands' session wires these to the
// object model (cvo_host.h); tests give small stand-ins.
#pragma once

#include "platform/data/connection.h"
#include "platform/gis/application.h"

#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

namespace vesk::spatial::docgen {

// Data-source kinds of the workspace.
inline constexpr std::int32_t kConnectionWithParameters = 2;
inline constexpr std::int32_t kConnectionWithoutParameters = 3;

inline constexpr std::int32_t kGraphicLink = 2004;
inline constexpr std::int32_t kGraphicNode = 2006;

// Message numbers of the object model's texts.
inline constexpr std::int32_t kAskOverwriteDocument = 196;
inline constexpr std::int32_t kAskDeleteDocument = 201;
inline constexpr std::int32_t kNodesText = 206;
inline constexpr std::int32_t kLinksText = 207;
inline constexpr std::int32_t kAskRefreshDocument = 208;

// The workspace's data sources; names compare exactly.
class DataSources {
  public:
    virtual ~DataSources() = default;
    virtual bool Exists(std::u16string_view name) = 0;
    // The connection registered under the name; null when there is none or it has none.
    virtual std::shared_ptr<data::Connection> Connection(std::u16string_view name) = 0;
    // Registers (or replaces) the data source; throws std::runtime_error when refused.
    virtual void Add(std::u16string_view name, std::int32_t kind,
                     std::shared_ptr<data::Connection> connection) = 0;
};

// An open document of the object model.
class DocumentHandle {
  public:
    virtual ~DocumentHandle() = default;
    virtual std::u16string Name() const = 0;
    virtual std::u16string TypeName() const = 0;
    virtual std::int32_t GraphicCount(std::int32_t graphic_class) const = 0;
    // Reads the document's rows again.
    virtual void Refresh() = 0;
};

// A graphic of an open document.
class GraphicHandle {
  public:
    virtual ~GraphicHandle() = default;
    virtual std::u16string DocumentName() const = 0;
    virtual std::u16string Name() const = 0;
    virtual std::int32_t GraphicClass() const = 0;
    // Links that end at a node; 0 for other graphics.
    virtual std::int32_t IncidentLinkCount() const = 0;
    // The identifier field names of the graphic's type, whose values its name joins by "-".
    virtual std::vector<std::u16string> KeyFieldNames() const { return {}; }
    virtual void Unselect() = 0;
};

struct Host {
    // The map application; nullptr outside one.
    gis::Application* application = nullptr;
    DataSources* data_sources = nullptr;
    // The object model's text of a message number.
    std::function<std::u16string(std::int32_t)> text;
    std::function<bool()> session_open;
    // A new cancel tracker for each walk (tests stop walks after N steps).
    std::function<gis::CancelTracker()> cancel_tracker;
};

} // namespace vesk::spatial::docgen
