// Running one step of a benchmark in a process of its own, forked before the engine was ever
// opened in it, so that no step warms the caches or the allocator for the next.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <type_traits>

namespace vesk::bench {

// Runs step(n) in a fresh child process and hands its result (a plain struct with an ok flag)
// back through a pipe; a result that did not arrive reads as not ok.
template <class Result, class Arg>
Result InChild(Result (*step)(Arg), std::type_identity_t<Arg> n) {
    int fds[2];
    Result r;
    if (pipe(fds) != 0) return r;
    const pid_t pid = fork();
    if (pid == 0) {
        close(fds[0]);
        const Result child = step(n);
        const ssize_t written = write(fds[1], &child, sizeof child);
        _exit(written == sizeof child ? 0 : 1);
    }
    close(fds[1]);
    if (read(fds[0], &r, sizeof r) != sizeof r) r.ok = false;
    close(fds[0]);
    int status = 0;
    waitpid(pid, &status, 0);
    return r;
}

} // namespace vesk::bench
