// The one error the controls raise: a number callers can test and a text they show.
#pragma once

#include <stdexcept>
#include <string>

namespace vesk::forms {

enum class FormsErrorCode {
    OutOfRange = 1, // an index, row, column or value outside what the control holds
    NotFound,       // no tab, node or entry with that key or text
    DuplicateKey,   // a key already in use
    Overflow,       // a number too large for its type
    BadData,        // a data file that does not read
};

class FormsError : public std::runtime_error {
  public:
    FormsError(FormsErrorCode code, const std::string& what)
        : std::runtime_error(what), code_(code) {}
    FormsErrorCode Code() const { return code_; }

  private:
    FormsErrorCode code_;
};

} // namespace vesk::forms
