/*
 * Builds random texts from the phrase tables. A run seeds the generator, marks the table rows
 * unused, then for each prophecy draws a P row, expands its placeholders recursively into
 * current_, tidies the result and prints it. The used-row flags last for the whole run, so a row
 * taken by one prophecy is closed to the later ones. The log is not cleared, so a title put there
 * beforehand stays on top.
 */
#include "prophet/prophecy.h"

#include "base/numbers.h"
#include "base/random_draw.h"
#include "platform/system/clock.h"
#include "prophet/phrase_tables.h"

namespace zb {
namespace {

constexpr char kAGrave = '\xE0';
constexpr char kESmallAcute = '\xE9';
constexpr char kECapitalAcute = '\xC9';
constexpr size_t kWrapColumn = 60;

bool IsLowerAscii(char c) {
  return c >= 'a' && c <= 'z';
}

// Milliseconds since midnight UTC: 01:02:03.004 gives 3723004, and a whole day fits easily in 32
// bits.
uint32_t SeedFromTimeOfDay() {
  const platform::TimeOfDay t = platform::UtcTimeOfDay();
  return static_cast<uint32_t>(((t.hour * 60 + t.minute) * 60 + t.second) * 1000 + t.millisecond);
}

}  // namespace

// Only the upper end is limited: 25 becomes 10, while zero or a negative count passes through and
// composes nothing.
int32_t ReadProphecyCount(std::optional<std::string_view> first_argument) {
  if (!first_argument) return 3;
  const int32_t n = LenientInteger(*first_argument);
  return n > kMaxProphecies ? kMaxProphecies : n;
}

std::string CleanUpProphecy(std::string s) {
  // Each pass walks from the end so that deletions do not disturb the
  // positions still to be visited.
  for (size_t i = s.size() >= 2 ? s.size() - 1 : 0; i >= 1; --i) {
    if (s[i - 1] == 'a' && s[i] == 'a') {
      s.erase(i - 1, 1);
      s[i - 1] = kAGrave;
    }
  }
  for (size_t i = s.size() >= 2 ? s.size() - 1 : 0; i >= 1; --i) {
    // Going backwards shrinks a longer run to one dot: "..." becomes ".." at i = 2 and "." at i =
    // 1.
    if (s[i - 1] == '.' && s[i] == '.') s.erase(i - 1, 1);
  }
  for (size_t i = s.size() >= 2 ? s.size() - 1 : 0; i >= 1; --i) {
    if (s[i - 1] == '.' && s[i] == '"') s.erase(i - 1, 1);
  }
  for (size_t i = s.size() >= 3 ? s.size() - 2 : 0; i >= 1; --i) {
    if (s[i - 1] == '.' && s[i] == ' ' && IsLowerAscii(s[i + 1]))
      s[i + 1] = static_cast<char>(s[i + 1] - 32);
  }
  if (!s.empty()) {
    if (IsLowerAscii(s[0])) s[0] = static_cast<char>(s[0] - 32);
    // 0xE9 lies outside a to z, so the line above leaves it alone.
    if (s[0] == kESmallAcute) s[0] = kECapitalAcute;
  }
  return s;
}

const std::string& ProphecyGenerator::DrawRow(char table) {
  const std::vector<std::string>& rows = table == 'E'   ? PhraseTableE()
                                         : table == 'Q' ? PhraseTableQ()
                                                        : PhraseTableP();
  std::vector<bool>& used = table == 'E' ? used_e_ : table == 'Q' ? used_q_ : used_p_;
  // The tables hold more rows than one run can use, so this always ends.
  for (;;) {
    const auto r = RandomDraw(static_cast<uint32_t>(rows.size()));
    if (!used[r]) {
      used[r] = true;
      draws_.push_back({table, static_cast<int>(r) + 1});
      return rows[r];
    }
  }
}

void ProphecyGenerator::Expand(const std::string& row) {
  for (size_t i = 0; i < row.size(); ++i) {
    if (row[i] != '~') {
      current_ += row[i];
      continue;
    }
    // A "~" that ends the row gets '\0' as its marker and adds nothing.
    const char marker = i + 1 < row.size() ? row[i + 1] : '\0';
    ++i;
    // Any other character after "~" is dropped with it.
    if (marker == 'E' || marker == 'Q' || marker == 'P') Expand(DrawRow(marker));
  }
}

void ProphecyGenerator::PrintWrapped(const std::string& text, TextOutput& out) {
  size_t column = 0;
  for (char c : text) {
    out.Write(c);
    text_log_ += c;
    ++column;
    // The break comes after the first space past column 60, so words stay whole and a line may run
    // longer. The log gets no such breaks.
    if (c == ' ' && column > kWrapColumn) {
      out.WriteLn();
      column = 0;
    }
  }
  out.WriteLn();
  text_log_ += "\r\n";
}

void ProphecyGenerator::ComposeProphecies(int32_t n, TextOutput& out) {
  SetRandomSeed(SeedFromTimeOfDay());
  ComposeFromCurrentSeed(n, out);
}

void ProphecyGenerator::ComposeFromCurrentSeed(int32_t n, TextOutput& out) {
  used_e_.assign(PhraseTableE().size(), false);
  used_q_.assign(PhraseTableQ().size(), false);
  used_p_.assign(PhraseTableP().size(), false);
  prophecies_.clear();
  draws_.clear();
  for (int32_t k = 1; k <= n; ++k) {
    current_.clear();
    Expand(DrawRow('P'));
    prophecies_.push_back(CleanUpProphecy(current_));
    PrintWrapped(prophecies_.back(), out);
    if (k != n) {
      out.WriteLn();
      text_log_ += "\r\n";
    }
  }
}

}  // namespace zb
