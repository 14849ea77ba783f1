/*
 * Turns the symbology of map layers into graphic types, properties and filters of the schematic
 * model, through the builder. CreateGraphicTypes goes over the layers of the maps and makes types
 * that don't exist yet, while InitSymbologyProperty starts from one graphic, finds its feature's
 * layer and rebuilds the filters there. Both end in ApplyUniqueValues, which makes one discrete
 * property with a filter per renderer value. Names pass through MakeValidName, so a layer is
 * matched to its type by the converted name.
 */
#include "symbology_import.h"

#include "messages.h"
#include "platform/text/utf.h"
#include "platform/win/ui_services.h"
#include "schematic.h"

namespace vesk::spatial::link {
namespace {

bool IsUniqueValue(const gis::Layer& layer) {
    return layer.renderer && layer.renderer->kind == gis::RendererKind::UniqueValue;
}

void Tell(std::u16string_view text) {
    win::MessageBox(0, text, u"", win::MB_OK);
}

} // namespace

// "Gas pipe-1" becomes "Gas_pipe_1" with spacesToUnderscore and "Gaspipe_1" without. Different
// texts can end up equal, as "a-b" and "a/b" both give "a_b".
std::u16string MakeValidName(std::u16string_view text, bool spacesToUnderscore) {
    std::u16string out;
    for (const char16_t c : text) {
        if ((c >= u'0' && c <= u'9') || (c >= u'A' && c <= u'Z') || (c >= u'a' && c <= u'z'))
            out += c;
        else if (c == u' ')
            out += spacesToUnderscore ? u"_" : u"";
        else
            out += u'_';
    }
    return out;
}

// An existing property is either refused with a message or, with rebuild, emptied of its filters
// and filled again while the property itself stays.
void SymbologyImport::ApplyUniqueValues(std::u16string_view type, std::u16string_view base,
                                        const gis::Renderer& renderer, bool rebuild) {
    const std::u16string property = std::u16string(base) + u"_Property";
    if (builder_->HasProperty(type, property)) {
        if (!rebuild) {
            // The name that would be made is taken: nothing of this type is changed.
            Tell(u" Property :" + property + u" existe déjà");
            return;
        }
        builder_->DeleteFilters(type, property);
    } else {
        builder_->CreateDiscreteProperty(type, property);
    }
    for (std::size_t i = 0; i < renderer.values.size(); ++i) {
        std::u16string f = MakeValidName(text::FromUtf8(renderer.values[i].value), false);
        // Drops one trailing underscore only. With base "Pipes", the value "Cast iron?" first
        // gives "Castiron_" and then the name "Pipes_Castiron".
        if (!f.empty() && f.back() == u'_') f.pop_back();
        const std::u16string name = std::u16string(base) + u"_" + f;
        try {
            // The filter's value is the 1-based position in the renderer, not the renderer's text.
            // A filter that fails is left out without shifting the numbers of those after it.
            builder_->AddFilter(type, property, static_cast<std::int16_t>(i + 1), name);
        } catch (const std::exception&) {
        }
    }
}

void SymbologyImport::CreateGraphicTypes() {
    if (app_ == nullptr) throw ComponentError(kNoApplication);
    gis::MapDocument& document = app_->Document();
    for (int m = 0; m < document.MapCount(); ++m) {
        for (const gis::Layer& layer : document.MapAt(m).Layers()) {
            try {
                if (layer.kind != gis::LayerKind::Feature || layer.feature_class == nullptr ||
                    !layer.renderer || !layer.visible)
                    continue;
                const gis::FeatureType kind = layer.feature_class->Info().type;
                const bool link =
                    kind == gis::FeatureType::SimpleEdge || kind == gis::FeatureType::ComplexEdge;
                const bool node = kind == gis::FeatureType::SimpleJunction ||
                                  kind == gis::FeatureType::ComplexJunction;
                // Only network edges and junctions have a counterpart here, as links and nodes;
                // other feature types are passed over.
                if (!link && !node) continue;
                const std::u16string name = MakeValidName(text::FromUtf8(layer.name), true);
                // Also skips a second layer whose name converts to one already made in this run.
                if (builder_->HasGraphicType(name)) continue; // existing types stay as they are
                builder_->CreateGraphicType(name, link ? kGraphicLink : kGraphicNode, u"");
                const bool unique = IsUniqueValue(layer);
                // With unique values the "_DefaultValue" name goes to the legend notes of a link
                // but to the symbol name of a node, whose legend notes keep the plain name.
                if (link) {
                    builder_->SetTypeEffect(name, kLegendNotesEffect,
                                            unique ? name + u"_DefaultValue" : name);
                } else {
                    builder_->SetTypeEffect(name, kLegendNotesEffect, name);
                    builder_->SetTypeEffect(name, kSymbolNameEffect,
                                            unique ? name + u"_DefaultValue" : name);
                }
                if (unique) ApplyUniqueValues(name, name, *layer.renderer, false);
            } catch (const std::exception&) {
                // That layer is left as far as it came; the others go on.
            }
        }
    }
}

void SymbologyImport::InitSymbologyProperty(const Graphic& graphic, std::u16string_view baseName) {
    if (app_ == nullptr || app_->Document().MapCount() == 0) return;
    if (!relation_) throw ComponentError(kNoRelation);
    const std::vector<MapLayerFeature> features = relation_->GetFeatures(&graphic);
    // Only the first feature found counts, and its class picks the layers below. This and the
    // relation check throw before the model is changed.
    if (features.empty() || !features.front().feature) throw ComponentError(kFeatureNotFound);
    const gis::ClassId classId = features.front().feature->class_id;
    try {
        gis::MapDocument& document = app_->Document();
        for (int m = 0; m < document.MapCount(); ++m) {
            for (const gis::Layer& layer : document.MapAt(m).Layers()) {
                if (layer.kind != gis::LayerKind::Feature || layer.feature_class == nullptr ||
                    layer.feature_class->Id() != classId)
                    continue;
                // A matching layer without unique values ends the whole run, not just this map;
                // what earlier maps brought in stays.
                if (!IsUniqueValue(layer)) {
                    Tell(u" Ce Renderer est un simple renderer");
                    return;
                }
                const std::u16string typeName = MakeValidName(text::FromUtf8(layer.name), true);
                if (!builder_->HasGraphicType(typeName)) {
                    const std::u16string own = graphic.TypeName();
                    // The new type takes over the class and father of the graphic's own type, and
                    // only links and nodes qualify.
                    const std::int32_t cls = builder_->GraphicClassOf(own);
                    if (cls != kGraphicLink && cls != kGraphicNode) return;
                    builder_->CreateGraphicType(typeName, cls, builder_->FatherOf(own));
                }
                builder_->SetTypeEffect(typeName, kSymbolNameEffect, typeName + u"_DefaultValue");
                builder_->SetTypeEffect(typeName, kLegendNotesEffect, typeName);
                const std::u16string base = baseName.empty() ? typeName : std::u16string(baseName);
                ApplyUniqueValues(typeName, base, *layer.renderer, true);
                break; // the next map
            }
        }
    } catch (const std::exception&) {
    }
}

} // namespace vesk::spatial::link
