// AddressSanitizer defaults of every test program. A few test programs link a static library's
// objects themselves and also load them inside a shared library; those twin definitions have the
// same size, so only definitions that differ in size stop a run as ODR violations.
extern "C" const char* __asan_default_options() {
    return "detect_odr_violation=1";
}
