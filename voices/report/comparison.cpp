#include "voices/report/comparison.h"

#include <algorithm>
#include <vector>

namespace zb::report {
namespace {

using Table = std::vector<std::vector<size_t>>;

// Edits between the first i phones of a and the first j of b, for all i, j;
// a substitution costs `substitute(x, y)`, an insertion or deletion 1.
template <typename Cost>
Table EditTable(const std::vector<std::string>& a, const std::vector<std::string>& b,
                Cost substitute) {
  Table cost(a.size() + 1, std::vector<size_t>(b.size() + 1));
  for (size_t i = 0; i <= a.size(); ++i) cost[i][0] = i;
  for (size_t j = 0; j <= b.size(); ++j) cost[0][j] = j;
  for (size_t i = 1; i <= a.size(); ++i) {
    for (size_t j = 1; j <= b.size(); ++j) {
      cost[i][j] = std::min({cost[i - 1][j - 1] + substitute(a[i - 1], b[j - 1]),
                             cost[i - 1][j] + 1, cost[i][j - 1] + 1});
    }
  }
  return cost;
}

size_t PlainCost(const std::string& x, const std::string& y) {
  return x == y ? 0 : 1;
}

// For pairing the stressed vowels: a vowel is never paired with a consonant
// or a glide (that costs more than leaving both out).
size_t VowelAwareCost(const std::string& x, const std::string& y) {
  if (x == y) return 0;
  return IsNucleus(x) == IsNucleus(y) ? 1 : 3;
}

}  // namespace

WordComparison CompareReadings(const Reading& reading, const Reading& reference) {
  const auto& a = reading.phones;
  const auto& b = reference.phones;
  WordComparison result;
  result.edits = EditTable(a, b, PlainCost)[a.size()][b.size()];
  result.reference_length = b.size();

  const int stress_a = StressedOrOnlyNucleus(reading);
  const int stress_b = StressedOrOnlyNucleus(reference);
  if (stress_a < 0 || stress_b < 0) {
    result.stress_agrees = stress_a < 0 && stress_b < 0;
    return result;
  }
  // Walk the alignment back from the end, preferring the diagonal, and see
  // whether the two stressed phones are paired.
  const Table cost = EditTable(a, b, VowelAwareCost);
  size_t i = a.size(), j = b.size();
  while (i > 0 && j > 0) {
    const size_t diagonal = cost[i - 1][j - 1] + VowelAwareCost(a[i - 1], b[j - 1]);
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
