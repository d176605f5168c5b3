# The phonetic stages of the engine: the prosody file with tokens and
# intonation codes, transcription and stress, timing and pitch lines.
zelbar_library(zb_tts_phonetics
  SOURCES voice_file.cpp prosody.cpp stress.cpp transcribe.cpp timing.cpp
  DEPS zb_tts_text zb_window zb_platform zb_base)

zelbar_test(tts_phonetics_test
  SOURCES voice_file_test.cpp prosody_test.cpp stress_test.cpp transcribe_test.cpp timing_test.cpp
  DEPS zb_tts_phonetics)
