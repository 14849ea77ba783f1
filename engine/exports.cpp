// The shared library's own translation unit; the exported functions live in
// the subsystem folders and are pulled in whole from the engine's archive.
#include "vesk/vesk.h"
