// For the builders' tests of their espeak-ng step: a folder path of the kind
// espeak-ng 1.51 cannot take as a voice file's path (see
// voices/espeak_voice_file.h), and a way to run each espeak-ng session in a
// process of its own.
#pragma once

#include <sys/wait.h>
#include <unistd.h>

#include <cstddef>
#include <exception>
#include <filesystem>
#include <functional>
#include <string>

namespace zb::voices::testing {

// The number of characters (UTF-8 code points) of a path.
inline size_t CharacterCount(const std::filesystem::path& path) {
  size_t count = 0;
  for (const unsigned char c : path.string()) count += (c & 0xC0) != 0x80;
  return count;
}

// A folder below base whose path has spaces, accents, capitals, dots,
// parentheses and "+", at least 250 characters long in all. Not created.
inline std::filesystem::path HostileFolder(const std::filesystem::path& base) {
  std::filesystem::path folder =
      base / "Área de Trabalho" / "Meus Projetos (v1.0)" / "try.HYQj" / "C++ e+mais";
  for (int n = 1; CharacterCount(folder) < 250; ++n)
    folder /= "Pasta Longa É Ótima (n.º " + std::to_string(n) + ")+Cópia.d";
  return folder / "Trabalho (Último)";
}

// Runs check in a child process and gives back what it returned (empty for
// success), or how the child ended when it gave nothing back. espeak-ng 1.51
// hangs in espeak_Terminate when a second session in one process has loaded
// a voice after an earlier one did, so each test that starts espeak-ng does
// it here; the builders themselves run one session a process.
inline std::string InOwnProcess(const std::function<std::string()>& check) {
  int pipe_ends[2];
  if (::pipe(pipe_ends) != 0) return "no pipe";
  const pid_t child = ::fork();
  if (child < 0) return "no child process";
  if (child == 0) {
    ::close(pipe_ends[0]);
    std::string result;
    try {
      result = check();
    } catch (const std::exception& e) {
      result = std::string("exception: ") + e.what();
    }
    if (result.empty()) result = "ok";
    for (size_t done = 0; done < result.size();) {
      const ssize_t n = ::write(pipe_ends[1], result.data() + done, result.size() - done);
      if (n <= 0) break;
      done += static_cast<size_t>(n);
    }
    ::_exit(0);
  }
  ::close(pipe_ends[1]);
  std::string result;
  char buffer[4096];
  for (ssize_t n; (n = ::read(pipe_ends[0], buffer, sizeof buffer)) > 0;) result.append(buffer, n);
  ::close(pipe_ends[0]);
  int status = 0;
  ::waitpid(child, &status, 0);
  if (result == "ok") return {};
  if (result.empty())
    return WIFSIGNALED(status) ? "the check died of signal " + std::to_string(WTERMSIG(status))
                               : "the check ended without a result";
  return result;
}

}  // namespace zb::voices::testing
