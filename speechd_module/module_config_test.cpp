/*
 * Checks which lines change the configuration and which leave its defaults standing.
 */
#include "speechd_module/module_config.h"

#include <gtest/gtest.h>

namespace zb::speechd {
namespace {

TEST(ModuleConfig, ReadsItsOwnKeysAndLeavesTheRest) {
  // The last line names ZelbarAudio without a value and is skipped, so the quoted "own" above it
  // stands.
  const ModuleConfig c = ReadModuleConfig(
      "# comment\nDebug 0\nZelbarAudio \"own\"  # ours\nzelbarsoundicons "
      "/tmp/icons\nZelbarAudio\n");
  EXPECT_TRUE(c.own_audio);
  EXPECT_EQ(c.sound_icons, "/tmp/icons");
  const ModuleConfig d = ReadModuleConfig("ZelbarAudio server\nZelbarSoundIcons \"\"\n");
  EXPECT_FALSE(d.own_audio);
  EXPECT_EQ(d.sound_icons, ModuleConfig{}.sound_icons);
  EXPECT_FALSE(ReadModuleConfigFile("/nonexistent/zelbar.conf").own_audio);
}

}  // namespace
}  // namespace zb::speechd
