// Fresh memory faulted in ahead of use on a thread of its own. The kernel's page population
// (zeroing and mapping each new page) is a fifth of building or loading a large net and needs
// nothing from the caller, so a second core does it while the first fills the pages before.
#pragma once

#include <cstddef>

namespace vesk::prefault {

// Asks for [base + from, base + end) to be faulted in, and returns at once. The range must be
// readable and writable already; what lies below `from` is in use (faulted in by its users).
// Requests only ever grow; `base` is fixed.
void Request(std::byte* base, std::size_t from, std::size_t end);

// Bytes from base known to be faulted in.
std::size_t Done();

} // namespace vesk::prefault
