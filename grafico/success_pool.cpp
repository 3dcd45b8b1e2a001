#include "grafico/success_pool.h"

namespace dados::grafico {

std::vector<Count> successCounts(int64_t dice, int64_t faces, int64_t successes) {
  const auto n = static_cast<unsigned long>(dice);
  const auto s = static_cast<unsigned long>(successes);
  const auto failures = static_cast<unsigned long>(faces - successes);
  std::vector<Count> counts(n + 1, 0);
  if (failures == 0) {
    mpz_ui_pow_ui(counts[n].get_mpz_t(), s, n);
    return counts;
  }
  mpz_ui_pow_ui(counts[0].get_mpz_t(), failures, n);
  for (unsigned long j = 0; j < n; ++j) {
    // C(n, j + 1) s^(j+1) (f - s)^(n-j-1) = C(n, j) s^j (f - s)^(n-j) · (n - j) s / ((j + 1)(f -
    // s)).
    counts[j + 1] = counts[j] * (n - j);
    counts[j + 1] *= s;
    mpz_divexact_ui(counts[j + 1].get_mpz_t(), counts[j + 1].get_mpz_t(), (j + 1) * failures);
  }
  return counts;
}

}  // namespace dados::grafico
