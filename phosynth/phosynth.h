/* The phoneme-line synthesizer's C interface: the 23 entry points of
 * libmbrola.so (the library the engine loads under the Windows name
 * "mbrola.dll").
 *
 * Input is text in phoneme lines, one phoneme per line:
 *     symbol duration [position pitch]...
 * with the duration in milliseconds and each pitch target a position in
 * percent of the phoneme (0 to 100) and a frequency in hertz. "_" is a pause,
 * ";" starts a comment, a line starting with "#" flushes. Output is signed
 * 16-bit mono at 16000 samples per second (see setFreq_MBR).
 *
 * Errors are sticky: a failing call records an error that lastError_MBR
 * answers until reset_MBR or the next successful init. No call ever lets an
 * exception escape. */
#ifndef ZB_PHOSYNTH_PHOSYNTH_H
#define ZB_PHOSYNTH_PHOSYNTH_H

#if defined(_WIN32)
#define ZB_MBR_CALL __stdcall
#define ZB_MBR_EXPORT __declspec(dllexport)
#else
#define ZB_MBR_CALL
#define ZB_MBR_EXPORT __attribute__((visibility("default")))
#endif

#ifdef __cplusplus
extern "C" {
#endif

/* Answers of lastError_MBR (and the negative answers of the calls). */
enum {
  MBR_OK = 0,
  MBR_ERROR_DATABASE_OPEN = -1,   /* the database file cannot be read */
  MBR_ERROR_DATABASE_FORMAT = -2, /* the file is not a database of ours */
  MBR_ERROR_NOT_INITIALISED = -3, /* no database loaded */
  MBR_ERROR_MALFORMED_LINE = -4,  /* a phoneme line that cannot be read */
  MBR_ERROR_UNKNOWN_PHONEME = -5, /* a symbol the database lacks */
  MBR_ERROR_MISSING_DIPHONE = -6, /* two neighbours the database cannot join */
  MBR_ERROR_ARGUMENT = -7,        /* a value out of range */
  MBR_ERROR_RENAME = -8,          /* a rename or clone list that cannot be applied */
  MBR_ERROR_INTERNAL = -9         /* anything else (out of memory) */
};

/* Sample types of readtype_MBR. */
enum { MBR_LIN16 = 0, MBR_LIN8 = 1, MBR_ULAW = 2, MBR_ALAW = 3 };

/* A phoneme built by a caller's line parser (see setParser_MBR). */
typedef struct MbrPhone MbrPhone;

/* A line parser replaces the built-in reading of phoneme lines. It gets each
 * line (without its line end) and answers 1 with *phone set to a phoneme made
 * by init_Phone (the synthesizer takes it and closes it), 0 when the line
 * says nothing, 2 for a flush, or a negative number when the line is
 * malformed. */
typedef int(ZB_MBR_CALL* MbrLineParser)(void* context, const char* line, MbrPhone** phone);

/* Loads a database: a path (Windows form "c:\..." too) or a bare name. 0 on
 * success, a negative error code on failure. */
ZB_MBR_EXPORT int ZB_MBR_CALL init_MBR(const char* database);
/* As init_MBR, then renames phonemes and adds second names. Both lists hold
 * pairs "old new" separated by blanks; either may be NULL or empty. */
ZB_MBR_EXPORT int ZB_MBR_CALL init_rename_MBR(const char* database, const char* renames,
                                              const char* clones);
/* Takes phoneme text (one line, or several separated by line ends). 0 when
 * all of it was fine, else the error code (recorded as by lastError_MBR). */
ZB_MBR_EXPORT int ZB_MBR_CALL write_MBR(const char* text);
/* Makes all phonemes written so far readable. 0, or an error code. */
ZB_MBR_EXPORT int ZB_MBR_CALL flush_MBR(void);
/* Up to `wanted` samples into `buffer`; the number placed, 0 when no more are
 * ready, negative on error. */
ZB_MBR_EXPORT int ZB_MBR_CALL read_MBR(short* buffer, int wanted);
/* As read_MBR, in the sample type `type` (MBR_LIN16 two bytes per sample,
 * the others one). */
ZB_MBR_EXPORT int ZB_MBR_CALL readtype_MBR(void* buffer, int wanted, int type);
/* Unloads the database and drops everything. */
ZB_MBR_EXPORT void ZB_MBR_CALL close_MBR(void);
/* Drops pending input and output and clears the error. 0, or an error code. */
ZB_MBR_EXPORT int ZB_MBR_CALL reset_MBR(void);
/* 0 when no error has been recorded, else its code. */
ZB_MBR_EXPORT int ZB_MBR_CALL lastError_MBR(void);
/* The recorded error's message into `buffer` (at most size - 1 characters and
 * a zero); answers the message's full length. */
ZB_MBR_EXPORT int ZB_MBR_CALL lastErrorStr_MBR(char* buffer, int size);
/* With no_error non-zero a diphone the database lacks is bridged quietly
 * (see the phoneme-set notes) instead of being an error. */
ZB_MBR_EXPORT void ZB_MBR_CALL setNoError_MBR(int no_error);
ZB_MBR_EXPORT int ZB_MBR_CALL getNoError_MBR(void);
/* Output frequency in samples per second, 8000 to 48000 (default 16000). */
ZB_MBR_EXPORT void ZB_MBR_CALL setFreq_MBR(int frequency);
ZB_MBR_EXPORT int ZB_MBR_CALL getFreq_MBR(void);
/* Output gain, 0 to 16 (default 1). */
ZB_MBR_EXPORT void ZB_MBR_CALL setVolumeRatio_MBR(float ratio);
ZB_MBR_EXPORT float ZB_MBR_CALL getVolumeRatio_MBR(void);
/* The synthesizer's version text into `buffer` as lastErrorStr_MBR does. */
ZB_MBR_EXPORT int ZB_MBR_CALL getVersion_MBR(char* buffer, int size);
/* Facts about the loaded database into `buffer`, as lastErrorStr_MBR does:
 * index 0 its description, 1 its phonemes separated by blanks, 2 its sample
 * rate and pitch in hertz, 3 its diphone count. Answers -1 for another index
 * or without a database. */
ZB_MBR_EXPORT int ZB_MBR_CALL getDatabaseInfo_MBR(char* buffer, int size, int index);
/* Installs a line parser (NULL restores the built-in one). 0. */
ZB_MBR_EXPORT int ZB_MBR_CALL setParser_MBR(MbrLineParser parser, void* context);
/* A phoneme of `milliseconds` without pitch targets; NULL on failure. */
ZB_MBR_EXPORT MbrPhone* ZB_MBR_CALL init_Phone(const char* symbol, float milliseconds);
/* Gives a phoneme a new symbol and duration and drops its pitch targets. */
ZB_MBR_EXPORT void ZB_MBR_CALL reset_Phone(MbrPhone* phone, const char* symbol, float milliseconds);
ZB_MBR_EXPORT void ZB_MBR_CALL close_Phone(MbrPhone* phone);
/* Adds a pitch target; 0, or MBR_ERROR_ARGUMENT for a position outside 0 to
 * 100 or a frequency that is not positive. */
ZB_MBR_EXPORT int ZB_MBR_CALL appendf0_Phone(MbrPhone* phone, float percent, float hertz);

#ifdef __cplusplus
}
#endif

#endif
