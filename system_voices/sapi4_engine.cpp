#include "system_voices/sapi4_engine.h"

#include <algorithm>
#include <string>

#include "base/text.h"
#include "console_link/console_link.h"
#include "platform/system/paths.h"
#include "sound/wav_player.h"

namespace zb {
namespace {

using platform::ApiResult;

// The most a text handed to the engine holds, its terminating zero included.
constexpr size_t kTextBufferSize = 64000;

// Engine notifications: audio start and stop.
class TTSNotifySink : public platform::TtsNotifySink {
 public:
  explicit TTSNotifySink(std::shared_ptr<Sapi4Engine::Progress> progress)
      : progress_(std::move(progress)) {}
  ApiResult AudioStart(uint64_t) override {
    progress_->audio_active = true;
    return ApiResult::kOk;
  }
  ApiResult AudioStop(uint64_t) override {
    progress_->audio_active = false;
    return ApiResult::kOk;
  }

 private:
  std::shared_ptr<Sapi4Engine::Progress> progress_;
};

// Text-buffer notifications: the count of texts under way.
class TTSBufNotifySink : public platform::TtsBufNotifySink {
 public:
  explicit TTSBufNotifySink(std::shared_ptr<Sapi4Engine::Progress> progress)
      : progress_(std::move(progress)) {}
  ApiResult TextDataDone(uint64_t, uint32_t) override {
    if (progress_->pending_texts > 0) --progress_->pending_texts;
    return ApiResult::kOk;
  }
  ApiResult TextDataStarted(uint64_t) override {
    ++progress_->pending_texts;
    return ApiResult::kOk;
  }

 private:
  std::shared_ptr<Sapi4Engine::Progress> progress_;
};

// Sets the process's current folder back when Start returns, whatever
// happened in between.
class CurrentFolderKeeper {
 public:
  CurrentFolderKeeper() : folder_(platform::CurrentFolder()) {}
  ~CurrentFolderKeeper() { platform::SetCurrentFolder(folder_); }
  CurrentFolderKeeper(const CurrentFolderKeeper&) = delete;
  CurrentFolderKeeper& operator=(const CurrentFolderKeeper&) = delete;

 private:
  std::string folder_;
};

bool IsDigit(char c) {
  return c >= '0' && c <= '9';
}

}  // namespace

Sapi4Engine::Sapi4Engine(std::shared_ptr<platform::TtsApi> api)
    : api_(std::move(api)), progress_(std::make_shared<Progress>()) {}

Sapi4Engine::~Sapi4Engine() {
  ReleaseAll();
}

bool Sapi4Engine::Start(int32_t voice, int32_t rate, int32_t pitch, std::string_view) {
  ReleaseAll();
  *progress_ = Progress{};
  // 1. Voice numbers count from 1; the current folder is kept.
  if (voice < 1) voice = 1;
  const CurrentFolderKeeper keep_folder;

  // 2. The audio destination.
  audio_destination_ = api_ ? api_->CreateAudioDestination() : nullptr;
  if (!audio_destination_) return false;

  // 3. The enumerator, from its start.
  enumerator_ = api_->CreateTtsEnum();
  if (!enumerator_) {
    ReleaseAll();
    return false;
  }
  enumerator_->Reset();

  // 4. Next voice times: the mode used is the last one delivered, so a
  // number past the end gives the last mode. Once the enumeration has
  // ended, further calls could only deliver nothing: they are left out, so
  // that a huge voice number does not keep the program busy.
  platform::TtsModeInfo mode;
  bool have_mode = false;
  bool failed = false;
  for (int32_t i = 0; i < voice; ++i) {
    platform::TtsModeInfo next;
    const ApiResult r = enumerator_->Next(next);
    failed = r == ApiResult::kFailed;
    if (r != ApiResult::kOk) break;
    mode = std::move(next);
    have_mode = true;
  }

  // 5. The engine of that mode, its output going to the audio destination.
  // 6. Either failing: everything obtained is released.
  if (failed || !have_mode ||
      enumerator_->Select(mode.mode_id, central_, audio_destination_) == ApiResult::kFailed ||
      !central_) {
    ReleaseAll();
    return false;
  }

  // 7. The two sinks.
  text_sink_ = std::make_shared<TTSBufNotifySink>(progress_);
  auto notify_sink = std::make_shared<TTSNotifySink>(progress_);

  // 8. The notify sink registered with the engine.
  if (central_->Register(notify_sink, registration_key_) == ApiResult::kFailed) {
    ReleaseAll();
    return false;
  }
  notify_sink_ = std::move(notify_sink);

  // 9. Rate and pitch as the settings give them, when not 0; the engine
  // keeps its own for a value it refuses.
  std::shared_ptr<platform::TtsAttributes> attributes = central_->QueryAttributes();
  if (!attributes) {
    ReleaseAll();
    return false;
  }
  if (rate != 0) attributes->SpeedSet(static_cast<uint32_t>(rate));
  if (pitch != 0) attributes->PitchSet(static_cast<uint16_t>(pitch));
  attributes.reset();

  // 10.
  return true;
}

void Sapi4Engine::Speak(std::string_view text) {
  // 1. Without blanks and control characters at its ends; nothing left,
  // nothing said.
  std::string spoken = Trim(text);
  if (spoken.empty()) return;
  // 2. A lone digit is said as a number with a full stop.
  if (spoken.size() == 1 && IsDigit(spoken[0])) spoken += '.';
  // 3. Nothing without an engine, or while a key waits to be read.
  if (!central_ || (KeyStopsPlayback() && Console().KeyWaiting())) return;
  // 4. Cut to fit with its terminating zero; the engine copies it.
  spoken.resize(std::min(spoken.size(), kTextBufferSize - 1));
  // 5. The engine is given a moment while it is still busy with a text.
  if (progress_->pending_texts > 0) Console().Delay(20);
  // 6. Queued; its start and end come back through the text sink.
  // 7. A refused text is not retried.
  if (central_->TextData(platform::kCharsetText, 0,
                         std::span<const char>(spoken.data(), spoken.size() + 1),
                         text_sink_) == ApiResult::kFailed) {
    Silence();
  }
}

bool Sapi4Engine::IsSpeaking(int32_t flag) {
  if (flag == 1) return progress_->pending_texts > 0;
  return progress_->pending_texts > 0 || progress_->audio_active;
}

void Sapi4Engine::Silence() {
  if (progress_->audio_active && central_) {
    Console().Delay(50);
    central_->AudioReset();
    Console().Delay(150);
  }
  progress_->audio_active = false;
  progress_->pending_texts = 0;
}

void Sapi4Engine::Finish() {
  ReleaseAll();
}

void Sapi4Engine::ReleaseAll() {
  audio_destination_.reset();
  enumerator_.reset();
  text_sink_.reset();
  if (notify_sink_) {
    if (central_) central_->UnRegister(registration_key_);
    notify_sink_.reset();
  }
  central_.reset();
}

}  // namespace zb
