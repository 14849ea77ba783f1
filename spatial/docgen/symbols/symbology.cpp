/*
 * Turns the renderers of the active map's layers into graphic types, properties, filters and
 * symbol files of the workspace, and later finds the feature a graphic stands for.
 * CreateAllSymbols takes the layers one by one, gives each node or link layer a graphic type and
 * its renderer's effects, and ends with the node classes of the last network met. names_, keys_
 * and fieldsByType_ start empty in each such run and are filled by it. A failure while a layer's
 * type is built is reported and ends that layer alone. Features are found through relation_ when
 * it is set, else keys come from two user data values.
 */
#include "symbols/symbology.h"

#include "cvo_calls.h"
#include "cvo_host.h"
#include "docgen_messages.h"
#include "host.h"
#include "report.h"
#include "symbols/labels.h"

#include "cvo/enums.h"
#include "platform/com/collection.h"
#include "platform/com/registry.h"
#include "platform/text/utf.h"
#include "spatial/common/map_layer_feature.h"

#include <algorithm>
#include <cstdint>

namespace vesk::spatial::docgen::symbols {
namespace {

using Prefix = std::u16string_view;
// The prefixes open the texts given to Report and tell which step failed. kCreateSymbol ends
// without a blank, so the places that use it put one before the message.
constexpr Prefix kCreateAllSymbols = u"Class CvSymbolCGM::CreateAllSymbols : ";
constexpr Prefix kCreateSymbols = u"Class CvSymbolCGM::CreateSymbols : ";
constexpr Prefix kConstructParent = u"Class CvSymbolCGM::ConstructParentGraphicType : ";
constexpr Prefix kConstructGraphicType = u"Class CvSymbolCGM::ConstructGraphicType : ";
constexpr Prefix kFromFeatureClass = u"Class CvSymbolCGM::CreateSymbolsFromFeatureClass : ";
constexpr Prefix kCreateSymbol = u"Class CvSymbolCGM::CreateSymbol :";
constexpr Prefix kInitGraphicLink = u"Class CvSymbolCGM::InitGraphicLink : ";
// The relation a symbology holds until it is handed another.
constexpr std::u16string_view kUserDataRelation = u"CvSpatialTools.CvRelationByUserData";

// Folds only a to z, so other letters keep their case. Names are folded both when fieldsByType_ is
// filled and when it is searched; doing it on one side only would make lookups miss.
std::u16string Upper(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'a' && c <= u'z') c = static_cast<char16_t>(c - u'a' + u'A');
    return out;
}

std::u16string Wide(const std::string& utf8) {
    return text::FromUtf8(utf8);
}

std::u16string Decimal(std::int64_t n) {
    return Wide(std::to_string(n));
}

// Junctions become nodes and edges become links. A class of any other type is neither, and its
// layer gets no graphic type.
bool IsNodeKind(gis::FeatureType t) {
    return t == gis::FeatureType::SimpleJunction || t == gis::FeatureType::ComplexJunction;
}

bool IsLinkKind(gis::FeatureType t) {
    return t == gis::FeatureType::SimpleEdge || t == gis::FeatureType::ComplexEdge;
}

com::Ptr<cvo::ICvNames> Names(std::initializer_list<std::u16string_view> names) {
    com::Ptr<cvo::ICvNames> list(new com::Collection<cvo::ICvNames>);
    for (const std::u16string_view n : names) {
        auto name = New<cvo::ICvName>(cvo::kCvNameClass);
        Check(name->PutName(n), "a name cannot be set");
        Check(list->Add(name.Get()), "a name cannot be listed");
    }
    return list;
}

// Binds an attribute of the type to data fields. An attribute the type already has is used again;
// the result of the read is not checked, since an empty pointer is enough to tell that it must be
// made.
void FieldAttribute(cvo::ICvElementType& type, std::u16string_view name,
                    std::initializer_list<std::u16string_view> fields) {
    com::Ptr<cvo::ICvAttribute> attribute;
    type.GetAttribute(name, attribute.Put());
    if (!attribute)
        Check(type.CreateAttribute(name, cvo::cvFieldAttribute, attribute.Put()),
              "an attribute cannot be made");
    // An attribute found by name may be of another kind. It then has no field interface, and the
    // exception ends the work on this type.
    auto field = attribute.As<cvo::ICvAttributeField>();
    if (!field) throw std::runtime_error("the attribute is no field attribute");
    Check(field->PutFieldNames(Names(fields).Get()), "the attribute's fields cannot be set");
}

void RemoveFilters(cvo::ICvFilteredProperty& property) {
    std::int32_t n = 0;
    Check(property.GetFilterCount(&n), "the filters cannot be counted");
    // Filters are numbered from 1 and go from the last to the first, so a deletion never moves one
    // that is still to be deleted: three filters go as 3, 2, 1.
    for (std::int32_t i = n; i >= 1; --i)
        Check(property.DeleteFilter(i), "a filter cannot be deleted");
}

void AddDiscreteFilter(cvo::ICvDiscreteProperty& property, const std::u16string& value,
                       const std::u16string& symbolName, const std::u16string& legend) {
    // The count is read again for each filter, so n + 1 puts the new one at the end and the
    // filters keep the order of the renderer's values.
    std::int32_t n = 0;
    Check(property.GetFilterCount(&n), "the filters cannot be counted");
    com::Ptr<cvo::ICvDiscreteFilter> filter;
    Check(property.AddFilter(n + 1, value, com::Variant(value), filter.Put()),
          "a filter cannot be added");
    if (!filter) return;
    Check(filter->SetEffect(cvo::cvDiscreteFilterSymbolName, com::Variant(symbolName)),
          "the filter's symbol cannot be set");
    Check(filter->SetEffect(cvo::cvDiscreteFilterLegendNotes, com::Variant(legend)),
          "the filter's legend cannot be set");
}

// A graphic type's effect set again only when it changes: the engine applies a type's effect to
// every graphic of the type in the open documents, and the pass runs whenever one opens.
void SetTypeEffect(cvo::ICvGraphicType& type, std::int32_t effect, const com::Variant& value,
                   const char* failure) {
    // The current value is converted to the type of the new one before the two are compared, so a
    // number held in another integer width still counts as equal. An empty, unreadable or
    // inconvertible value leads to a new set.
    com::Variant current, converted;
    if (com::Succeeded(type.GetEffect(effect, &current)) && !current.IsEmpty() &&
        com::Succeeded(com::ChangeType(current, value.Type(), converted)) && converted == value)
        return;
    com::TakeErrorInfo();
    Check(type.SetEffect(effect, value), failure);
}

} // namespace

// builder_ is asked from the member workspace_, because the parameter has been moved from by then.
// Members are initialised in the order the class declares them, so workspace_ has to stay declared
// before builder_. The application is a plain pointer that is not owned here and may be null.
Symbology::Symbology(com::Ptr<cvo::ICvWorkspace> workspace, gis::Application* application,
                     std::filesystem::path cgmFolder)
    : workspace_(std::move(workspace)), builder_(workspace_.As<cvo::ICvWorkspaceBuilder>()),
      application_(application), writer_(std::move(cgmFolder)) {}

void Symbology::CreateAllSymbols(cvo::ICvDocumentType* documentType,
                                 std::u16string_view dataSourceName, bool replace) {
    // The data source name and the replace flag are kept in members because ConstructGraphicType
    // and WriteMarker read them much deeper in the run.
    dataSourceName_ = dataSourceName;
    replace_ = replace;
    if (application_ == nullptr || !builder_) {
        Report(kCreateAllSymbols, "the map application is not running");
        return;
    }
    // Names of an earlier run must not count as taken. If Pipes were still listed, FreeName would
    // give Pipes_1 and a second type would be made instead of the first being found again.
    names_.clear();
    keys_.clear();
    fieldsByType_.clear();
    // Written before any layer, since new node types name this symbol from the start. A failure is
    // only reported and the run goes on.
    if (writer_.WriteDefaultNodeSymbol() == SymbolFileWriter::Outcome::Failed)
        Report(kCreateSymbol, " " + writer_.Error());
    gis::Map& map = application_->Document().ActiveMap();
    const gis::Network* network = nullptr;
    for (const gis::Layer& layer : map.Layers()) {
        CreateLayerSymbols(layer, documentType);
        // Every layer is examined, the first one too; the last network met wins.
        std::vector<const gis::Layer*> walk{&layer};
        // The walk keeps its own stack and so takes the members of a group from last to first.
        // With members A and B in different networks, B is looked at first and A's network is the
        // one that stays.
        while (!walk.empty()) {
            const gis::Layer* l = walk.back();
            walk.pop_back();
            for (const gis::Layer& member : l->layers)
                walk.push_back(&member);
            if (l->feature_class == nullptr) continue;
            const gis::ClassInfo& info = l->feature_class->Info();
            if (!IsNodeKind(info.type) && !IsLinkKind(info.type)) continue;
            if (const gis::Network* n = l->feature_class->Container().GetNetwork()) network = n;
        }
    }
    // Without a network there are no further classes to go through, and the run ends with the
    // types of the layers.
    if (network == nullptr || network->Container() == nullptr) return;
    gis::Dataset& container = *network->Container();
    // The network's dataset can hold node classes that no layer draws. They come after the layers,
    // so that a type made for a layer is found by its name and not made twice.
    for (int i = 0; i < container.ClassCount(); ++i)
        CreateSymbolsFromFeatureClass(container.ClassAt(i), documentType);
}

// A group gets no graphic type of its own; its members are handled at any depth, in their order.
void Symbology::CreateLayerSymbols(const gis::Layer& layer, cvo::ICvDocumentType* documentType) {
    if (layer.kind == gis::LayerKind::Group) {
        for (const gis::Layer& member : layer.layers)
            CreateLayerSymbols(member, documentType);
        return;
    }
    CreateSymbols(layer, documentType);
}

// Compares with the names of this run only, not with the workspace, so a type left by an earlier
// run is found again under its name. Three layers labelled Valve get Valve, Valve_1 and Valve_2.
// The name is not recorded here: the caller has to add it to names_ before it asks for the next
// one.
std::u16string Symbology::FreeName(const std::u16string& label) {
    std::u16string name = label;
    for (int n = 1; std::find(names_.begin(), names_.end(), name) != names_.end(); ++n)
        name = label + u"_" + Decimal(n);
    return name;
}

// Gives the root type that all node or link types made here hang from, and makes it on first use.
// A root found in the workspace is returned as it stands. A failure is reported and gives null,
// which the callers pass on as the parent, so their type is then made without one.
com::Ptr<cvo::ICvGraphicType> Symbology::ConstructParentGraphicType(bool node) {
    const std::u16string_view name = node ? u"RootNode" : u"RootLink";
    try {
        com::Ptr<cvo::ICvGraphicType> type;
        Check(workspace_->GetGraphicType(name, type.Put()), "the graphic type cannot be read");
        if (type) return type;
        Check(builder_->CreateGraphicType(name, node ? kGraphicNode : kGraphicLink, nullptr,
                                          com::kVariantTrue, type.Put()),
              "the graphic type cannot be made");
        if (!type) throw std::runtime_error("the graphic type was not made");
        if (node)
            Check(type->SetEffect(cvo::cvGraphicTypeSymbolName, com::Variant(kDefaultNodeSymbol)),
                  "the symbol cannot be set");
        // A graphic of either root is identified by its document and its element id together.
        Check(type->PutFieldNames(Names({u"DOCID", u"EID"}).Get()), "the keys cannot be set");
        if (node) {
            FieldAttribute(*type, u"CVG_InitialXPosition", {u"X"});
            FieldAttribute(*type, u"CVG_InitialYPosition", {u"Y"});
        } else {
            // Each end of a link names its node by the same two keys in the same order, with
            // FROMEID or TOEID in the place of EID. The order must follow the key list set above.
            FieldAttribute(*type, u"CVG_OriginNode", {u"DOCID", u"FROMEID"});
            FieldAttribute(*type, u"CVG_ExtremityNode", {u"DOCID", u"TOEID"});
        }
        FieldAttribute(*type, u"CLASSID", {u"CLASSID"});
        FieldAttribute(*type, u"OID", {u"OID"});
        FieldAttribute(*type, u"SUBTYPE", {u"SUBTYPE"});
        // The class id and the oid are also bound as user data, so that they can be read back from
        // a graphic. UserDataNumber asks for exactly these names, so a change here needs the same
        // change there.
        for (const auto& [data, attribute] :
             {std::pair{u"FCID", u"CLASSID"}, std::pair{u"FOID", u"OID"}}) {
            auto userData = New<cvo::ICvUserData>(cvo::kCvUserDataClass);
            Check(userData->PutName(data), "the user data cannot be named");
            Check(type->AssociateUserData(userData.Get(), attribute),
                  "the user data cannot be bound");
        }
        return type;
    } catch (const std::exception& e) {
        Report(kConstructParent, e.what());
        return nullptr;
    }
}

// Gives a new type its data source, query and parameter. A failure is reported and not passed on,
// so the caller goes on with the type as far as it was set up.
void Symbology::ConstructGraphicType(cvo::ICvGraphicType& type, bool node, gis::ClassId classId) {
    try {
        com::Ptr<cvo::ICvDataSource> source;
        Check(workspace_->GetDataSource(dataSourceName_, source.Put()),
              "the data source cannot be read");
        // An unknown data source is no failure here: the type is left without one and still gets
        // its query.
        if (source) Check(type.PutDataSource(source.Get()), "the data source cannot be set");
        // The document is left open as a parameter while the class is written into the text. For a
        // link class 12 this gives: Select * from CVIT_LINK where DOCID =? and STATE = 1 and
        // CLASSID = 12.
        const std::u16string query =
            (node ? std::u16string(u"Select * from CVIT_NODE where DOCID = ? ")
                  : std::u16string(u"Select * from CVIT_LINK where DOCID =?")) +
            u" and STATE = 1 and CLASSID = " + Decimal(classId);
        Check(type.PutQueryString(query), "the query cannot be set");
        // The list has one entry for the one question mark of the query; the two have to be
        // changed together.
        com::Ptr<cvo::ICvParameters> parameters(new com::Collection<cvo::ICvParameters>);
        auto parameter = New<cvo::ICvParameter>(cvo::kCvParameterClass);
        Check(parameter->PutName(u"DOCID"), "the parameter cannot be named");
        Check(parameter->PutTextual(com::kVariantFalse), "the parameter cannot be set");
        Check(parameters->Add(parameter.Get()), "the parameter cannot be listed");
        Check(type.PutParameters(parameters.Get()), "the parameters cannot be set");
    } catch (const std::exception& e) {
        Report(kConstructGraphicType, e.what());
    }
}

// Finds the type by name or makes it under the root of its kind. Only a new type gets the default
// symbol, the query and the parameter; one that was found keeps its own. Failures are thrown and
// end the layer in CreateSymbols, except those the two construct methods report themselves.
com::Ptr<cvo::ICvGraphicType> Symbology::EnsureGraphicType(const std::u16string& name, bool node,
                                                           gis::ClassId classId,
                                                           cvo::ICvDocumentType* documentType,
                                                           bool& created) {
    com::Ptr<cvo::ICvGraphicType> type;
    Check(workspace_->GetGraphicType(name, type.Put()), "the graphic type cannot be read");
    created = !type;
    if (!type) {
        com::Ptr<cvo::ICvGraphicType> parent = ConstructParentGraphicType(node);
        Check(builder_->CreateGraphicType(name, node ? kGraphicNode : kGraphicLink, parent.Get(),
                                          com::kVariantTrue, type.Put()),
              "the graphic type cannot be made");
        if (!type) throw std::runtime_error("the graphic type was not made");
        // A node type starts with the default symbol, so it can be drawn even when the renderer's
        // own marker is not written later.
        if (node)
            Check(type->SetEffect(cvo::cvGraphicTypeSymbolName, com::Variant(kDefaultNodeSymbol)),
                  "the symbol cannot be set");
        ConstructGraphicType(*type, node, classId);
    }
    // The association is made sure of on every run: a type found by name may belong to no
    // document type yet, or to another one.
    if (documentType != nullptr && !IsExistAssociation(*builder_, *documentType, *type)) {
        com::Ptr<cvo::ICvAssociation> association;
        Check(builder_->CreateAssociation(documentType, type.Get(), association.Put()),
              "the association cannot be made");
    }
    return type;
}

// Writes the symbol's file and puts the label ports into it. True means that the caller may refer
// to the symbol by this name; on false it leaves the effect or the filter out. An unchanged file
// ends before the port step, while a kept or a written one goes through it.
bool Symbology::WriteMarker(const gis::Symbol& symbol, const std::u16string& name) {
    switch (writer_.Write(symbol, name, replace_)) {
    case SymbolFileWriter::Outcome::NotWritten:
        return false;
    case SymbolFileWriter::Outcome::Failed:
        Report(kCreateSymbol, " " + writer_.Error());
        return false;
    case SymbolFileWriter::Outcome::Unchanged:
        return true;
    case SymbolFileWriter::Outcome::Kept:
    case SymbolFileWriter::Outcome::Written:
        break;
    }
    // The engine reads the file to give its bounding box; the ports go around it.
    com::Ptr<cvo::ICvSymbol> loaded;
    // The result is not checked: a symbol the engine does not give gets no ports but still counts
    // as usable. A box that cannot be read is thrown instead and ends the work of the caller.
    workspace_->GetSymbol(name, loaded.Put());
    if (!loaded) return true;
    com::Ptr<cvo::ICvPoint> upperLeft, lowerRight;
    Check(loaded->GetBoundingBox(upperLeft.Put(), lowerRight.Put()),
          "the symbol's box cannot be read");
    PortBox box;
    upperLeft->GetX(&box.left);
    upperLeft->GetY(&box.top);
    lowerRight->GetX(&box.right);
    lowerRight->GetY(&box.bottom);
    // Ports that cannot be inserted are reported, but the symbol itself is there, so the answer
    // stays true.
    if (!writer_.InsertBeforeEndPic(name, LabelPortLines(box)))
        Report(kCreateSymbol, " " + writer_.Error());
    return true;
}

// Makes the type of one layer and then hands its renderer to the branch of its kind. Layers
// without a feature class, or whose class is neither node nor link, are passed over without a
// report.
void Symbology::CreateSymbols(const gis::Layer& layer, cvo::ICvDocumentType* documentType) {
    if (layer.feature_class == nullptr) return;
    const gis::ClassInfo& info = layer.feature_class->Info();
    const bool node = IsNodeKind(info.type);
    if (!node && !IsLinkKind(info.type)) return;
    const std::u16string layerName = Wide(layer.name);
    const std::u16string gt = FreeName(TypeLabel(layerName));
    // The name is taken before anything can fail, so a layer whose type cannot be made still keeps
    // later layers from getting the same name.
    names_.push_back(gt);
    keys_[Upper(gt)] = true;
    try {
        bool created = false;
        com::Ptr<cvo::ICvGraphicType> type =
            EnsureGraphicType(gt, node, info.id, documentType, created);
        // Set for found types as well as for new ones, because the layer's name is what the legend
        // shows.
        SetTypeEffect(*type, cvo::cvGraphicTypeLegendNotes, com::Variant(layerName),
                      "the legend notes cannot be set");
        if (!layer.renderer) return;
        const gis::Renderer& r = *layer.renderer;
        switch (r.kind) {
        case gis::RendererKind::UniqueValue:
            UniqueValues(layer, r, *type, gt);
            break;
        case gis::RendererKind::SingleSymbol:
            if (r.symbol.IsMarker()) {
                // The file is named after the layer and not after the type. CreateSymbolsByGraphic
                // builds the same name to write the file again, so the two must stay alike.
                const std::u16string name = ReconstructLabel(layerName, true);
                if (WriteMarker(r.symbol, name))
                    SetTypeEffect(*type, cvo::cvGraphicTypeSymbolName, com::Variant(name),
                                  "the symbol cannot be set");
            } else {
                // With neither a property nor a label no filter is made, and the line effects go
                // to the type itself.
                InitGraphicLink(r.symbol, nullptr, nullptr, {}, {}, type.Get(), true);
            }
            break;
        case gis::RendererKind::ClassBreaks:
            ClassBreaks(layer, r, *type, gt);
            break;
        }
    } catch (const std::exception& e) {
        Report(kCreateSymbols, e.what());
    }
}

// Makes one discrete filter for each value of the renderer and gives the type the look of
// everything else. It can be run again on the same type: the property is kept and its filters are
// built anew.
void Symbology::UniqueValues(const gis::Layer& layer, const gis::Renderer& r,
                             cvo::ICvGraphicType& type, const std::u16string& gt) {
    RendererFields fields;
    fields.delimiter = Wide(r.delimiter);
    // A field the class does not have is left out. The remaining indexes and the delimiter are
    // what InsertValueFilters needs to join a feature's values in the way the renderer's values
    // are written.
    for (const std::string& f : r.fields) {
        const int index = layer.feature_class->FieldIndex(f);
        if (index >= 0) fields.fields.push_back(index);
    }
    fieldsByType_[Upper(gt)] = fields;

    const std::u16string propertyName = gt + u"_Property";
    com::Ptr<cvo::ICvProperty> found;
    type.GetProperty(propertyName, found.Put());
    // A property that is missing and one that is not discrete both leave this pointer empty, and
    // both lead to a new one.
    com::Ptr<cvo::ICvDiscreteProperty> prop = found.As<cvo::ICvDiscreteProperty>();
    if (!prop) {
        com::Ptr<cvo::ICvProperty> made;
        Check(type.CreateProperty(propertyName, cvo::cvDiscretePropertyType,
                                  cvo::cvStringPropertyValue, cvo::cvDirectPropertySymbolName,
                                  made.Put()),
              "the property cannot be made");
        prop = made.As<cvo::ICvDiscreteProperty>();
        if (!prop) throw std::runtime_error("the property is not discrete");
        Check(prop->SetEffect(cvo::cvPropertyLabelDisplayMode, com::Variant(std::int32_t{0})),
              "the property cannot be set");
        Check(prop->SetEffect(cvo::cvPropertyLegendNotes, com::Variant(u"Category")),
              "the property cannot be set");
    } else {
        // The old filters have to go first, as new ones are only ever added at the end; without
        // this a second run would list each value twice.
        RemoveFilters(*prop);
    }
    // The look of the type comes from the default symbol, or from the first value when there is
    // none. A default symbol counts even if its file could not be written, so the first value does
    // not step in for it.
    const bool hasDefault = r.default_symbol.has_value();
    if (hasDefault) {
        const gis::Symbol& d = *r.default_symbol;
        if (d.IsMarker()) {
            const std::u16string name = gt + u"_DefaultValue";
            if (WriteMarker(d, name))
                SetTypeEffect(type, cvo::cvGraphicTypeSymbolName, com::Variant(name),
                              "the symbol cannot be set");
        } else {
            InitGraphicLink(d, nullptr, nullptr, {}, {}, &type, true);
        }
    }
    for (std::size_t i = 0; i < r.values.size(); ++i) {
        const gis::RenderedValue& v = r.values[i];
        // One normalisation on both sides: graphics carry the value the same way.
        const std::u16string value = NormalizeValue(Wide(v.value));
        // The filter compares with the value, while this label only goes into the symbol's name.
        const std::u16string label = DropTrailingUnderscore(ReconstructLabel(value, false));
        const std::u16string symbolName = gt + u"_" + label;
        // The property has a single legend text, so only the heading of the first value is used.
        if (i == 0 && !v.heading.empty())
            Check(prop->SetEffect(cvo::cvPropertyLegendNotes, com::Variant(Wide(v.heading))),
                  "the property cannot be set");
        if (v.symbol.IsMarker()) {
            // A marker that was not written gets no filter either, so no filter names a symbol
            // without a file.
            if (!WriteMarker(v.symbol, symbolName)) continue;
            AddDiscreteFilter(*prop, value, symbolName, Wide(v.label));
            if (i == 0 && !hasDefault)
                SetTypeEffect(type, cvo::cvGraphicTypeSymbolName, com::Variant(symbolName),
                              "the symbol cannot be set");
        } else if (v.symbol.IsLine()) {
            // A line needs no symbol file: its filter carries colour, width and style directly.
            // For the first value the second call gives the same look to the type itself.
            InitGraphicLink(v.symbol, prop.Get(), nullptr, value, Wide(v.label), nullptr, true);
            if (i == 0 && !hasDefault)
                InitGraphicLink(v.symbol, nullptr, nullptr, {}, {}, &type, true);
        }
    }
}

// Makes one range filter for each class drawn as a line. The property is made, or emptied of old
// filters, only when the first class is reached, so a renderer without classes leaves the type's
// property alone.
void Symbology::ClassBreaks(const gis::Layer& layer, const gis::Renderer& r,
                            cvo::ICvGraphicType& type, const std::u16string& gt) {
    RendererFields fields;
    // A class renderer reads one field, so no delimiter is needed. The list stays empty when the
    // class does not have the field.
    const int index = layer.feature_class->FieldIndex(r.field);
    if (index >= 0) fields.fields.push_back(index);
    fieldsByType_[Upper(gt)] = fields;

    const std::u16string propertyName = gt + u"_Property";
    com::Ptr<cvo::ICvProperty> found;
    type.GetProperty(propertyName, found.Put());
    com::Ptr<cvo::ICvBoundedProperty> prop = found.As<cvo::ICvBoundedProperty>();
    for (std::size_t i = 0; i < r.breaks.size(); ++i) {
        const gis::ClassBreak& b = r.breaks[i];
        const std::u16string text = Wide(b.label);
        if (i == 0) {
            if (!prop) {
                com::Ptr<cvo::ICvProperty> made;
                Check(type.CreateProperty(propertyName, cvo::cvBoundedPropertyType,
                                          StartsWithDigit(text) ? cvo::cvFloatPropertyValue
                                                                : cvo::cvStringPropertyValue,
                                          cvo::cvDirectPropertySymbolName, made.Put()),
                      "the property cannot be made");
                prop = made.As<cvo::ICvBoundedProperty>();
                if (!prop) throw std::runtime_error("the property is not bounded");
                Check(
                    prop->SetEffect(cvo::cvPropertyLabelDisplayMode, com::Variant(std::int32_t{0})),
                    "the property cannot be set");
                Check(prop->SetEffect(cvo::cvPropertyLegendNotes, com::Variant(u"Category")),
                      "the property cannot be set");
            } else {
                RemoveFilters(*prop);
            }
        }
        const std::u16string label = DropTrailingUnderscore(ReconstructLabel(text, false));
        if (!b.symbol.IsLine()) continue;
        InitGraphicLink(b.symbol, nullptr, prop.Get(), label, text, nullptr, false);
        // There is no default symbol here, so the first class gives the type its look. Both
        // pointers to properties are null, so no filter is added by this call.
        if (i == 0) InitGraphicLink(b.symbol, nullptr, nullptr, {}, {}, &type, false);
    }
}

// Sets the look of a line on a filter or on a type. A discrete property gets a filter for the one
// value in label, a bounded one a filter for the range in label. When no filter was made the
// effects go to type, and when that is null too, nothing is set.
void Symbology::InitGraphicLink(const gis::Symbol& symbol, cvo::ICvDiscreteProperty* discrete,
                                cvo::ICvBoundedProperty* bounded, const std::u16string& label,
                                const std::u16string& legend, cvo::ICvGraphicType* type,
                                bool isDiscrete) {
    // The filter: its failures end the layer.
    com::Ptr<cvo::ICvPropertyFilter> filter;
    if (!isDiscrete) {
        // A label that cannot be split into two bounds makes no filter, and this is not reported.
        const auto range = SplitRange(label);
        if (range && bounded != nullptr) {
            std::int32_t n = 0;
            Check(bounded->GetFilterCount(&n), "the filters cannot be counted");
            com::Ptr<cvo::ICvBoundedFilter> made;
            if (StartsWithDigit(label)) {
                const auto lower = BoundValue(range->lower);
                const auto upper = BoundValue(range->upper);
                // One bound that is no number ends the whole layer, since this is thrown outside
                // the try block below.
                if (!lower || !upper)
                    throw std::runtime_error("the range \"" + text::ToUtf8(label) +
                                             "\" has a bound that is no number");
                // The upper bound is raised by 0.000001, so that a value equal to the printed
                // bound lies strictly below the filter's limit: the bounds 0 and 10 give a filter
                // from 0 to 10.000001.
                Check(bounded->AddFilter(n + 1, label, com::Variant(*lower),
                                         com::Variant(*upper + 0.000001), made.Put()),
                      "a filter cannot be added");
            } else {
                Check(bounded->AddFilter(n + 1, label, com::Variant(range->lower),
                                         com::Variant(range->upper), made.Put()),
                      "a filter cannot be added");
            }
            if (made) {
                Check(made->SetEffect(cvo::cvBoundedFilterLegendNotes, com::Variant(legend)),
                      "the filter's legend cannot be set");
                // Both kinds of filter are kept through their common interface, so the effects
                // below are written once for both.
                filter = made;
            }
        }
    } else if (discrete != nullptr) {
        std::int32_t n = 0;
        Check(discrete->GetFilterCount(&n), "the filters cannot be counted");
        com::Ptr<cvo::ICvDiscreteFilter> made;
        Check(discrete->AddFilter(n + 1, label, com::Variant(label), made.Put()),
              "a filter cannot be added");
        if (made) {
            Check(made->SetEffect(cvo::cvDiscreteFilterLegendNotes, com::Variant(legend)),
                  "the filter's legend cannot be set");
            filter = made;
        }
    }
    // From here on a failure is reported and not passed on: the filter stays, perhaps without all
    // its effects, and the caller goes on with its next value.
    try {
        if (!symbol.IsLine()) return;
        // The engine's colour table is read at the first line and then kept for as long as this
        // object lives.
        if (!palette_) palette_ = EnginePalette();
        const auto color =
            static_cast<std::int32_t>(PaletteIndex(*palette_, SplitRgb(symbol.color)));
        // Only a simple line has a style to convert; the other line kinds get style 1.
        const com::Variant style = symbol.kind == gis::SymbolKind::SimpleLine
                                       ? com::Variant(ConvertLineStyle(symbol.style))
                                       : com::Variant::Integer(com::VarType::I2, 1);
        const com::Variant colour = com::Variant::Integer(com::VarType::I2, color);
        const auto set = [&](auto& target) {
            Check(target.SetEffect(cvo::cvGraphicTypeLineColor, colour),
                  "the colour cannot be set");
            Check(target.SetEffect(cvo::cvGraphicTypeLineWidth, com::Variant(symbol.width)),
                  "the width cannot be set");
            Check(target.SetEffect(cvo::cvGraphicTypeLineStyle, style), "the style cannot be set");
        };
        if (filter) {
            set(*filter);
        } else if (type != nullptr) {
            // A type may already carry these effects from an earlier run, so each is set only if
            // it differs. A filter has just been made and is written without asking.
            SetTypeEffect(*type, cvo::cvGraphicTypeLineColor, colour, "the colour cannot be set");
            SetTypeEffect(*type, cvo::cvGraphicTypeLineWidth, com::Variant(symbol.width),
                          "the width cannot be set");
            SetTypeEffect(*type, cvo::cvGraphicTypeLineStyle, style, "the style cannot be set");
        }
    } catch (const std::exception& e) {
        Report(kInitGraphicLink, e.what());
    }
}

// Gives a node class of the network a type of its own, drawn with the default symbol. Link classes
// are passed over. Failures are reported and end this class only.
void Symbology::CreateSymbolsFromFeatureClass(gis::FeatureClass& featureClass,
                                              cvo::ICvDocumentType* documentType) {
    if (!IsNodeKind(featureClass.Info().type)) return;
    const std::u16string key = Decimal(featureClass.Id());
    if (keys_.count(key) != 0) return;
    try {
        const std::u16string label =
            TypeLabel(Wide(featureClass.Info().alias.empty() ? featureClass.Info().name
                                                             : featureClass.Info().alias));
        com::Ptr<cvo::ICvGraphicType> existing;
        // The workspace is asked for the plain label, before a free name is sought. If a layer has
        // already made Valve, that type is found here, only its association is made sure of, and
        // Valve_1 is merely recorded as taken.
        Check(workspace_->GetGraphicType(label, existing.Put()), "the graphic type cannot be read");
        const std::u16string name = FreeName(label);
        names_.push_back(name);
        keys_[key] = true;
        if (existing) {
            if (documentType != nullptr &&
                !IsExistAssociation(*builder_, *documentType, *existing)) {
                com::Ptr<cvo::ICvAssociation> association;
                Check(builder_->CreateAssociation(documentType, existing.Get(), association.Put()),
                      "the association cannot be made");
            }
            return;
        }
        com::Ptr<cvo::ICvGraphicType> parent = ConstructParentGraphicType(true);
        com::Ptr<cvo::ICvGraphicType> type;
        Check(builder_->CreateGraphicType(name, kGraphicNode, parent.Get(), com::kVariantTrue,
                                          type.Put()),
              "the graphic type cannot be made");
        if (!type) throw std::runtime_error("the graphic type was not made");
        ConstructGraphicType(*type, true, featureClass.Id());
        // The type is new at this point, so its effects are set without comparing them with
        // current ones.
        Check(type->SetEffect(cvo::cvGraphicTypeScaling, com::Variant(0.1)),
              "the scaling cannot be set");
        Check(type->SetEffect(cvo::cvGraphicTypeSymbolName, com::Variant(kDefaultNodeSymbol)),
              "the symbol cannot be set");
        Check(type->SetEffect(cvo::cvGraphicTypeFillColor,
                              com::Variant::Integer(com::VarType::I2, 0)),
              "the fill colour cannot be set");
        // A type just made belongs to no document type yet, so the association is not looked for
        // first.
        if (documentType != nullptr) {
            com::Ptr<cvo::ICvAssociation> association;
            Check(builder_->CreateAssociation(documentType, type.Get(), association.Put()),
                  "the association cannot be made");
        }
    } catch (const std::exception& e) {
        Report(kFromFeatureClass, e.what());
    }
}

// Gives the fields for types of both unique value and class break renderers, and null for any
// other name. The pointer leads into fieldsByType_, which the next CreateAllSymbols clears, so it
// must not be kept across a run.
const RendererFields* Symbology::IsUniqueRenderer(std::u16string_view graphicTypeName) const {
    const auto it = fieldsByType_.find(Upper(graphicTypeName));
    return it == fieldsByType_.end() ? nullptr : &it->second;
}

// Builds the value by which a feature's graphic meets its filter. A missing value gives an empty
// part but keeps its delimiter, so the others stay in place: A, nothing and C joined by a comma
// give A,,C. The result is normalised exactly as UniqueValues does it; a difference between the
// two would leave graphics without their filter.
std::u16string Symbology::InsertValueFilters(const gis::Feature& feature,
                                             const RendererFields& fields) {
    std::u16string value;
    bool first = true;
    for (const int index : fields.fields) {
        std::u16string part;
        if (index >= 0 && static_cast<std::size_t>(index) < feature.values.size())
            part = Wide(gis::ValueText(feature.values[static_cast<std::size_t>(index)]));
        value += first ? part : fields.delimiter + part;
        first = false;
    }
    return NormalizeValue(value);
}

gis::Dataset* Symbology::MapData() const {
    return application_ != nullptr ? &application_->Document().Data() : nullptr;
}

// Reads the class id (which is 0) or the oid (which is 1) from the graphic. None means that the
// graphic does not have the value or that its text is no number; neither is treated as an error.
std::optional<std::int64_t> Symbology::UserDataNumber(cvo::ICvGraphic& graphic, int which) const {
    // The two names are made once for every graphic asked about.
    if (!userData_[0])
        for (int i = 0; i < 2; ++i) {
            userData_[i] = New<cvo::ICvUserData>(cvo::kCvUserDataClass);
            Check(userData_[i]->PutName(i == 0 ? u"FCID" : u"FOID"),
                  "the user data cannot be named");
        }
    com::Variant value;
    if (com::Failed(graphic.GetUserDataValue(userData_[which].Get(), &value))) {
        com::TakeErrorInfo();
        return std::nullopt;
    }
    // Keys can come back as text or as a real, depending on the data source. Both are cut to their
    // whole part, so a key written with decimals still gives its number.
    if (value.Type() == com::VarType::Bstr) {
        double d = 0;
        if (!com::TextToReal(value.Text(), d)) return std::nullopt;
        return static_cast<std::int64_t>(d);
    }
    if (value.Type() == com::VarType::R8) return static_cast<std::int64_t>(value.RealValue());
    if (value.IsEmpty()) return std::nullopt;
    return value.IntegerValue();
}

// When a relation is set it decides alone: if it knows no feature, the user data is not tried.
// Without a relation both numbers must be there, since half a key names nothing.
std::optional<ElementKey> Symbology::GetFeatureKey(cvo::ICvGraphic& graphic) const {
    if (application_ == nullptr) return std::nullopt;
    if (relation_) {
        const std::optional<gis::Feature> feature = GetFeature(graphic);
        if (!feature) return std::nullopt;
        return ElementKey{feature->class_id, feature->oid};
    }
    const auto classId = UserDataNumber(graphic, 0);
    const auto oid = UserDataNumber(graphic, 1);
    if (!classId || !oid) return std::nullopt;
    return ElementKey{static_cast<gis::ClassId>(*classId), *oid};
}

// Makes the default relation on first demand. From then on GetFeatureKey goes through it and no
// longer through the user data. If it cannot be made the result is empty, and the next call tries
// again.
com::Ptr<com::IDispatch> Symbology::Relation() {
    if (!relation_) {
        relation_ = com::Create<com::IDispatch>(kUserDataRelation);
        if (relation_) {
            const com::Variant args[] = {com::Variant::Dispatch(
                com::Ptr<com::IUnknown>(static_cast<com::IUnknown*>(workspace_.Get())))};
            com::Variant ignored;
            // A relation that does not take the Initialize call is kept all the same, and the
            // error is dropped.
            if (com::Failed(com::CallByName(relation_.Get(), u"Initialize", args, &ignored)))
                com::TakeErrorInfo();
        }
    }
    return relation_;
}

void Symbology::SetRelation(com::Ptr<com::IDispatch> relation) {
    com::DispId id = -1;
    // An object counts as a relation if it knows the name GetFeatures. The test comes before the
    // assignment, so a refused object leaves the current relation in place. Null is accepted and
    // clears it, after which Relation makes the default one again.
    if (relation && com::Failed(relation->GetIdOfName(u"GetFeatures", &id))) throw NotARelation();
    relation_ = std::move(relation);
}

// Takes the relation from the workspace's procedure sets. The name is compared exactly, and if no
// set has it the current relation stays.
void Symbology::InitOSCVRelation(std::u16string_view procedureSetName) {
    if (!workspace_) throw ComponentError(kNoWorkspace);
    com::Ptr<cvo::ICvUserProcedureSets> sets;
    Check(workspace_->GetUserProcedureSets(sets.Put()), "the procedure sets cannot be read");
    if (!sets) return;
    std::int32_t count = 0;
    Check(sets->Count(&count), "the procedure sets cannot be counted");
    // Every set of the name is taken in turn: the last one wins.
    for (std::int32_t i = 1; i <= count; ++i) {
        com::Ptr<cvo::ICvUserProcedureSet> set;
        Check(sets->GetItem(i, set.Put()), "a procedure set cannot be read");
        if (!set) continue;
        std::u16string name;
        Check(set->GetName(&name), "a procedure set's name cannot be read");
        if (name != procedureSetName) continue;
        com::Ptr<com::IUnknown> object;
        Check(set->GetObject(object.Put()), "a procedure set's object cannot be read");
        const com::Ptr<com::IDispatch> relation = object.As<com::IDispatch>();
        // Thrown at the first matching set whose object cannot be called by name; the sets after
        // it are not looked at.
        if (!relation) throw NotARelation();
        SetRelation(relation);
    }
}

// Asks the relation for the graphic's features and resolves the first; further ones are ignored.
// An empty or unusable answer gives none, while a failed call is thrown. It does not make the
// default relation, so without one there is no feature.
std::optional<gis::Feature> Symbology::GetFeature(cvo::ICvGraphic& graphic) const {
    if (!relation_) return std::nullopt;
    const com::Variant args[] = {
        com::Variant::Dispatch(com::Ptr<com::IUnknown>(static_cast<com::IUnknown*>(&graphic)))};
    com::Variant list;
    Check(com::CallByName(relation_.Get(), u"GetFeatures", args, &list),
          "the relation's features cannot be read");
    if (list.Object() == nullptr) return std::nullopt;
    const com::Ptr<com::IDispatch> features =
        com::Ptr<com::IUnknown>(list.Object()).As<com::IDispatch>();
    if (!features) return std::nullopt;
    com::Variant count, n;
    Check(com::CallByName(features.Get(), u"Count", {}, &count), "the features cannot be counted");
    // A call by name may give the count in any number type, so it is brought to one type before it
    // is tested.
    Check(com::ChangeType(count, com::VarType::I4, n), "the features cannot be counted");
    if (n.IntegerValue() == 0) return std::nullopt;
    // The list is counted from 1, so this is its first item.
    const com::Variant first[] = {com::Variant(1)};
    com::Variant item;
    Check(com::CallByName(features.Get(), u"Item", first, &item), "a feature cannot be read");
    if (item.Object() == nullptr) return std::nullopt;
    return ResolveMapLayerFeature(application_, item.Object()).feature;
}

// Writes again the marker files of the layer a graphic belongs to. Types, properties and filters
// are not touched, so the names must be those a run has already put into them. The replace flag
// stays in force for later writes until another call sets it.
void Symbology::CreateSymbolsByGraphic(cvo::ICvGraphic& graphic, bool replace) {
    try {
        replace_ = replace;
        if (application_ == nullptr) return;
        const std::optional<std::int64_t> classId = UserDataNumber(graphic, 0);
        // The class id is a 16-bit number; anything else names no class.
        if (!classId || *classId < INT16_MIN || *classId > INT16_MAX) return;
        gis::MapDocument& document = application_->Document();
        const gis::Layer* layer = nullptr;
        // All maps are searched, not only the active one, and the first fitting layer wins. The
        // break leaves only the inner loop, so the outer condition has to test the layer too.
        for (int m = 0; m < document.MapCount() && layer == nullptr; ++m)
            for (const gis::Layer& l : document.MapAt(m).Layers())
                if (l.renderer && l.feature_class != nullptr && l.feature_class->Id() == *classId) {
                    layer = &l;
                    break;
                }
        if (layer == nullptr) return;
        const gis::Renderer& r = *layer->renderer;
        const std::u16string layerName = Wide(layer->name);
        switch (r.kind) {
        case gis::RendererKind::UniqueValue: {
            // The names the generation run gives, without the suffix that made its type free.
            const std::u16string name = TypeLabel(layerName);
            if (r.default_symbol && r.default_symbol->IsMarker())
                WriteMarker(*r.default_symbol, name + u"_DefaultValue");
            for (const gis::RenderedValue& v : r.values) {
                // Line values have no file, as their look is held in the filter itself.
                if (!v.symbol.IsMarker()) continue;
                const std::u16string value = NormalizeValue(Wide(v.value));
                // This name has to be put together as in UniqueValues, from the normalised value;
                // otherwise a file would be written that no filter refers to.
                WriteMarker(v.symbol,
                            name + u"_" + DropTrailingUnderscore(ReconstructLabel(value, false)));
            }
            break;
        }
        case gis::RendererKind::SingleSymbol:
            if (r.symbol.IsMarker()) WriteMarker(r.symbol, ReconstructLabel(layerName, true));
            break;
        // ClassBreaks makes filters for lines only and writes no symbol files, so there is nothing
        // to write again.
        case gis::RendererKind::ClassBreaks:
            break;
        }
    } catch (const std::exception&) {
        // Nothing is reported: what could not be written stays as it was.
    }
}

} // namespace vesk::spatial::docgen::symbols
