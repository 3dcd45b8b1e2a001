#include "counting/strided_sums.h"

#include <algorithm>
#include <stdexcept>

namespace dados {
namespace {

// One face count of the recurrence and its strided sums.
struct Stride {
  size_t faces;
  mp_limb_t multiplier;  // faces · dice
  // The sums p(m - faces) + p(m - 2·faces) + ... for the last `faces` values of m, one for each
  // value of m modulo faces, at `sums` within the shared store.
  size_t sums;
  size_t slot;  // m modulo faces once m reaches faces: the sum of the current m
};

}  // namespace

void stridedSumPower(const std::vector<DiceGroup>& groups, LimbPolynomial& poly) {
  if (!isOneWithRoomFor(poly, groups)) {
    throw std::logic_error("stridedSumPower: the polynomial is not 1 with room for the product");
  }
  const size_t width = poly.width();
  mp_limb_t dice = 0;
  std::vector<Stride> strides;
  size_t store = 0;
  for (const DiceGroup& g : groups) {
    if (g.faces < 2 || g.dice < 1) continue;
    const auto faces = static_cast<size_t>(g.faces);
    dice += static_cast<mp_limb_t>(g.dice);
    strides.push_back(Stride{faces, static_cast<mp_limb_t>(faces * static_cast<size_t>(g.dice)),
                             store * width, faces - 1});
    store += faces;
  }
  // Smaller strides first: below a stride's faces its sum is empty, and so are all larger ones.
  std::sort(strides.begin(), strides.end(),
            [](const Stride& x, const Stride& y) { return x.faces < y.faces; });
  const size_t length = polynomialLength(groups);
  const size_t middle = (length - 1) / 2;
  poly.resize(length);
  std::vector<mp_limb_t> sums(store * width, 0);
  // The running sum p(0) + ... + p(m - 1) is at most the total, and so is every strided sum and
  // coefficient; N times the running sum takes one more limb.
  std::vector<mp_limb_t> running(width, 0);
  std::vector<mp_limb_t> sum(width + 1);
  // Limbs in use of every value so far; they never shrink up to the middle.
  size_t limbs = 1;
  for (size_t m = 1; m <= middle; ++m) {
    const auto n = static_cast<mp_size_t>(limbs);
    if (mpn_add_n(running.data(), running.data(), poly.coefficient(m - 1), n) != 0) {
      running[limbs++] = 1;  // below the total, so below `width` limbs
    }
    const auto used = static_cast<mp_size_t>(limbs);
    sum[limbs] = mpn_mul_1(sum.data(), running.data(), used, dice);
    // Every term taken off leaves at least m·p(m) >= 0, so the sum never wraps.
    for (Stride& s : strides) {
      if (m < s.faces) break;
      if (++s.slot == s.faces) s.slot = 0;
      mp_limb_t* strided = sums.data() + s.sums + s.slot * width;
      mpn_add_n(strided, strided, poly.coefficient(m - s.faces), used);
      sum[limbs] -= mpn_submul_1(sum.data(), strided, used, s.multiplier);
    }
    mpn_divexact_1(sum.data(), sum.data(), used + 1, m);
    const size_t formed = usedLimbs(sum.data(), limbs + 1);
    mpn_copyi(poly.coefficient(m), sum.data(), static_cast<mp_size_t>(formed));
    limbs = std::max(limbs, formed);
  }
  mirrorUpperHalf(poly, limbs);
}

}  // namespace dados
