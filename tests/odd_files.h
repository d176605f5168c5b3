// Paths that name something a reader must not trust: a FIFO no one writes
// to, a device that never ends, a folder, a huge sparse file, a file that
// cannot be opened and one whose read fails. Each reader's tests run a table
// of them. Windows has no FIFOs, no /proc and no file-size limit: there the
// table holds the device (NUL), the folder, the huge file and the missing
// file.
#pragma once

#if defined(_WIN32)
#include <chrono>
#include <condition_variable>
#include <cstdio>
#include <mutex>
#include <thread>
#else
#include <sys/resource.h>
#include <sys/stat.h>
#include <unistd.h>
#endif

#include <csignal>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

#include "tests/temp_folder.h"

namespace zb::testing {

struct OddFile {
  std::string what;
  std::filesystem::path path;
};

// A reader that would wait on one of them for ever ends the test program
// instead, after a safety timeout far beyond any real read.
#if defined(_WIN32)
class HangGuard {
 public:
  HangGuard()
      : watchdog_([this] {
          std::unique_lock lock(mutex_);
          if (!done_cv_.wait_for(lock, std::chrono::seconds(60), [this] { return done_; })) {
            std::fputs("a reader hung for 60 s\n", stderr);
            std::_Exit(3);
          }
        }) {}
  ~HangGuard() {
    {
      std::lock_guard lock(mutex_);
      done_ = true;
    }
    done_cv_.notify_all();
    watchdog_.join();
  }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;

 private:
  std::mutex mutex_;
  std::condition_variable done_cv_;
  bool done_ = false;
  std::thread watchdog_;
};
#else
class HangGuard {
 public:
  HangGuard() { ::alarm(60); }
  ~HangGuard() { ::alarm(0); }
  HangGuard(const HangGuard&) = delete;
  HangGuard& operator=(const HangGuard&) = delete;
};
#endif

// Files this process writes are held to a size for one test, as a full disk
// would hold them: a write past it fails (EFBIG) instead of raising SIGXFSZ.
// Only where the system can (Supported()); a test of a full disk skips
// elsewhere.
#if defined(_WIN32)
class FileSizeLimit {
 public:
  explicit FileSizeLimit(uint64_t) {}
  static constexpr bool Supported() { return false; }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;
};
#else
class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    ::getrlimit(RLIMIT_FSIZE, &old_);
    old_handler_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit limit = old_;
    limit.rlim_cur = bytes;
    ::setrlimit(RLIMIT_FSIZE, &limit);
  }
  ~FileSizeLimit() {
    ::setrlimit(RLIMIT_FSIZE, &old_);
    std::signal(SIGXFSZ, old_handler_);
  }
  static constexpr bool Supported() { return true; }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

 private:
  rlimit old_{};
  void (*old_handler_)(int) = SIG_DFL;
};
#endif

inline bool RunsAsRoot() {
#if defined(_WIN32)
  return false;
#else
  return ::geteuid() == 0;
#endif
}

// The odd files, made below folder under names starting with stem (so that
// a reader looking for a fixed name can be given one: stem "portug.exc"
// makes "portug.exc.fifo" and so on).
inline std::vector<OddFile> MakeOddFiles(const TempFolder& folder, const std::string& stem) {
  namespace fs = std::filesystem;
  std::vector<OddFile> files;
#if defined(_WIN32)
  files.push_back({"a device", "NUL"});
#else
  const fs::path fifo = folder / (stem + ".fifo");
  if (::mkfifo(fifo.c_str(), 0600) != 0) ADD_FAILURE() << "mkfifo " << fifo;
  files.push_back({"a FIFO", fifo});
  files.push_back({"a device", "/dev/zero"});
#endif
  const fs::path dir = folder / (stem + ".folder");
  fs::create_directories(dir);
  files.push_back({"a folder", dir});
  const fs::path sparse = folder.Write(stem + ".sparse", "");
  fs::resize_file(sparse, uint64_t{2} << 30);
  files.push_back({"a 2 GB sparse file", sparse});
#if !defined(_WIN32)
  // Root opens anything, so the case means something only for others.
  if (!RunsAsRoot()) {
    const fs::path locked = folder.Write(stem + ".locked", "[ZELBAR]\n");
    fs::permissions(locked, fs::perms::none);
    files.push_back({"a file that cannot be opened", locked});
  }
  // Opens as a regular file of size 0 whose first read fails (EIO), as a
  // failing disk would.
  files.push_back({"a file whose read fails", "/proc/self/mem"});
#endif
  files.push_back({"a missing file", folder / (stem + ".missing")});
  return files;
}

}  // namespace zb::testing
