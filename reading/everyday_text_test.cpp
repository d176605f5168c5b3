// About ninety everyday items, as a bank message, a news item, a recipe or a
// web page writes them, each with the readings a careful reader would accept.
// The share read acceptably is printed; every item is expected to pass.
#include <gtest/gtest.h>

#include <cstdio>
#include <vector>

#include "reading/reading_testing.h"

namespace zb::reading {
namespace {

// One sample and its readings. The comparison covers the whole string, so capitals, spaces and
// punctuation count too: "D. Pedro II governou" has to begin with a small "dom", because an
// expansion is put in as it is written, without taking over the capital of the abbreviation.
struct Item {
  const char* text;
  // One match is enough. Only "Pão & Cia" has two entries, since "Cia" may be expanded or left; an
  // item with an empty list could not pass.
  std::vector<const char*> acceptable;
};

// Several items are near twins that hold a rule from both sides. "15/11" is a date because a part
// has two digits, while "1/2 xícara" has one digit on each side and is left to be a fraction.
// "12/2023" cannot be day and month, as its second part is too long, so it is read as month and
// year. "etc. Depois" keeps its point before the capital, but "Prof. Carlos" loses it. When a rule
// is changed, look at both twins.
const std::vector<Item>& Items() {
  // Some agreement items rest on the word lists, not on the endings. "problemas" has the singular
  // "problema", whose final "a" alone would give "duas", so the list of words that are not
  // feminine must stop it; "dias" is the same case. "mulheres" and "vezes" reduce to "mulher" and
  // "vez", which have no feminine ending, so they need the feminine list. "páginas" needs neither,
  // because "página" is feminine by its ending. The table is built on the first call and then
  // shared.
  static const std::vector<Item> items = {
      // money
      {"Seu saldo é R$ 1.234,56.",
       {"Seu saldo é mil duzentos e trinta e quatro reais e cinquenta e seis centavos."}},
      {"Pix de R$ 50,00 recebido", {"Pix de cinquenta reais recebido"}},
      {"Tarifa: R$ 0,99", {"Tarifa: noventa e nove centavos"}},
      {"Fatura de R$ 1,00", {"Fatura de um real"}},
      {"Prêmio de R$ 2 milhões", {"Prêmio de dois milhões de reais"}},
      {"Custo de US$ 3,5 bilhões", {"Custo de três vírgula cinco bilhões de dólares"}},
      {"Ingresso: € 25", {"Ingresso: vinte e cinco euros"}},
      {"Pagou R$ 10,05", {"Pagou dez reais e cinco centavos"}},
      {"Orçamento de R$ 200 mil", {"Orçamento de duzentos mil reais"}},
      {"R$ 1.000.000,00 em prêmios", {"um milhão de reais em prêmios"}},
      // times
      {"Reunião às 14:30.", {"Reunião às quatorze horas e trinta minutos."}},
      {"Abre às 8h30", {"Abre às oito horas e trinta minutos"}},
      {"Chega às 9h da manhã", {"Chega às nove horas da manhã"}},
      {"Almoço às 12h", {"Almoço ao meio-dia"}},
      {"Fecha à 0h", {"Fecha à meia-noite"}},
      {"Dura 1h", {"Dura uma hora"}},
      {"Voo às 21:10", {"Voo às vinte e uma horas e dez minutos"}},
      {"Das 8h às 18h", {"Das oito horas às dezoito horas"}},
      {"Espere 2 horas", {"Espere duas horas"}},
      // dates
      {"Natal: 25/12/2023", {"Natal: vinte e cinco de dezembro de dois mil e vinte e três"}},
      {"Vence em 01/02/2024", {"Vence em primeiro de fevereiro de dois mil e vinte e quatro"}},
      {"Feriado 15/11", {"Feriado quinze de novembro"}},
      {"Data: 07.09.1822", {"Data: sete de setembro de mil oitocentos e vinte e dois"}},
      {"Em 1º de janeiro", {"Em primeiro de janeiro"}},
      {"No dia 1 de maio", {"No dia primeiro de maio"}},
      {"Promoção até 10/03 às 23h59",
       {"Promoção até dez de março às vinte e três horas e cinquenta e nove minutos"}},
      {"Competência 12/2023", {"Competência dezembro de dois mil e vinte e três"}},
      // years and numbers in context
      {"Em 2024 o país cresceu", {"Em dois mil e vinte e quatro o país cresceu"}},
      {"Nasceu em 1985", {"Nasceu em mil novecentos e oitenta e cinco"}},
      {"A inflação foi de 4,5%", {"A inflação foi de quatro vírgula cinco por cento"}},
      {"Desconto de 50%", {"Desconto de cinquenta por cento"}},
      {"Temperatura de -3 graus", {"Temperatura de menos três graus"}},
      {"Entre 10-20 pessoas", {"Entre dez a vinte pessoas"}},
      {"Tome 3x ao dia", {"Tome três vezes ao dia"}},
      {"Foto 3x4", {"Foto três por quatro"}},
      {"Adicione 1/2 xícara de açúcar", {"Adicione meia xícara de açúcar"}},
      {"Use 1/2 kg de farinha", {"Use meio quilo de farinha"}},
      {"Pi vale 3,14", {"Pi vale três vírgula quatorze"}},
      {"Guerra de 1939-1945",
       {"Guerra de mil novecentos e trinta e nove a mil novecentos e quarenta e cinco"}},
      {"Placar: Brasil 2x1 Chile", {"Placar: Brasil dois a um Chile"}},
      // agreement
      {"Foram 22 pessoas", {"Foram vinte e duas pessoas"}},
      {"Construiu 200 casas", {"Construiu duzentas casas"}},
      {"Em 1 semana", {"Em uma semana"}},
      {"Esperou 2 dias", {"Esperou dois dias"}},
      {"Resolveu 2 problemas", {"Resolveu dois problemas"}},
      {"Vieram 2.000 pessoas", {"Vieram duas mil pessoas"}},
      {"Há 1.000.000 pessoas", {"Há um milhão de pessoas"}},
      {"Tem 21 páginas", {"Tem vinte e uma páginas"}},
      {"São 2 mulheres", {"São duas mulheres"}},
      {"Ligou 2 vezes", {"Ligou duas vezes"}},
      // ordinals
      {"Ficou em 1º lugar", {"Ficou em primeiro lugar"}},
      {"A 3ª edição", {"A terceira edição"}},
      {"O 21º colocado", {"O vigésimo primeiro colocado"}},
      {"Mora no 2° andar", {"Mora no segundo andar"}},
      {"A 1ª vez", {"A primeira vez"}},
      // units
      {"Correu 10 km", {"Correu dez quilômetros"}},
      {"Pesa 1 kg", {"Pesa um quilo"}},
      {"Adicione 200 g de manteiga", {"Adicione duzentos gramas de manteiga"}},
      {"Beba 2 l de água", {"Beba dois litros de água"}},
      {"Use 500 ml de leite", {"Use quinhentos mililitros de leite"}},
      {"Apartamento de 70 m²", {"Apartamento de setenta metros quadrados"}},
      {"Limite de 80 km/h", {"Limite de oitenta quilômetros por hora"}},
      {"Máxima de 32°C", {"Máxima de trinta e dois graus Celsius"}},
      {"Tome 500 mg", {"Tome quinhentos miligramas"}},
      {"Mede 1,80 m", {"Mede um vírgula oitenta metros"}},
      // acronyms
      {"O INSS pagou", {"O i êne ésse ésse pagou"}},
      {"Dados do IBGE", {"Dados do i bê gê é"}},
      {"Saque do FGTS", {"Saque do éfe gê tê ésse"}},
      {"Informe o CPF", {"Informe o cê pê éfe"}},
      {"A ONU decidiu", {"A ONU decidiu"}},
      {"Atendimento pelo SUS", {"Atendimento pelo SUS"}},
      {"O PIB cresceu", {"O pibe cresceu"}},
      // roman numerals
      {"D. Pedro II governou", {"dom Pedro segundo governou"}},
      {"Luís XV reinou", {"Luís quinze reinou"}},
      {"No século XXI", {"No século vinte e um"}},
      {"Leia o capítulo III", {"Leia o capítulo três"}},
      {"Tome vitamina C", {"Tome vitamina C"}},
      {"Passageiro da classe A", {"Passageiro da classe A"}},
      {"A II Guerra Mundial", {"A segunda Guerra Mundial"}},
      // abbreviations
      {"O Sr. Silva chegou", {"O senhor Silva chegou"}},
      {"A Dra. Ana atende", {"A doutora Ana atende"}},
      {"Prof. Carlos", {"professor Carlos"}},
      {"Av. Paulista, nº 1000", {"avenida Paulista, número mil"}},
      {"Veja a pág. 12", {"Veja a página doze"}},
      {"Ligue: tel. 3333-4444",
       {"Ligue: telefone três três três três quatro quatro quatro quatro"}},
      {"Arroz, feijão etc. Depois", {"Arroz, feijão etcétera. Depois"}},
      // typography and symbols
      {"Ela disse “sim”.", {"Ela disse sim."}},
      {"Uma caixa d’água", {"Uma caixa dágua"}},
      {"Ele — calado — saiu", {"Ele, calado, saiu"}},
      {"Espere…", {"Espere..."}},
      {"• Arroz", {"Arroz"}},
      {"Pão & Cia", {"Pão e companhia", "Pão e Cia"}},
      // web
      {"Escreva para joao@gmail.com", {"Escreva para joao arroba gê mêiu ponto com"}},
      {"Acesse www.gov.br", {"Acesse dáblio dáblio dáblio ponto góve ponto bê érre"}},
  };
  return items;
}

// Despite the name there is no tolerance: a single item without a matching reading fails the test.
// The count serves only the printed summary.
TEST(EverydayText, NearlyAllItemsReadAcceptably) {
  size_t acceptable = 0;
  for (const Item& item : Items()) {
    const std::string read = testing::Read(item.text);
    bool ok = false;
    // std::string compared with a const char* compares the characters, not the addresses. Once one
    // reading has matched, ok stays true and the rest are not compared.
    for (const char* reading : item.acceptable) ok = ok || read == reading;
    if (ok) ++acceptable;
    // EXPECT rather than ASSERT lets the loop go on after a failure, so one run reports every item
    // that reads wrongly, each with its input and the reading it got, and the count below stays
    // complete.
    EXPECT_TRUE(ok) << item.text << " => " << read;
  }
  // Printed after failures as well, since none of the checks above leaves the test early.
  std::printf("%zu of %zu everyday items read acceptably\n", acceptable, Items().size());
  // Guards the size of the sample, not its quality: the table has 94 items, so four may be taken
  // out before this fails. Without it, an emptied table would pass.
  EXPECT_GE(Items().size(), 90u);
}

}  // namespace
}  // namespace zb::reading
