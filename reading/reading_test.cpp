// The readers of the layer, one table per kind of everyday text, each with
// the doubtful cases that tell it apart from its neighbours.
#include "reading/reading.h"

#include <gtest/gtest.h>

#include "reading/reading_testing.h"

namespace zb::reading {
namespace {

using testing::Case;
using testing::Read;
using testing::SourceLists;

void ExpectReadings(std::initializer_list<Case> cases) {
  for (const Case& c : cases) EXPECT_EQ(Read(c.text), c.read) << c.text;
}

TEST(Reading, Money) {
  ExpectReadings({
      {"R$ 1.234,56", "mil duzentos e trinta e quatro reais e cinquenta e seis centavos"},
      {"R$ 1,00", "um real"},
      {"R$ 0,50", "cinquenta centavos"},
      {"R$ 0,01", "um centavo"},
      {"R$ 10,05", "dez reais e cinco centavos"},
      {"R$ 2,5", "dois reais e cinquenta centavos"},
      {"R$1,99.", "um real e noventa e nove centavos."},
      {"R$ 2 mil", "dois mil reais"},
      {"R$ 1,5 milhão", "um vírgula cinco milhão de reais"},
      {"R$ 3 milhões", "três milhões de reais"},
      {"R$ 1.000.000,00", "um milhão de reais"},
      {"US$ 100", "cem dólares"},
      {"€ 1", "um euro"},
      {"50 €", "cinquenta euros"},
      // The pound is feminine.
      {"£ 2", "duas libras"},
      {"£ 200 mil", "duzentas mil libras"},
      // A lone R is a letter, not money.
      {"R 5", "R cinco"},
  });
}

TEST(Reading, Times) {
  ExpectReadings({
      {"14:30", "quatorze horas e trinta minutos"},
      {"14h30", "quatorze horas e trinta minutos"},
      {"14h30min", "quatorze horas e trinta minutos"},
      {"14h", "quatorze horas"},
      {"1h", "uma hora"},
      {"2h", "duas horas"},
      {"21:01", "vinte e uma horas e um minuto"},
      {"08:05:09", "oito horas cinco minutos e nove segundos"},
      {"às 9h da manhã", "às nove horas da manhã"},
      {"às 12h", "ao meio-dia"},
      {"das 8h às 12h", "das oito horas ao meio-dia"},
      {"até 0h", "até meia-noite"},
      {"às 00:00", "à meia-noite"},
      // Without a preposition noon is a time like any other.
      {"12h de trabalho", "doze horas de trabalho"},
      // A minute needs two digits: 2:1 is no time.
      {"2:1", "dois: um"},
  });
}

TEST(Reading, Dates) {
  ExpectReadings({
      {"25/12/2023", "vinte e cinco de dezembro de dois mil e vinte e três"},
      {"01/01/2024", "primeiro de janeiro de dois mil e vinte e quatro"},
      {"25.12.2023", "vinte e cinco de dezembro de dois mil e vinte e três"},
      {"15/11", "quinze de novembro"},
      {"12/2023", "dezembro de dois mil e vinte e três"},
      {"1 de maio", "primeiro de maio"},
      {"dia 1", "dia primeiro"},
      // A time next to a date.
      {"25/12 às 14h", "vinte e cinco de dezembro às quatorze horas"},
      // Not dates: a day past 31, a month past 12, a fraction.
      {"32/12", "trinta e dois / doze"},
      {"10/13", "dez / treze"},
      {"1/2", "meio"},
      {"1 de cada 10", "um de cada dez"},
  });
}

TEST(Reading, NumbersInContext) {
  ExpectReadings({
      {"2024", "dois mil e vinte e quatro"},
      {"1999", "mil novecentos e noventa e nove"},
      {"3,14", "três vírgula quatorze"},
      {"2,05", "dois vírgula zero cinco"},
      {"1.5", "um ponto cinco"},
      {"-5", "menos cinco"},
      {"50%", "cinquenta por cento"},
      {"0,5 %", "zero vírgula cinco por cento"},
      {"10-20", "dez a vinte"},
      {"10-20%", "dez a vinte por cento"},
      {"1939-1945", "mil novecentos e trinta e nove a mil novecentos e quarenta e cinco"},
      // Hyphens that are no range: digit by digit.
      {"3333-4444", "três três três três quatro quatro quatro quatro"},
      {"01310-100", "zero um três um zero um zero zero"},
      {"3x", "três vezes"},
      {"1x", "uma vez"},
      {"3x4", "três por quatro"},
      {"Brasil 3x1 Argentina", "Brasil três a um Argentina"},
      {"1/2", "meio"},
      {"1/2 xícara", "meia xícara"},
      {"2/3", "dois terços"},
      {"3/4 de xícara", "três quartos de xícara"},
      {"1 ½ hora", "uma e meia hora"},
      {"007", "zero zero sete"},
      {"12345678", "um dois três quatro cinco seis sete oito"},
      {"1.000.000", "um milhão"},
      {"a 3 - 4", "a três - quatro"},
  });
}

TEST(Reading, Agreement) {
  ExpectReadings({
      {"2 horas", "duas horas"},
      {"22 pessoas", "vinte e duas pessoas"},
      {"200 casas", "duzentas casas"},
      {"1 semana", "uma semana"},
      {"2.000 pessoas", "duas mil pessoas"},
      {"2 mil pessoas", "duas mil pessoas"},
      {"1.000.000 pessoas", "um milhão de pessoas"},
      {"2.200.000 pessoas", "dois milhões e duzentas mil pessoas"},
      {"2 mulheres", "duas mulheres"},
      {"2 vezes", "duas vezes"},
      {"3 lições", "três lições"},
      {"2 lições", "duas lições"},
      {"2 cidades", "duas cidades"},
      // Masculine nouns in -a, and words that are no noun.
      {"2 dias", "dois dias"},
      {"2 problemas", "dois problemas"},
      {"2 mapas", "dois mapas"},
      {"2 para 1", "dois para um"},
      {"2 anos", "dois anos"},
      {"2 milhões de pessoas", "dois milhões de pessoas"},
  });
}

TEST(Reading, Ordinals) {
  ExpectReadings({
      {"1º", "primeiro"},
      {"3ª", "terceira"},
      {"21º", "vigésimo primeiro"},
      {"21ª", "vigésima primeira"},
      {"80º", "octogésimo"},
      {"1º lugar", "primeiro lugar"},
      {"1° lugar", "primeiro lugar"},
      {"1º de janeiro", "primeiro de janeiro"},
      // A degree is no ordinal.
      {"30°", "trinta graus"},
      {"25ºC", "vinte e cinco graus Celsius"},
  });
}

TEST(Reading, Units) {
  ExpectReadings({
      {"10 km", "dez quilômetros"},
      {"1 km", "um quilômetro"},
      {"1,5 km", "um vírgula cinco quilômetros"},
      {"100 m", "cem metros"},
      {"5 cm", "cinco centímetros"},
      {"3 mm", "três milímetros"},
      {"2 kg", "dois quilos"},
      {"200 g", "duzentos gramas"},
      {"10 mg", "dez miligramas"},
      {"2 l", "dois litros"},
      {"2 L", "dois litros"},
      {"500 ml", "quinhentos mililitros"},
      {"50 m²", "cinquenta metros quadrados"},
      {"50 m2", "cinquenta metros quadrados"},
      {"2 km²", "dois quilômetros quadrados"},
      {"80 km/h", "oitenta quilômetros por hora"},
      {"25°C", "vinte e cinco graus Celsius"},
      {"1 °C", "um grau Celsius"},
      {"10 min", "dez minutos"},
      {"2 h", "duas horas"},
      {"1/2 kg", "meio quilo"},
      // A word that only begins like a unit is a word.
      {"5 mais 5", "cinco mais cinco"},
      {"km", "km"},
  });
}

TEST(Reading, Acronyms) {
  ExpectReadings({
      {"INSS", "i êne ésse ésse"},
      {"IBGE", "i bê gê é"},
      {"FGTS", "éfe gê tê ésse"},
      {"CPF", "cê pê éfe"},
      {"ONU", "ONU"},
      {"SUS", "SUS"},
      {"PETROBRAS", "PETROBRAS"},
      // The lists: read as a word with its own saying, or spelled.
      {"PIB", "pibe"},
      {"EUA", "é u á"},
      {"CDs", "cê dês"},
      // A headline is read as words; a single capital is a letter.
      {"CHUVA FORTE EM SP", "CHUVA FORTE EM ésse pê"},
      {"classe A", "classe A"},
  });
}

TEST(Reading, RomanNumerals) {
  ExpectReadings({
      {"Pedro II", "Pedro segundo"},
      {"D. Pedro II", "dom Pedro segundo"},
      {"Luís XV", "Luís quinze"},
      {"Pio X", "Pio décimo"},
      {"Elizabeth II", "Elizabeth segunda"},
      {"século XXI", "século vinte e um"},
      {"séc. XIX", "século dezenove"},
      {"capítulo IV", "capítulo quatro"},
      {"volume III", "volume três"},
      {"II Guerra Mundial", "segunda Guerra Mundial"},
      {"Rua XV de Novembro", "Rua quinze de Novembro"},
      // Letters that are no numerals.
      {"vitamina C", "vitamina C"},
      {"Vitamina C", "Vitamina C"},
      {"classe D", "classe D"},
      {"MIL", "MIL"},
      {"o CD", "o cê dê"},
  });
}

TEST(Reading, Abbreviations) {
  ExpectReadings({
      {"Sr. Silva", "senhor Silva"},
      {"Sra. Maria", "senhora Maria"},
      {"Dr. João", "doutor João"},
      {"Dra. Ana", "doutora Ana"},
      {"Prof. Carlos", "professor Carlos"},
      {"Profa. Lúcia", "professora Lúcia"},
      {"Av. Paulista", "avenida Paulista"},
      {"R. Augusta, 10", "rua Augusta, dez"},
      {"pág. 10", "página dez"},
      {"p. 23", "página vinte e três"},
      {"nº 5", "número cinco"},
      {"tel. 3333-4444", "telefone três três três três quatro quatro quatro quatro"},
      {"D. Maria", "dona Maria"},
      // etc. may close a sentence; an abbreviation at the end keeps its point.
      {"frutas etc. Depois", "frutas etcétera. Depois"},
      {"frutas etc. e mais", "frutas etcétera e mais"},
      {"Chegou o Dr.", "Chegou o doutor."},
      // An initial in a name is no abbreviation.
      {"José N. Silva", "José N. Silva"},
      {"10 km.", "dez quilômetros."},
  });
}

TEST(Reading, Typography) {
  ExpectReadings({
      {"“Olá”, disse", "Olá, disse"},
      {"caixa d’água", "caixa dágua"},
      {"caixa d'água", "caixa dágua"},
      {"‘sim’", "sim"},
      {"ele — disse — veio", "ele, disse, veio"},
      {"— Olá", "Olá"},
      {"10–20 pessoas", "dez a vinte pessoas"},
      {"e então…", "e então..."},
      {"• item", "item"},
      {"Tom & Jerry", "Tom e Jerry"},
      {"€", "euros"},
      {"a\xC2\xA0"
       "b",
       "a b"},
      {"e/ou", "e ou"},
      {"«aspas»", "aspas"},
      {"Era uma vez\numa casa", "Era uma vez uma casa"},
      {"a\tb\r\nc", "a b c"},
  });
}

TEST(Reading, WebAddresses) {
  ExpectReadings({
      {"joao.silva@gmail.com", "joao ponto silva arroba gê mêiu ponto com"},
      {"www.inss.gov.br", "dáblio dáblio dáblio ponto i êne ésse ésse ponto góve ponto bê érre"},
      {"https://gov.br/inss", "góve ponto bê érre barra i êne ésse ésse"},
      {"Acesse exemplo.com.br.", "Acesse exemplo ponto com ponto bê érre."},
      // Points between words that are no address.
      {"fim.Depois", "fim.Depois"},
  });
}

TEST(Reading, NoDigitAndNoTypographyReachesAVoice) {
  // Whatever the text, what the layer hands on has no digit and none of the
  // code page's typography (128-159), which the diphone voice's letter map
  // would take for letters.
  std::string text;
  for (int c = 1; c < 256; ++c) text += static_cast<char>(c);
  const std::string spoken = ReadAsSpoken(text +
                                              " 12 345,6 7/8 9h 1x \x93"
                                              "a\x94",
                                          SourceLists());
  for (const char c : spoken) {
    const auto b = static_cast<unsigned char>(c);
    EXPECT_FALSE(b >= '0' && b <= '9') << spoken;
    EXPECT_FALSE(b >= 128 && b < 160) << static_cast<int>(b);
  }
}

TEST(Reading, TextWithNothingToReadPassesUnchanged) {
  for (const char* text :
       {"Sim. Não", "Você deve trabalhar duro, confiando em si mesmo!", "a-b", "(a)", "", "?"}) {
    EXPECT_EQ(Read(text), text);
  }
}

TEST(Reading, WithoutListsTheRulesAlone) {
  // A missing list is an empty one: the rules still read, only the doubtful
  // entries are lost.
  const ReadingLists none = LoadReadingLists(
      {"z:/missing/a", "z:/missing/b", "z:/missing/c", "z:/missing/d", "z:/missing/e"});
  EXPECT_EQ(Read("2 horas e 2 vezes", none), "duas horas e dois vezes");
  EXPECT_EQ(Read("INSS e ONU", none), "i êne ésse ésse e ONU");
  EXPECT_EQ(Read("Sr. Silva", none), "Sr. Silva");
  EXPECT_EQ(Read("PIB", none), "pê i bê");
}

}  // namespace
}  // namespace zb::reading
