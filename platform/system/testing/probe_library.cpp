// A tiny shared library for the tests of run-time library loading.
#if defined(_WIN32)
#define ZB_PROBE_EXPORT __declspec(dllexport)
#else
#define ZB_PROBE_EXPORT __attribute__((visibility("default")))
#endif

extern "C" ZB_PROBE_EXPORT int zb_probe_answer() {
  return 42;
}
