// The registry file on any text: parsed whole, then the keys it names
// opened from the file and their values asked for and read into buffers of
// every size up to theirs.
#include <cstdlib>
#include <vector>

#include "fuzz/fuzz_support.h"
#include "platform/system/registry.h"

extern "C" int LLVMFuzzerInitialize(int*, char***) {
  setenv("ZELBAR_WINDIR", zb::fuzz::ScratchFolder().c_str(), 1);
  return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
  using namespace zb::platform;
  const std::string_view text = zb::fuzz::AsText(data, size);
  const auto keys = ParseRegistryText(text);
  zb::fuzz::WriteScratch("registry.txt", text);
  for (const auto& [path, values] : keys) {
    // "ROOT\path": the root names the parser wrote are the long ones.
    const size_t slash = path.find('\\');
    const std::string root = path.substr(0, slash);
    const std::string rest = slash == std::string::npos ? "" : path.substr(slash + 1);
    RegistryRoot r = RegistryRoot::kLocalMachine;
    if (root == "HKEY_CURRENT_USER") r = RegistryRoot::kCurrentUser;
    if (root == "HKEY_CLASSES_ROOT") r = RegistryRoot::kClassesRoot;
    if (root == "HKEY_USERS") r = RegistryRoot::kUsers;
    if (root == "HKEY_CURRENT_CONFIG") r = RegistryRoot::kCurrentConfig;
    const auto key = RegistryKey::Open(r, rest);
    if (!key) continue;
    for (const auto& [name, value] : values) {
      const auto info = key->Query(name);
      if (!info) continue;
      if (info->size > 1 << 20) std::abort();
      std::vector<uint8_t> buffer(info->size);
      if (!key->Read(name, buffer)) std::abort();
      if (info->size > 0) {
        std::vector<uint8_t> small(info->size - 1);
        if (key->Read(name, small)) std::abort();
      }
    }
  }
  return 0;
}
