// Event sinks of one source, called synchronously in connection order.
//
// A call walks the sinks present when it starts, by position, holding a
// reference to each sink while it runs. A sink may connect or disconnect
// sinks (itself included) during a call, or raise further events: a sink
// disconnected before its turn is skipped, one connected during the call is
// called from the next event on.
#pragma once

#include "platform/com/result.h"
#include "platform/com/unknown.h"

#include <cstddef>
#include <cstdint>
#include <vector>

namespace vesk::com {

template <typename Sink> class EventSource {
  public:
    // The connection's cookie (never 0) in *cookie.
    HResult Advise(Ptr<Sink> sink, std::uint32_t* cookie) {
        if (!sink || cookie == nullptr) return E_POINTER;
        *cookie = next_++;
        connections_.push_back({*cookie, std::move(sink)});
        return S_OK;
    }

    HResult Unadvise(std::uint32_t cookie) {
        for (std::size_t i = 0; i < connections_.size(); ++i) {
            if (connections_[i].cookie != cookie || !connections_[i].sink) continue;
            if (firing_ > 0) {
                connections_[i].sink.Reset(); // removed once no call walks the list
            } else {
                connections_.erase(connections_.begin() + static_cast<std::ptrdiff_t>(i));
            }
            return S_OK;
        }
        return CONNECT_E_NOCONNECTION;
    }

    std::size_t Count() const {
        std::size_t n = 0;
        for (const auto& c : connections_)
            n += c.sink ? 1 : 0;
        return n;
    }

    // Calls call(sink) for each sink.
    template <typename F> void Fire(F&& call) {
        Firing guard(*this);
        const std::size_t count = connections_.size();
        for (std::size_t i = 0; i < count && i < connections_.size(); ++i) {
            Ptr<Sink> sink = connections_[i].sink;
            if (sink) call(*sink);
        }
    }

  private:
    struct Connection {
        std::uint32_t cookie;
        Ptr<Sink> sink;
    };

    struct Firing {
        explicit Firing(EventSource& s) : source(s) { ++source.firing_; }
        ~Firing() {
            if (--source.firing_ > 0) return;
            std::erase_if(source.connections_, [](const Connection& c) { return !c.sink; });
        }
        EventSource& source;
    };

    std::vector<Connection> connections_;
    std::uint32_t next_ = 1;
    int firing_ = 0;
};

} // namespace vesk::com
