// One engine for the whole fuzzing process: opened once, and brought back between inputs to
// what a fresh open gives, so that an input costs what its own work costs. Every record an
// input made goes, the session's settings go back to their opening values, and the store must
// then hold exactly the records of the open. Now and then the engine is closed and opened for
// real, so that closing stays fuzzed too and nothing an input changed in place lasts long.
//
// A target may keep a fixture (a window, objects to pick from): made after every open, kept
// while the input left no record more or fewer and every record of the fixture as it was made,
// made again otherwise. Inputs then meet it exactly as a fresh one.
//
// The bookkeeping lives in engine_session.cpp, built without coverage hooks: its loops run
// for every input and would otherwise count as the input's own coverage.
#pragma once

#include "store/engine_window.h"
#include "store/record.h"
#include "store/schema_ids.h"

#include <array>
#include <cstddef>
#include <cstdint>
#include <utility>
#include <vector>

namespace vesk::fuzz {

// The bytes of some records as they were, to tell whether any was changed or deleted since.
class RecordImage {
  public:
    void Take(const std::vector<Record*>& records);
    bool Same() const;

  private:
    struct Kept {
        Record* record;
        int type;
        std::size_t at; // where its words start in words_
    };
    std::vector<Kept> kept_;
    std::vector<std::uint64_t> words_;
};

// What a target keeps: `make` builds it in the open engine; `intact` (may be null) says whether
// what it holds outside records (a window's size, its text) is as made.
struct Fixture {
    void (*make)() = nullptr;
    bool (*intact)() = nullptr;
};

class EngineSession {
  public:
    // The open engine, as fresh (with the fixture), for the next input. The first call decides
    // the fixture.
    static EngineSession& Get(Fixture fixture = {});

    // Ends an input: the engine still creates a node and finds it, then goes back to fresh.
    void EndInput();

    // The engine as a fresh open (and the fixture) leaves it, within an input.
    void Reset() { Clear(); }

    // Opens the engine afresh after an input closed it (or left it open with anything).
    void Restart() { Reopen(); }

  private:
    static constexpr int kInputsPerOpen = 1000;

    // The records on type lists (by address, with their types), the count of all records, and
    // the bytes of those made since the level below. What an input changes in place in the
    // records of the open lasts until the next real open, as it did without a fixture.
    struct Level {
        std::vector<std::pair<Record*, int>> listed;
        RecordImage image;
        std::size_t records = 0;
        // Per type, the newest record: a type list runs newest first, so what was made later
        // lies before it.
        std::array<Record*, kTypeCount + 1> newest{};
        // The engine windows there were, by reference number, and the active one.
        std::array<std::uint32_t, kMaxEngineWindows> windows{};
        int activeWindow = -1;

        void Take(const Level* below);
        bool Holds(Record* r) const;
        // Every record there, of its type, none more.
        bool Registered() const;
    };

    explicit EngineSession(Fixture fixture);

    void Open();
    void Reopen();
    void Clear();
    bool KeepFixture();
    void MakeFixture();
    void DeleteNetsSpacesAndWindows(const Level& level);
    void DeleteInputRecords();
    void DeleteNewOfType(const Level& level, int type);

    Fixture fixture_;
    Level opened_;
    Level fixed_; // the open and the fixture
    std::vector<Record*> made_;

    long inputs_ = 0;
};

} // namespace vesk::fuzz
