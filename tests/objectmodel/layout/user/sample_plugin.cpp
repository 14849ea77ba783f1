// A user library as a model's user command finds it: a descriptor listing the
// functions it offers. It keeps what its last call received for the tests.
#include "cvo/user_library.h"

#include <stdexcept>
#include <string>
#include <vector>

#define PLUGIN_EXPORT extern "C" __attribute__((visibility("default")))

namespace {

std::u16string g_joined;
std::vector<std::u16string> g_values;
int g_calls = 0;
bool g_joinedWasNull = false;

void Record(const char16_t* joined, const char16_t* const* values, int count) {
    ++g_calls;
    g_joinedWasNull = joined == nullptr;
    g_joined = joined != nullptr ? joined : u"";
    g_values.assign(values, values + count);
}

void Fail(const char16_t*, const char16_t* const*, int) {
    throw std::runtime_error("the plug-in gave up");
}

const VeskUserFunction kFunctions[] = {{"Record", &Record}, {"Fail", &Fail}};

} // namespace

PLUGIN_EXPORT const VeskUserLibrary vesk_user_library_descriptor = {
    VESK_USER_LIBRARY_MAGIC, VESK_USER_LIBRARY_VERSION, 2, kFunctions};

// Exported, but not offered by the descriptor: a model must not reach it.
PLUGIN_EXPORT void Unlisted(const char16_t* joined, const char16_t* const* values, int count) {
    Record(joined, values, count);
}

PLUGIN_EXPORT int sample_calls() {
    return g_calls;
}
PLUGIN_EXPORT const char16_t* sample_joined() {
    return g_joinedWasNull ? nullptr : g_joined.c_str();
}
PLUGIN_EXPORT int sample_value_count() {
    return static_cast<int>(g_values.size());
}
PLUGIN_EXPORT const char16_t* sample_value(int i) {
    return g_values[static_cast<std::size_t>(i)].c_str();
}
