#include "voices/report/comparison.h"

#include <algorithm>
#include <vector>

namespace zb::report {

WordComparison CompareReadings(const Reading& reading, const Reading& reference) {
  const auto& a = reading.phones;
  const auto& b = reference.phones;
  const size_t n = a.size(), m = b.size();
  // cost[i][j]: edits between the first i phones of a and the first j of b.
  std::vector<std::vector<size_t>> cost(n + 1, std::vector<size_t>(m + 1));
  for (size_t i = 0; i <= n; ++i) cost[i][0] = i;
  for (size_t j = 0; j <= m; ++j) cost[0][j] = j;
  for (size_t i = 1; i <= n; ++i) {
    for (size_t j = 1; j <= m; ++j) {
      const size_t substitution = cost[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
      cost[i][j] = std::min({substitution, cost[i - 1][j] + 1, cost[i][j - 1] + 1});
    }
  }

  WordComparison result;
  result.edits = cost[n][m];
  result.reference_length = m;

  const int stress_a = StressedOrOnlyNucleus(reading);
  const int stress_b = StressedOrOnlyNucleus(reference);
  if (stress_a < 0 || stress_b < 0) {
    result.stress_agrees = stress_a < 0 && stress_b < 0;
    return result;
  }
  // Walk the alignment back from the end, preferring the diagonal, and see
  // whether the two stressed phones are paired.
  size_t i = n, j = m;
  while (i > 0 && j > 0) {
    const size_t diagonal = cost[i - 1][j - 1] + (a[i - 1] == b[j - 1] ? 0 : 1);
    if (cost[i][j] == diagonal) {
      if (static_cast<int>(i - 1) == stress_a || static_cast<int>(j - 1) == stress_b) {
        result.stress_agrees =
            static_cast<int>(i - 1) == stress_a && static_cast<int>(j - 1) == stress_b;
        return result;
      }
      --i, --j;
    } else if (cost[i][j] == cost[i - 1][j] + 1) {
      if (static_cast<int>(i - 1) == stress_a) return result;  // left unpaired
      --i;
    } else {
      if (static_cast<int>(j - 1) == stress_b) return result;
      --j;
    }
  }
  return result;  // one of them fell outside the alignment
}

}  // namespace zb::report
