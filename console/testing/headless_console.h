// The console started on the headless backend for tests and fuzz targets:
// settings read from a folder of their own, no keys taken from standard
// input and nothing mirrored to standard output. No window is opened yet.
#pragma once

#include <cstdlib>
#include <filesystem>

#include "console/console.h"
#include "platform/system/testing/environment.h"
#include "platform/window/headless_backend.h"
#include "platform/window/window.h"

namespace zb::testing {

inline void StartHeadlessConsole(const std::filesystem::path& windows_folder) {
  zb::testing::SetEnv("ZELBAR_WINDIR", windows_folder.string());
  platform::StartVideo(platform::VideoKind::kHeadless);
  platform::headless::ReadKeysFromStandardInput(false);
  platform::headless::MirrorToStandardOutput(false);
  ConsoleInitialise();
}

}  // namespace zb::testing
