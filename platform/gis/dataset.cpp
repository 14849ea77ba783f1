/*
 * Implements the rules that data sources share: looking up classes and fields by name, checking
 * features before they are written, and ordering sessions and operations. Store and Delete check
 * first and then call the source's Insert, Update or Remove. A session wraps a transaction and an
 * operation inside it wraps a savepoint; the flags editing_ and operation_ decide which calls are
 * allowed, and the source does the actual saving or undoing.
 */
#include "platform/gis/dataset.h"

#include <algorithm>

namespace vesk::gis {
namespace {

// Folds ASCII letters only and leaves other bytes alone, independent of the locale. Names must
// pass through here both when they are indexed and when they are looked up, or the keys will not
// match.
std::string Lower(std::string_view s) {
    std::string out(s);
    for (char& c : out)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return out;
}

// Null fits every type. A whole number is accepted for a Double field, but a double is not
// accepted for an Integer one.
bool Fits(const Field& field, const Value& v) {
    switch (field.type) {
    case FieldType::Integer:
    case FieldType::ObjectId:
        return IsNull(v) || std::holds_alternative<std::int64_t>(v);
    case FieldType::Double:
        return IsNull(v) || std::holds_alternative<double>(v) ||
               std::holds_alternative<std::int64_t>(v);
    case FieldType::Text: {
        const auto* s = std::get_if<std::string>(&v);
        return IsNull(v) ||
               (s && (field.length <= 0 || static_cast<int>(s->size()) <= field.length));
    }
    }
    return false;
}

} // namespace

FeatureClass::FeatureClass(Dataset& container, ClassInfo info, std::vector<Field> fields)
    : container_(&container), info_(std::move(info)), fields_(std::move(fields)) {
    // emplace keeps the first entry, so of two field names that differ only in case the earlier
    // field is the one found.
    for (std::size_t i = 0; i < fields_.size(); ++i)
        field_index_.emplace(Lower(fields_[i].name), static_cast<int>(i));
}

int FeatureClass::FieldIndex(std::string_view name) const {
    auto it = field_index_.find(Lower(name));
    return it == field_index_.end() ? -1 : it->second;
}

std::optional<std::int64_t> FeatureClass::SubtypeCode(const Feature& f) const {
    int at = HasSubtypes() ? FieldIndex(info_.subtype_field) : -1;
    if (at < 0 || static_cast<std::size_t>(at) >= f.values.size()) return std::nullopt;
    // A null or non-integer value gives no code, the same answer as for a class without subtypes.
    if (const auto* code = std::get_if<std::int64_t>(&f.values[static_cast<std::size_t>(at)]))
        return *code;
    return std::nullopt;
}

std::string FeatureClass::SubtypeName(std::int64_t code) const {
    auto it = info_.subtypes.find(code);
    return it == info_.subtypes.end() ? std::string() : it->second;
}

Feature FeatureClass::Create() const {
    Feature f;
    f.class_id = info_.id;
    // One value per field, in field order, is what CheckWritable demands later.
    f.values.resize(fields_.size());
    return f;
}

// Delete passes nullptr, since it has no feature to compare and needs just the open session.
void FeatureClass::CheckWritable(const Feature* f) const {
    if (!container_->Editing())
        throw Error("class \"" + info_.name + "\": features change only in an edit session");
    if (!f) return;
    if (f->class_id != info_.id)
        throw Error("class \"" + info_.name + "\": the feature belongs to class " +
                    std::to_string(f->class_id));
    if (f->values.size() != fields_.size())
        throw Error("class \"" + info_.name + "\": a feature has " +
                    std::to_string(fields_.size()) + " values, not " +
                    std::to_string(f->values.size()));
    for (std::size_t i = 0; i < fields_.size(); ++i)
        if (!Fits(fields_[i], f->values[i]))
            throw Error("class \"" + info_.name + "\": the value of field \"" + fields_[i].name +
                        "\" does not fit its type or length");
    // A feature without a shape passes, whatever the geometry type of the class.
    if (!f->shape.IsNull() && f->shape.Type() != info_.geometry)
        throw Error("class \"" + info_.name + "\": the shape is not of the class's geometry type");
}

void FeatureClass::Store(Feature& f) {
    CheckWritable(&f);
    if (f.HasOid())
        Update(f);
    else
        f.oid = Insert(f);
}

void FeatureClass::Delete(ObjectId oid) {
    CheckWritable(nullptr);
    Remove(oid);
}

FeatureClass* Dataset::ClassById(ClassId id) const {
    auto it = by_id_.find(id);
    return it == by_id_.end() ? nullptr : it->second;
}

FeatureClass* Dataset::ClassByName(std::string_view name) const {
    auto it = by_name_.find(Lower(name));
    return it == by_name_.end() ? nullptr : it->second;
}

FeatureClass& Dataset::AddClass(std::unique_ptr<FeatureClass> c) {
    const ClassInfo& info = c->Info();
    // Both tests come before any change, so a refused class leaves the two indexes and the list
    // untouched.
    if (by_id_.contains(info.id))
        throw Error("class id " + std::to_string(info.id) + " is used twice");
    if (by_name_.contains(Lower(info.name)))
        throw Error("class name \"" + info.name + "\" is used twice");
    // The indexes hold plain pointers while classes_ owns the object; moving the unique_ptr does
    // not move the object, so raw and info stay valid.
    FeatureClass* raw = c.get();
    by_id_.emplace(info.id, raw);
    by_name_.emplace(Lower(info.name), raw);
    classes_.push_back(std::move(c));
    return *raw;
}

void Dataset::RemoveClass(ClassId id) {
    FeatureClass* c = ClassById(id);
    if (!c) return;
    // The name is read from the class, so the index entries go first and the owning pointer, which
    // destroys it, goes last.
    by_name_.erase(Lower(c->Info().name));
    by_id_.erase(id);
    std::erase_if(classes_, [&](const auto& p) { return p.get() == c; });
}

void Dataset::SetNetwork(std::unique_ptr<Network> n) {
    network_ = std::move(n);
    if (network_) network_->SetContainer(this);
}

void Dataset::AddMap(MapDef m) {
    maps_.push_back(std::move(m));
}

void Dataset::StartEditing() {
    if (editing_) throw Error("an edit session is already open");
    // The flag is set after the source has begun, so a failure here leaves no session open.
    BeginTransaction();
    editing_ = true;
}

void Dataset::StopEditing(bool save) {
    if (!editing_) throw Error("no edit session is open");
    // An operation left open is not half kept: ending the session without saving drops it,
    // saving keeps it whole.
    operation_ = false;
    editing_ = false;
    EndTransaction(save);
}

void Dataset::StartOperation() {
    if (!editing_) throw Error("an edit operation needs an edit session");
    if (operation_) throw Error("an edit operation is already open");
    // The savepoint is taken before the flag is set, so a failure leaves no operation open.
    // Operations do not nest.
    Savepoint();
    operation_ = true;
}

void Dataset::StopOperation() {
    if (!operation_) throw Error("no edit operation is open");
    ReleaseSavepoint();
    operation_ = false;
}

void Dataset::AbortOperation() {
    if (!operation_) throw Error("no edit operation is open");
    // Undoes the changes since StartOperation; the session and its earlier operations remain.
    RollbackToSavepoint();
    operation_ = false;
}

} // namespace vesk::gis
