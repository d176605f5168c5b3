// A tiny shared library for the tests of run-time library loading.
extern "C" __attribute__((visibility("default"))) int zb_probe_answer() {
  return 42;
}
