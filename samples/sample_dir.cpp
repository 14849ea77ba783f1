// The only unit with the checkout's folder compiled in: another checkout then compiles this one
// file again and reuses the objects of all the others from the compiler cache.
#include "sample_steps.h"

std::string sample::SampleDir() {
    return VESK_SAMPLE_DIR;
}
