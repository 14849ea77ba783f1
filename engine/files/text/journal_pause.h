// The calls a load makes are the load's own: while one of these lives, they are not journaled
// one by one.
#pragma once

#include "store/call_frame.h"

namespace vesk {

class JournalPause {
  public:
    JournalPause() : journal_(GetJournalRecording()) { SetJournalRecording(0); }
    ~JournalPause() { SetJournalRecording(journal_); }
    JournalPause(const JournalPause&) = delete;
    JournalPause& operator=(const JournalPause&) = delete;

  private:
    int journal_;
};

} // namespace vesk
