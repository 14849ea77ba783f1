// A FIFO with no writer, and a guard for calls that must not block on one: were the call to
// hang in open or read, the guard lets it go (by opening the FIFO for writing and closing it
// again) so that the test fails instead of hanging.
#pragma once

#include <chrono>
#include <fcntl.h>
#include <filesystem>
#include <future>
#include <sys/stat.h>
#include <thread>
#include <unistd.h>

namespace vesk::testing {

inline bool MakeFifo(const std::filesystem::path& path) {
    return ::mkfifo(path.c_str(), 0600) == 0;
}

// Runs the call; true when it returned within the time on its own.
template <class Call>
bool ReturnsPromptly(const std::filesystem::path& fifo, Call call,
                     std::chrono::seconds limit = std::chrono::seconds(10)) {
    std::promise<void> done;
    std::future<void> finished = done.get_future();
    std::thread worker([&] {
        call();
        done.set_value();
    });
    const bool prompt = finished.wait_for(limit) == std::future_status::ready;
    while (finished.wait_for(std::chrono::milliseconds(50)) != std::future_status::ready) {
        const int fd = ::open(fifo.c_str(), O_WRONLY | O_NONBLOCK | O_CLOEXEC);
        if (fd >= 0) ::close(fd);
    }
    worker.join();
    return prompt;
}

} // namespace vesk::testing
