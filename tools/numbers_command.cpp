// zelbar numbers N: prints the recorded words N is read with.
#include <cstdio>

#include "speech/recorded_voice.h"
#include "tools/command.h"

namespace {

constexpr uint64_t kLargest = 999999999999999;  // five groups of three digits

int RunNumbers(std::span<const std::string> args, std::span<const std::string>) {
  if (args.size() != 1) {
    std::fprintf(stderr, "usage: zelbar numbers N\n");
    return 2;
  }
  const std::string& text = args[0];
  uint64_t n = 0;
  bool ok = !text.empty();
  for (char c : text) {
    // Testing n before each new digit keeps it within sixteen digits, so a text of any length
    // cannot overflow uint64_t.
    if (c < '0' || c > '9' || n > kLargest) {
      ok = false;
      break;
    }
    n = n * 10 + static_cast<uint64_t>(c - '0');
  }
  // The last digit is added after the loop's final test: 1000000000000000 leaves the loop with ok
  // still true and is caught here.
  if (!ok || n > kLargest) {
    std::fprintf(stderr, "zelbar: N must be a whole number from 0 to %llu\n",
                 static_cast<unsigned long long>(kLargest));
    return 2;
  }
  zb::tools::PrintLine(zb::RecordedNumberWords(n));
  return 0;
}

}  // namespace

ZELBAR_COMMAND("numbers", "N", RunNumbers);
