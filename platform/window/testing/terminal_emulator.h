// A small terminal for tests: it reads what a program writes to a terminal
// (the cursor moves, colours, clearing and cursor modes the terminal
// backend uses, UTF-8 text) and keeps the screen it would show, so that a
// test can read rows, colours and the cursor. Sequences it does not know
// are skipped.
#pragma once

#include <algorithm>
#include <string>
#include <string_view>
#include <vector>

namespace zb::testing {

class TerminalEmulator {
 public:
  struct Cell {
    std::string text = " ";  // one UTF-8 character
    int foreground = -1;     // the terminal's colour number; -1 the default
    int background = -1;
  };

  TerminalEmulator(int columns, int rows) { Resize(columns, rows); }

  // The screen keeps what fits of it, as terminals do.
  void Resize(int columns, int rows) {
    std::vector<Cell> cells(static_cast<size_t>(columns) * rows);
    for (int y = 0; y < std::min(rows, rows_); ++y) {
      for (int x = 0; x < std::min(columns, columns_); ++x) {
        cells[static_cast<size_t>(y) * columns + x] = At(x, y);
      }
    }
    columns_ = columns;
    rows_ = rows;
    cells_ = std::move(cells);
    x_ = std::min(x_, columns_ - 1);
    y_ = std::min(y_, rows_ - 1);
  }

  void Feed(std::string_view bytes) {
    pending_.append(bytes);
    size_t i = 0;
    while (i < pending_.size()) {
      const size_t used = Step(std::string_view(pending_).substr(i));
      if (used == 0) break;  // an unfinished sequence or character
      i += used;
    }
    pending_.erase(0, i);
  }

  const Cell& At(int x, int y) const { return cells_[static_cast<size_t>(y) * columns_ + x]; }
  // A row's text without its trailing blanks.
  std::string Row(int y) const {
    std::string s;
    for (int x = 0; x < columns_; ++x) s += At(x, y).text;
    return s.substr(0, s.find_last_not_of(' ') + 1);
  }
  // The whole screen, rows ended by line ends, for failure messages.
  std::string Screen() const {
    std::string s;
    for (int y = 0; y < rows_; ++y) s += Row(y) + "\n";
    return s;
  }
  // The row holding the text, or -1.
  int FindRow(std::string_view text) const {
    for (int y = 0; y < rows_; ++y) {
      if (Row(y).find(text) != std::string::npos) return y;
    }
    return -1;
  }
  int cursor_x() const { return x_; }
  int cursor_y() const { return y_; }
  bool cursor_visible() const { return cursor_visible_; }
  bool autowrap() const { return autowrap_; }
  int bells() const { return bells_; }
  int columns() const { return columns_; }
  int rows() const { return rows_; }

 private:
  Cell& CellAt(int x, int y) { return cells_[static_cast<size_t>(y) * columns_ + x]; }

  void LineFeed() {
    if (y_ + 1 < rows_) {
      ++y_;
      return;
    }
    cells_.erase(cells_.begin(), cells_.begin() + columns_);
    cells_.resize(static_cast<size_t>(columns_) * rows_);
  }

  void Put(std::string text) {
    if (x_ >= columns_) {
      if (!autowrap_) {
        x_ = columns_ - 1;
      } else {
        x_ = 0;
        LineFeed();
      }
    }
    Cell& c = CellAt(x_, y_);
    c.text = std::move(text);
    c.foreground = foreground_;
    c.background = background_;
    ++x_;
    if (x_ >= columns_ && !autowrap_) x_ = columns_ - 1;
  }

  void Sgr(const std::vector<int>& params) {
    if (params.empty()) {
      foreground_ = background_ = -1;
      return;
    }
    for (const int p : params) {
      if (p == 0) foreground_ = background_ = -1;
      if (p >= 30 && p <= 37) foreground_ = p - 30;
      if (p >= 90 && p <= 97) foreground_ = p - 90 + 8;
      if (p >= 40 && p <= 47) background_ = p - 40;
      if (p >= 100 && p <= 107) background_ = p - 100 + 8;
      if (p == 39) foreground_ = -1;
      if (p == 49) background_ = -1;
    }
  }

  // Answers the bytes taken, 0 when more are needed.
  size_t Step(std::string_view s) {
    const auto b = static_cast<unsigned char>(s[0]);
    if (b == 0x1B) {
      if (s.size() < 2) return 0;
      if (s[1] != '[') return 2;
      size_t i = 2;
      bool private_mode = false;
      if (i < s.size() && s[i] == '?') {
        private_mode = true;
        ++i;
      }
      std::vector<int> params;
      int value = -1;
      for (; i < s.size(); ++i) {
        const char c = s[i];
        if (c >= '0' && c <= '9') {
          value = (value < 0 ? 0 : value) * 10 + (c - '0');
        } else if (c == ';') {
          params.push_back(std::max(value, 0));
          value = -1;
        } else {
          break;
        }
      }
      if (i >= s.size()) return 0;
      if (value >= 0) params.push_back(value);
      const char final = s[i];
      auto param = [&](size_t n, int fallback) {
        return n < params.size() && params[n] > 0 ? params[n] : fallback;
      };
      if (final == 'H') {
        y_ = std::clamp(param(0, 1) - 1, 0, rows_ - 1);
        x_ = std::clamp(param(1, 1) - 1, 0, columns_ - 1);
      } else if (final == 'J' && param(0, 0) == 2) {
        for (Cell& c : cells_) c = Cell{" ", foreground_, background_};
      } else if (final == 'm') {
        Sgr(params);
      } else if ((final == 'h' || final == 'l') && private_mode) {
        for (const int p : params) {
          if (p == 25) cursor_visible_ = final == 'h';
          if (p == 7) autowrap_ = final == 'h';
        }
      }
      return i + 1;
    }
    if (b == '\r') {
      x_ = 0;
      return 1;
    }
    if (b == '\n') {
      LineFeed();
      return 1;
    }
    if (b == '\a') {
      ++bells_;
      return 1;
    }
    if (b == '\b') {
      x_ = std::max(0, x_ - 1);
      return 1;
    }
    if (b < 0x20) return 1;
    size_t length = 1;
    if (b >= 0xC0) length = b >= 0xF0 ? 4 : b >= 0xE0 ? 3 : 2;
    if (s.size() < length) return 0;
    Put(std::string(s.substr(0, length)));
    return length;
  }

  int columns_ = 0;
  int rows_ = 0;
  std::vector<Cell> cells_;
  int x_ = 0;
  int y_ = 0;
  int foreground_ = -1;
  int background_ = -1;
  bool cursor_visible_ = true;
  bool autowrap_ = true;
  int bells_ = 0;
  std::string pending_;
};

}  // namespace zb::testing
