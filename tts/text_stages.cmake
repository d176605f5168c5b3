# The text stages of the engine: character sets, the word dictionaries and
# text normalisation.
zelbar_library(zb_tts_text
  SOURCES letters.cpp dictionaries.cpp number_words.cpp normalise.cpp
  DEPS zb_platform zb_base)

zelbar_test(tts_text_test
  SOURCES letters_test.cpp dictionaries_test.cpp number_words_test.cpp normalise_test.cpp
  DEPS zb_tts_text)
