#include "store/journal_writer.h"

#include <pthread.h>

#include <algorithm>
#include <condition_variable>
#include <cstdlib>
#include <mutex>
#include <new>
#include <system_error>
#include <thread>

#include "files/text/text_file.h"

namespace vesk {
namespace {

// Makes the lines' text and writes it; out is the text's room, kept for the next lines.
void WriteHeld(TextFile& stream, HeldJournal& held, JournalText& out) noexcept {
    try {
        // Lines made at once are their text already, in order: written as they lie.
        if (std::ranges::all_of(held.lines, &HeldJournalLine::text)) {
            WriteText(stream, held.text.View());
        } else {
            // Room at once for the text and the lines made here (a line of values is short).
            out.Reserve(held.text.Size() + 64 * held.lines.size());
            AppendHeldJournal(out, held);
            WriteText(stream, out.View());
        }
    } catch (...) {
        // Out of memory: the lines are lost, as with a failed write.
    }
    out.Clear();
    held.Clear();
}

// Never destroyed, like the lines it writes: its thread waits for work until the process ends.
class Writer {
  public:
    Writer() { forkSafe_ = pthread_atfork(BeforeFork, AfterForkParent, AfterForkChild) == 0; }

    void Write(TextFile& stream, HeldJournal& held) {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return !busy_; });
        if (!Started()) {
            lock.unlock();
            WriteHeld(stream, held, text_);
            return;
        }
        held_.Swap(held); // held_ was cleared by the thread
        stream_ = &stream;
        busy_ = true;
        work_.notify_one();
    }

    void Wait() {
        std::unique_lock lock(mutex_);
        idle_.wait(lock, [&] { return !busy_; });
    }

  private:
    // Under the lock: whether the thread runs, starting it the first time.
    bool Started() {
        if (thread_.joinable()) return true;
        if (failed_ || !forkSafe_) return false;
        try {
            thread_ = std::thread([this] { Run(); });
        } catch (const std::system_error&) {
            failed_ = true; // no thread to be had: every write stays on the caller's
            return false;
        }
        // Runs before the statics built earlier (the streams) go at exit: a layout's last
        // lines are in the file by then.
        if (!atExit_) atExit_ = std::atexit([] { WaitForJournalWriter(); }) == 0;
        return true;
    }

    // A fork happens with the writer idle and its lock held, so that the child starts from a
    // consistent state; the child has no writer thread and starts its own when it needs one.
    static void BeforeFork();
    static void AfterForkParent();
    static void AfterForkChild();

    void Run() {
        std::unique_lock lock(mutex_);
        for (;;) {
            work_.wait(lock, [&] { return busy_; });
            // While busy the lines, their text and the stream are this thread's alone.
            lock.unlock();
            WriteHeld(*stream_, held_, text_);
            lock.lock();
            busy_ = false;
            idle_.notify_all();
        }
    }

    std::mutex mutex_;
    std::condition_variable work_;
    std::condition_variable idle_;
    std::thread thread_;
    bool busy_ = false;
    bool failed_ = false;
    bool forkSafe_ = false;
    bool atExit_ = false;
    TextFile* stream_ = nullptr;
    HeldJournal held_;
    JournalText text_;
};

Writer& TheWriter() {
    static Writer& writer = *new Writer;
    return writer;
}

void Writer::BeforeFork() {
    Writer& w = TheWriter();
    std::unique_lock lock(w.mutex_);
    w.idle_.wait(lock, [&] { return !w.busy_; });
    lock.release(); // held across the fork
}

void Writer::AfterForkParent() {
    TheWriter().mutex_.unlock();
}

void Writer::AfterForkChild() {
    Writer& w = TheWriter();
    w.mutex_.unlock();
    // The parent's thread does not exist here: forget it without joining, and start the
    // condition variables afresh (the parent's thread was waiting on one).
    new (&w.thread_) std::thread();
    new (&w.work_) std::condition_variable();
    new (&w.idle_) std::condition_variable();
}

} // namespace

void WriteJournalAside(TextFile& stream, HeldJournal& held) noexcept {
    TheWriter().Write(stream, held);
}

void WaitForJournalWriter() noexcept {
    TheWriter().Wait();
}

} // namespace vesk
