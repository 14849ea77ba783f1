#include "session/model_names.h"

namespace vesk::objectmodel {

// A name is written as it stands between "#" separators, so it holds no escape character either.
bool IsValidModelName(std::u16string_view name) {
    return name.find_first_of(u":#-\"\\") == std::u16string_view::npos &&
           name.find(u"//") == std::u16string_view::npos;
}

} // namespace vesk::objectmodel
