// Composes the prophecies: draws templates and phrases without repeating a
// row in one run, expands the placeholders depth-first, tidies the text and
// prints it word-wrapped, keeping every finished prophecy and a log of all
// that was printed.
#pragma once

#include <cstdint>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "base/text_stream.h"

namespace zb {

inline constexpr int32_t kMaxProphecies = 10;

// The count asked for by the first command-line argument (Windows-1252):
// 3 without one, else its lenient integer value, at most 10.
int32_t ReadProphecyCount(std::optional<std::string_view> first_argument);

// The five clean-up passes: contraction into "à", doubled dots, a dot before a
// closing double quote, capitals after ". " and at the start.
std::string CleanUpProphecy(std::string text);

class ProphecyGenerator {
 public:
  // Seeds the random generator from the UTC time of day, then composes.
  void ComposeProphecies(int32_t n, TextOutput& out);
  // Composes from the random generator's current seed.
  void ComposeFromCurrentSeed(int32_t n, TextOutput& out);

  // Entry k - 1 holds the k-th finished prophecy.
  const std::vector<std::string>& ProphecyList() const { return prophecies_; }
  // Every row drawn in this run, in draw order: table letter and row from 1.
  struct Draw {
    char table;
    int row;
  };
  const std::vector<Draw>& Draws() const { return draws_; }
  // The title and every prophecy as printed, CR LF separated.
  std::string& TextLog() { return text_log_; }

 private:
  const std::string& DrawRow(char table);
  void Expand(const std::string& row);
  void PrintWrapped(const std::string& text, TextOutput& out);

  std::vector<bool> used_e_, used_q_, used_p_;
  std::string current_;
  std::vector<std::string> prophecies_;
  std::vector<Draw> draws_;
  std::string text_log_;
};

}  // namespace zb
