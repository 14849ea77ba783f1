// The sample context read from samples/, a small net of its groups saved with it as a session
// in the build folder, and the session read back into a fresh engine.
#include "sample_steps.h"

#include <cstdio>
#include <string>

namespace sample {

namespace {

// Runs after the session was read into the reopened engine, so "back" tells that an object came
// from the session files. It prints only: a "missing" here does not change the step's result.
void PrintSession() {
    for (const char16_t* name : {u"mains", u"stations"}) {
        void* group = FGetObjectByName(F_GROUP_TYPE, name);
        FEventParameter priority{};
        FGetGroupAttribute(group, FPriority, &priority);
        std::printf("  group \"%s\": %s, priority %d\n", Narrow(name).c_str(),
                    group ? "back" : "missing", priority.integer);
    }
    // -1 tells a missing property from one that has no values.
    void* state = FGetObjectByName(F_PROPERTY_TYPE, u"state");
    std::printf("  property \"state\": %d values\n", state ? FGetNumberOfFilters(state) : -1);
    void* arrow = FGetObjectByName(F_PATTERN_MODEL_TYPE, u"flow arrow");
    void* alarm = FGetObjectByName(F_FLAG_MODEL_TYPE, u"alarm");
    std::printf("  pattern model \"flow arrow\" %s, flag model \"alarm\" %s\n",
                arrow ? "back" : "missing", alarm ? "back" : "missing");
    // The net is made current before its stations P1 and P2 are looked up by name.
    FSetCurrentNet(FGetObjectByName(F_NET_TYPE, u"pumping"));
    for (const char16_t* name : {u"P1", u"P2"}) {
        void* node = FGetObjectByName(F_NODE_TYPE, name);
        FEventParameter value{};
        // The result, not the value, decides between a number and "none": P2's stored 0 must print
        // as 0 and not as absent.
        const int has = node && state ? FGetPropertyValue(node, state, &value) : 0;
        const std::string shown = has ? std::to_string(value.integer) : "none";
        std::printf("  station %s: %s, state %s, in \"stations\" %s\n", Narrow(name).c_str(),
                    node ? "back" : "missing", shown.c_str(),
                    node && FIsGroupMember(node, FGetObjectByName(F_GROUP_TYPE, u"stations"))
                        ? "yes"
                        : "no");
    }
}

} // namespace

// Goes through two engine lifetimes: the first loads the context, builds the net and saves, the
// second reads the session back. Both open with the same parameter file, and an open that does not
// return 610 ends the step with 1.
int SaveAndReloadSession(const char* parameterFile) {
    std::printf("context and session files:\n");
    const std::u16string parameters = vesk::text::FromUtf8(parameterFile);
    if (FOpenVesk(parameters.c_str()) != 610) return 1;
    FLoadContext(vesk::text::FromUtf8(sample::SampleDir() + "/network").c_str());
    // The code is copied at once, before later engine calls can set it anew.
    const int loaded = FErrorCode;
    std::printf("  context samples/network.CTX loaded: error %d\n", loaded);
    void* net = FCreateNet(FObjectName, u"pumping", 0);
    FSetCurrentNet(net);
    // The group and the property are not created here; they have to come from the context loaded
    // above.
    void* stations = FGetObjectByName(F_GROUP_TYPE, u"stations");
    void* state = FGetObjectByName(F_PROPERTY_TYPE, u"state");
    void* p1 = FCreateNode(0.0, 0.0, FObjectName, u"P1", 0);
    void* p2 = FCreateNode(40.0, 0.0, FObjectName, u"P2", 0);
    FCreateLink(FOriginNode, p1, FExtremityNode, p2, FObjectName, u"P1-P2", 0);
    FInsertObjectInGroup(stations, p1);
    FInsertObjectInGroup(stations, p2);
    // The two stations get different values, so the printout after reloading should show state 1
    // for P1 and 0 for P2.
    FSetPropertyValue(state, p1, 1);
    FSetPropertyValue(state, p2, 0);
    FSaveSession(u"sample_session", 0);
    const int saved = FErrorCode;
    std::printf("  session saved as sample_session.RES, .DEP, .VAR, .CTX, .LEG: error %d\n", saved);
    // Closing ends the first engine, whose object pointers (net, stations, state, p1, p2) are not
    // used beyond this point.
    FCloseVesk();

    if (FOpenVesk(parameters.c_str()) != 610) return 1;
    FLoadSession(u"sample_session", 0);
    const int reloaded = FErrorCode;
    std::printf("  session read into a fresh engine: error %d\n", reloaded);
    PrintSession();
    FCloseVesk();
    // All three codes count, so a context that loaded with an error fails the step even when
    // saving and reloading went through.
    return loaded == 0 && saved == 0 && reloaded == 0 ? 0 : 1;
}

} // namespace sample
