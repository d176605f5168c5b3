// The library's C entry points. They own the one synthesizer of the process
// and turn every failure, exceptions included, into a recorded error.

#include <algorithm>
#include <cmath>
#include <cstring>
#include <memory>
#include <string>
#include <string_view>
#include <system_error>
#include <vector>

#include "phosynth/database.h"
#include "phosynth/database_path.h"
#include "phosynth/output.h"
#include "phosynth/pho_line.h"
#include "phosynth/phosynth.h"
#include "phosynth/synth.h"

// The handle that C callers get from init_Phone; Library::phones owns it. It is gone after
// close_Phone, or once a line parser has handed it over with answer 1, and the caller's pointer
// must not be used from then on.
struct MbrPhone {
  std::string symbol;
  double milliseconds = 0;
  std::vector<zb::phosynth::PitchTarget> targets;
};

namespace {

using namespace zb::phosynth;

constexpr const char* kVersion = "phosynth 1.0";
constexpr int kDefaultRate = 16000;

// The state the entry points share. Load and close_MBR replace or drop the synth, the output and
// the error, while rate, volume, noError and the parser outlive both, so settings made before a
// database is loaded still apply to it. Read tests synth alone before it uses output, so a synth
// must come with an output.
struct Library {
  std::unique_ptr<Synthesizer> synth;
  std::unique_ptr<Output> output;
  int error = MBR_OK;
  std::string message;
  bool noError = false;
  int rate = kDefaultRate;
  float volume = 1.0f;
  MbrLineParser parser = nullptr;
  void* parserContext = nullptr;
  std::vector<std::unique_ptr<MbrPhone>> phones;  // made by init_Phone
};

Library& Lib() {
  static Library library;
  return library;
}

// Keeps just the latest failure and hands the code back, so that a caller can record and return in
// one statement.
int Fail(int code, std::string message) {
  Lib().error = code;
  Lib().message = std::move(message);
  return code;
}

// Runs an entry point's body; an exception becomes an internal error and
// the entry point's failure answer.
template <typename R, typename F>
R Guard(R failure, F&& body) noexcept {
  try {
    return body();
  } catch (const std::exception& e) {
    try {
      // Building the message can itself throw for want of memory; then the code alone is recorded
      // and the message stays what it was. Guard is noexcept, so an exception that got out of here
      // would end the process.
      Fail(MBR_ERROR_INTERNAL, e.what());
    } catch (...) {
      Lib().error = MBR_ERROR_INTERNAL;
    }
  } catch (...) {
    Lib().error = MBR_ERROR_INTERNAL;
  }
  return failure;
}

// Copies text into a caller's buffer, cut to fit, always terminated.
int CopyOut(const std::string& text, char* buffer, int size) {
  if (buffer && size > 0) {
    const size_t n = std::min(text.size(), static_cast<size_t>(size - 1));
    std::memcpy(buffer, text.data(), n);
    buffer[n] = '\0';
  }
  // The answer is the full length, not the copied one, so a caller can ask for it with a null
  // buffer first. "phosynth 1.0" into 4 bytes gives "pho" and a terminator, and answers 12.
  return static_cast<int>(text.size());
}

// Pairs "old new" of a rename or clone list.
bool ApplyPairs(VoiceDatabase& db, const char* list, bool clone) {
  if (!list) return true;
  const auto words = Fields(list);
  if (words.size() % 2 != 0) return false;
  // Pairs are applied in order, so a later one sees the names an earlier one made. A failing pair
  // leaves those before it applied; Load then drops its local database altogether.
  for (size_t i = 0; i < words.size(); i += 2) {
    const std::string from(words[i]), to(words[i + 1]);
    if (!(clone ? db.Clone(from, to) : db.Rename(from, to))) return false;
  }
  return true;
}

int Load(const char* name, const char* renames, const char* clones) {
  Library& lib = Lib();
  // The old voice goes first, so after a failed load none is loaded, and writing, flushing and
  // reading answer that the library is not initialised.
  lib.synth.reset();
  lib.output.reset();
  if (!name) return Fail(MBR_ERROR_ARGUMENT, "no database named");
  const auto path = ResolveDatabasePath(name);
  std::error_code ec;
  // This overload answers false instead of throwing, so a folder, a missing file and a path that
  // cannot be examined all end as the open error.
  if (!std::filesystem::is_regular_file(path, ec)) {
    return Fail(MBR_ERROR_DATABASE_OPEN, "cannot find the database " + std::string(name));
  }
  VoiceDatabase db;
  try {
    // Read as spoken: the process keeps in memory only the units it uses.
    db = LoadDatabase(path, SampleLoading::kOnDemand);
  } catch (const std::runtime_error& e) {
    // Other exceptions, such as a failed allocation, pass on to Guard and become the internal
    // error.
    return Fail(MBR_ERROR_DATABASE_FORMAT, e.what());
  }
  // Renames come first, so the clone list has to use the new names: "a A" followed by "A aa" makes
  // aa a second name for what was a.
  if (!ApplyPairs(db, renames, false) || !ApplyPairs(db, clones, true)) {
    return Fail(MBR_ERROR_RENAME, "the rename or clone list does not fit the database");
  }
  lib.synth = std::make_unique<Synthesizer>(std::move(db));
  lib.output = std::make_unique<Output>(lib.synth->SampleRate());
  // A new output knows nothing of settings made earlier, so the kept ones are put in before the
  // first read.
  lib.output->SetRate(lib.rate);
  lib.output->SetVolume(lib.volume);
  lib.error = MBR_OK;
  lib.message.clear();
  return MBR_OK;
}

int NotInitialised() {
  return Fail(MBR_ERROR_NOT_INITIALISED, "no database is loaded");
}

// One line through the installed parser, into out: a phoneme, a flush, a
// rejected line, or nothing for any other answer.
void ParseWithCallback(const std::string& line, PhoLine& out) {
  Library& lib = Lib();
  MbrPhone* phone = nullptr;
  const int answer = lib.parser(lib.parserContext, line.c_str(), &phone);
  // Searched after the call, because the parser may add phones through init_Phone and so move the
  // vector's elements. The pointer is looked up by address and not followed until it is found; one
  // the library does not own, given with answer 1, makes the line malformed.
  auto owned = std::find_if(lib.phones.begin(), lib.phones.end(),
                            [&](const auto& p) { return p.get() == phone; });
  if (answer == 1 && phone && owned != lib.phones.end()) {
    out.kind = PhoLine::Kind::kPhoneme;
    out.symbol = phone->symbol;
    out.milliseconds = phone->milliseconds;
    out.targets = phone->targets;
    lib.phones.erase(owned);  // the synthesizer takes the phone and closes it
  } else if (answer == 2) {
    out.kind = PhoLine::Kind::kFlush;
  } else if (answer < 0 || answer == 1) {
    out.kind = PhoLine::Kind::kMalformed;
    out.error = "the line parser rejected: " + line;
  }
}

int WriteLine(const std::string& line) {
  Library& lib = Lib();
  PhoLine parsed;
  if (lib.parser) {
    ParseWithCallback(line, parsed);
  } else {
    parsed = ParsePhoLine(line);
  }
  switch (parsed.kind) {
    case PhoLine::Kind::kNothing:
      return MBR_OK;
    case PhoLine::Kind::kFlush:
      lib.synth->Flush();
      return MBR_OK;
    case PhoLine::Kind::kMalformed:
      return Fail(MBR_ERROR_MALFORMED_LINE, parsed.error);
    case PhoLine::Kind::kPhoneme:
      break;
  }
  // The duration was readable but the pitch targets were not, as in "a 100 50". Silence of 100 ms
  // takes the phoneme's place, so what follows keeps its timing.
  if (!parsed.error.empty()) {
    lib.synth->AddSilence(parsed.milliseconds);
    return Fail(MBR_ERROR_MALFORMED_LINE, parsed.error);
  }
  const auto outcome = lib.synth->AddPhoneme(parsed.symbol, parsed.milliseconds, parsed.targets);
  switch (outcome.problem) {
    case Synthesizer::Problem::kNone:
      return MBR_OK;
    case Synthesizer::Problem::kUnknownPhoneme:
      return Fail(MBR_ERROR_UNKNOWN_PHONEME, outcome.detail);
    case Synthesizer::Problem::kMissingDiphone:
      // "No error" is read as: bridge the gaps of the database quietly. The
      // line is rendered the same either way; only the report differs.
      return lib.noError ? MBR_OK : Fail(MBR_ERROR_MISSING_DIPHONE, outcome.detail);
  }
  return MBR_OK;
}

int Read(void* buffer, int wanted, int type) {
  Library& lib = Lib();
  if (!lib.synth) return NotInitialised();
  // The range test relies on the type constants running without gaps from MBR_LIN16 to MBR_ALAW,
  // and the cast below on SampleType using the same numbers.
  if (type < MBR_LIN16 || type > MBR_ALAW) return Fail(MBR_ERROR_ARGUMENT, "unknown sample type");
  // Comes before the buffer check, so asking for nothing with a null buffer answers 0 and records
  // no error.
  if (wanted <= 0) return 0;
  if (!buffer) return Fail(MBR_ERROR_ARGUMENT, "no buffer to read into");
  return static_cast<int>(lib.output->Read(*lib.synth, buffer, static_cast<size_t>(wanted),
                                           static_cast<SampleType>(type)));
}

}  // namespace

extern "C" {

int ZB_MBR_CALL init_MBR(const char* database) {
  return Guard<int>(MBR_ERROR_INTERNAL, [&]() -> int { return Load(database, nullptr, nullptr); });
}

int ZB_MBR_CALL init_rename_MBR(const char* database, const char* renames, const char* clones) {
  return Guard<int>(MBR_ERROR_INTERNAL, [&]() -> int { return Load(database, renames, clones); });
}

int ZB_MBR_CALL write_MBR(const char* text) {
  return Guard<int>(MBR_ERROR_INTERNAL, [&]() -> int {
    if (!Lib().synth) return NotInitialised();
    if (!text) return Fail(MBR_ERROR_ARGUMENT, "no text to write");
    // Each line on its own: CR LF, LF or CR ends one, and a last line
    // without its line end counts too.
    int result = MBR_OK;
    std::string_view rest(text);
    while (!rest.empty()) {
      const size_t end = std::min(rest.find_first_of("\r\n"), rest.size());
      const std::string line(rest.substr(0, end));
      rest.remove_prefix(end);
      // CR LF has to be tried before a single character; otherwise it would count as two line ends
      // and give an installed parser an extra empty line.
      if (rest.starts_with("\r\n")) {
        rest.remove_prefix(2);
      } else if (!rest.empty()) {
        rest.remove_prefix(1);
      }
      // WriteLine runs whatever the lines before it gave. The answer is the first error, while
      // lastError_MBR tells the latest one, since Fail overwrites.
      if (int r = WriteLine(line); r != MBR_OK && result == MBR_OK) result = r;
    }
    return result;
  });
}

int ZB_MBR_CALL flush_MBR(void) {
  return Guard<int>(MBR_ERROR_INTERNAL, []() -> int {
    if (!Lib().synth) return NotInitialised();
    Lib().synth->Flush();
    return MBR_OK;
  });
}

int ZB_MBR_CALL read_MBR(short* buffer, int wanted) {
  return Guard<int>(MBR_ERROR_INTERNAL, [&]() -> int { return Read(buffer, wanted, MBR_LIN16); });
}

int ZB_MBR_CALL readtype_MBR(void* buffer, int wanted, int type) {
  return Guard<int>(MBR_ERROR_INTERNAL, [&]() -> int { return Read(buffer, wanted, type); });
}

void ZB_MBR_CALL close_MBR(void) {
  Guard<int>(0, []() -> int {
    // The settings, the parser and phones still open are left as they are.
    Lib().synth.reset();
    Lib().output.reset();
    Lib().error = MBR_OK;
    Lib().message.clear();
    return 0;
  });
}

int ZB_MBR_CALL reset_MBR(void) {
  return Guard<int>(MBR_ERROR_INTERNAL, []() -> int {
    Library& lib = Lib();
    if (lib.synth) lib.synth->Reset();
    if (lib.output) lib.output->Reset();
    // The engine resets after every error it sees and speaks on; an error
    // that outlived the reset would make it reset at every later line.
    lib.error = MBR_OK;
    lib.message.clear();
    return MBR_OK;
  });
}

int ZB_MBR_CALL lastError_MBR(void) {
  return Lib().error;
}

int ZB_MBR_CALL lastErrorStr_MBR(char* buffer, int size) {
  return Guard<int>(-1, [&]() -> int { return CopyOut(Lib().message, buffer, size); });
}

void ZB_MBR_CALL setNoError_MBR(int no_error) {
  Lib().noError = no_error != 0;
}

int ZB_MBR_CALL getNoError_MBR(void) {
  return Lib().noError ? 1 : 0;
}

void ZB_MBR_CALL setFreq_MBR(int frequency) {
  Guard<int>(0, [&]() -> int {
    // The function answers nothing, so a refused value shows only through lastError_MBR, and the
    // earlier rate stays.
    if (frequency < 8000 || frequency > 48000) {
      return Fail(MBR_ERROR_ARGUMENT, "output frequency outside 8000 to 48000");
    }
    Lib().rate = frequency;
    if (Lib().output) Lib().output->SetRate(frequency);
    return 0;
  });
}

int ZB_MBR_CALL getFreq_MBR(void) {
  return Lib().rate;
}

void ZB_MBR_CALL setVolumeRatio_MBR(float ratio) {
  Guard<int>(0, [&]() -> int {
    // Written as a negated range so that NaN, for which both comparisons are false, is refused
    // too.
    if (!(ratio >= 0 && ratio <= 16))
      return Fail(MBR_ERROR_ARGUMENT, "volume ratio outside 0 to 16");
    Lib().volume = ratio;
    if (Lib().output) Lib().output->SetVolume(ratio);
    return 0;
  });
}

float ZB_MBR_CALL getVolumeRatio_MBR(void) {
  return Lib().volume;
}

int ZB_MBR_CALL getVersion_MBR(char* buffer, int size) {
  return Guard<int>(-1, [&]() -> int { return CopyOut(kVersion, buffer, size); });
}

int ZB_MBR_CALL getDatabaseInfo_MBR(char* buffer, int size, int index) {
  return Guard<int>(-1, [&]() -> int {
    const Library& lib = Lib();
    if (!lib.synth) return -1;
    const VoiceDatabase& db = lib.synth->Database();
    std::string text;
    switch (index) {
      case 0:
        text = db.info;
        break;
      case 1:
        for (const auto& p : db.phonemes) text += (text.empty() ? "" : " ") + p;
        break;
      case 2:
        text = std::to_string(db.sampleRate) + " " + std::to_string(std::lround(db.F0()));
        break;
      case 3:
        text = std::to_string(db.diphones.size());
        break;
      default:
        return -1;
    }
    return CopyOut(text, buffer, size);
  });
}

int ZB_MBR_CALL setParser_MBR(MbrLineParser parser, void* context) {
  Lib().parser = parser;
  Lib().parserContext = context;
  return MBR_OK;
}

MbrPhone* ZB_MBR_CALL init_Phone(const char* symbol, float milliseconds) {
  return Guard<MbrPhone*>(nullptr, [&]() -> MbrPhone* {
    if (!symbol || !*symbol || !(milliseconds >= 0 && milliseconds <= kMaxPhonemeMs)) {
      Fail(MBR_ERROR_ARGUMENT, "a phoneme needs a symbol and a duration");
      return nullptr;
    }
    auto phone = std::make_unique<MbrPhone>();
    phone->symbol = symbol;
    phone->milliseconds = milliseconds;
    // The vector may move its elements when it grows, but each phone has an allocation of its own,
    // so pointers given out earlier stay valid.
    Lib().phones.push_back(std::move(phone));
    return Lib().phones.back().get();
  });
}

void ZB_MBR_CALL reset_Phone(MbrPhone* phone, const char* symbol, float milliseconds) {
  Guard<int>(0, [&]() -> int {
    if (!phone) return 0;
    // A missing symbol or a duration out of range leaves the old value and is not reported; the
    // pitch targets are dropped in either case.
    if (symbol && *symbol) phone->symbol = symbol;
    if (milliseconds >= 0 && milliseconds <= kMaxPhonemeMs) phone->milliseconds = milliseconds;
    phone->targets.clear();
    return 0;
  });
}

void ZB_MBR_CALL close_Phone(MbrPhone* phone) {
  Guard<int>(0, [&]() -> int {
    auto& phones = Lib().phones;
    // Compares addresses without following them, so null, or a phone the library has already taken
    // from a parser, is simply not found.
    std::erase_if(phones, [&](const auto& p) { return p.get() == phone; });
    return 0;
  });
}

int ZB_MBR_CALL appendf0_Phone(MbrPhone* phone, float percent, float hertz) {
  return Guard<int>(MBR_ERROR_INTERNAL, [&]() -> int {
    // NaN fails the comparisons and infinity fails isfinite. Positions 0 and 100 are both allowed,
    // a frequency of 0 is not.
    if (!phone || !(percent >= 0 && percent <= 100) || !(hertz > 0 && std::isfinite(hertz))) {
      return Fail(MBR_ERROR_ARGUMENT,
                  "a pitch target needs a position of 0 to 100 and a frequency");
    }
    phone->targets.push_back({percent, hertz});
    return MBR_OK;
  });
}

}  // extern "C"
