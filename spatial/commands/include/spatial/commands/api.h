// What the component exports: its shipped library shows only these classes and functions.
#pragma once

#define VESK_SPATIAL_API __attribute__((visibility("default")))
