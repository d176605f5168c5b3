// A stand-in synthesizer library for the engine's tests, built as
// libmbrola.so (on Windows mbrola.dll) with the 23 entry points (and, with FAKE_MBR_OMIT_ONE, one
// fewer). It records every call, and each phoneme line "symbol duration"
// makes duration x 16 samples (16 per millisecond; fractions allowed) that
// count up 1, 2, 3, ... across the run, so a test can tell every sample
// apart from the zeros of padding. Symbols with a meaning of their own:
//   ERR    records an error (as an unknown phoneme would);
//   THROW  the next read throws, after recording an error when the
//          duration is not 0;
//   THROW2 the same, at the second read after it.
// The tests reach its state through the Fake* functions.
#include <algorithm>
#include <cmath>
#include <cstdio>
#include <cstdlib>
#include <deque>
#include <stdexcept>
#include <string>
#include <vector>

#if defined(_WIN32)
#define FAKE_EXPORT extern "C" __declspec(dllexport)
#else
#define FAKE_EXPORT extern "C" __attribute__((visibility("default")))
#endif

namespace {

struct Fake {
  std::vector<std::string> calls;
  int init_answer = 0;
  int error = 0;
  bool hold_until_flush = false;
  int read_limit = 0;        // most samples one read gives; 0: as many as asked
  int over_answer = 0;       // added to what read answers, as a faulty library would
  int throw_in = 0;          // reads until one throws; 0: none
  bool throw_error = false;  // whether that throw leaves an error
  bool no_error = false;
  uint32_t counter = 0;  // samples made in the run
  std::deque<short> held;
  std::deque<short> ready;
};

Fake& F() {
  static Fake fake;
  return fake;
}

void Record(std::string call) {
  F().calls.push_back(std::move(call));
}

// Written out by hand: the standard number conversion would bring in a
// symbol that keeps the library loaded once freed, which tests of the
// freeing must be able to see.
std::string Number(long n) {
  char text[24];
  std::snprintf(text, sizeof text, "%ld", n);
  return text;
}

void TakeLine(std::string line) {
  while (!line.empty() && (line.back() == '\r' || line.back() == '\n')) line.pop_back();
  if (line.empty() || line[0] == ';') return;
  const size_t blank = line.find(' ');
  const std::string symbol = line.substr(0, blank);
  const double ms = blank == std::string::npos ? 0 : std::atof(line.c_str() + blank + 1);
  if (symbol == "ERR") F().error = -5;
  if (symbol == "THROW" || symbol == "THROW2") {
    F().throw_in = symbol == "THROW" ? 1 : 2;
    F().throw_error = ms != 0;
  }
  const long samples = std::lround(ms * 16);
  auto& into = F().hold_until_flush ? F().held : F().ready;
  for (long i = 0; i < samples; ++i) {
    into.push_back(static_cast<short>(F().counter++ % 30000 + 1));
  }
}

}  // namespace

// The synthesizer's entry points.
FAKE_EXPORT int init_MBR(const char* database) {
  Record(std::string("init_MBR(") + (database ? database : "(null)") + ")");
  return F().init_answer;
}
FAKE_EXPORT int init_rename_MBR(const char*, const char*, const char*) {
  Record("init_rename_MBR");
  return F().init_answer;
}
FAKE_EXPORT int write_MBR(const char* text) {
  Record(std::string("write_MBR(") + text + ")");
  std::string rest(text);
  for (size_t lf = rest.find('\n'); lf != std::string::npos; lf = rest.find('\n')) {
    TakeLine(rest.substr(0, lf + 1));
    rest.erase(0, lf + 1);
  }
  TakeLine(rest);
  return F().error;
}
FAKE_EXPORT int flush_MBR() {
  Record("flush_MBR");
  F().ready.insert(F().ready.end(), F().held.begin(), F().held.end());
  F().held.clear();
  return 0;
}
FAKE_EXPORT int read_MBR(short* buffer, int wanted) {
  Fake& f = F();
  if (f.throw_in > 0 && --f.throw_in == 0) {
    if (f.throw_error) f.error = -9;
    Record("read_MBR(" + Number(wanted) + ") threw");
    throw std::runtime_error("the fake synthesizer failed");
  }
  int n = std::min<int>(wanted, static_cast<int>(f.ready.size()));
  if (f.read_limit > 0) n = std::min(n, f.read_limit);
  for (int i = 0; i < n; ++i) {
    buffer[i] = f.ready.front();
    f.ready.pop_front();
  }
  Record("read_MBR(" + Number(wanted) + ")=" + Number(n));
  return n > 0 ? n + f.over_answer : n;
}
FAKE_EXPORT int readtype_MBR(void*, int, int) {
  Record("readtype_MBR");
  return 0;
}
FAKE_EXPORT void close_MBR() {
  Record("close_MBR");
}
FAKE_EXPORT int reset_MBR() {
  Record("reset_MBR");
  F().error = 0;
  F().held.clear();
  F().ready.clear();
  return 0;
}
FAKE_EXPORT int lastError_MBR() {
  Record("lastError_MBR");
  return F().error;
}
FAKE_EXPORT int lastErrorStr_MBR(char* buffer, int size) {
  if (buffer && size > 0) buffer[0] = '\0';
  return 0;
}
FAKE_EXPORT void setNoError_MBR(int no_error) {
  Record("setNoError_MBR(" + Number(no_error) + ")");
  F().no_error = no_error != 0;
}
FAKE_EXPORT int getNoError_MBR() {
  return F().no_error;
}
FAKE_EXPORT void setFreq_MBR(int) {}
FAKE_EXPORT int getFreq_MBR() {
  return 16000;
}
FAKE_EXPORT void setVolumeRatio_MBR(float) {}
FAKE_EXPORT float getVolumeRatio_MBR() {
  return 1.0f;
}
FAKE_EXPORT int getVersion_MBR(char* buffer, int size) {
  if (buffer && size > 0) buffer[0] = '\0';
  return 0;
}
#ifndef FAKE_MBR_OMIT_ONE
FAKE_EXPORT int getDatabaseInfo_MBR(char* buffer, int size, int) {
  if (buffer && size > 0) buffer[0] = '\0';
  return -1;
}
#endif
FAKE_EXPORT int setParser_MBR(void*, void*) {
  return 0;
}
FAKE_EXPORT void* init_Phone(const char*, float) {
  return nullptr;
}
FAKE_EXPORT void reset_Phone(void*, const char*, float) {}
FAKE_EXPORT void close_Phone(void*) {}
FAKE_EXPORT int appendf0_Phone(void*, float, float) {
  return 0;
}

// The tests' controls.
FAKE_EXPORT void FakeMbrReset() {
  F() = Fake{};
}
FAKE_EXPORT int FakeMbrCallCount() {
  return static_cast<int>(F().calls.size());
}
FAKE_EXPORT const char* FakeMbrCall(int i) {
  return i >= 0 && i < FakeMbrCallCount() ? F().calls[static_cast<size_t>(i)].c_str() : "";
}
FAKE_EXPORT void FakeMbrSetInitAnswer(int answer) {
  F().init_answer = answer;
}
FAKE_EXPORT void FakeMbrSetHoldUntilFlush(int hold) {
  F().hold_until_flush = hold != 0;
}
FAKE_EXPORT void FakeMbrSetReadLimit(int samples) {
  F().read_limit = samples;
}
FAKE_EXPORT void FakeMbrSetOverAnswer(int samples) {
  F().over_answer = samples;
}
