/*
 * Builds a text from a format and the values of other attributes. Initialize resolves the names
 * after the format to pointers through the owner type, Value asks its callback for each one in
 * order, and SubstituteValues puts the results in. The pointers are not owned, so an attribute
 * being replaced has to be exchanged through ReplaceAttribute.
 */
#include "objectmodel/schema/attribute.h"
#include "objectmodel/schema/model_text.h"
#include "objectmodel/schema/object_type.h"

#include <algorithm>

namespace vesk::schema {

std::u16string SubstituteValues(std::u16string_view format,
                                const std::vector<std::u16string>& values) {
    std::u16string out;
    std::size_t next = 0;
    for (std::size_t i = 0; i < format.size(); ++i) {
        if (format[i] == u'%' && i + 1 < format.size() && format[i + 1] == u's' &&
            next < values.size()) {
            // The value goes straight to the output and is not scanned again. A doubled percent
            // sign is no escape: "100%%s" with the value 5 gives "100%5".
            out.append(values[next++]);
            ++i;
        } else {
            out.push_back(format[i]);
        }
    }
    return out;
}

bool FormattedAttribute::Initialize(std::u16string_view definition, const ObjectType& owner,
                                    std::u16string* trace) {
    const std::vector<std::u16string> pieces = SplitDefinition(definition);
    if (pieces.empty()) {
        if (trace) *trace = u"CVGAttributeFormatted::Initialize at least 1 parameter is required";
        return false;
    }
    format_ = pieces.front();
    // Cleared so that a second call does not add to the old references. On failure, those found
    // before the bad name remain.
    referred_.clear();
    for (std::size_t i = 1; i < pieces.size(); ++i) {
        const Attribute* found = owner.FindAttribute(pieces[i], true);
        // Only a direct reference to itself is refused here; longer cycles are cut off by the
        // depth limit in Evaluate.
        if (!found || found == this) {
            if (trace) *trace = u"Attribute " + pieces[i] + u" is not define";
            return false;
        }
        referred_.push_back(found);
    }
    return true;
}

std::vector<std::u16string> FormattedAttribute::DefinitionPieces(const ObjectType& owner) const {
    std::vector<std::u16string> pieces{EscapePiece(format_)};
    for (const Attribute* attribute : referred_) {
        std::u16string name;
        // The name is asked for at writing time, since only the pointer is kept.
        owner.GetAttributeName(attribute, name);
        pieces.push_back(std::move(name));
    }
    return pieces;
}

bool FormattedAttribute::UsesAttribute(const Attribute* attribute) const {
    return std::find(referred_.begin(), referred_.end(), attribute) != referred_.end();
}

void FormattedAttribute::ReplaceAttribute(const Attribute* from, const Attribute* to) {
    // An attribute used for several placeholders is listed once for each, and all its entries are
    // exchanged.
    std::replace(referred_.begin(), referred_.end(), from, to);
}

std::u16string
FormattedAttribute::Value(const std::function<std::u16string(const Attribute&)>& valueOf) const {
    std::vector<std::u16string> values;
    values.reserve(referred_.size());
    for (const Attribute* attribute : referred_)
        values.push_back(valueOf(*attribute));
    return SubstituteValues(format_, values);
}

} // namespace vesk::schema
