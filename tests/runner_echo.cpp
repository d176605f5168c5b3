// Shows the test runner what a program it starts was given:
//   runner_echo args A B ...    each argument on a line of its own, in brackets
//   runner_echo env NAME ...    NAME=value, or NAME unset, a line each
//   runner_echo stdin           standard input copied to standard output
//   runner_echo flood N         N bytes on standard error, then N on output
//   runner_echo cwd             the folder it runs in
//   runner_echo exit N          ends with exit code N
// Texts are printed as UTF-8, byte for byte (no line end translation).
#if defined(_WIN32)
#include <fcntl.h>
#include <io.h>
#include <windows.h>
#endif

#include <cstdio>
#include <cstdlib>
#include <filesystem>
#include <string>
#include <vector>

namespace {

#if defined(_WIN32)
std::string Utf8(const std::wstring& wide) {
  if (wide.empty()) return {};
  const int n = WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), nullptr,
                                    0, nullptr, nullptr);
  std::string text(static_cast<size_t>(n), '\0');
  WideCharToMultiByte(CP_UTF8, 0, wide.data(), static_cast<int>(wide.size()), text.data(), n,
                      nullptr, nullptr);
  return text;
}

// The arguments as the system's parser reads the command line (the same
// rules as the C runtime's for everything the runner writes).
std::vector<std::string> Arguments(int, char**) {
  std::vector<std::string> args;
  int n = 0;
  if (wchar_t** wide = CommandLineToArgvW(GetCommandLineW(), &n)) {
    for (int i = 0; i < n; ++i) args.push_back(Utf8(wide[i]));
    LocalFree(wide);
  }
  return args;
}

std::string Variable(const std::string& name) {
  const std::wstring wide_name(name.begin(), name.end());
  const DWORD n = GetEnvironmentVariableW(wide_name.c_str(), nullptr, 0);
  if (n == 0) return "\x01";
  std::wstring value(n, L'\0');
  value.resize(GetEnvironmentVariableW(wide_name.c_str(), value.data(), n));
  return Utf8(value);
}

std::string CurrentFolder() {
  return Utf8(std::filesystem::current_path().wstring());
}
#else
std::vector<std::string> Arguments(int argc, char** argv) {
  return {argv, argv + argc};
}

std::string Variable(const std::string& name) {
  const char* value = std::getenv(name.c_str());
  return value ? value : "\x01";
}

std::string CurrentFolder() {
  return std::filesystem::current_path().string();
}
#endif

void Print(FILE* to, const std::string& text) {
  std::fwrite(text.data(), 1, text.size(), to);
}

}  // namespace

int main(int argc, char** argv) {
#if defined(_WIN32)
  _setmode(_fileno(stdin), _O_BINARY);
  _setmode(_fileno(stdout), _O_BINARY);
  _setmode(_fileno(stderr), _O_BINARY);
#endif
  const std::vector<std::string> args = Arguments(argc, argv);
  if (args.size() < 2) return 2;
  const std::string& mode = args[1];
  if (mode == "args") {
    for (size_t i = 2; i < args.size(); ++i) Print(stdout, "[" + args[i] + "]\n");
  } else if (mode == "env") {
    for (size_t i = 2; i < args.size(); ++i) {
      const std::string value = Variable(args[i]);
      Print(stdout, value == "\x01" ? args[i] + " unset\n" : args[i] + "=" + value + "\n");
    }
  } else if (mode == "stdin") {
    char buffer[4096];
    size_t n;
    while ((n = std::fread(buffer, 1, sizeof buffer, stdin)) > 0) std::fwrite(buffer, 1, n, stdout);
  } else if (mode == "flood" && args.size() == 3) {
    const std::string bytes(std::stoul(args[2]), 'e');
    Print(stderr, bytes);
    std::fflush(stderr);
    Print(stdout, std::string(bytes.size(), 'o'));
  } else if (mode == "cwd") {
    Print(stdout, CurrentFolder() + "\n");
  } else if (mode == "exit" && args.size() == 3) {
    return std::atoi(args[2].c_str());
  } else {
    return 2;
  }
  return 0;
}
