// The slowest rolls known within the limits (8,192 totals, 5,957 dice), shared by the tests of the
// counting plan and the benchmark of the calculation. The first four were found by a search over
// the limits when a joint recurrence of at most one-limb multipliers was the fastest plan: coins
// or d3s with a few dice of each of many sizes. The strided sums count those four times faster;
// searched again, the slowest mix coins (and d3s) with one or two dice of each of 50 to 80 sizes,
// every single die a pass and every pair a strided sum over coefficients as wide as the coins
// make them.
#pragma once

#include <vector>

#include "counting/limb_polynomial.h"

namespace dados {

// `dice` dice of each size from `first` to `last` faces.
struct DiceRun {
  int dice;
  int first;
  int last;
};

inline std::vector<DiceGroup> groupsOfRuns(const std::vector<DiceRun>& runs) {
  std::vector<DiceGroup> groups;
  for (const DiceRun& run : runs) {
    for (int faces = run.first; faces <= run.last; ++faces) groups.push_back({faces, run.dice});
  }
  return groups;
}

inline std::vector<DiceGroup> slowestWithD47() {
  return groupsOfRuns({{4965, 2, 2}, {6, 3, 28}, {5, 29, 29}, {6, 30, 33}, {2, 47, 47}});
}

inline std::vector<DiceGroup> slowestOfCoinsAndSixes() {
  return groupsOfRuns({{5029, 2, 2}, {6, 3, 33}});
}

inline std::vector<DiceGroup> slowestOfCoinsAndTwelves() {
  return groupsOfRuns({{4250, 2, 2},
                       {12, 6, 7},
                       {21, 8, 8},
                       {2, 9, 9},
                       {12, 10, 11},
                       {12, 13, 17},
                       {11, 18, 18},
                       {12, 19, 22},
                       {23, 24, 24},
                       {12, 25, 26},
                       {13, 27, 27}});
}

inline std::vector<DiceGroup> slowestOfD3sAndTwelves() {
  return groupsOfRuns(
      {{1682, 3, 3}, {12, 4, 6}, {11, 7, 7}, {12, 8, 9}, {11, 10, 10}, {12, 11, 28}, {6, 29, 30}});
}

inline std::vector<DiceGroup> slowestOfCoinsAndSingles() {
  return groupsOfRuns({{4708, 2, 2}, {1, 4, 84}});
}

inline std::vector<DiceGroup> slowestOfCoinsD3sAndSingles() {
  return groupsOfRuns({{2354, 2, 2}, {1177, 3, 3}, {1, 4, 84}});
}

inline std::vector<DiceGroup> slowestOfCoinsAndPairs() {
  return groupsOfRuns({{5123, 2, 2}, {2, 5, 56}});
}

}  // namespace dados
