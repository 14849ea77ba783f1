// Rare-fields blocks (see record.h): their allocation and release.
#pragma once

#include "store/record.h"

namespace vesk {

// Frees the record's block, if any; for the record's own release.
void FreeRareBlock(Record* r);

std::size_t RareBlockBytes();

} // namespace vesk
