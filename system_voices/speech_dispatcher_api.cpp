#include "system_voices/speech_dispatcher_api.h"

#include <fcntl.h>
#include <poll.h>
#include <pthread.h>
#include <spawn.h>
#include <speech-dispatcher/libspeechd.h>
#include <sys/socket.h>
#include <sys/un.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <chrono>
#include <condition_variable>
#include <csignal>
#include <cstdio>
#include <cstdlib>
#include <ctime>
#include <map>
#include <mutex>
#include <optional>
#include <thread>
#include <vector>

#include "base/text.h"
#include "platform/system/clock.h"

namespace zb::platform {
namespace {

// What a report message says (low byte of its first parameter; the rest is
// the service's client id of the connection, the second parameter the
// service's message id).
enum class Report : uint8_t { kBegun = 1, kEnded, kCancelled, kLost, kOverdue };

// A text the service began but never ended is given up after this much real
// time beyond a slow reading of it: its sound output has failed.
constexpr auto kOverdueMargin = std::chrono::seconds(10);
constexpr auto kOverduePerCharacter = std::chrono::milliseconds(250);

// The window reports go to, read by the library's and the watchers' threads.
std::atomic<WindowId> g_report_window{0};

void PostReport(size_t client_id, Report report, size_t message_id) {
  Post(g_report_window.load(), kSpeechDispatcherReportMessage,
       (static_cast<uint64_t>(client_id) << 8) | static_cast<uint8_t>(report),
       static_cast<int64_t>(message_id));
}

// On the library's thread: only a post, never a call into the library (it
// would deadlock) nor a touch of program state.
void OnServiceEvent(size_t message_id, size_t client_id, SPDNotificationType type) {
  switch (type) {
    case SPD_EVENT_BEGIN:
      PostReport(client_id, Report::kBegun, message_id);
      return;
    case SPD_EVENT_END:
      PostReport(client_id, Report::kEnded, message_id);
      return;
    case SPD_EVENT_CANCEL:
      PostReport(client_id, Report::kCancelled, message_id);
      return;
    default:
      return;
  }
}

// While the library writes to its socket, a service that has just gone
// away must not end the process with SIGPIPE: the signal is held back and
// taken away unseen.
class PipeSignalGuard {
 public:
  PipeSignalGuard() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    pthread_sigmask(SIG_BLOCK, &pipe, &saved_);
  }
  ~PipeSignalGuard() {
    sigset_t pipe;
    sigemptyset(&pipe);
    sigaddset(&pipe, SIGPIPE);
    const timespec none{0, 0};
    while (sigtimedwait(&pipe, nullptr, &none) > 0) {
    }
    pthread_sigmask(SIG_SETMASK, &saved_, nullptr);
  }
  PipeSignalGuard(const PipeSignalGuard&) = delete;
  PipeSignalGuard& operator=(const PipeSignalGuard&) = delete;

 private:
  sigset_t saved_;
};

// How long the service may take: to be reached (its start by the library
// included), to answer a command, to list its voices (seconds with
// espeak-ng's thousands), and to take the goodbye. Past that it is frozen or
// stuck, and the program goes on without it.
constexpr auto kConnectTime = std::chrono::seconds(10);
constexpr auto kAnswerTime = std::chrono::seconds(5);
constexpr auto kListTime = std::chrono::seconds(30);
constexpr auto kCloseTime = std::chrono::seconds(2);

// Set once the service has not answered in time: it is not waited for again
// this run.
bool g_given_up = false;

// Said once a run on standard error: the service failed in a way the user
// would otherwise only hear as silence or a long wait.
void SayOnce(const std::string& what) {
  static bool said = false;
  if (said) return;
  said = true;
  std::fprintf(stderr, "zelbar: speech-dispatcher %s\n", what.c_str());
  std::fflush(stderr);
}

// Runs call on a thread of its own and waits for it at most limit; nothing
// when it has not returned by then. libspeechd's connect and commands wait
// for the service without a deadline and cannot be given one from outside,
// so a stuck call is left on that thread, with everything it uses, to end
// or hang alone; its connection is never used again.
template <typename Result, typename Call>
std::optional<Result> Bounded(std::chrono::milliseconds limit, Call call) {
  struct Shared {
    std::mutex mutex;
    std::condition_variable done;
    std::optional<Result> result;
  };
  auto shared = std::make_shared<Shared>();
  std::thread([shared, call = std::move(call)]() mutable {
    std::optional<Result> result;
    {
      PipeSignalGuard guard;
      result.emplace(call());
    }
    std::lock_guard lock(shared->mutex);
    shared->result = std::move(result);
    shared->done.notify_all();
  }).detach();
  std::unique_lock lock(shared->mutex);
  if (!shared->done.wait_for(lock, limit, [&] { return shared->result.has_value(); })) {
    return std::nullopt;
  }
  return std::move(shared->result);
}

std::string Text(const char* s) {
  return s ? s : "";
}

struct AddressFree {
  void operator()(SPDConnectionAddress* a) const { SPDConnectionAddress__free(a); }
};
using Address = std::unique_ptr<SPDConnectionAddress, AddressFree>;

struct ConnectionClose {
  void operator()(SPDConnection* c) const {
    // A service that does not take the goodbye is left to it.
    Bounded<bool>(kCloseTime, [c] {
      spd_close(c);
      return true;
    });
  }
};
using Connection = std::unique_ptr<SPDConnection, ConnectionClose>;

// A connection and whether a call on it has not come back in time. A stuck
// connection is never called again, nor closed: its call holds the
// library's lock.
struct Link {
  explicit Link(Connection c) : connection(std::move(c)) {}
  ~Link() {
    if (stuck) [[maybe_unused]]
      SPDConnection* left = connection.release();
  }
  Link(const Link&) = delete;
  Link& operator=(const Link&) = delete;

  // What call answers, made within limit; nothing when the connection is
  // gone or stuck, or the call takes longer (then the connection is stuck).
  template <typename Call>
  std::optional<int> Run(std::chrono::milliseconds limit, Call call,
                         const char* when_stuck = "stopped answering; the rest is not said") {
    if (stuck || !connection) return std::nullopt;
    SPDConnection* c = connection.get();
    std::optional<int> answer = Bounded<int>(limit, [c, call] { return call(c); });
    if (!answer) {
      stuck = true;
      g_given_up = true;
      SayOnce(when_stuck);
    }
    return answer;
  }

  Connection connection;
  bool stuck = false;
};

Address DefaultAddress() {
  char* error = nullptr;
  Address address(spd_get_default_address(&error));
  std::free(error);
  return address;
}

std::string AddressKey(const SPDConnectionAddress& a) {
  if (a.method == SPD_METHOD_UNIX_SOCKET) {
    return std::string("unix:") + (a.unix_socket_name ? a.unix_socket_name : "");
  }
  return std::string("inet:") + (a.inet_socket_host ? a.inet_socket_host : "") + ":" +
         std::to_string(a.inet_socket_port);
}

// Whether something takes connections at a Unix socket: a service that
// runs (or is frozen, or a socket that never answers). Nothing when the
// path cannot be asked about.
std::optional<bool> Listening(const std::string& path) {
  sockaddr_un at{};
  if (path.empty() || path.size() >= sizeof at.sun_path) return std::nullopt;
  at.sun_family = AF_UNIX;
  std::copy(path.begin(), path.end(), at.sun_path);
  const int fd = ::socket(AF_UNIX, SOCK_STREAM | SOCK_CLOEXEC | SOCK_NONBLOCK, 0);
  if (fd < 0) return std::nullopt;
  const int connected = ::connect(fd, reinterpret_cast<const sockaddr*>(&at), sizeof at);
  const int error = errno;
  ::close(fd);
  // A full backlog (EAGAIN) is a listener too.
  return connected == 0 || error == EAGAIN || error == EINPROGRESS;
}

// A service this program starts ends by itself this long after its last
// client has gone: at the latest this long after the program's end, and
// never under another client that uses it meanwhile.
constexpr int kStartedServiceIdleSeconds = 2;

// Starts the user's own service at a Unix socket as the library would
// (speech-dispatcher --spawn), but with a short idle timeout, and waits for
// the starter, which ends once the service listens, or at once when a
// service is running already or starting is disabled (that one, the
// user's or another client's, keeps its own timeout). Answers false only
// when the program could not be run.
bool StartService(const std::string& socket_path) {
  const std::string idle = std::to_string(kStartedServiceIdleSeconds);
  std::vector<std::string> args = {
      "speech-dispatcher",      "--spawn",     "--timeout",     idle,
      "--communication-method", "unix_socket", "--socket-path", socket_path};
  std::vector<char*> argv;
  for (std::string& a : args) argv.push_back(a.data());
  argv.push_back(nullptr);
  // Nothing of this process stays open in the service: not its standard
  // streams (the starter's greeting is not the user's), nor its files.
  posix_spawn_file_actions_t actions;
  posix_spawn_file_actions_init(&actions);
  posix_spawn_file_actions_addopen(&actions, 0, "/dev/null", O_RDONLY, 0);
  posix_spawn_file_actions_addopen(&actions, 1, "/dev/null", O_WRONLY, 0);
  posix_spawn_file_actions_adddup2(&actions, 1, 2);
  posix_spawn_file_actions_addclosefrom_np(&actions, 3);
  // Nor this thread's blocked signals, nor a signal this process ignores.
  posix_spawnattr_t attributes;
  posix_spawnattr_init(&attributes);
  sigset_t none;
  sigemptyset(&none);
  sigset_t all;
  sigfillset(&all);
  posix_spawnattr_setsigmask(&attributes, &none);
  posix_spawnattr_setsigdefault(&attributes, &all);
  posix_spawnattr_setflags(&attributes, POSIX_SPAWN_SETSIGMASK | POSIX_SPAWN_SETSIGDEF);
  pid_t starter = 0;
  const int spawned = posix_spawnp(&starter, argv[0], &actions, &attributes, argv.data(), environ);
  posix_spawnattr_destroy(&attributes);
  posix_spawn_file_actions_destroy(&actions);
  if (spawned != 0) return false;
  int status = 0;
  while (::waitpid(starter, &status, 0) < 0 && errno == EINTR) {
  }
  return true;
}

// A connection within kConnectTime, the start of the service included;
// nothing (and a line on standard error) when the service does not answer
// by then.
Connection Open(const SPDConnectionAddress& address, SPDConnectionMode mode) {
  if (g_given_up) return nullptr;
  // A headless run on the virtual clock starts no service of its own.
  const bool may_start = !ClockIsVirtual();
  // The call owns what it uses: on a timeout it goes on alone, and closes
  // a connection it makes too late.
  struct Made {
    std::mutex mutex;
    bool abandoned = false;
  };
  auto made = std::make_shared<Made>();
  std::string unix_socket = Text(address.unix_socket_name);
  std::string inet_host = Text(address.inet_socket_host);
  const SPDConnectionMethod method = address.method;
  const int inet_port = address.inet_socket_port;
  const std::optional<SPDConnection*> c =
      Bounded<SPDConnection*>(kConnectTime, [=]() mutable -> SPDConnection* {
        SPDConnectionAddress to{};
        to.method = method;
        to.unix_socket_name = unix_socket.data();
        to.inet_socket_host = inet_host.data();
        to.inet_socket_port = inet_port;
        // A service at a Unix socket is started here, so that it ends after
        // this program; at other addresses the library starts it, as it
        // does when the program cannot be run from here.
        int autospawn = may_start ? 1 : 0;
        if (may_start && method == SPD_METHOD_UNIX_SOCKET) {
          const std::optional<bool> listening = Listening(unix_socket);
          if (listening && (*listening || StartService(unix_socket))) autospawn = 0;
        }
        char* error = nullptr;
        SPDConnection* c = spd_open2("zelbar", "vozes", nullptr, mode, &to, autospawn, &error);
        std::free(error);
        std::lock_guard lock(made->mutex);
        if (made->abandoned && c) {
          spd_close(c);
          return nullptr;
        }
        return c;
      });
  if (!c) {
    std::lock_guard lock(made->mutex);
    made->abandoned = true;
    g_given_up = true;
    SayOnce("did not answer in " + std::to_string(kConnectTime.count()) +
            " s; speaking with the program's own voices");
    return nullptr;
  }
  return Connection(*c);
}

bool IsBrazilianPortuguese(std::string_view language) {
  if (language.size() != 5) return false;
  return EqualsIgnoreAsciiCase(language.substr(0, 2), "pt") &&
         (language[2] == '-' || language[2] == '_') &&
         EqualsIgnoreAsciiCase(language.substr(3), "br");
}

// Every voice of every output module: the modules the service lists, with
// its current one first when it is not among them.
std::vector<TtsModeInfo> FetchModes(SPDConnection* c) {
  PipeSignalGuard guard;
  std::vector<std::string> modules;
  if (char** listed = spd_list_modules(c)) {
    for (char** m = listed; *m; ++m) modules.emplace_back(*m);
    free_spd_modules(listed);
  }
  if (char* current = spd_get_output_module(c)) {
    if (std::find(modules.begin(), modules.end(), current) == modules.end()) {
      modules.insert(modules.begin(), current);
    }
    std::free(current);
  }
  std::vector<TtsModeInfo> modes;
  for (const std::string& module : modules) {
    if (spd_set_output_module(c, module.c_str()) != 0) continue;
    SPDVoice** voices = spd_list_synthesis_voices(c);
    if (!voices) continue;
    for (SPDVoice** v = voices; *v; ++v) {
      if (!(*v)->name) continue;
      modes.push_back(
          TtsModeInfo{0, module, (*v)->name, Text((*v)->language), Text((*v)->variant)});
    }
    free_spd_voices(voices);
  }
  std::stable_partition(modes.begin(), modes.end(),
                        [](const TtsModeInfo& m) { return IsBrazilianPortuguese(m.language); });
  for (size_t i = 0; i < modes.size(); ++i) modes[i].mode_id = static_cast<uint32_t>(i + 1);
  return modes;
}

using ModeList = std::shared_ptr<const std::vector<TtsModeInfo>>;

// The voices of each service address, fetched once.
std::map<std::string, ModeList>& ModeCache() {
  static std::map<std::string, ModeList> cache;
  return cache;
}

// Watches a connection's socket on a thread of its own: posts kLost when
// the service hangs up, and kOverdue for a begun text whose time is up.
class ConnectionWatcher {
 public:
  using Clock = std::chrono::steady_clock;

  ConnectionWatcher(int socket, size_t client_id) : socket_(socket), client_id_(client_id) {
    if (::pipe(wake_) != 0) wake_[0] = wake_[1] = -1;
    thread_ = std::thread([this] { Run(); });
  }
  ~ConnectionWatcher() {
    {
      std::lock_guard lock(mutex_);
      stop_ = true;
    }
    stopped_.notify_all();
    Wake();
    thread_.join();
    for (int fd : wake_) {
      if (fd >= 0) ::close(fd);
    }
  }
  ConnectionWatcher(const ConnectionWatcher&) = delete;
  ConnectionWatcher& operator=(const ConnectionWatcher&) = delete;

  void Expect(int message_id, Clock::time_point deadline) {
    {
      std::lock_guard lock(mutex_);
      deadlines_[message_id] = deadline;
    }
    Wake();
  }
  void Forget(int message_id) {
    std::lock_guard lock(mutex_);
    deadlines_.erase(message_id);
  }
  void ForgetAll() {
    std::lock_guard lock(mutex_);
    deadlines_.clear();
  }

 private:
  void Wake() {
    if (wake_[1] < 0) return;
    const char byte = 0;
    [[maybe_unused]] const ssize_t n = ::write(wake_[1], &byte, 1);
  }

  void Run() {
    for (;;) {
      int timeout = -1;
      {
        std::lock_guard lock(mutex_);
        if (stop_) return;
        const auto now = Clock::now();
        for (auto it = deadlines_.begin(); it != deadlines_.end();) {
          if (it->second <= now) {
            PostReport(client_id_, Report::kOverdue, static_cast<size_t>(it->first));
            it = deadlines_.erase(it);
          } else {
            const auto left =
                std::chrono::duration_cast<std::chrono::milliseconds>(it->second - now).count();
            timeout = timeout < 0 ? static_cast<int>(left + 1)
                                  : std::min(timeout, static_cast<int>(left + 1));
            ++it;
          }
        }
      }
      // Only the hang-up is asked for: the library's own thread reads.
      pollfd fds[2] = {{socket_, POLLRDHUP, 0}, {wake_[0], POLLIN, 0}};
      const int ready = ::poll(fds, wake_[0] >= 0 ? 2 : 1, timeout);
      if (ready < 0) continue;
      if (fds[0].revents & (POLLRDHUP | POLLHUP | POLLERR | POLLNVAL)) {
        PostReport(client_id_, Report::kLost, 0);
        std::unique_lock lock(mutex_);
        stopped_.wait(lock, [this] { return stop_; });
        return;
      }
      if (wake_[0] >= 0 && (fds[1].revents & POLLIN)) {
        char drain[64];
        [[maybe_unused]] const ssize_t n = ::read(wake_[0], drain, sizeof drain);
      }
    }
  }

  const int socket_;
  const size_t client_id_;
  int wake_[2] = {-1, -1};
  std::mutex mutex_;
  std::condition_variable stopped_;
  std::map<int, Clock::time_point> deadlines_;
  bool stop_ = false;
  std::thread thread_;
};

class DispatcherCentral;

// The centrals alive, by the service's client id (GUI thread). Each central
// holds the table, so that it outlives them at the program's end.
using CentralTable = std::map<size_t, DispatcherCentral*>;
std::shared_ptr<CentralTable> Centrals() {
  static const auto centrals = std::make_shared<CentralTable>();
  return centrals;
}

void ServeReport(const Message& m);

class DispatcherAttributes : public TtsAttributes {
 public:
  explicit DispatcherAttributes(std::shared_ptr<Link> link) : link_(std::move(link)) {}

  ApiResult SpeedSet(uint32_t speed) override {
    return Set(static_cast<int32_t>(speed), &spd_set_voice_rate);
  }
  ApiResult PitchSet(uint16_t pitch) override {
    return Set(static_cast<int16_t>(pitch), &spd_set_voice_pitch);
  }

 private:
  ApiResult Set(int32_t value, int (*set)(SPDConnection*, signed int)) {
    if (value < -100 || value > 100) return ApiResult::kFailed;
    const std::optional<int> r =
        link_->Run(kAnswerTime, [set, value](SPDConnection* c) { return set(c, value); });
    return r && *r == 0 ? ApiResult::kOk : ApiResult::kFailed;
  }

  std::shared_ptr<Link> link_;
};

class DispatcherCentral : public TtsCentral {
 public:
  DispatcherCentral(std::shared_ptr<Link> link, size_t client_id,
                    std::function<WindowId()> notify_window)
      : link_(std::move(link)),
        notify_window_(std::move(notify_window)),
        table_(Centrals()),
        client_id_(client_id) {
    // The socket is the library's; the watcher only waits for its hang-up.
    watcher_ = std::make_unique<ConnectionWatcher>(link_->connection->socket, client_id_);
    (*table_)[client_id_] = this;
    SetMessageHook(kSpeechDispatcherReportMessage, ServeReport);
  }

  ~DispatcherCentral() override {
    table_->erase(client_id_);
    // The watcher looks at the library's socket: it stops before the
    // connection closes it.
    watcher_.reset();
    if (!link_->stuck) link_->connection.reset();
  }

  ApiResult Register(std::shared_ptr<TtsNotifySink> sink, uint32_t& key) override {
    if (!sink) return ApiResult::kFailed;
    key = next_key_++;
    notify_sinks_[key] = std::move(sink);
    return ApiResult::kOk;
  }

  ApiResult UnRegister(uint32_t key) override {
    return notify_sinks_.erase(key) ? ApiResult::kOk : ApiResult::kFailed;
  }

  ApiResult TextData(uint32_t character_set, uint32_t flags, std::span<const char> data,
                     std::shared_ptr<TtsBufNotifySink> sink) override {
    if (character_set != kCharsetText || flags != 0 || Gone()) return ApiResult::kFailed;
    const std::string text(data.begin(), std::find(data.begin(), data.end(), '\0'));
    g_report_window.store(notify_window_ ? notify_window_() : 0);
    const uint64_t now = static_cast<uint64_t>(ClockMs());
    if (text.empty()) {
      // Nothing to say: done as soon as begun.
      if (sink) sink->TextDataStarted(now);
      if (sink) sink->TextDataDone(now, 0);
      return ApiResult::kOk;
    }
    const std::string utf8 = Cp1252ToUtf8(text);
    const std::optional<int> said = link_->Run(
        kAnswerTime, [utf8](SPDConnection* c) { return spd_say(c, SPD_MESSAGE, utf8.c_str()); });
    if (!said) {
      // Stuck: nothing queued there will be reported either.
      AllDone(now);
      return ApiResult::kFailed;
    }
    if (*said < 0) return ApiResult::kFailed;
    const int id = *said;
    // Its time runs from now, not from the service's report of its start,
    // which a stuck sound output may never send; it waits behind the texts
    // queued before it.
    size_t queued = text.size();
    for (const auto& [other, q] : texts_) queued += q.length;
    watcher_->Expect(id, ConnectionWatcher::Clock::now() + kOverdueMargin +
                             kOverduePerCharacter * static_cast<int64_t>(queued));
    texts_[id] = Queued{sink, text.size()};
    if (!work_) work_.emplace();
    // Reported at once, not when the service's report of its beginning
    // comes: a wait that asks right after this call must see the text.
    if (sink) sink->TextDataStarted(now);
    if (!audio_reported_) {
      audio_reported_ = true;
      for (const auto& s : NotifySinks()) s->AudioStart(now);
    }
    return ApiResult::kOk;
  }

  ApiResult AudioReset() override {
    // Whatever the service answers, the texts are gone for the caller, and
    // the service's late reports of them are absorbed.
    texts_.clear();
    watcher_->ForgetAll();
    audio_reported_ = false;
    work_.reset();
    if (Gone()) return ApiResult::kFailed;
    g_report_window.store(notify_window_ ? notify_window_() : 0);
    const std::optional<int> r = link_->Run(kAnswerTime, &spd_cancel);
    return r && *r == 0 ? ApiResult::kOk : ApiResult::kFailed;
  }

  std::shared_ptr<TtsAttributes> QueryAttributes() override {
    return std::make_shared<DispatcherAttributes>(link_);
  }

  // A report served on the GUI thread.
  void Serve(Report report, int message_id) {
    const uint64_t now = static_cast<uint64_t>(ClockMs());
    switch (report) {
      case Report::kBegun:
        return;  // its time has run since it was sent
      case Report::kEnded:
      case Report::kCancelled:
        Done(message_id, now);
        return;
      case Report::kOverdue:
        // The service's sound output has failed: nothing queued will end.
        if (!texts_.count(message_id)) return;
        SayOnce("did not end a text in time; it is given up");
        if (!Gone()) link_->Run(kAnswerTime, &spd_cancel);
        AllDone(now);
        return;
      case Report::kLost:
        if (!lost_ && !texts_.empty()) SayOnce("went away; the rest is not said");
        lost_ = true;
        AllDone(now);
        return;
    }
  }

 private:
  struct Queued {
    std::shared_ptr<TtsBufNotifySink> sink;
    size_t length;
  };

  bool Gone() const { return lost_ || link_->stuck || !link_->connection; }

  std::vector<std::shared_ptr<TtsNotifySink>> NotifySinks() const {
    std::vector<std::shared_ptr<TtsNotifySink>> sinks;
    for (const auto& [key, sink] : notify_sinks_) sinks.push_back(sink);
    return sinks;
  }

  void Done(int message_id, uint64_t now) {
    const auto it = texts_.find(message_id);
    if (it == texts_.end()) return;  // dropped by a reset, or reported already
    const std::shared_ptr<TtsBufNotifySink> sink = it->second.sink;
    texts_.erase(it);
    watcher_->Forget(message_id);
    if (sink) sink->TextDataDone(now, 0);
    if (texts_.empty()) Quiet(now);
  }

  void AllDone(uint64_t now) {
    std::map<int, Queued> texts;
    texts.swap(texts_);
    watcher_->ForgetAll();
    for (const auto& [id, queued] : texts) {
      if (queued.sink) queued.sink->TextDataDone(now, 0);
    }
    if (!texts.empty()) Quiet(now);
  }

  void Quiet(uint64_t now) {
    work_.reset();
    if (!audio_reported_) return;
    audio_reported_ = false;
    for (const auto& s : NotifySinks()) s->AudioStop(now);
  }

  std::shared_ptr<Link> link_;
  std::function<WindowId()> notify_window_;
  std::shared_ptr<CentralTable> table_;
  size_t client_id_ = 0;
  std::unique_ptr<ConnectionWatcher> watcher_;
  std::map<uint32_t, std::shared_ptr<TtsNotifySink>> notify_sinks_;
  uint32_t next_key_ = 1;
  std::map<int, Queued> texts_;  // queued at the service, by its message id
  bool audio_reported_ = false;
  bool lost_ = false;
  std::optional<OutsideWork> work_;  // while texts are queued
};

void ServeReport(const Message& m) {
  const std::shared_ptr<CentralTable> centrals = Centrals();
  const auto it = centrals->find(static_cast<size_t>(m.wparam >> 8));
  if (it == centrals->end()) return;  // a connection already closed
  it->second->Serve(static_cast<Report>(m.wparam & 0xFF), static_cast<int>(m.lparam));
}

class DispatcherDestination : public AudioMultiMediaDevice {
 public:
  explicit DispatcherDestination(Address address) : address_(std::move(address)) {}
  const SPDConnectionAddress& address() const { return *address_; }

 private:
  Address address_;
};

class DispatcherEnum : public TtsEnum {
 public:
  DispatcherEnum(ModeList modes, std::function<WindowId()> notify_window)
      : modes_(std::move(modes)), notify_window_(std::move(notify_window)) {}

  ApiResult Reset() override {
    next_ = 0;
    return ApiResult::kOk;
  }

  ApiResult Next(TtsModeInfo& mode) override {
    if (next_ >= modes_->size()) return ApiResult::kFalse;
    mode = (*modes_)[next_++];
    return ApiResult::kOk;
  }

  ApiResult Select(uint32_t mode_id, std::shared_ptr<TtsCentral>& central,
                   std::shared_ptr<AudioMultiMediaDevice> destination) override {
    const auto* to = dynamic_cast<const DispatcherDestination*>(destination.get());
    if (!to || mode_id < 1 || mode_id > modes_->size()) return ApiResult::kFailed;
    const TtsModeInfo& mode = (*modes_)[mode_id - 1];
    Connection c = Open(to->address(), SPD_MODE_THREADED);
    if (!c) return ApiResult::kFailed;
    g_report_window.store(notify_window_ ? notify_window_() : 0);
    c->callback_begin = OnServiceEvent;
    c->callback_end = OnServiceEvent;
    c->callback_cancel = OnServiceEvent;
    auto link = std::make_shared<Link>(std::move(c));
    const std::optional<int> client_id = link->Run(
        kAnswerTime,
        [module = mode.module, voice = mode.voice](SPDConnection* c) {
          if (spd_set_notification_on(c, SPD_BEGIN) != 0 ||
              spd_set_notification_on(c, SPD_END) != 0 ||
              spd_set_notification_on(c, SPD_CANCEL) != 0 ||
              spd_set_output_module(c, module.c_str()) != 0 ||
              spd_set_synthesis_voice(c, voice.c_str()) != 0) {
            return -1;
          }
          return spd_get_client_id(c);
        },
        "did not answer; speaking with the program's own voices");
    if (!client_id || *client_id < 0) return ApiResult::kFailed;
    central = std::make_shared<DispatcherCentral>(std::move(link), static_cast<size_t>(*client_id),
                                                  notify_window_);
    return ApiResult::kOk;
  }

 private:
  ModeList modes_;
  size_t next_ = 0;
  std::function<WindowId()> notify_window_;
};

class DispatcherApi : public TtsApi {
 public:
  explicit DispatcherApi(std::function<WindowId()> notify_window)
      : notify_window_(std::move(notify_window)) {}

  std::shared_ptr<AudioMultiMediaDevice> CreateAudioDestination() override {
    Address address = DefaultAddress();
    if (!address) return nullptr;
    return std::make_shared<DispatcherDestination>(std::move(address));
  }

  std::shared_ptr<TtsEnum> CreateTtsEnum() override {
    const Address address = DefaultAddress();
    if (!address) return nullptr;
    ModeList& modes = ModeCache()[AddressKey(*address)];
    if (!modes) {
      Connection c = Open(*address, SPD_MODE_SINGLE);
      if (!c) return nullptr;
      Link link(std::move(c));
      SPDConnection* to = link.connection.get();
      auto listed = Bounded<std::vector<TtsModeInfo>>(kListTime, [to] { return FetchModes(to); });
      if (!listed) {
        link.stuck = true;
        g_given_up = true;
        SayOnce("did not list its voices in " + std::to_string(kListTime.count()) +
                " s; speaking with the program's own voices");
        return nullptr;
      }
      modes = std::make_shared<const std::vector<TtsModeInfo>>(std::move(*listed));
    }
    return std::make_shared<DispatcherEnum>(modes, notify_window_);
  }

 private:
  std::function<WindowId()> notify_window_;
};

}  // namespace

std::shared_ptr<TtsApi> SpeechDispatcherTtsApi(std::function<WindowId()> notify_window) {
  return std::make_shared<DispatcherApi>(std::move(notify_window));
}

}  // namespace zb::platform
