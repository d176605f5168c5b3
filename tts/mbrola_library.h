// The binding to the phoneme-line synthesizer, loaded at run time as
// "mbrola.dll" (found as described in platform/library.h). Its 23 entry
// points are resolved by name; the engine calls eight of them, the rest
// must be there for the library to be accepted. One record for the whole
// program, on the GUI thread only.
#pragma once

#include <array>
#include <cstddef>

namespace zb::tts {

#if defined(_WIN32)
#define ZB_MBROLA_CALL __stdcall
#else
#define ZB_MBROLA_CALL
#endif

// The entry points, in the order they are looked up.
inline constexpr std::array<const char*, 23> kMbrolaEntryPoints = {
    "init_MBR",       "init_rename_MBR",     "write_MBR",          "flush_MBR",
    "read_MBR",       "readtype_MBR",        "close_MBR",          "reset_MBR",
    "lastError_MBR",  "lastErrorStr_MBR",    "setNoError_MBR",     "getNoError_MBR",
    "setFreq_MBR",    "getFreq_MBR",         "setVolumeRatio_MBR", "getVolumeRatio_MBR",
    "getVersion_MBR", "getDatabaseInfo_MBR", "setParser_MBR",      "init_Phone",
    "reset_Phone",    "close_Phone",         "appendf0_Phone"};

// The calls the engine makes.
struct MbrolaCalls {
  // The database's path or name; negative: failure.
  int(ZB_MBROLA_CALL* init)(const char* database) = nullptr;
  // One phoneme line with its line end.
  int(ZB_MBROLA_CALL* write)(const char* line) = nullptr;
  int(ZB_MBROLA_CALL* flush)() = nullptr;
  // Up to wanted signed 16-bit samples; the number placed, 0 when none.
  int(ZB_MBROLA_CALL* read)(short* buffer, int wanted) = nullptr;
  void(ZB_MBROLA_CALL* close)() = nullptr;
  int(ZB_MBROLA_CALL* reset)() = nullptr;
  // Non-zero: an error happened.
  int(ZB_MBROLA_CALL* last_error)() = nullptr;
  void(ZB_MBROLA_CALL* set_no_error)(int no_error) = nullptr;
};

// Loads the library and resolves all 23 entry points; false, with the
// library freed, when it is missing or lacks one of them. A library loaded
// before is replaced.
bool LoadMbrolaLibrary();
// Frees the library if it is loaded.
void UnloadMbrolaLibrary();
bool MbrolaLibraryLoaded();

// The calls of the loaded library; all null while none is loaded.
const MbrolaCalls& Mbrola();
// The address of entry point i of kMbrolaEntryPoints; null while no library
// is loaded.
void* MbrolaEntryPoint(size_t i);

}  // namespace zb::tts
