/*
 * Relates schematic graphics to map features through lists of object ids and classes that the
 * graphics carry as user data. Initialize supplies the schematic, the application and a class
 * finder, and InitAssociation can then tie layers to graphic types. From a graphic, GetFeatures
 * splits its lists and looks up a layer for each object id. From a feature, GetGraphics goes
 * through Search, which takes candidates from the index IndexOf builds per graphic type and lets
 * Related decide on each. AddRelation and ClearRelation rewrite the lists and drop that index, so
 * the next lookup reads the graphics again.
 */
#include "user_data_relation.h"

#include "messages.h"
#include "platform/text/utf.h"
#include "relation_lists.h"

#include <stdexcept>

namespace vesk::spatial::link {

// Folds A to Z and leaves other letters as they are. Map keys built with it must also be looked up
// with it, as index_, byOid and byType_ are.
std::u16string FoldedText(std::u16string_view text) {
    std::u16string out(text);
    for (char16_t& c : out)
        if (c >= u'A' && c <= u'Z') c = static_cast<char16_t>(c - u'A' + u'a');
    return out;
}

// Text copied when the index is built, so Related can test a graphic without asking the object
// model again.
struct UserDataRelation::Entry {
    GraphicPtr graphic;
    std::u16string oids, classIds, classNames;
};

// The graphics of one type with their lists, and the positions of the graphics by object-id
// item (folded), in the type's order.
struct UserDataRelation::TypeIndex {
    std::vector<Entry> entries;
    // Positions rather than pointers, because entries grows, and may move its elements, while this
    // map is being filled.
    std::unordered_map<std::u16string, std::vector<std::size_t>> byOid;
};

// Constructor and destructor are defined here because TypeIndex is incomplete in the header and
// the unique_ptr members of index_ need the whole type to delete it.
UserDataRelation::UserDataRelation() = default;
UserDataRelation::~UserDataRelation() = default;

// Ends the life of any TypeIndex reference that IndexOf has handed out, so it must not run while a
// Search is still walking one.
void UserDataRelation::DropIndex() {
    index_.clear();
}

void UserDataRelation::SetSeparator(std::u16string_view separator) {
    if (separator.size() != 1)
        throw std::invalid_argument("the feature separator is one character");
    // The index need not be dropped here: the separator is part of the keys text that IndexOf
    // compares, so a change rebuilds it at the next lookup.
    sep_ = separator[0];
}

// The options are kept in members as well as in the finder because Initialize replaces the finder.
// Before the first Initialize they are just stored.
void UserDataRelation::SetModelNameOptions(bool useModelName, bool useExactModelName,
                                           std::string separator) {
    useModelName_ = useModelName;
    useExactModelName_ = useExactModelName;
    modelNameSeparator_ = std::move(separator);
    if (finder_) {
        finder_->useModelName = useModelName_;
        finder_->useExactModelName = useExactModelName_;
        finder_->modelNameSeparator = modelNameSeparator_;
    }
}

void UserDataRelation::Initialize(std::shared_ptr<Schematic> schematic, gis::Application* app) {
    schematic_ = std::move(schematic);
    app_ = app != nullptr ? app : gis::Application::Running();
    finder_ = std::make_unique<FeatureClassFinder>();
    finder_->Initialize(app_);
    // Copies the stored options into the new finder. The separator parameter is taken by value, so
    // passing the member itself hands over a copy.
    SetModelNameOptions(useModelName_, useExactModelName_, modelNameSeparator_);
    DropIndex();
}

// Feeds both directions: byClassId_ leads from a feature's class to graphic types, byType_ from a
// graphic's type to layers. The first association also changes GetGraphics, which from then on
// searches the types tied to the feature's class instead of every type.
void UserDataRelation::InitAssociation(std::u16string_view className,
                                       std::u16string_view graphicTypeName) {
    if (app_ == nullptr || !finder_) throw ComponentError(kNoApplication);
    const gis::Layer* layer = finder_->FindLayerByClassName(text::ToUtf8(className));
    if (layer == nullptr || layer->feature_class == nullptr)
        throw ComponentError(kUnknownClassName);
    gis::MapDocument& document = app_->Document();
    gis::Map* map = document.MapCount() > 0 ? &document.ActiveMap() : nullptr;
    byClassId_[layer->feature_class->Id()].emplace_back(graphicTypeName);
    // The entry is a template without a feature; GetFeatures fills in the feature found for each
    // object id.
    byType_[FoldedText(graphicTypeName)].push_back({map, layer, std::nullopt});
    DropIndex();
}

// For each object id the layer is sought by class id, then by class name, and last through the
// associations of the graphic's type. A null graphic or an unused object-id list gives an empty
// result before the application is checked.
std::vector<MapLayerFeature> UserDataRelation::GetFeatures(const Graphic* graphic) {
    std::vector<MapLayerFeature> result;
    if (graphic == nullptr || oidKey.empty()) return result;
    if (app_ == nullptr || !finder_) throw ComponentError(kNoApplication);
    try {
        gis::MapDocument& document = app_->Document();
        gis::Map* map = document.MapCount() > 0 ? &document.ActiveMap() : nullptr;
        const std::u16string oids = graphic->UserData(oidKey);
        if (oids.empty()) return result;
        const std::u16string classIds = classIdKey.empty() ? u"" : graphic->UserData(classIdKey);
        const std::u16string classNames =
            classNameKey.empty() ? u"" : graphic->UserData(classNameKey);
        const auto oidItems = SplitList(oids, sep_);
        const auto idItems = SplitList(classIds, sep_);
        const auto nameItems = SplitList(classNames, sep_);
        // Lends the last class to ids beyond the end of the class list. With ids 5-9-7 and classes
        // 12-14, k = 2 gives min(2, 1) = 1, so 7 is looked up in class 14.
        auto itemAt = [](const std::vector<std::u16string_view>& items, std::size_t k) {
            return items.empty() ? std::u16string_view() : items[std::min(k, items.size() - 1)];
        };
        const std::vector<MapLayerFeature>* associated = nullptr;
        for (std::size_t k = 0; k < oidItems.size(); ++k) {
            // An item that holds no number names no feature (not feature 0).
            const std::optional<std::int32_t> oid = ReadWholeNumber(oidItems[k]);
            if (!oid) continue;
            try {
                const gis::Layer* layer = nullptr;
                if (!classIdKey.empty())
                    if (const auto id = ReadWholeNumber(itemAt(idItems, k)))
                        layer = finder_->FindLayerByClassId(*id);
                if (layer == nullptr && !classNameKey.empty() && !nameItems.empty())
                    layer = finder_->FindLayerByClassName(text::ToUtf8(itemAt(nameItems, k)));
                // Once the class names a layer, that layer settles the id: if the feature is not
                // in it, the associations are not tried.
                if (layer != nullptr) {
                    if (layer->feature_class == nullptr) continue;
                    if (std::optional<gis::Feature> f = layer->feature_class->Find(*oid))
                        result.push_back({map, layer, std::move(f)});
                    continue;
                }
                // Looked up when the first id needs it and then kept for the rest. A type without
                // associations points to the empty list, so the pointer is set and the search is
                // not repeated.
                if (associated == nullptr) {
                    const auto found = byType_.find(FoldedText(graphic->TypeName()));
                    static const std::vector<MapLayerFeature> none;
                    associated = found != byType_.end() ? &found->second : &none;
                }
                // Object ids are unique within a class, not across classes, so one id can yield a
                // feature from several associated layers.
                for (const MapLayerFeature& entry : *associated) {
                    if (entry.layer == nullptr || entry.layer->feature_class == nullptr) continue;
                    if (std::optional<gis::Feature> f = entry.layer->feature_class->Find(*oid))
                        result.push_back({entry.map, entry.layer, std::move(f)});
                }
            } catch (const ComponentError&) {
                // Component errors must pass both this handler and the outer one to reach the
                // caller; the general handlers after them would swallow them.
                throw;
            } catch (const std::exception&) {
                // That object id is left out; the others are looked up.
            }
        }
    } catch (const ComponentError&) {
        throw;
    } catch (const std::exception&) {
    }
    return result;
}

gis::FeatureClass* UserDataRelation::ClassOf(const gis::Feature& feature) const {
    if (app_ == nullptr) return nullptr;
    return app_->Document().Data().ClassById(feature.class_id);
}

// Needs a schematic, which GetGraphics checks first. The returned reference holds until the next
// DropIndex.
const UserDataRelation::TypeIndex& UserDataRelation::IndexOf(std::u16string_view typeName) {
    // The key names are public members that change without a call, so they are compared at each
    // use. The line breaks keep "AB" + "C" apart from "A" + "BC".
    std::u16string keys = oidKey + u'\n' + classIdKey + u'\n' + classNameKey + sep_;
    if (schematic_->Generation() != indexGeneration_ || keys != indexKeys_) {
        DropIndex();
        indexGeneration_ = schematic_->Generation();
        indexKeys_ = std::move(keys);
    }
    std::unique_ptr<TypeIndex>& slot = index_[FoldedText(typeName)];
    if (slot) return *slot;
    slot = std::make_unique<TypeIndex>();
    for (GraphicPtr& g : schematic_->GraphicsOfType(typeName)) {
        Entry e;
        try {
            e.oids = g->UserData(oidKey);
            if (!classIdKey.empty()) e.classIds = g->UserData(classIdKey);
            if (!classNameKey.empty()) e.classNames = g->UserData(classNameKey);
        } catch (const std::exception&) {
            continue; // a graphic that cannot be read is related to nothing
        }
        e.graphic = std::move(g);
        const std::size_t at = slot->entries.size();
        for (std::u16string_view item : SplitList(e.oids, sep_)) {
            std::vector<std::size_t>& list = slot->byOid[FoldedText(item)];
            // An id listed twice in one graphic, as in 5-9-5, finds its own position at the back
            // of the list and is not added again, so Search returns the graphic once per type.
            if (list.empty() || list.back() != at) list.push_back(at);
        }
        slot->entries.push_back(std::move(e));
    }
    return *slot;
}

// The class id list is judged first, and the class names are consulted when it settled nothing. A
// non-empty list without the class is a mismatch: 12 against class 14 rejects the graphic even
// with associations.
bool UserDataRelation::Related(const Entry& e, std::u16string_view oid, std::u16string_view classId,
                               std::u16string_view className, bool associations) const {
    enum { Undecided, Matched, Mismatched } decision = Undecided;
    std::u16string_view list, value;
    auto decide = [&](std::u16string_view classList, std::u16string_view classValue) {
        if (IsMember(classList, classValue, sep_)) {
            decision = Matched;
            list = classList;
            value = classValue;
        } else if (!classList.empty()) {
            decision = Mismatched;
        }
    };
    if (!classIdKey.empty()) decide(e.classIds, classId);
    if (!classNameKey.empty() && decision == Undecided) decide(e.classNames, className);
    // With associations the graphic type already stands for the class, so missing class lists are
    // accepted and positions are not compared.
    if (associations && decision != Mismatched) return IsMember(e.oids, oid, sep_);
    if (decision != Matched || !IsMember(e.oids, oid, sep_)) return false;
    // If either list has a single item there is nothing to pair: 5-9 with class 12 relates both 5
    // and 9 to class 12.
    if (e.oids.find(sep_) == std::u16string::npos || list.find(sep_) == std::u16string::npos)
        return true;
    const std::size_t p = PositionOf(e.oids, oid, sep_);
    if (PositionOf(list, value, sep_) == p) return true;
    const auto items = SplitList(list, sep_);
    // Reads the class at the id's own place, for a class that is listed more than once. With 5-9
    // and 12-12, feature 9 has p = 2 and items[1] is 12, whichever place PositionOf gave for the
    // class. The bounds keep p - 1 inside the list.
    return p >= 1 && p <= items.size() && SameText(items[p - 1], value);
}

// Appends to out in the type's order. The index narrows the candidates by object id, and Related
// still has to check the class.
void UserDataRelation::Search(std::u16string_view typeName, std::u16string_view oid,
                              std::u16string_view classId, std::u16string_view className,
                              bool associations, std::vector<GraphicPtr>& out) {
    const TypeIndex& index = IndexOf(typeName);
    auto consider = [&](const Entry& e) {
        if (Related(e, oid, classId, className, associations)) out.push_back(e.graphic);
    };
    if (oid.find(sep_) != std::u16string_view::npos) {
        // An id that holds the separator is no item of any list: only the text test finds it.
        for (const Entry& e : index.entries)
            consider(e);
        return;
    }
    const auto found = index.byOid.find(FoldedText(oid));
    if (found == index.byOid.end()) return;
    for (const std::size_t at : found->second)
        consider(index.entries[at]);
}

std::vector<GraphicPtr> UserDataRelation::GetGraphics(const gis::Feature& feature) {
    std::vector<GraphicPtr> result;
    if (schematic_ == nullptr) throw ComponentError(kNoWorkspace);
    if (!feature.HasOid() || oidKey.empty()) return result;
    const gis::FeatureClass* cls = ClassOf(feature);
    if (cls == nullptr) throw ComponentError(kFeatureNotFound, u"(its class is not in the map)");
    const std::u16string oid = DecimalText(feature.oid);
    const std::u16string classId = DecimalText(feature.class_id);
    const std::u16string className = text::FromUtf8(cls->Info().name);
    try {
        if (byClassId_.empty()) {
            // Without associations Related demands a class match, which cannot come about when
            // neither class list is in use.
            if (classIdKey.empty() && classNameKey.empty()) return result;
            for (const std::u16string& type : schematic_->GraphicTypeNames())
                Search(type, oid, classId, className, false, result);
            return result;
        }
        const auto names = byClassId_.find(feature.class_id);
        if (names == byClassId_.end()) return result;
        for (const std::u16string& type : names->second)
            if (schematic_->HasGraphicType(type))
                Search(type, oid, classId, className, true, result);
    } catch (const std::exception&) {
        // What was found before the failure is the answer.
    }
    return result;
}

// Writes one class list, by id when that key is set and otherwise by name.
void UserDataRelation::AddRelation(Graphic& graphic, const gis::Feature& feature) {
    const std::u16string& classKey = !classIdKey.empty() ? classIdKey : classNameKey;
    if (classKey.empty() || oidKey.empty() || !feature.HasOid()) return;
    try {
        std::u16string value;
        if (classKey == classIdKey) {
            value = DecimalText(feature.class_id);
        } else {
            const gis::FeatureClass* cls = ClassOf(feature);
            if (cls == nullptr) return;
            value = text::FromUtf8(cls->Info().name);
        }
        const std::u16string oid = DecimalText(feature.oid);
        const std::u16string oids = graphic.UserData(oidKey);
        const std::u16string classes = graphic.UserData(classKey);
        const auto oidItems = SplitList(oids, sep_);
        const auto classItems = SplitList(classes, sep_);
        // Present when the first place of the id is the first place of the class; a one-item
        // class list counts as place 1 only, so 9 of class 12 in 5-9 / 12 is added again.
        const auto firstPlace = [](const std::vector<std::u16string_view>& items,
                                   std::u16string_view item) {
            for (std::size_t k = 0; k < items.size(); ++k)
                if (SameText(items[k], item)) return k + 1;
            return std::size_t{0};
        };
        const std::size_t oidPlace = firstPlace(oidItems, oid);
        if (oidPlace != 0 && oidPlace == firstPlace(classItems, value)) return;
        const std::u16string newOids = oids.empty() ? oid : oids + sep_ + oid;
        // The class list is first brought to the length of the id list so that the new class lands
        // at the new id's place. Adding 7 of class 14 to 5-9 with class 12 asks for two items and
        // puts 14 third, beside 7. With no ids yet, leftover classes are replaced.
        const std::u16string newClasses =
            oids.empty() ? value : ExtendList(classes, oidItems.size(), sep_) + sep_ + value;
        graphic.SetUserData(classKey, newClasses);
        try {
            graphic.SetUserData(oidKey, newOids);
        } catch (const std::exception&) {
            graphic.SetUserData(classKey, classes); // never one list without the other
        }
    } catch (const std::exception&) {
    }
    // Reached after a failed write too, since the lists may have been touched; the early returns
    // above wrote nothing and keep the index.
    DropIndex();
}

void UserDataRelation::ClearRelation(Graphic& graphic) {
    // Dropped before the writes, so a write that throws cannot leave an index built from the old
    // lists.
    DropIndex();
    graphic.SetUserData(oidKey, u"");
    graphic.SetUserData(!classIdKey.empty() ? classIdKey : classNameKey, u"");
}

} // namespace vesk::spatial::link
