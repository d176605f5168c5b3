# The text stages of the engine: character sets, the word dictionaries and
# text normalisation.
zelbar_library(zb_tts_text SOURCES letters.cpp DEPS zb_base)
