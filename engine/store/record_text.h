// Where the texts that records own (string attributes) live. Short texts sit in the record
// range, packed in chunks shared by every size, instead of each being a heap block: a node's
// name takes 16 bytes instead of the 32 its heap block would, and names given one after
// another lie side by side.
#pragma once

#include <cstddef>

namespace vesk {

// A copy of the zero-terminated text, to be released with FreeRecordText.
char16_t* TakeRecordText(const char16_t* text);

// Bytes of the chunks that hold short texts, free places included.
std::size_t RecordTextBytes();

} // namespace vesk
