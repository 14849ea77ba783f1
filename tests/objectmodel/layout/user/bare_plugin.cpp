// A library that exports a function by name but carries no user library
// descriptor: it must never be called.
extern "C" {
__attribute__((visibility("default"))) int bare_calls = 0;
}

extern "C" __attribute__((visibility("default"))) void Record(const char16_t*,
                                                              const char16_t* const*, int) {
    ++bare_calls;
}
