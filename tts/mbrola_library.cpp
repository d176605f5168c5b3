/*
 * Opens the synthesizer library, resolves the names in kMbrolaEntryPoints to raw addresses and
 * casts eight of them to the typed pointers the engine calls through. Library, addresses and
 * pointers sit in one static record, filled together by a successful load and emptied together by
 * Forget. Readers get null pointers until a load has succeeded.
 */
#include "tts/mbrola_library.h"

#include <optional>

#include "platform/system/library.h"

namespace zb::tts {
namespace {

constexpr const char* kLibraryName = "mbrola.dll";

struct MbrolaLibrary {
  std::optional<platform::Library> library;
  std::array<void*, kMbrolaEntryPoints.size()> addresses{};
  MbrolaCalls calls;
};

MbrolaLibrary& State() {
  static MbrolaLibrary state;
  return state;
}

// Entry points are looked up as data addresses and called as functions, as
// the platform's symbol lookup requires.
template <typename F>
void Take(F& call, void* address) {
  call = reinterpret_cast<F>(address);
}

// Names passed here must be spelled as in kMbrolaEntryPoints: an unknown one yields the table's
// size, which is past the end of the address array.
size_t IndexOf(std::string_view name) {
  for (size_t i = 0; i < kMbrolaEntryPoints.size(); ++i) {
    if (name == kMbrolaEntryPoints[i]) return i;
  }
  return kMbrolaEntryPoints.size();
}

void Forget(MbrolaLibrary& s) {
  // Pointers are cleared ahead of the library that holds their code.
  s.addresses.fill(nullptr);
  s.calls = MbrolaCalls{};
  s.library.reset();
}

}  // namespace

bool LoadMbrolaLibrary() {
  MbrolaLibrary& s = State();
  auto library = platform::Library::Load(kLibraryName);
  // The new library is opened before the old one is released, and the old one goes even when
  // opening failed, so a failed load leaves nothing loaded.
  Forget(s);
  if (!library) return false;
  std::array<void*, kMbrolaEntryPoints.size()> addresses{};
  for (size_t i = 0; i < kMbrolaEntryPoints.size(); ++i) {
    addresses[i] = library->Symbol(kMbrolaEntryPoints[i]);
    // A library without every entry point is not the synthesizer; it is
    // freed with its object here.
    if (!addresses[i]) return false;
  }
  s.library = std::move(library);
  s.addresses = addresses;
  Take(s.calls.init, addresses[IndexOf("init_MBR")]);
  Take(s.calls.write, addresses[IndexOf("write_MBR")]);
  Take(s.calls.flush, addresses[IndexOf("flush_MBR")]);
  Take(s.calls.read, addresses[IndexOf("read_MBR")]);
  Take(s.calls.close, addresses[IndexOf("close_MBR")]);
  Take(s.calls.reset, addresses[IndexOf("reset_MBR")]);
  Take(s.calls.last_error, addresses[IndexOf("lastError_MBR")]);
  Take(s.calls.set_no_error, addresses[IndexOf("setNoError_MBR")]);
  return true;
}

void UnloadMbrolaLibrary() {
  Forget(State());
}

bool MbrolaLibraryLoaded() {
  return State().library.has_value();
}

const MbrolaCalls& Mbrola() {
  return State().calls;
}

void* MbrolaEntryPoint(size_t i) {
  return i < State().addresses.size() ? State().addresses[i] : nullptr;
}

}  // namespace zb::tts
