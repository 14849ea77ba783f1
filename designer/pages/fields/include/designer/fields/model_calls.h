// Calls of the object model from the data dialogs and pages: a failed call becomes an
// exception carrying the model's own description, which the caller shows in a box.
#pragma once

#include "platform/com/unknown.h"

#include <stdexcept>
#include <string>
#include <string_view>

namespace vesk::designer::fields {

// A failure of the object model or of a database, with the text to show.
class CallError : public std::runtime_error {
  public:
    using std::runtime_error::runtime_error;
};

// Throws CallError with the error's description (or what) when hr failed.
void Check(com::HResult hr, std::string_view what);

} // namespace vesk::designer::fields
