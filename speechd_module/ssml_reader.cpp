/*
 * Turns SSML into pieces in one pass from left to right, without building a tree or checking that
 * tags match. ReadSsml takes the text up to the next "<", then the tag itself, and moves its
 * position past both. Text goes through AppendText, which decodes entities and joins neighbouring
 * stretches; a mark or a break becomes a piece of its own and so separates the text around it.
 * Broken markup raises no error: it is spoken as text or dropped.
 */
#include "speechd_module/ssml_reader.h"

#include <algorithm>
#include <charconv>
#include <optional>

#include "base/text.h"

namespace zb::speechd {
namespace {

// The longest pause a <break/> may ask for.
constexpr int32_t kMaxBreakMs = 10000;

// The cast matters where char is signed: bytes of UTF-8 letters would be negative there and count
// as blanks.
bool IsNameChar(char c) {
  return c != '>' && c != '/' && c != '=' && static_cast<unsigned char>(c) > ' ';
}

// The value of attribute name in the inside of a tag (between the name and
// the closing ">"), quoted with ' or "; nothing when absent.
std::optional<std::string> Attribute(std::string_view tag, std::string_view name) {
  // Each pass moves at forward by a name, an "=" or a whole quoted value, so the loop ends on
  // malformed tags too. Values are stepped over whole, so a name inside another attribute's value
  // does not match.
  size_t at = 0;
  while (at < tag.size()) {
    while (at < tag.size() && !IsNameChar(tag[at])) ++at;
    const size_t start = at;
    while (at < tag.size() && IsNameChar(tag[at])) ++at;
    const std::string_view attribute = tag.substr(start, at - start);
    while (at < tag.size() && tag[at] == ' ') ++at;
    // An attribute without a value is passed over; at already stands where the next name may
    // begin.
    if (at >= tag.size() || tag[at] != '=') continue;
    ++at;
    while (at < tag.size() && tag[at] == ' ') ++at;
    if (at >= tag.size() || (tag[at] != '"' && tag[at] != '\'')) continue;
    const char quote = tag[at++];
    // The value ends at the same kind of quote that opened it, so "it's" keeps its apostrophe.
    const size_t close = tag.find(quote, at);
    if (close == std::string_view::npos) return std::nullopt;
    const std::string_view value = tag.substr(at, close - at);
    at = close + 1;
    if (attribute == name) return std::string(value);
  }
  return std::nullopt;
}

std::string DecodeEntities(std::string_view text);

// "500ms", "1.5s", "2s"; nothing when it is none of these.
std::optional<int32_t> BreakTime(std::string_view text) {
  double value = 0;
  // from_chars ignores the locale, so the point is the decimal sign even on a Portuguese system.
  // For "1.5s" it reads 1.5 and leaves end at the "s", which becomes the unit.
  const auto [end, error] = std::from_chars(text.data(), text.data() + text.size(), value);
  if (error != std::errc() || value < 0) return std::nullopt;
  const std::string_view unit(end, text.data() + text.size() - end);
  double ms = 0;
  if (unit == "ms") {
    ms = value;
  } else if (unit == "s") {
    ms = value * 1000;
  } else {
    return std::nullopt;
  }
  // The cap is applied while the value is still a double: "99s" is 99000 and comes out as 10000.
  return static_cast<int32_t>(std::min<double>(ms, kMaxBreakMs));
}

// A readable time wins over strength. An unreadable one is ignored, and a missing or unknown
// strength counts as medium, 400 ms.
int32_t BreakPause(std::string_view tag) {
  if (const auto time = Attribute(tag, "time")) {
    if (const auto ms = BreakTime(*time)) return *ms;
  }
  const std::string strength = Attribute(tag, "strength").value_or("medium");
  if (strength == "none") return 0;
  if (strength == "x-weak") return 100;
  if (strength == "weak") return 200;
  if (strength == "strong") return 600;
  if (strength == "x-strong") return 1000;
  return 400;
}

// Each stretch is decoded before it is joined, so an entity interrupted by a tag stays as written,
// and decoded text is not decoded again.
void AppendText(std::vector<SsmlPiece>& pieces, std::string_view raw) {
  if (raw.empty()) return;
  const std::string text = DecodeEntities(raw);
  if (text.empty()) return;
  if (!pieces.empty() && pieces.back().kind == SsmlPiece::Kind::kText) {
    pieces.back().text += text;
    return;
  }
  pieces.push_back({SsmlPiece::Kind::kText, text, 0});
}

std::string DecodeEntities(std::string_view text) {
  static constexpr std::pair<std::string_view, std::string_view> kNamed[] = {
      {"lt", "<"}, {"gt", ">"}, {"amp", "&"}, {"quot", "\""}, {"apos", "'"}};
  std::string out;
  size_t at = 0;
  while (at < text.size()) {
    const size_t amp = text.find('&', at);
    // Without another "&", amp is npos and the count is huge; substr cuts it to the rest of the
    // text.
    out.append(text.substr(at, amp - at));
    if (amp == std::string_view::npos) break;
    // The limit below leaves room for the highest code point: in "&#x10FFFF;" the semicolon stands
    // 9 bytes after the ampersand.
    const size_t semi = text.find(';', amp);
    // Entities are short; anything else is an ampersand of the text.
    if (semi == std::string_view::npos || semi - amp > 10) {
      out += '&';
      at = amp + 1;
      continue;
    }
    const std::string_view name = text.substr(amp + 1, semi - amp - 1);
    bool decoded = false;
    for (const auto& [entity, value] : kNamed) {
      if (name == entity) {
        out.append(value);
        decoded = true;
      }
    }
    if (!decoded && name.size() > 1 && name[0] == '#') {
      const bool hex = name[1] == 'x' || name[1] == 'X';
      const std::string_view digits = name.substr(hex ? 2 : 1);
      uint32_t cp = 0;
      const auto [end, error] =
          std::from_chars(digits.data(), digits.data() + digits.size(), cp, hex ? 16 : 10);
      // Only real characters: no surrogates, nothing past Unicode, no NUL.
      if (error == std::errc() && end == digits.data() + digits.size() && !digits.empty() &&
          cp > 0 && cp <= 0x10FFFF && (cp < 0xD800 || cp > 0xDFFF)) {
        AppendUtf8(out, static_cast<char32_t>(cp));
        decoded = true;
      }
    }
    if (!decoded) {
      // Just the ampersand is consumed, so an entity inside the rejected stretch is still found.
      // In "a & &lt;" the first try sees the name " &lt" and fails; the next one gives "<".
      out += '&';
      at = amp + 1;
      continue;
    }
    at = semi + 1;
  }
  return out;
}

}  // namespace

std::vector<SsmlPiece> ReadSsml(std::string_view ssml) {
  std::vector<SsmlPiece> pieces;
  size_t at = 0;
  while (at < ssml.size()) {
    const size_t open = ssml.find('<', at);
    AppendText(pieces, ssml.substr(at, open - at));
    if (open == std::string_view::npos) break;
    const std::string_view rest = ssml.substr(open);
    std::string_view terminator = ">";
    // A comment may hold tags and so ">", hence its longer terminator.
    if (rest.starts_with("<!--")) terminator = "-->";
    if (rest.starts_with("<![CDATA[")) {
      const size_t end = rest.find("]]>");
      const size_t stop = end == std::string_view::npos ? rest.size() : end;
      // CDATA is text as written, entities and all.
      if (stop > 9) {
        // 9 is the length of "<![CDATA[". AppendText is not used because it would decode entities;
        // the joining rule is therefore repeated here. An unclosed section runs to the end of the
        // input.
        const std::string raw(rest.substr(9, stop - 9));
        if (!pieces.empty() && pieces.back().kind == SsmlPiece::Kind::kText) {
          pieces.back().text += raw;
        } else {
          pieces.push_back({SsmlPiece::Kind::kText, raw, 0});
        }
      }
      at = end == std::string_view::npos ? ssml.size() : open + end + 3;
      continue;
    }
    const size_t close = rest.find(terminator);
    if (close == std::string_view::npos) {
      // A "<" that opens no tag is text.
      AppendText(pieces, rest);
      break;
    }
    const std::string_view tag = rest.substr(1, close - 1);
    // Moved before the tag is examined, so that every skipped tag is already behind.
    at = open + close + terminator.size();
    // Closing tags give nothing, so <mark name="x"></mark> yields one mark, just as <mark
    // name="x"/> does.
    if (terminator != ">" || tag.empty() || tag[0] == '?' || tag[0] == '!' || tag[0] == '/') {
      continue;
    }
    size_t name_end = 0;
    while (name_end < tag.size() && IsNameChar(tag[name_end])) ++name_end;
    const std::string_view name = tag.substr(0, name_end);
    const std::string_view inside = tag.substr(name_end);
    if (name == "mark") {
      if (auto mark = Attribute(inside, "name")) {
        // Attribute returns the value as written, so entities in a mark's name are decoded here.
        pieces.push_back({SsmlPiece::Kind::kMark, DecodeEntities(*mark), 0});
      }
    } else if (name == "break") {
      // strength="none" still gives a piece, with a pause of 0, and it keeps the texts on either
      // side apart.
      pieces.push_back({SsmlPiece::Kind::kBreak, "", BreakPause(inside)});
    }
  }
  return pieces;
}

}  // namespace zb::speechd
