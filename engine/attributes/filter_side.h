// The filter side's services that properties call: making filter entries and their effects,
// applying an entry to an object and switching one effect on again.
#pragma once

#include "attributes/filter_effects.h"
#include "attributes/filter_entries.h"
