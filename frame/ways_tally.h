// The enumerations' 32-bit ways per raw sum lo .. hi; every entry starts at 0. They hold every
// count of a roll of at most 2,147,483,647 outcomes, the limit within which the enumerations count.
// A failing allocation stops the program with "Out of memory".
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

namespace dados {

class WaysTally {
 public:
  WaysTally(int lo, int hi);

  int lo() const { return lo_; }
  int hi() const { return lo_ + static_cast<int>(ways_.size()) - 1; }
  int32_t& operator[](int sum) { return ways_[static_cast<size_t>(sum - lo_)]; }
  int32_t operator[](int sum) const { return ways_[static_cast<size_t>(sum - lo_)]; }
  // The entries of sums lo .. hi in order.
  int32_t* data() { return ways_.data(); }

 private:
  int lo_;
  std::vector<int32_t> ways_;
};

}  // namespace dados
