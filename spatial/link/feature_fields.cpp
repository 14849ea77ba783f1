/*
 * Finds the feature behind a graphic through the relation, then reads, decodes or changes one of
 * its fields. GetValue, GetValueDomain and SetValue each call FindField first: it loads current_
 * for the graphic and returns the field's position, and what follows reads current_ on the
 * strength of that call. current_ holds a copy of the feature, which SetValue replaces once its
 * edit operation has ended well. positions_ is kept apart, by class, so a change of graphic within
 * a class costs a relation lookup but no new field search.
 */
#include "feature_fields.h"

#include "messages.h"
#include "platform/text/utf.h"
#include "relation_lists.h"
#include "user_data_relation.h"

#include <charconv>
#include <cmath>
#include <stdexcept>

namespace vesk::spatial::link {
namespace {

// The graphic's document, type and name: same-named graphics of two documents are two keys.
std::u16string KeyOf(const Graphic& g) {
    return g.DocumentName() + u"///" + g.TypeName() + u"///" + g.Name();
}

// Integers and doubles are compared as doubles, so the code 3 equals the value 3.0. Other pairs
// are compared by their text, and a null equals nothing, not even another null.
bool SameFieldValue(const gis::Value& a, const gis::Value& b) {
    auto number = [](const gis::Value& v) -> std::optional<double> {
        if (auto i = std::get_if<std::int64_t>(&v)) return static_cast<double>(*i);
        if (auto d = std::get_if<double>(&v)) return *d;
        return std::nullopt;
    };
    if (gis::IsNull(a) || gis::IsNull(b)) return false;
    const auto x = number(a), y = number(b);
    if (x && y) return *x == *y;
    return gis::ValueText(a) == gis::ValueText(b);
}

} // namespace

gis::Value FitToField(const gis::Field& field, const gis::Value& value) {
    if (gis::IsNull(value)) return value;
    std::optional<double> number;
    if (auto i = std::get_if<std::int64_t>(&value)) number = static_cast<double>(*i);
    if (auto d = std::get_if<double>(&value)) number = *d;
    if (auto s = std::get_if<std::string>(&value); s && field.type != gis::FieldType::Text) {
        double read = 0;
        const auto [end, ec] = std::from_chars(s->data(), s->data() + s->size(), read);
        // The number must fill the whole text: "12" is read, while "12 m", " 12" and "" are
        // refused, as from_chars skips no blanks.
        if (ec != std::errc() || end != s->data() + s->size())
            throw std::invalid_argument("\"" + *s + "\" is no number for field \"" + field.name +
                                        "\"");
        number = read;
    }
    switch (field.type) {
    case gis::FieldType::Integer:
        // The bound lies below the largest 64-bit integer, about 9.22e18, so the cast that follows
        // cannot overflow; NaN and infinity are refused first.
        if (!number || !std::isfinite(*number) || std::fabs(*number) > 9.0e18)
            throw std::invalid_argument("no whole number for field \"" + field.name + "\"");
        return static_cast<std::int64_t>(std::nearbyint(*number));
    case gis::FieldType::Double:
        return *number;
    case gis::FieldType::Text:
        return number ? gis::ValueText(value) : value;
    case gis::FieldType::ObjectId:
        break;
    }
    throw std::invalid_argument("field \"" + field.name + "\" cannot be written");
}

FeatureFields::FeatureFields() = default;
FeatureFields::~FeatureFields() = default;

// Comes before the first lookup: EnsureRelation hands both values on just once, when it makes the
// relation.
void FeatureFields::Initialize(std::shared_ptr<Schematic> schematic, gis::Application* app) {
    schematic_ = std::move(schematic);
    app_ = app != nullptr ? app : gis::Application::Running();
}

void FeatureFields::SetRelation(std::shared_ptr<Relation> relation) {
    relation_ = std::move(relation);
    current_.reset();
    currentKey_.clear();
}

Relation& FeatureFields::EnsureRelation() {
    if (!relation_) {
        auto made = std::make_shared<UserDataRelation>();
        made->Initialize(schematic_, app_);
        relation_ = std::move(made);
    }
    return *relation_;
}

// With the separator ":" the model name "OWNER:NAME:CODE" matches "owner" by its head "OWNER:",
// "code" by its tail ":CODE" and "name" as ":name:" in the middle, but not "nam", since a
// separator or the end must follow.
bool FeatureFields::ModelNameMatches(std::u16string_view m, std::u16string_view f) const {
    if (useExactModelName) return SameText(m, f);
    const std::u16string& s = modelNameSeparator;
    const std::size_t n = f.size();
    // The head and tail tests take one character more than the name: they hold only with a
    // one-character separator.
    const std::u16string head = std::u16string(f) + s, tail = s + std::u16string(f);
    return SameText(m, f) || (m.size() >= n + 1 && SameText(m.substr(0, n + 1), head)) ||
           (m.size() >= n + 1 && SameText(m.substr(m.size() - n - 1), tail)) ||
           FoldedText(m).find(FoldedText(s + std::u16string(f) + s)) != std::u16string::npos;
}

int FeatureFields::FindField(std::u16string_view field, const Graphic& graphic) {
    const std::u16string key = KeyOf(graphic);
    const std::u16string folded = FoldedText(field);
    if (key != currentKey_) {
        current_.reset();
        currentKey_.clear();
    }
    // A graphic without a usable feature leaves current_ empty, so the next call asks the relation
    // again instead of repeating the miss.
    if (!current_) {
        std::vector<MapLayerFeature> items = EnsureRelation().GetFeatures(&graphic);
        // Only the first item is tried, and it needs a feature, a layer and a class, because the
        // code below and the callers dereference them unchecked.
        if (!items.empty() && items.front().feature && items.front().layer != nullptr &&
            items.front().layer->feature_class != nullptr) {
            current_ = std::move(items.front());
            currentKey_ = key;
        }
    }
    if (!current_) throw ComponentError(kFeatureNotFound);
    const gis::FeatureClass& cls = *current_->layer->feature_class;
    std::map<std::u16string, int>& known = positions_[cls.Id()];
    if (auto found = known.find(folded); found != known.end()) return found->second;
    int position = -1;
    if (!useModelName) {
        position = cls.FieldIndex(text::ToUtf8(field));
    } else {
        const std::vector<gis::Field>& fields = cls.Fields();
        for (std::size_t i = 0; i < fields.size() && position < 0; ++i) {
            const std::string& model =
                fields[i].model_name.empty() ? fields[i].name : fields[i].model_name;
            if (ModelNameMatches(text::FromUtf8(model), field)) position = static_cast<int>(i);
        }
    }
    // Thrown before the position is stored, so positions_ holds no negative number and the callers
    // may cast to size_t.
    if (position < 0) throw ComponentError(kFieldNotFound);
    known.emplace(folded, position);
    return position;
}

std::optional<gis::Value> FeatureFields::GetValue(std::u16string_view field,
                                                  const Graphic* graphic) {
    if (graphic == nullptr || field.empty()) return std::nullopt;
    const int at = FindField(field, *graphic);
    const auto& values = current_->feature->values;
    // A feature may carry fewer values than its class has fields; a default Value then stands in.
    return static_cast<std::size_t>(at) < values.size() ? values[static_cast<std::size_t>(at)]
                                                        : gis::Value{};
}

std::optional<std::u16string> FeatureFields::GetValueDomain(std::u16string_view field,
                                                            const Graphic* graphic) {
    if (graphic == nullptr || field.empty()) return std::nullopt;
    const int at = FindField(field, *graphic);
    const gis::Field& definition =
        current_->layer->feature_class->Fields().at(static_cast<std::size_t>(at));
    if (!definition.domain) return std::u16string();
    const auto& values = current_->feature->values;
    if (static_cast<std::size_t>(at) >= values.size()) return std::u16string();
    const gis::Value& value = values[static_cast<std::size_t>(at)];
    for (const gis::CodedValue& code : definition.domain->values)
        if (SameFieldValue(code.code, value)) return text::FromUtf8(code.name);
    return std::u16string();
}

void FeatureFields::SetValue(std::u16string_view field, const Graphic* graphic,
                             const gis::Value& value, std::string_view operationName) {
    if (graphic == nullptr) return;
    // The refusals and the fitting of the value come before StartOperation, so they leave no
    // operation to undo.
    gis::Editor* editor =
        app_ != nullptr ? dynamic_cast<gis::Editor*>(app_->FindExtension(gis::kEditorId)) : nullptr;
    if (editor == nullptr) throw ComponentError(kNoEditor);
    if (editor->EditState() == 0) throw ComponentError(kNotEditing);
    const int at = FindField(field, *graphic);
    gis::FeatureClass& cls = *current_->layer->feature_class;
    // Compares addresses: the class must live in the very data set object the document holds, not
    // in an equal one. app_ is not null here, since the editor was found through it.
    if (&cls.Container() != &app_->Document().Data())
        throw ComponentError(kFeatureNotFound, u"in the data being edited");
    const gis::Field& definition = cls.Fields().at(static_cast<std::size_t>(at));
    if (definition.type == gis::FieldType::ObjectId)
        throw ComponentError(kFieldNotFound, u"(" + std::u16string(field) + u" cannot be edited)");
    // Work goes on in a copy, so current_ keeps the old values if fitting or storing fails.
    gis::Feature changed = *current_->feature;
    changed.values.at(static_cast<std::size_t>(at)) = FitToField(definition, value);
    editor->StartOperation();
    try {
        cls.Store(changed);
        editor->StopOperation(std::string(operationName));
    } catch (...) {
        editor->AbortOperation();
        throw;
    }
    current_->feature = changed;
    // The value is stored by now, so a failure to redraw is swallowed rather than reported as a
    // failed change.
    try {
        gis::Envelope area = changed.shape.Bounds();
        if (!area.IsEmpty()) {
            area.Expand(1.0, 1.0);
            editor->GetDisplay().Invalidate(area);
        }
        for (const GraphicPtr& g : EnsureRelation().GetGraphics(changed))
            g->Refresh();
    } catch (const std::exception&) {
    }
}

} // namespace vesk::spatial::link
