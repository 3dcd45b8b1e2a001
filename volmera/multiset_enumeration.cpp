#include "volmera/multiset_enumeration.h"

#include <cmath>
#include <limits>

#include "counting/uint128.h"
#include "stops/error_code.h"
#include "stops/fatal_error.h"

namespace dados {
namespace {

int32_t wrap32(uint32_t bits) { return static_cast<int32_t>(bits); }

uint32_t times32(int32_t a, int32_t b) {
  return static_cast<uint32_t>(a) * static_cast<uint32_t>(b);
}

// Product of the factorials of the lengths of the runs of equal entries of faces(from .. upper);
// a sorted tuple's runs are its face counts.
int32_t runFactorialProduct(const Table<int16_t>& faces, int from,
                            const Table<int32_t>& factorials) {
  uint32_t product = 1;
  int i = from;
  while (i <= faces.upper()) {
    int end = i;
    while (end + 1 <= faces.upper() && faces[end + 1] == faces[i]) ++end;
    product = times32(wrap32(product), factorials[end - i + 1]);
    i = end + 1;
  }
  return wrap32(product);
}

}  // namespace

void buildFactorials(Table<int32_t>& factorials) {
  factorials[0] = 1;
  for (int i = 1; i <= factorials.upper(); ++i)
    factorials[i] = wrap32(times32(factorials[i - 1], i));
}

void startTuple(Table<int16_t>& faces, int16_t faceCount) {
  for (int i = 1; i < faces.upper(); ++i) faces[i] = faceCount;
  faces[faces.upper()] = 0;
}

bool nextMultiset(Table<int16_t>& faces, int16_t faceCount) {
  if (faces[1] < faceCount) {
    ++faces[1];
    return true;
  }
  for (int i = 2; i <= faces.upper(); ++i) {
    if (faces[i] < faceCount) {
      const int16_t value = static_cast<int16_t>(faces[i] + 1);
      for (int j = 1; j <= i; ++j) faces[j] = value;
      return true;
    }
  }
  return false;
}

int32_t weightOf(int32_t diceFactorial, int32_t product) {
  // The programs divide in floating point; 0 / 0 and x / 0 end with "Overflow", and so does a
  // quotient that no 32-bit integer holds. Checked here so that no exception is ever raised.
  if (product == 0) throw FatalError(ErrorCode::kOverflow);
  const double quotient = std::nearbyint(static_cast<double>(diceFactorial) / product);
  if (quotient < std::numeric_limits<int32_t>::min() ||
      quotient > std::numeric_limits<int32_t>::max()) {
    throw FatalError(ErrorCode::kOverflow);
  }
  return static_cast<int32_t>(quotient);
}

uint64_t multisetCount(int diceCount, int faceCount) {
  // C(N + T - 1, N), built as C(T - 1 + k, k) for k = 1 .. N; each step's quotient is exact and
  // the values only grow, so the first one past 64 bits settles it.
  Uint128 count = 1;
  for (int k = 1; k <= diceCount; ++k) {
    count = count * static_cast<unsigned>(faceCount - 1 + k) / static_cast<unsigned>(k);
    if (count > std::numeric_limits<uint64_t>::max()) return std::numeric_limits<uint64_t>::max();
  }
  return static_cast<uint64_t>(count);
}

void enumerateMultisets(Table<int16_t>& faces, const Table<int32_t>& factorials, int16_t faceCount,
                        WaysTally& ways) {
  const int diceCount = faces.upper();
  const int32_t diceFactorial = factorials[diceCount];
  startTuple(faces, faceCount);
  while (nextMultiset(faces, faceCount)) {
    // A run starts: faces(1) = faces(2) = v (or the single die at v).
    const int16_t value = faces[1];
    int sum = 0;
    for (int i = 1; i <= diceCount; ++i) sum += faces[i];
    ways[sum] += weightOf(diceFactorial, runFactorialProduct(faces, 1, factorials));
    if (value == faceCount) continue;
    // faces(1) = v + 1 .. T: the first entry stands alone at its face, so every one of these
    // multisets has the product of factorials of faces(2 .. N).
    const int32_t weight = weightOf(diceFactorial, runFactorialProduct(faces, 2, factorials));
    int32_t* row = &ways[sum + 1];
    const int steps = faceCount - value;
    for (int k = 0; k < steps; ++k) row[k] += weight;
    faces[1] = faceCount;
  }
}

}  // namespace dados
