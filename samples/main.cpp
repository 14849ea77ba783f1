// The sample session: opens the engine with the sample parameter file (or the one named on the
// command line), shows what the open set up and closes the engine again.
#include <cstdio>
#include <string>

#include "platform/text/utf.h"
#include "vesk/vesk.h"

namespace {

std::string Narrow(const FChar* text) {
    return text != nullptr ? vesk::text::ToUtf8(text) : std::string();
}

// One engine default as text, or "-" when the engine gives none.
std::string DefaultText(int code) {
    FEventParameter value{};
    if (FGetVeskDefault(code, &value) == 0) return "-";
    switch (value.kind) {
    case F_EVENT_INT:
        return std::to_string(value.integer);
    case F_EVENT_DOUBLE:
        return std::to_string(value.real);
    case F_EVENT_STRING:
        return "\"" + Narrow(value.text) + "\"";
    default:
        return "-";
    }
}

} // namespace

int main(int argc, char** argv) {
    const std::string file = argc > 1 ? argv[1] : VESK_SAMPLE_DIR "/vesk.par";
    const std::u16string name = vesk::text::FromUtf8(file);

    const int version = FOpenVesk(name.c_str());
    if (version < 0) {
        std::fprintf(stderr, "cannot open the engine with %s: error %d, %s\n", file.c_str(),
                     FErrorCode, Narrow(FGetErrorMessage(FErrorCode)).c_str());
        return 1;
    }
    std::printf("vesk engine %d.%d, parameter file %s\n", version / 100, version % 100 / 10,
                file.c_str());
    std::printf("  line colour %s, fill colour %s, text size %s, symbol folder %s\n",
                DefaultText(FLineColor).c_str(), DefaultText(FFillColor).c_str(),
                DefaultText(FTextSize).c_str(), DefaultText(FSymbolPath).c_str());
    std::printf("  predefined groups: node %s, link %s, drawing %s, flag model %s\n",
                FDefaultNodeGroup ? "ready" : "missing", FDefaultLinkGroup ? "ready" : "missing",
                FDefaultDrawingGroup ? "ready" : "missing",
                FDefaultFlagModel ? "ready" : "missing");
    std::printf("  current net: %s\n", FGetCurrentNet() ? "set" : "none yet");

    FCloseVesk();
    std::printf("engine closed\n");
    return FErrorCode == 0 ? 0 : 1;
}
