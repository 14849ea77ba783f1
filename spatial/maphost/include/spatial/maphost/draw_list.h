// What the map draws: every feature of the focus map's visible feature layers with the colour
// and size its layer's renderer gives it, bottom layer first, in world coordinates. Built once
// when a map opens; the picker finds features near a pixel through a grid, never by a scan.
#pragma once

#include "platform/gis/application.h"

#include <cstdint>
#include <optional>
#include <string>
#include <unordered_map>
#include <vector>

namespace vesk::maphost {

struct DrawnFeature {
    gis::ClassId classId = 0;
    gis::ObjectId oid = 0;
    const gis::Layer* layer = nullptr;
    std::uint32_t rgb = 0; // 0xRRGGBB
    float size = 1;        // marker size or line width, in pixels
    bool line = false;
    // A point's marker symbol, drawn in its shape (a layered one layer over layer); null for a
    // plain square in the colour. Owned by the layer's renderer.
    const gis::Symbol* marker = nullptr;
    std::uint32_t first = 0, count = 0; // points; a line's parts are split into items
};

class DrawList {
  public:
    // Reads every feature of the map's visible feature layers. A feature that cannot be read,
    // or lies outside finite coordinates or any usable extent (beyond 1e9 from the origin), is
    // left out and told in Problems.
    static DrawList Build(const gis::Map& map);

    const std::vector<DrawnFeature>& Items() const { return items_; }
    const std::vector<gis::Point>& Points() const { return points_; }
    const gis::Envelope& Bounds() const { return bounds_; }

    // The items that may lie within the area (a grid lookup): item indexes, each once.
    std::vector<std::uint32_t> Near(const gis::Envelope& area) const;
    // The items of one feature (a line has one per path); empty when it is not drawn.
    const std::vector<std::uint32_t>& ItemsOf(gis::ClassId classId, gis::ObjectId oid) const;

    // The features left out, each naming its layer and row: the first few, and how many in all.
    const std::vector<std::string>& Problems() const { return problems_; }
    std::size_t LeftOut() const { return leftOut_; }
    // What the map's layers hold that could not be understood, each naming the layer and the
    // value, and what was drawn instead: a visibility that is no boolean (the layer is shown),
    // a renderer naming no field or one its class lacks, or a class bound that is no number
    // (the layer's features are drawn in the default look of their kind).
    const std::vector<std::string>& NotUnderstood() const { return notUnderstood_; }

  private:
    void Index();
    void LeaveOut(std::string problem);

    std::vector<DrawnFeature> items_;
    std::vector<gis::Point> points_;
    gis::Envelope bounds_;
    std::vector<std::string> problems_;
    std::size_t leftOut_ = 0;
    std::vector<std::string> notUnderstood_;
    double cell_ = 1;
    std::unordered_map<std::int64_t, std::vector<std::uint32_t>> grid_;
    struct Key {
        gis::ClassId classId;
        gis::ObjectId oid;
        bool operator==(const Key&) const = default;
    };
    struct KeyHash {
        std::size_t operator()(const Key& k) const {
            return std::hash<gis::ObjectId>()(k.oid * 1000003 + k.classId);
        }
    };
    std::unordered_map<Key, std::vector<std::uint32_t>, KeyHash> byFeature_;
};

// The colour and size a layer's renderer gives a feature, and for a point the marker drawn;
// nullopt when it draws none. DefaultLook: a feature's look without a renderer.
struct Look {
    std::uint32_t rgb;
    float size;
    const gis::Symbol* marker = nullptr;
};
std::optional<Look> LookOf(const gis::Layer& layer, const gis::Feature& feature);
Look DefaultLook(const gis::Feature& feature);

} // namespace vesk::maphost
