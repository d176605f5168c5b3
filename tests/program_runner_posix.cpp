// The runner on Linux: the program runs under env and timeout from a shell.
#include <sys/wait.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <fstream>
#include <sstream>

#include "tests/program_runner.h"
#include "tests/program_runner_backend.h"

namespace zb::testing {
namespace {

std::string Quote(const std::string& s) {
  std::string q = "'";
  for (char c : s) q += c == '\'' ? std::string("'\\''") : std::string(1, c);
  return q + "'";
}

}  // namespace

ProgramResult RunAndWait(const std::string& path, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env,
                         const std::string& stdin_text, const std::string& working_folder,
                         bool piped_input) {
  char input_name[] = "/tmp/zb_stdin_XXXXXX";
  const int fd = mkstemp(input_name);
  if (fd >= 0) {
    std::ofstream(input_name, std::ios::binary) << stdin_text;
  }
  char error_name[] = "/tmp/zb_stderr_XXXXXX";
  const int error_fd = mkstemp(error_name);
  std::map<std::string, std::string> all = env;
  all.emplace("ZELBAR_VIDEO", "headless");
  // The developer's own settings folder must not change what a test sees:
  // unless the test names a home or a configuration folder, there is none.
  if (!env.count("HOME") && !env.count("XDG_CONFIG_HOME")) {
    all.emplace("XDG_CONFIG_HOME", "/nonexistent/zelbar-tests-have-no-settings-folder");
  }
  std::string command = working_folder.empty() ? "" : "cd " + Quote(working_folder) + " && ";
  if (piped_input) command += std::string("cat ") + input_name + " | ";
  command += "env";
  for (const auto& [k, v] : all) command += ' ' + Quote(k + "=" + v);
  // A program that hangs fails its test instead of stopping the suite.
  command += " timeout -s KILL 300 " + Quote(path);
  for (const std::string& a : args) command += ' ' + Quote(a);
  if (!piped_input) command += std::string(" <") + input_name;
  if (error_fd >= 0) command += std::string(" 2>") + error_name;

  ProgramResult result;
  if (FILE* pipe = popen(command.c_str(), "r")) {
    char buffer[4096];
    size_t n;
    while ((n = fread(buffer, 1, sizeof buffer, pipe)) > 0) result.out.append(buffer, n);
    const int status = pclose(pipe);
    result.exit_code = WIFEXITED(status) ? WEXITSTATUS(status) : -1;
  }
  if (fd >= 0) {
    close(fd);
    std::remove(input_name);
  }
  if (error_fd >= 0) {
    std::ifstream errors(error_name, std::ios::binary);
    std::ostringstream text;
    text << errors.rdbuf();
    result.err = text.str();
    close(error_fd);
    std::remove(error_name);
  }
  return result;
}

std::string SettingsFolderVariable() {
  return "XDG_CONFIG_HOME";
}

}  // namespace zb::testing
