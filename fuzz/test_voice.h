// A small voice for the engine's stages, written to the scratch folder: the
// shipped files where the data root has them (ZELBAR_FUZZ_VOICE names
// another folder of portug.* files), else these texts. Texts are
// Windows-1252, written with escapes.
#pragma once

#include <filesystem>
#include <string>

#include "fuzz/fuzz_support.h"

namespace zb::fuzz {

inline constexpr const char* kTestRules =
    "; letters of the test voice\n"
    "%(A)Z=\xA8"
    "a|\n#(A)=a|\n(A)=a|\n(\xC1)=a|\n(\xC3O)=a&w|\n(\xC2)=a|\n(B)=b|\n(\xC7)=s|\n(C)E=s|\n"
    "(C)I=s|\n(CH)=S|\n(C)=k|\n(D)=d|\n(E)#=i|\n(E)=e|\n(\xC9)=E|\n(\xCA)=e|\n(F)=f|\n"
    "(G)E=Z|\n(G)=g|\n(H)=|\n(I)=i|\n(\xCD)=i|\n(J)=Z|\n(K)=k|\n(LH)=L|\n(L)=l|\n(M)=m|\n"
    "(NH)=J|\n(N)=n|\n(O)%=u|\n(O)=o|\n(\xD3)=O|\n(\xD4)=o|\n(\xD5"
    "E)=o&j|\n(P)=p|\n(QU)=k|\n"
    "(R)%=r2|\n(RR)=R|\n(R)=r|\n(S)%=s2|\n[(S)+=z|\n(SS)=s|\n(S)=s|\n(T)=t|\n(U)=u|\n(\xDA)=u|\n"
    "(V)=v|\n(W)=w|\n(X)=S|\n(Y)=i|\n(Z)=z|\n";

inline constexpr const char* kTestExceptions = "SENHOR=SENH\xD4R\nCASAS=CAZAS\nT\xC1XI=T\xC1KSI\n";

inline constexpr const char* kTestAbbreviations =
    "; abbreviations of the test voice\nSR = senhor\nSRA = senhora\nDR = doutor\nETC = et cetera\n";

inline constexpr const char* kTestProsody =
    "[DURA\xC7\xC3O]\na=80\ne=70\no=70\n_,=200\n__=300\nr2=45\ns2=60\n"
    "[CHAVES]\nmundo=SB\ncasa=SB\nn\xE3o=NG\no=AR\na=AR\n"
    "[PROS\xD3"
    "DIA]\nHERTZ=200\nTABHERTZ=50,60,70,80,90,100,110,120,130,140\n"
    "--||=?22\n|SB|=471\n|AR|SB=345\n|,,|=?35\n|..|=?10\n";

// Writes the voice as portug.* in the scratch folder and answers the path
// of one of its files by extension.
inline std::filesystem::path TestVoiceFile(const std::string& extension) {
  static const bool written = [] {
    const auto scratch_voice = ScratchFolder() / "voice";
    std::filesystem::create_directories(scratch_voice);
    auto write = [&](const std::string& ext, const std::string& text) {
      std::ofstream(scratch_voice / ("portug" + ext), std::ios::binary) << text;
    };
    write(".nrl", kTestRules);
    write(".exc", kTestExceptions);
    write(".abr", kTestAbbreviations);
    write(".pro", kTestProsody);
    std::string diphones = "; diphones of the test voice\n";
    const char* phonemes[] = {"_",  "a", "e", "E",  "i", "o", "O", "u", "w", "j", "b",
                              "d",  "f", "g", "k",  "l", "L", "m", "n", "J", "p", "r",
                              "r2", "R", "s", "s2", "S", "t", "v", "z", "Z"};
    for (const char* first : phonemes) {
      for (const char* second : phonemes) {
        // Some pairs are left out, so that fillers are needed.
        if ((first[0] + second[0]) % 7 != 0) diphones += std::string(first) + " " + second + "\n";
      }
    }
    write(".dfn", diphones);
    return true;
  }();
  (void)written;
  const char* chosen = std::getenv("ZELBAR_FUZZ_VOICE");
  std::filesystem::path folder = chosen != nullptr && *chosen != '\0'
                                     ? std::filesystem::path(chosen)
                                     : ShippedData() / "qelmar" / "zuvratts";
  std::error_code ec;
  const auto shipped = folder / ("portug" + extension);
  if (std::filesystem::is_regular_file(shipped, ec)) return shipped;
  return ScratchFolder() / "voice" / ("portug" + extension);
}

// A text with every kind of thing the stages meet.
inline constexpr const char* kSampleText =
    "O Sr. Jo\xE3o disse: \"n\xE3o!\" Casas, t\xE1xi e 1234 p\xE1ssaros... "
    "\xC0s 10h30 o Dr. ETC viu 3,5%? Sim; sa\xFA"
    "de, ora\xE7\xF5"
    "es e mundo (ADSL) - 2\xAA vez 1\xBA lugar.";

}  // namespace zb::fuzz
