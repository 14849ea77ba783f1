// The force-directed general layout, split from its export so that tests and benchmarks can
// reach the pass loop's two regimes.
#pragma once

#include <cstdint>

namespace vesk::layout {

// Up to this many nodes every pass computes the repulsion between every pair exactly; beyond
// it the nodes near a node push it exactly and the others through a grid pyramid refitted at
// each pass (general_far_field.h).
inline constexpr int kExactGeneralLayoutLimit = 2048;

// The number of passes the last general layout ran.
int LastGeneralLayoutPasses();

} // namespace vesk::layout
