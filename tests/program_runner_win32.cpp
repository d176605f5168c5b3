// The runner on Windows: CreateProcessW with the test's environment block,
// standard input from a file (or a pipe), standard output and error read by
// a thread each, so that a program filling one pipe never waits on the other.
#include <windows.h>

#include <cwctype>
#include <mutex>
#include <thread>

#include "tests/program_runner.h"
#include "tests/program_runner_backend.h"

namespace zb::testing {
namespace {

constexpr DWORD kTimeoutMs = 300 * 1000;

std::wstring Wide(const std::string& utf8) {
  if (utf8.empty()) return {};
  const int n =
      MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), nullptr, 0);
  std::wstring wide(static_cast<size_t>(n), L'\0');
  MultiByteToWideChar(CP_UTF8, 0, utf8.data(), static_cast<int>(utf8.size()), wide.data(), n);
  return wide;
}

std::wstring Backslashed(std::wstring path) {
  for (wchar_t& c : path) {
    if (c == L'/') c = L'\\';
  }
  return path;
}

// One argument as the C runtime's parser reads it back: quoted when it is
// empty or holds a blank or a quote; backslashes are doubled only before a
// quote, the argument's own or the closing one.
std::wstring QuoteArgument(const std::wstring& arg) {
  if (!arg.empty() && arg.find_first_of(L" \t\n\v\"") == std::wstring::npos) return arg;
  std::wstring quoted = L"\"";
  for (size_t i = 0;; ++i) {
    size_t backslashes = 0;
    while (i < arg.size() && arg[i] == L'\\') {
      ++backslashes;
      ++i;
    }
    if (i == arg.size()) {
      quoted.append(backslashes * 2, L'\\');
      break;
    }
    if (arg[i] == L'"') {
      quoted.append(backslashes * 2 + 1, L'\\');
    } else {
      quoted.append(backslashes, L'\\');
    }
    quoted.push_back(arg[i]);
  }
  quoted.push_back(L'"');
  return quoted;
}

// Variable names compare without regard to case, in the upper-case order
// that the block must have.
struct NameLess {
  bool operator()(const std::wstring& a, const std::wstring& b) const {
    const size_t n = std::min(a.size(), b.size());
    for (size_t i = 0; i < n; ++i) {
      const wint_t x = std::towupper(a[i]);
      const wint_t y = std::towupper(b[i]);
      if (x != y) return x < y;
    }
    return a.size() < b.size();
  }
};

std::wstring EnvironmentBlock(const std::map<std::string, std::string>& env) {
  std::wstring hidden;  // "=C:=C:\..." entries: each drive's current folder
  std::map<std::wstring, std::wstring, NameLess> vars;
  if (wchar_t* block = GetEnvironmentStringsW()) {
    for (const wchar_t* entry = block; *entry; entry += wcslen(entry) + 1) {
      const std::wstring text = entry;
      const size_t eq = text.find(L'=', 1);
      if (text[0] == L'=' || eq == std::wstring::npos) {
        hidden += text + L'\0';
      } else {
        vars[text.substr(0, eq)] = text.substr(eq + 1);
      }
    }
    FreeEnvironmentStringsW(block);
  }
  std::map<std::string, std::string> all = env;
  all.emplace("ZELBAR_VIDEO", "headless");
  // The settings layers read %APPDATA%\zelbar: unless the test names that
  // folder (XDG_CONFIG_HOME standing for it, as on Linux), there is none.
  if (!env.count("APPDATA")) {
    const auto config = env.find("XDG_CONFIG_HOME");
    all["APPDATA"] = config != env.end() ? config->second
                                         : "C:\\nonexistent\\zelbar-tests-have-no-settings-folder";
  }
  for (const auto& [name, value] : all) {
    if (value.empty()) {
      vars.erase(Wide(name));
    } else {
      vars[Wide(name)] = Wide(value);
    }
  }
  std::wstring block = hidden;
  for (const auto& [name, value] : vars) block += name + L'=' + value + L'\0';
  block += L'\0';
  return block;
}

class Handle {
 public:
  Handle() = default;
  explicit Handle(HANDLE h) : h_(h == INVALID_HANDLE_VALUE ? nullptr : h) {}
  ~Handle() { Close(); }
  Handle(Handle&& other) noexcept : h_(other.h_) { other.h_ = nullptr; }
  Handle& operator=(Handle&& other) noexcept {
    if (this != &other) {
      Close();
      h_ = other.h_;
      other.h_ = nullptr;
    }
    return *this;
  }
  Handle(const Handle&) = delete;
  Handle& operator=(const Handle&) = delete;
  HANDLE get() const { return h_; }
  HANDLE* put() {
    Close();
    return &h_;
  }
  explicit operator bool() const { return h_ != nullptr; }
  void Close() {
    if (h_) CloseHandle(h_);
    h_ = nullptr;
  }

 private:
  HANDLE h_ = nullptr;
};

// A pipe whose one end the child inherits.
struct Pipe {
  Handle read;
  Handle write;
};

bool MakePipe(Pipe& pipe, bool child_reads) {
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  if (!CreatePipe(pipe.read.put(), pipe.write.put(), &inherit, 0)) return false;
  return SetHandleInformation(child_reads ? pipe.write.get() : pipe.read.get(), HANDLE_FLAG_INHERIT,
                              0) != 0;
}

// The input as a file that is gone once the child and this process close it.
Handle InputFile(const std::string& text) {
  wchar_t folder[MAX_PATH + 1];
  wchar_t name[MAX_PATH + 1];
  if (!GetTempPathW(MAX_PATH + 1, folder) || !GetTempFileNameW(folder, L"zbi", 0, name)) return {};
  SECURITY_ATTRIBUTES inherit{sizeof inherit, nullptr, TRUE};
  Handle file(CreateFileW(
      name, GENERIC_READ | GENERIC_WRITE, FILE_SHARE_READ | FILE_SHARE_WRITE | FILE_SHARE_DELETE,
      &inherit, CREATE_ALWAYS, FILE_ATTRIBUTE_TEMPORARY | FILE_FLAG_DELETE_ON_CLOSE, nullptr));
  if (!file) return {};
  DWORD written = 0;
  if (!text.empty() &&
      (!WriteFile(file.get(), text.data(), static_cast<DWORD>(text.size()), &written, nullptr) ||
       written != text.size())) {
    return {};
  }
  if (!SetFilePointerEx(file.get(), LARGE_INTEGER{}, nullptr, FILE_BEGIN)) return {};
  return file;
}

void ReadAll(HANDLE from, std::string& into) {
  char buffer[4096];
  DWORD n = 0;
  while (ReadFile(from, buffer, sizeof buffer, &n, nullptr) && n > 0) into.append(buffer, n);
}

// Only one child at a time is started, so that no child inherits the pipe
// ends meant for another one.
std::mutex start_mutex;

}  // namespace

ProgramResult RunAndWait(const std::string& path, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env,
                         const std::string& stdin_text, const std::string& working_folder,
                         bool piped_input) {
  ProgramResult result;
  const std::wstring program = Backslashed(Wide(path));
  std::wstring command_line = QuoteArgument(program);
  for (const std::string& a : args) command_line += L' ' + QuoteArgument(Wide(a));
  std::wstring environment = EnvironmentBlock(env);
  const std::wstring folder = Backslashed(Wide(working_folder));

  Pipe out, err, in;
  Handle input_file;
  PROCESS_INFORMATION process{};
  {
    std::lock_guard lock(start_mutex);
    if (!MakePipe(out, false) || !MakePipe(err, false)) {
      result.err = "cannot make the output pipes";
      return result;
    }
    HANDLE child_input = nullptr;
    if (piped_input) {
      if (!MakePipe(in, true)) {
        result.err = "cannot make the input pipe";
        return result;
      }
      child_input = in.read.get();
    } else {
      input_file = InputFile(stdin_text);
      if (!input_file) {
        result.err = "cannot write the input file";
        return result;
      }
      child_input = input_file.get();
    }
    STARTUPINFOW startup{};
    startup.cb = sizeof startup;
    startup.dwFlags = STARTF_USESTDHANDLES;
    startup.hStdInput = child_input;
    startup.hStdOutput = out.write.get();
    startup.hStdError = err.write.get();
    const BOOL started = CreateProcessW(
        program.c_str(), command_line.data(), nullptr, nullptr, TRUE, CREATE_UNICODE_ENVIRONMENT,
        environment.data(), folder.empty() ? nullptr : folder.c_str(), &startup, &process);
    // Only the child holds its ends now: a read ends when the child does.
    out.write.Close();
    err.write.Close();
    in.read.Close();
    input_file.Close();
    if (!started) {
      result.err = "cannot start " + path + ": error " + std::to_string(GetLastError());
      return result;
    }
  }
  Handle child(process.hProcess);
  CloseHandle(process.hThread);

  std::thread out_reader(ReadAll, out.read.get(), std::ref(result.out));
  std::thread err_reader(ReadAll, err.read.get(), std::ref(result.err));
  std::thread writer;
  if (piped_input) {
    writer = std::thread([&in, &stdin_text] {
      DWORD written = 0;
      if (!stdin_text.empty()) {
        WriteFile(in.write.get(), stdin_text.data(), static_cast<DWORD>(stdin_text.size()),
                  &written, nullptr);
      }
      in.write.Close();
    });
  }
  // A program that hangs fails its test instead of stopping the suite.
  const bool ended = WaitForSingleObject(child.get(), kTimeoutMs) == WAIT_OBJECT_0;
  if (!ended) {
    TerminateProcess(child.get(), 1);
    WaitForSingleObject(child.get(), INFINITE);
  }
  if (writer.joinable()) writer.join();
  out_reader.join();
  err_reader.join();
  DWORD code = 0;
  if (ended && GetExitCodeProcess(child.get(), &code)) result.exit_code = static_cast<int>(code);
  return result;
}

std::string SettingsFolderVariable() {
  return "APPDATA";
}

}  // namespace zb::testing
