// The filter side's services that properties call: making filter entries and their effects,
// applying an entry to an object and switching one effect on again.
#pragma once

#include "attributes/filters/filter_effects.h"
#include "attributes/filters/filter_entries.h"
