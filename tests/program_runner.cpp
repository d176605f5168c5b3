/*
 * Forms the path of a built program and passes each run on to RunAndWait, which the platform's
 * runner implements. Runs by name go through ProgramPath, runs by path skip it, and the last
 * argument alone decides whether input comes from a file or a pipe.
 */
#include "tests/program_runner.h"

#include <cstdlib>

#include "tests/program_runner_backend.h"

namespace zb::testing {

std::string BuildDir() {
  // Read afresh on each call. A variable that is set but empty still wins over the compiled-in
  // default.
  const char* dir = std::getenv("ZELBAR_BUILD_DIR");
  return dir ? dir : ZELBAR_DEFAULT_BUILD_DIR;
}

std::string ProgramPath(const std::string& name) {
  return BuildDir() + "/bin/" + name + ZELBAR_EXECUTABLE_SUFFIX;
}

ProgramResult RunProgram(const std::string& name, const std::vector<std::string>& args,
                         const std::map<std::string, std::string>& env,
                         const std::string& stdin_text, const std::string& working_folder) {
  return RunExecutable(ProgramPath(name), args, env, stdin_text, working_folder);
}

ProgramResult RunExecutable(const std::string& path, const std::vector<std::string>& args,
                            const std::map<std::string, std::string>& env,
                            const std::string& stdin_text, const std::string& working_folder) {
  return RunAndWait(path, args, env, stdin_text, working_folder, false);
}

ProgramResult RunProgramWithPipedInput(const std::string& name,
                                       const std::vector<std::string>& args,
                                       const std::map<std::string, std::string>& env,
                                       const std::string& stdin_text) {
  // The empty folder leaves the program in the test's own current folder.
  return RunAndWait(ProgramPath(name), args, env, stdin_text, "", true);
}

}  // namespace zb::testing
