/* The engine's flat C interface. */
#ifndef VESK_VESK_H
#define VESK_VESK_H

#include "vesk/types.h"

#endif
