/*
 * Turns a column's type into the name shown for it, by looking up its DAO or ADO code in a label
 * list.
 */
#include "designer/fields/preview.h"

#include "designer/strings/value_labels.h"

namespace vesk::designer::fields {
namespace {

std::optional<std::u16string> LabelOf(LabelList list, int code) {
    for (const ValueLabel& label : Labels(list))
        if (label.value && *label.value == code) return label.text;
    return std::nullopt;
}

} // namespace

std::u16string AdoFieldTypeLabel(int code) {
    return LabelOf(LabelList::AdoTypeLabels, code).value_or(u"???");
}

std::u16string DaoFieldTypeLabel(int code) {
    return LabelOf(LabelList::DaoTypeLabels, code).value_or(u"");
}

std::u16string FieldTypeLabel(std::int32_t kind, const data::Column& column) {
    // Only the file kind takes DAO names; all other values, -1 for no source included, take the
    // ADO ones.
    if (kind == kDatabaseFile) return DaoFieldTypeLabel(data::DaoTypeCode(column.type));
    return AdoFieldTypeLabel(data::AdoTypeCode(column.type));
}

} // namespace vesk::designer::fields
