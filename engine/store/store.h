// Everything the record store offers.
#pragma once

#include "store/record.h"
#include "store/record_attribute.h"
#include "store/registry.h"
#include "store/relation.h"
#include "store/result_list.h"
#include "store/schema.h"
#include "store/type_list.h"
