#include "system_voices/espeak_voice_api.h"

#include <espeak-ng/speak_lib.h>

#include <algorithm>
#include <atomic>
#include <chrono>
#include <cmath>
#include <condition_variable>
#include <cstring>
#include <deque>
#include <map>
#include <mutex>
#include <optional>
#include <span>
#include <thread>
#include <vector>

#include "base/text.h"
#include "platform/audio/wave_out.h"
#include "platform/system/clock.h"

namespace zb::platform {
namespace {

using TokenList = std::vector<std::shared_ptr<const VoiceToken>>;

bool IsBrazilianPortuguese(const VoiceToken& t) {
  return EqualsIgnoreAsciiCase(t.Language(), "pt-br");
}

// What one synthesis hands on: samples, and whether to go on.
using SampleSink = std::function<bool(std::span<const int16_t> samples)>;

// espeak-ng is one engine per process, used by one thread at a time.
class EspeakEngine {
 public:
  // Nothing when espeak-ng cannot start (its data missing). Tried once.
  static std::shared_ptr<EspeakEngine> Get() {
    static const std::shared_ptr<EspeakEngine> engine = [] {
      auto e = std::shared_ptr<EspeakEngine>(new EspeakEngine());
      return e->rate_ > 0 ? e : nullptr;
    }();
    return engine;
  }

  ~EspeakEngine() {
    if (rate_ > 0) espeak_Terminate();
  }
  EspeakEngine(const EspeakEngine&) = delete;
  EspeakEngine& operator=(const EspeakEngine&) = delete;

  uint32_t SampleRate() const { return static_cast<uint32_t>(rate_); }
  const TokenList& Tokens() const { return tokens_; }

  // Synthesizes the whole text (UTF-8, SSML when asked) with the voice and
  // rate, handing each piece of sound to sink until it answers false.
  void Synthesize(const std::string& text, bool ssml, const std::string& voice,
                  int words_per_minute, const SampleSink& sink) {
    std::lock_guard lock(mutex_);
    if (espeak_SetVoiceByName(voice.c_str()) != EE_OK) return;
    espeak_SetParameter(espeakRATE, words_per_minute, 0);
    g_sink = &sink;
    espeak_Synth(text.c_str(), text.size() + 1, 0, POS_CHARACTER, 0,
                 espeakCHARS_UTF8 | (ssml ? espeakSSML : 0), nullptr, nullptr);
    g_sink = nullptr;
  }

 private:
  EspeakEngine() {
    // Synchronous: the sound comes back through the callback, nothing is
    // played by espeak-ng itself; pieces of about 100 ms.
    rate_ = espeak_Initialize(AUDIO_OUTPUT_SYNCHRONOUS, 100, nullptr, 0);
    if (rate_ <= 0) return;
    espeak_SetSynthCallback(&EspeakEngine::OnSound);
    const espeak_VOICE** voices = espeak_ListVoices(nullptr);
    for (; voices && *voices; ++voices) {
      const espeak_VOICE* v = *voices;
      if (!v->name || !v->languages) continue;
      // The first of its languages (each a priority byte, the name, a zero).
      tokens_.push_back(std::make_shared<VoiceToken>(v->name, v->name, v->languages + 1));
    }
    std::stable_partition(tokens_.begin(), tokens_.end(),
                          [](const auto& t) { return IsBrazilianPortuguese(*t); });
  }

  // On the synthesizing thread, inside espeak_Synth: 1 stops it.
  static int OnSound(short* samples, int count, espeak_EVENT*) {
    if (!g_sink || !samples || count <= 0) return 0;
    return (*g_sink)(std::span<const int16_t>(samples, static_cast<size_t>(count))) ? 0 : 1;
  }

  // The sink of the synthesis under way (the engine's lock held).
  static inline const SampleSink* g_sink = nullptr;

  std::mutex mutex_;
  int rate_ = 0;
  TokenList tokens_;
};

// Rate on the -10..10 scale to espeak-ng's words per minute: 0 its normal,
// -10 its slowest, 10 its fastest, evenly by ratio in between.
int WordsPerMinute(int32_t rate) {
  const double normal = espeakRATE_NORMAL;
  const double end = rate >= 0 ? espeakRATE_MAXIMUM : espeakRATE_MINIMUM;
  return static_cast<int>(std::lround(normal * std::pow(end / normal, std::abs(rate) / 10.0)));
}

std::string Utf16ToUtf8(std::u16string_view text) {
  std::string out;
  for (size_t i = 0; i < text.size(); ++i) {
    char32_t c = text[i];
    if (c >= 0xD800 && c <= 0xDBFF && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
        text[i + 1] <= 0xDFFF) {
      c = 0x10000 + ((c - 0xD800) << 10) + (text[++i] - 0xDC00);
    } else if (c >= 0xD800 && c <= 0xDFFF) {
      c = 0xFFFD;  // a lone half of a pair
    }
    AppendUtf8(out, c);
  }
  return out;
}

// "Name=x;Language=y": the pairs, or nothing when the text is not of that
// form or names another attribute.
std::optional<std::vector<std::pair<std::string, std::string>>> ParseAttributes(
    std::string_view text) {
  std::vector<std::pair<std::string, std::string>> pairs;
  while (!text.empty()) {
    const size_t end = std::min(text.find(';'), text.size());
    const std::string_view item = text.substr(0, end);
    text.remove_prefix(std::min(end + 1, text.size()));
    if (Trim(item).empty()) continue;
    const size_t equals = item.find('=');
    if (equals == std::string_view::npos) return std::nullopt;
    std::string key = Trim(item.substr(0, equals));
    if (!EqualsIgnoreAsciiCase(key, "Name") && !EqualsIgnoreAsciiCase(key, "Language")) {
      return std::nullopt;
    }
    pairs.emplace_back(std::move(key), Trim(item.substr(equals + 1)));
  }
  return pairs;
}

bool Matches(const VoiceToken& t, const std::vector<std::pair<std::string, std::string>>& pairs) {
  return std::all_of(pairs.begin(), pairs.end(), [&](const auto& p) {
    return EqualsIgnoreAsciiCase(
        EqualsIgnoreAsciiCase(p.first, "Name") ? t.Description() : t.Language(), p.second);
  });
}

class TokenCollection : public VoiceTokens {
 public:
  explicit TokenCollection(TokenList tokens) : tokens_(std::move(tokens)) {}
  ApiResult Count(int32_t& count) override {
    count = static_cast<int32_t>(tokens_.size());
    return ApiResult::kOk;
  }
  ApiResult Item(int32_t index, std::shared_ptr<const VoiceToken>& token) override {
    if (index < 0 || static_cast<size_t>(index) >= tokens_.size()) return ApiResult::kFailed;
    token = tokens_[static_cast<size_t>(index)];
    return ApiResult::kOk;
  }

 private:
  TokenList tokens_;
};

// One Speak's text as the synthesizer thread takes it.
struct Job {
  std::string text;  // UTF-8
  bool ssml = false;
  std::string voice;
  int words_per_minute = espeakRATE_NORMAL;
  int32_t stream_number = 0;
  uint64_t generation = 0;
  int32_t interests = 0;  // the event interests when it was spoken
};

enum class VoiceEvent : uint8_t { kStartStream = 1, kEndStream };

// A voice's speaking, shared by the voice (GUI thread), its synthesizer
// thread and its speak-complete handle.
struct Speaking {
  std::mutex mutex;
  std::condition_variable changed;  // a job queued or done, sound written or played, stop
  std::deque<Job> jobs;
  bool synthesizing = false;
  uint64_t generation = 0;  // moves on at each purge: older sound is dropped
  bool stop = false;
  std::shared_ptr<VoiceStream> stream;
  uint64_t serial = 0;                    // the voice's, for its event messages
  std::atomic<WindowId> event_window{0};  // where they go

  int64_t UnplayedMs() { return stream ? stream->UnplayedMs() : 0; }
  // Lock held.
  bool Complete() { return jobs.empty() && !synthesizing && UnplayedMs() == 0; }

  // The event, when the text's interests ask for it.
  void PostEvent(VoiceEvent event, const Job& job) {
    const int32_t interest =
        event == VoiceEvent::kStartStream ? kSveStartInputStream : kSveEndInputStream;
    if (!(job.interests & interest)) return;
    Post(event_window.load(), kSpeechVoiceEventMessage, (serial << 8) | static_cast<uint8_t>(event),
         job.stream_number);
  }
};

// The synthesizer keeps at most this much sound ahead of the device.
constexpr int64_t kAheadMs = 2000;

class SpeakComplete : public WaitHandle {
 public:
  explicit SpeakComplete(std::shared_ptr<Speaking> speaking) : speaking_(std::move(speaking)) {}

  WaitResult Wait(int64_t timeout_ms) override {
    Speaking& s = *speaking_;
    const bool endless = timeout_ms < 0;
    const int64_t deadline = endless ? 0 : ClockMs() + timeout_ms;
    std::unique_lock lock(s.mutex);
    for (;;) {
      if (s.Complete()) return WaitResult::kSignalled;
      const int64_t now = ClockMs();
      if (!endless && now >= deadline) return WaitResult::kTimedOut;
      const int64_t unplayed = s.UnplayedMs();
      if (ClockIsVirtual()) {
        if (unplayed > 0) {
          // The device plays on the program clock: the time passes here.
          AdvanceVirtualClock(endless ? now + unplayed : std::min(deadline, now + unplayed));
          s.changed.notify_all();
        } else {
          // Nothing to play until the synthesizer gives more, in real time.
          s.changed.wait_for(lock, std::chrono::milliseconds(50));
        }
        continue;
      }
      int64_t wait = unplayed > 0 ? unplayed : 50;
      if (!endless) wait = std::min(wait, deadline - now);
      s.changed.wait_for(lock, std::chrono::milliseconds(std::max<int64_t>(1, wait)));
    }
  }

 private:
  std::shared_ptr<Speaking> speaking_;
};

class EspeakVoice;

// The voices alive, by serial (GUI thread), for their event messages. Each
// voice holds the table, so that it outlives them at the program's end.
using VoiceTable = std::map<uint64_t, EspeakVoice*>;
std::shared_ptr<VoiceTable> Voices() {
  static const auto voices = std::make_shared<VoiceTable>();
  return voices;
}

void ServeVoiceEvent(const Message& m);

class EspeakVoice : public SpeechVoice {
 public:
  EspeakVoice(std::shared_ptr<EspeakEngine> engine, std::function<WindowId()> notify_window)
      : engine_(std::move(engine)),
        notify_window_(std::move(notify_window)),
        speaking_(std::make_shared<Speaking>()),
        complete_(std::make_shared<SpeakComplete>(speaking_)),
        table_(Voices()) {
    static uint64_t next_serial = 1;
    speaking_->serial = next_serial++;
    speaking_->stream = OpenVoiceStream("espeak-ng", WaveFormat{engine_->SampleRate(), 16, 1});
    if (!engine_->Tokens().empty()) voice_ = engine_->Tokens().front();
    (*table_)[speaking_->serial] = this;
    SetMessageHook(kSpeechVoiceEventMessage, ServeVoiceEvent);
    synthesizer_ =
        std::thread([engine = engine_, speaking = speaking_] { Run(*engine, *speaking); });
  }

  ~EspeakVoice() override {
    table_->erase(speaking_->serial);
    {
      std::lock_guard lock(speaking_->mutex);
      speaking_->stop = true;
      ++speaking_->generation;
      speaking_->jobs.clear();
    }
    speaking_->changed.notify_all();
    synthesizer_.join();
  }

  ApiResult PutProperty(std::string_view name, const AutomationValue& value) override {
    const auto* token = std::get_if<std::shared_ptr<const VoiceToken>>(&value);
    if (!EqualsIgnoreAsciiCase(name, "Voice") || !token) return ApiResult::kFailed;
    return PutRefVoice(*token);
  }

  ApiResult ConnectEvents(std::shared_ptr<SpeechVoiceEvents> sink, uint32_t& cookie) override {
    if (!sink) return ApiResult::kFailed;
    cookie = next_cookie_++;
    sinks_[cookie] = std::move(sink);
    return ApiResult::kOk;
  }

  ApiResult DisconnectEvents(uint32_t cookie) override {
    return sinks_.erase(cookie) ? ApiResult::kOk : ApiResult::kFailed;
  }

  ApiResult SetEventInterests(int32_t interests) override {
    interests_ = interests;
    return ApiResult::kOk;
  }

  ApiResult GetVoices(std::string_view required, std::string_view optional,
                      std::shared_ptr<VoiceTokens>& tokens) override {
    const auto must = ParseAttributes(required);
    const auto rather = ParseAttributes(optional);
    if (!must || !rather) return ApiResult::kFailed;
    TokenList list;
    for (const auto& t : engine_->Tokens()) {
      if (Matches(*t, *must)) list.push_back(t);
    }
    if (!rather->empty()) {
      std::stable_partition(list.begin(), list.end(),
                            [&](const auto& t) { return Matches(*t, *rather); });
    }
    tokens = std::make_shared<TokenCollection>(std::move(list));
    return ApiResult::kOk;
  }

  ApiResult PutRefVoice(std::shared_ptr<const VoiceToken> token) override {
    const TokenList& known = engine_->Tokens();
    if (!token || std::none_of(known.begin(), known.end(),
                               [&](const auto& t) { return t->Id() == token->Id(); })) {
      return ApiResult::kFailed;
    }
    voice_ = std::move(token);
    return ApiResult::kOk;
  }

  ApiResult SetRate(int32_t rate) override {
    if (rate < -10 || rate > 10) return ApiResult::kFailed;
    rate_ = rate;
    return ApiResult::kOk;
  }

  ApiResult SpeakCompleteEvent(std::shared_ptr<WaitHandle>& handle) override {
    handle = complete_;
    return ApiResult::kOk;
  }

  ApiResult Speak(std::u16string_view text, int32_t flags, int32_t& stream_number) override {
    constexpr int32_t kKnown = kSvsfAsync | kSvsfPurgeBeforeSpeak | kSvsfIsXml | kSvsfIsNotXml;
    if ((flags & ~kKnown) || ((flags & kSvsfIsXml) && (flags & kSvsfIsNotXml)) || !voice_) {
      return ApiResult::kFailed;
    }
    speaking_->event_window.store(notify_window_ ? notify_window_() : 0);
    Job job;
    job.text = Utf16ToUtf8(text);
    // Neither flag: markup when the text begins as markup does.
    const std::string trimmed = TrimLeft(job.text);
    job.ssml = (flags & kSvsfIsXml) ||
               (!(flags & kSvsfIsNotXml) && !trimmed.empty() && trimmed.front() == '<');
    job.voice = voice_->Id();
    job.words_per_minute = WordsPerMinute(rate_);
    job.stream_number = stream_number = ++streams_;
    job.interests = interests_;
    {
      std::lock_guard lock(speaking_->mutex);
      if (flags & kSvsfPurgeBeforeSpeak) {
        ++speaking_->generation;
        speaking_->jobs.clear();
        if (speaking_->stream) speaking_->stream->Purge();
      }
      job.generation = speaking_->generation;
      speaking_->jobs.push_back(std::move(job));
    }
    speaking_->changed.notify_all();
    if (!(flags & kSvsfAsync)) complete_->Wait(-1);
    return ApiResult::kOk;
  }

  // An event message served on the GUI thread.
  void Deliver(VoiceEvent event, int32_t stream_number) {
    std::vector<std::shared_ptr<SpeechVoiceEvents>> sinks;
    for (const auto& [cookie, sink] : sinks_) sinks.push_back(sink);
    for (const auto& sink : sinks) {
      if (event == VoiceEvent::kStartStream) {
        sink->StartStream(stream_number);
      } else {
        sink->EndStream(stream_number);
      }
    }
  }

 private:
  // The synthesizer thread: takes the jobs in order and hands their sound
  // to the stream, keeping no more than kAheadMs ahead of the device; a
  // purge or the voice's end stops a synthesis under way.
  static void Run(EspeakEngine& engine, Speaking& s) {
    for (;;) {
      Job job;
      {
        std::unique_lock lock(s.mutex);
        s.changed.wait(lock, [&] { return s.stop || !s.jobs.empty(); });
        if (s.stop) return;
        job = std::move(s.jobs.front());
        s.jobs.pop_front();
        s.synthesizing = true;
      }
      s.PostEvent(VoiceEvent::kStartStream, job);
      const auto current = [&] { return !s.stop && s.generation == job.generation; };
      engine.Synthesize(
          job.text, job.ssml, job.voice, job.words_per_minute,
          [&](std::span<const int16_t> samples) {
            std::unique_lock lock(s.mutex);
            while (current() && s.UnplayedMs() > kAheadMs) {
              s.changed.wait_for(lock, std::chrono::milliseconds(20));
            }
            if (!current()) return false;
            if (s.stream) {
              s.stream->Write(std::span<const uint8_t>(
                  reinterpret_cast<const uint8_t*>(samples.data()), samples.size_bytes()));
            }
            s.changed.notify_all();
            return true;
          });
      {
        std::lock_guard lock(s.mutex);
        // Posted before the handle can be signalled, so that a caller that
        // waited on it finds the event in the queue.
        if (current()) s.PostEvent(VoiceEvent::kEndStream, job);
        s.synthesizing = false;
      }
      s.changed.notify_all();
    }
  }

  std::shared_ptr<EspeakEngine> engine_;
  std::function<WindowId()> notify_window_;
  std::shared_ptr<Speaking> speaking_;
  std::shared_ptr<SpeakComplete> complete_;
  std::shared_ptr<const VoiceToken> voice_;
  int32_t rate_ = 0;
  int32_t interests_ = 0;
  int32_t streams_ = 0;
  std::map<uint32_t, std::shared_ptr<SpeechVoiceEvents>> sinks_;
  uint32_t next_cookie_ = 1;
  std::shared_ptr<VoiceTable> table_;
  std::thread synthesizer_;
};

void ServeVoiceEvent(const Message& m) {
  const std::shared_ptr<VoiceTable> voices = Voices();
  const auto it = voices->find(m.wparam >> 8);
  if (it == voices->end()) return;  // a voice already gone
  it->second->Deliver(static_cast<VoiceEvent>(m.wparam & 0xFF), static_cast<int32_t>(m.lparam));
}

bool IsVoiceClass(std::string_view class_id) {
  return EqualsIgnoreAsciiCase(class_id, kSpVoiceClass) ||
         EqualsIgnoreAsciiCase(class_id, kSpVoiceSecondClass);
}

// The running objects, by class (upper case).
std::map<std::string, std::weak_ptr<SpeechVoice>>& RunningVoices() {
  static std::map<std::string, std::weak_ptr<SpeechVoice>> running;
  return running;
}

class EspeakApi : public SpeechVoiceApi {
 public:
  explicit EspeakApi(std::function<WindowId()> notify_window)
      : notify_window_(std::move(notify_window)) {}

  std::shared_ptr<SpeechVoice> GetActiveVoice(std::string_view class_id) override {
    const auto it = RunningVoices().find(AsciiUpper(class_id));
    return it == RunningVoices().end() ? nullptr : it->second.lock();
  }

  std::shared_ptr<SpeechVoice> CreateVoice(std::string_view class_id) override {
    if (!IsVoiceClass(class_id)) return nullptr;
    std::shared_ptr<EspeakEngine> engine = EspeakEngine::Get();
    if (!engine) return nullptr;
    auto voice = std::make_shared<EspeakVoice>(std::move(engine), notify_window_);
    RunningVoices()[AsciiUpper(class_id)] = voice;
    return voice;
  }

 private:
  std::function<WindowId()> notify_window_;
};

}  // namespace

std::shared_ptr<SpeechVoiceApi> EspeakVoiceApi(std::function<WindowId()> notify_window) {
  return std::make_shared<EspeakApi>(std::move(notify_window));
}

}  // namespace zb::platform
