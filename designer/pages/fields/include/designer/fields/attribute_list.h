// The attributes a type offers another attribute or a query parameter: its own and its
// ancestors', leaving out one attribute and every attribute that depends on it, so that no
// choice can make a circular reference.
#pragma once

#include "cvo/collections.h"

#include <string>
#include <string_view>
#include <vector>

namespace vesk::designer::fields {

// Appends the names to list (names already there are skipped; nothing is cleared). A graphic
// type lists its own attributes, each unless it depends on excluded, then its ancestors'
// (inherited ones are not tested); a document type lists its ancestors' and then its own, every
// one tested. An attribute depends on excluded when it is excluded or reaches it through the
// attributes it formats or the attributes its parameters name; a reference cycle counts as a
// dependency.
void AddElementTypeAttributes(std::vector<std::u16string>& list, cvo::ICvElementType& type,
                              std::u16string_view excluded);

} // namespace vesk::designer::fields
