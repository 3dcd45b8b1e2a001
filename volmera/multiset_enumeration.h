// Counting N equal dice of T faces by multisets: every multiset of faces is visited once, as a
// non-increasing tuple, and weighted with its multinomial coefficient N! / (c1! · ... · cT!).
//
// The steps keep the programs' own 32-bit arithmetic: factorials are successive products that keep
// their low 32 bits, the product of a multiset's factorials too, and the weight is the double
// quotient rounded to the nearest integer. Inside the exact limits (N <= 12, T^N <= 2^31 - 1,
// N·T <= 32767) every weight and count is exact.
#pragma once

#include <cstdint>

#include "frame/table.h"
#include "frame/ways_tally.h"

namespace dados {

inline constexpr int kMaxExactMultisetDice = 12;

// factorials(0) = 1, factorials(i) = factorials(i - 1) · i in 32 bits.
// REQUIRES: factorials.lower() == 0.
void buildFactorials(Table<int32_t>& factorials);

// faces(1 .. N-1) = T and faces(N) = 0: the state just before the first multiset.
void startTuple(Table<int16_t>& faces, int16_t faceCount);

// Turns `faces` into the next multiset, the first entry changing fastest; false when every
// multiset has been visited (the tuple is then T, ..., T).
bool nextMultiset(Table<int16_t>& faces, int16_t faceCount);

// The weight factorials(N) / product of a multiset whose product of the factorials of its face
// counts is `product` (in 32 bits), as a rounded floating-point quotient. A product of 0 or a
// quotient beyond 32 bits stops the program with "Overflow".
int32_t weightOf(int32_t diceFactorial, int32_t product);

// Number of multisets of N faces from 1 .. T, saturated at UINT64_MAX.
uint64_t multisetCount(int diceCount, int faceCount);

// Adds the weight of every multiset to `ways` of its sum, in the order of nextMultiset. Each run
// of the first entry from faces(2) up to T is one step: its sums follow each other and all but
// its first multiset share one weight.
// REQUIRES: faces is 1 .. N; factorials reaches N; ways covers N .. N·T, N·T <= 32767.
void enumerateMultisets(Table<int16_t>& faces, const Table<int32_t>& factorials, int16_t faceCount,
                        WaysTally& ways);

}  // namespace dados
