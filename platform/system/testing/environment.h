// Setting and clearing environment variables in tests, the same on Linux
// and Windows (where the C library has _putenv_s instead of setenv).
#pragma once

#include <cstdlib>
#include <string>

namespace zb::testing {

inline void SetEnv(const std::string& name, const std::string& value) {
#if defined(_WIN32)
  _putenv_s(name.c_str(), value.c_str());
#else
  setenv(name.c_str(), value.c_str(), 1);
#endif
}

// On Windows an empty value removes the variable.
inline void UnsetEnv(const std::string& name) {
#if defined(_WIN32)
  _putenv_s(name.c_str(), "");
#else
  unsetenv(name.c_str());
#endif
}

}  // namespace zb::testing
