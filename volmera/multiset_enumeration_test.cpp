/*
 * Checks the multiset steps one by one, then uses them as the reference for the faster
 * enumerateMultisets. The plain route starts a tuple, advances it with nextMultiset and weighs
 * each stop from an explicit table of face counts. The fast route handles a whole run of the first
 * entry at once, and both must give the same tally.
 */
#include "volmera/multiset_enumeration.h"

#include <gtest/gtest.h>

#include <utility>
#include <vector>

#include "stops/fatal_error.h"

namespace dados {
namespace {

Table<int32_t> factorialsUpTo(int n) {
  Table<int32_t> factorials = createTable<int32_t>(0, n, 4);
  buildFactorials(factorials);
  return factorials;
}

// The weight of the current multiset by the plain steps: count the faces into faceCounts, multiply
// their factorials keeping the low 32 bits, divide N! by the product.
int32_t multisetWeight(const Table<int16_t>& faces, Table<int16_t>& faceCounts,
                       const Table<int32_t>& factorials) {
  // The caller reuses faceCounts for every multiset, so the counts of the previous one have to be
  // cleared.
  for (int v = 1; v <= faceCounts.upper(); ++v) faceCounts[v] = 0;
  for (int i = 1; i <= faces.upper(); ++i) ++faceCounts[faces[i]];
  uint32_t product = 1;
  for (int v = 1; v <= faceCounts.upper(); ++v) {
    // The product is unsigned so that it wraps at 32 bits in a defined way. Faces that do not
    // occur contribute factorials[0] = 1 and change nothing.
    product *= static_cast<uint32_t>(factorials[faceCounts[v]]);
  }
  return weightOf(factorials[faces.upper()], static_cast<int32_t>(product));
}

struct Visit {
  std::vector<int16_t> faces;
  int32_t weight;
  bool operator==(const Visit&) const = default;
};

// Every multiset with its weight, through the plain steps one multiset at a time.
std::vector<Visit> plainVisits(int n, int16_t t) {
  const Table<int32_t> factorials = factorialsUpTo(n);
  Table<int16_t> faces = createTable<int16_t>(1, n, 2);
  Table<int16_t> faceCounts = createTable<int16_t>(1, t, 2);
  std::vector<Visit> visits;
  // startTuple leaves the last entry at 0, so the first nextMultiset carries into it and sets the
  // whole tuple to 1. The tuple must not be weighed before that step, as 0 is no face.
  startTuple(faces, t);
  while (nextMultiset(faces, t)) {
    Visit visit{{}, multisetWeight(faces, faceCounts, factorials)};
    for (int i = 1; i <= n; ++i) visit.faces.push_back(faces[i]);
    visits.push_back(visit);
  }
  return visits;
}

TEST(MultisetEnumerationTest, FactorialsKeepTheirLow32Bits) {
  const Table<int32_t> factorials = factorialsUpTo(40);
  EXPECT_EQ(factorials[0], 1);
  EXPECT_EQ(factorials[1], 1);
  EXPECT_EQ(factorials[6], 720);
  EXPECT_EQ(factorials[12], 479'001'600);
  EXPECT_EQ(factorials[13], 1'932'053'504);  // 6,227,020,800 mod 2^32
  // 33! contains the factor 2 exactly 31 times, so one of its low 32 bits survives; 34! contains
  // it 32 times and they all become 0.
  EXPECT_NE(factorials[33], 0);
  EXPECT_EQ(factorials[34], 0);
  EXPECT_EQ(factorials[40], 0);
}

TEST(MultisetEnumerationTest, TwoDiceOfThreeFacesInOrderWithTheirWeights) {
  const std::vector<Visit> expected = {
      {{1, 1}, 1}, {{2, 1}, 2}, {{3, 1}, 2}, {{2, 2}, 1}, {{3, 2}, 2}, {{3, 3}, 1},
  };
  EXPECT_EQ(plainVisits(2, 3), expected);
}

TEST(MultisetEnumerationTest, StartTupleAndExhaustion) {
  Table<int16_t> faces = createTable<int16_t>(1, 3, 2);
  startTuple(faces, 4);
  EXPECT_EQ(faces[1], 4);
  EXPECT_EQ(faces[2], 4);
  EXPECT_EQ(faces[3], 0);
  // The entries at 4 cannot rise, so the third goes from 0 to 1 and the ones before it are reset
  // to the same value.
  ASSERT_TRUE(nextMultiset(faces, 4));
  EXPECT_EQ(faces[1], 1);
  EXPECT_EQ(faces[3], 1);
  faces[1] = faces[2] = faces[3] = 4;
  EXPECT_FALSE(nextMultiset(faces, 4));
  EXPECT_EQ(faces[1], 4);
  EXPECT_EQ(faces[3], 4);
}

TEST(MultisetEnumerationTest, OneDieVisitsEveryFaceOnceWithWeightOne) {
  const std::vector<Visit> visits = plainVisits(1, 5);
  ASSERT_EQ(visits.size(), 5u);
  for (int i = 0; i < 5; ++i) EXPECT_EQ(visits[i], (Visit{{static_cast<int16_t>(i + 1)}, 1}));
}

TEST(MultisetEnumerationTest, TwelveCoinsHaveWeightsUpTo924) {
  const std::vector<Visit> visits = plainVisits(12, 2);
  // A multiset of twelve coins is fixed by how many show 2, from 0 to 12. Its weight is C(12, k),
  // so the weights add up to 2^12 = 4096 and the largest is C(12, 6) = 924.
  ASSERT_EQ(visits.size(), 13u);
  int64_t total = 0;
  int32_t largest = 0;
  for (const Visit& v : visits) {
    total += v.weight;
    largest = std::max(largest, v.weight);
  }
  EXPECT_EQ(total, 4096);
  EXPECT_EQ(largest, 924);
}

TEST(MultisetEnumerationTest, AProductOfZeroStopsWithOverflow) {
  // 34 dice of one face: 34! reads as 0, so the weight divides 0 by 0.
  const Table<int32_t> factorials = factorialsUpTo(34);
  Table<int16_t> faces = createTable<int16_t>(1, 34, 2);
  Table<int16_t> faceCounts = createTable<int16_t>(1, 1, 2);
  startTuple(faces, 1);
  ASSERT_TRUE(nextMultiset(faces, 1));
  try {
    multisetWeight(faces, faceCounts, factorials);
    FAIL() << "no stop";
  } catch (const FatalError& error) {
    EXPECT_EQ(error.code(), ErrorCode::kOverflow);
  }
  // This is 6! / (3! · 3!), six dice showing two faces three times each.
  EXPECT_EQ(weightOf(720, 36), 20);
}

TEST(MultisetEnumerationTest, MultisetCounts) {
  EXPECT_EQ(multisetCount(2, 3), 6u);
  // C(4 + 6 - 1, 4) = C(9, 4) = 126.
  EXPECT_EQ(multisetCount(4, 6), 126u);
  EXPECT_EQ(multisetCount(1, 8192), 8192u);
  EXPECT_EQ(multisetCount(2, 4096), 8'390'656u);
  EXPECT_EQ(multisetCount(3, 1290), 358'613'980u);
  EXPECT_EQ(multisetCount(16383, 1), 1u);
  EXPECT_EQ(multisetCount(4000, 3), 8'006'001u);
  EXPECT_EQ(multisetCount(8191, 200), UINT64_MAX);
}

// The run-at-once enumeration adds exactly what the plain steps give, multiset by multiset, for
// every N <= 12 and T <= 12 inside the exact limits.
TEST(MultisetEnumerationTest, EnumerationAddsThePlainWeightsOfEveryMultiset) {
  for (int n = 1; n <= 12; ++n) {
    for (int16_t t = 1; t <= 12; ++t) {
      // A double holds these powers exactly, the largest being 12^12, so the comparison with the
      // 32-bit limit is not blurred by rounding.
      double outcomes = 1;
      for (int i = 0; i < n; ++i) outcomes *= t;
      if (outcomes > 2147483647.0) continue;
      WaysTally expected(n, n * t);
      for (const Visit& v : plainVisits(n, t)) {
        int sum = 0;
        for (int16_t face : v.faces) sum += face;
        expected[sum] += v.weight;
      }
      // The dice factorial must be read at N, the upper bound of faces, and not at the end of the
      // factorial table.
      const Table<int32_t> factorials = factorialsUpTo(n + 3);  // a table bigger than N is read too
      Table<int16_t> faces = createTable<int16_t>(1, n, 2);
      WaysTally ways(n, n * t);
      enumerateMultisets(faces, factorials, t, ways);
      for (int s = n; s <= n * t; ++s) ASSERT_EQ(ways[s], expected[s]) << n << "d" << t << " " << s;
    }
  }
}

}  // namespace
}  // namespace dados
