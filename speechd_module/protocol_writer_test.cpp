/*
 * Compares the encoded events with literal protocol text, decodes an audio event back to its
 * samples, and sends two texts through a real pipe. The encoders return strings and need no
 * descriptor. The audio test takes the event apart by its known head and tail, so those are
 * asserted before the data is cut out.
 */
#include "speechd_module/protocol_writer.h"

#include <gtest/gtest.h>
#include <unistd.h>

#include <vector>

namespace zb::speechd {
namespace {

TEST(ProtocolWriter, EventsAsTheProtocolWritesThem) {
  EXPECT_EQ(IndexMarkEvent("__spd_0"), "700-__spd_0\n700 INDEX MARK\n");
  // A line feed in a mark's name would end the 700- line early, so a space takes its place.
  EXPECT_EQ(IndexMarkEvent("a\nb"), "700-a b\n700 INDEX MARK\n");
  EXPECT_EQ(IconEvent("message"), "706-message\n706 ICON\n");
}

TEST(ProtocolWriter, AudioDataHoldsNoLineEnd) {
  // 0x0A, 0x7D and ordinary bytes, in both halves of a sample.
  const std::vector<int16_t> samples = {0x0A7D, 0x7D0A, 0x0102, -1, 0x0A0A};
  const std::string event = AudioEvent(samples);
  const std::string head =
      "705-bits=16\n705-num_channels=1\n705-sample_rate=16000\n705-num_samples=5\n705-AUDIO";
  ASSERT_TRUE(event.starts_with(head));
  ASSERT_EQ(event[head.size()], '\0');
  const std::string tail = "\n705 AUDIO\n";
  ASSERT_TRUE(event.ends_with(tail));
  const std::string data =
      event.substr(head.size() + 1, event.size() - head.size() - 1 - tail.size());
  EXPECT_EQ(data.find('\n'), std::string::npos);
  const std::string raw = UnescapeAudioData(data);
  ASSERT_EQ(raw.size(), samples.size() * 2);
  for (size_t i = 0; i < samples.size(); ++i) {
    // Going through uint16_t makes -1 into 0xFFFF, so the shift gives 0xFF for the high byte,
    // which is sent second.
    const auto s = static_cast<uint16_t>(samples[i]);
    EXPECT_EQ(static_cast<uint8_t>(raw[2 * i]), s & 0xFF) << i;
    EXPECT_EQ(static_cast<uint8_t>(raw[2 * i + 1]), s >> 8) << i;
  }
}

TEST(ProtocolWriter, WritesWholeTextsToItsFile) {
  int fds[2];
  ASSERT_EQ(::pipe(fds), 0);
  ProtocolWriter writer(fds[1]);
  writer.Write("701 BEGIN\n");
  writer.Write("702 END\n");
  ::close(fds[1]);
  char buffer[64];
  const ssize_t n = ::read(fds[0], buffer, sizeof buffer);
  ::close(fds[0]);
  // Both texts, 18 bytes together, already wait in the pipe, so one read returns them in order.
  EXPECT_EQ(std::string(buffer, static_cast<size_t>(n)), "701 BEGIN\n702 END\n");
}

}  // namespace
}  // namespace zb::speechd
