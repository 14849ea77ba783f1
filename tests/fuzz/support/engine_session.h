// One engine for the whole fuzzing process: opened once, and brought back between inputs to
// what a fresh open gives, so that an input costs what its own work costs. Every record an
// input made goes, the session's settings go back to their opening values, and the store must
// then hold exactly the records of the open. Now and then the engine is closed and opened for
// real, so that closing stays fuzzed too and nothing an input changed in place lasts long.
//
// The bookkeeping lives in engine_session.cpp, built without coverage hooks: its loops run
// for every input and would otherwise count as the input's own coverage.
#pragma once

#include "store/record.h"
#include "store/schema_ids.h"

#include <array>
#include <cstddef>
#include <utility>
#include <vector>

namespace vesk::fuzz {

class EngineSession {
  public:
    // The open engine, as fresh, for the next input.
    static EngineSession& Get();

    // Ends an input: the engine still creates a node and finds it, then goes back to fresh.
    void EndInput();

    // The engine as a fresh open leaves it, within an input.
    void Reset() { Clear(); }

    // Opens the engine afresh after an input closed it (or left it open with anything).
    void Restart() { Reopen(); }

  private:
    static constexpr int kInputsPerOpen = 1000;

    EngineSession();

    void Open();
    void Reopen();
    void Clear();
    bool AsOpened() const;
    void DeleteInputRecords();
    void DeleteNewOfType(int type);

    // The records of the open on type lists, by address, with their types; the count of all.
    std::vector<std::pair<Record*, int>> baseline_;
    std::size_t records_ = 0;
    // Per type, the newest record of the open: a type list runs newest first, so what an input
    // made lies before it.
    std::array<Record*, kTypeCount + 1> newest_{};
    std::vector<Record*> made_;

    long inputs_ = 0;
};

} // namespace vesk::fuzz
