// Text helpers. Inside the program every text is a std::string of
// Windows-1252 bytes; conversion to and from UTF-8 happens only at the edges
// (command line, terminal, clipboard, window titles, fonts, file names).
#pragma once

#include <string>
#include <string_view>

namespace zb {

// Removes the characters with codes up to 32 at both ends.
std::string Trim(std::string_view text);
std::string TrimLeft(std::string_view text);
std::string TrimRight(std::string_view text);

// ASCII-only case changes (accented letters are left alone).
char AsciiUpper(char c);
char AsciiLower(char c);
std::string AsciiUpper(std::string_view text);
bool EqualsIgnoreAsciiCase(std::string_view a, std::string_view b);

// Windows-1252 upper case by the code page's own rules: a-z, the accented
// letters à-þ (not ÷), š, œ, ž and ÿ; ß and µ have no upper-case form here.
char Cp1252Upper(char c);
std::string Cp1252Upper(std::string_view text);

// Windows-1252 to UTF-8. The five bytes the code page leaves undefined
// (0x81, 0x8D, 0x8F, 0x90, 0x9D) map to the C1 controls of the same value.
std::string Cp1252ToUtf8(std::string_view text);

// UTF-8 to Windows-1252. A character the code page cannot hold becomes "?";
// a malformed byte is taken as the Windows-1252 byte of the same value, so
// text that was never UTF-8 passes through unchanged.
std::string Utf8ToCp1252(std::string_view text);

// One Unicode code point of a Windows-1252 byte.
char32_t Cp1252ToCodePoint(unsigned char byte);

// Appends the UTF-8 bytes of one code point.
void AppendUtf8(std::string& out, char32_t cp);

}  // namespace zb
