/*
 * Checks an event source that calls its connected sinks in order, also while a sink changes the
 * connections or raises the event again. A Sink appends its letter to a log passed by reference
 * and then runs an optional action, so FireOnce returns the order of calls as a string. Advise
 * hands out a cookie that Unadvise later takes to end that connection.
 */
#include "platform/com/events.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

namespace {

using namespace vesk::com;

struct ISink : IUnknown {
    using Base = IUnknown;
    static constexpr Guid kIid = Guid::FromName("test.ISink");
    virtual void OnEvent(std::u16string& log) = 0;
};

class Sink final : public Object<Sink, ISink> {
  public:
    Sink(char16_t name, std::function<void()> action = {})
        : name_(name), action_(std::move(action)) {}
    // The letter is written before the action runs, so a sink that disconnects itself still shows
    // up in the log.
    void OnEvent(std::u16string& log) override {
        log.push_back(name_);
        if (action_) action_();
    }

  private:
    char16_t name_;
    std::function<void()> action_;
};

std::u16string FireOnce(EventSource<ISink>& source) {
    std::u16string log;
    source.Fire([&](ISink& s) { s.OnEvent(log); });
    return log;
}

TEST(Events, SinksRunInConnectionOrder) {
    EventSource<ISink> source;
    std::uint32_t a = 0, b = 0, c = 0;
    ASSERT_EQ(source.Advise(Make<Sink>(u'a'), &a), S_OK);
    ASSERT_EQ(source.Advise(Make<Sink>(u'b'), &b), S_OK);
    ASSERT_EQ(source.Advise(Make<Sink>(u'c'), &c), S_OK);
    EXPECT_EQ(FireOnce(source), u"abc");
    EXPECT_EQ(source.Unadvise(b), S_OK);
    EXPECT_EQ(FireOnce(source), u"ac");
    // A cookie is spent once its connection has ended, so a second use is reported as an error.
    EXPECT_EQ(source.Unadvise(b), CONNECT_E_NOCONNECTION);
    EXPECT_EQ(source.Advise(nullptr, &b), E_POINTER);
}

// Connections changed from inside a call: each row is what the second sink does.
TEST(Events, SinksMayConnectAndDisconnectDuringACall) {
    struct Case {
        const char* what;
        int action; // 0 disconnect itself, 1 disconnect the next, 2 connect a new one, 3 nest
        // Expected logs of two calls in a row. A sink removed during a call is skipped at once,
        // giving "ab", while one added during a call waits for the next, giving "abc" and then
        // "abcd".
        std::u16string first, second;
    } cases[] = {
        {"disconnects itself", 0, u"abc", u"ac"},
        {"disconnects the next sink", 1, u"ab", u"ab"},
        {"connects a sink", 2, u"abc", u"abcd"},
        {"raises the event again", 3, u"ababcc", u"ababcc"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EventSource<ISink> source;
        std::uint32_t cookies[3] = {};
        std::u16string nested;
        bool nestedOnce = false;
        // Captures by reference, because the cookies are filled in by Advise after this closure is
        // made.
        auto action = [&] {
            switch (c.action) {
            case 0:
                source.Unadvise(cookies[1]);
                break;
            case 1:
                source.Unadvise(cookies[2]);
                break;
            case 2: {
                std::uint32_t d = 0;
                // The count check keeps the second call from connecting another sink.
                if (source.Count() == 3) source.Advise(Make<Sink>(u'd'), &d);
                break;
            }
            case 3:
                // The flag stops b from raising the event again inside the nested call, which
                // would recurse without end.
                if (!nestedOnce) {
                    nestedOnce = true;
                    nested = FireOnce(source);
                }
                break;
            }
        };
        source.Advise(Make<Sink>(u'a'), &cookies[0]);
        source.Advise(Make<Sink>(u'b', action), &cookies[1]);
        source.Advise(Make<Sink>(u'c'), &cookies[2]);
        std::u16string first = FireOnce(source);
        // The nested call has its own log. Inserting it after "ab", where it happened, turns "abc"
        // into "ab" + "abc" + "c".
        if (c.action == 3) first.insert(2, nested);
        EXPECT_EQ(first, c.first);
        nestedOnce = false;
        std::u16string second = FireOnce(source);
        if (c.action == 3) second.insert(2, nested);
        EXPECT_EQ(second, c.second);
    }
}

TEST(Events, ASinkThatDropsTheLastReferenceToItselfSurvivesItsCall) {
    EventSource<ISink> source;
    std::uint32_t cookie = 0;
    bool after = false;
    Ptr<Sink> sink = Make<Sink>(u'a', [&] {
        // This drops the source's reference while the closure is still running. The source has to
        // keep the sink alive for the call, or the next line would use a destroyed closure.
        source.Unadvise(cookie);
        after = true;
    });
    source.Advise(sink, &cookie);
    sink.Reset(); // the source holds the only reference now
    EXPECT_EQ(FireOnce(source), u"a");
    EXPECT_TRUE(after);
    EXPECT_EQ(source.Count(), 0u);
}

} // namespace
