// The three phrase tables, written here in UTF-8 for reading and handed out
// as Windows-1252 bytes. Row order is part of the data: a draw picks a row
// number.
#include "prophet/phrase_tables.h"

#include <array>
#include <span>
#include <string_view>

#include "base/text.h"

namespace zb {
namespace {

// These rows fill "~E". None holds a placeholder, so an expansion that reaches this table goes no
// deeper. Every row opens with a small-letter article, which lets a marker sit right against a
// preposition: "o Senhor d~E" becomes "o Senhor da Vida" with row 1 and "o Senhor do Amor" with
// row 3. The array size is spelled out, so one row too many fails to compile, while one too few
// leaves an empty last row that could be drawn.
constexpr std::array<std::string_view, 44> kNounPhrases = {
    "a Vida",
    "a Esperança",
    "o Amor",
    "a Guerra",
    "a Paz",
    "os Sem Coração",
    "a Praga",
    "a Luxúria",
    "a Justiça",
    "a Viagem",
    "a Dificuldade",
    "as Perdas",
    "o Esquecimento",
    "a Visão",
    "a Escolha",
    "a Cegueira",
    "a Feiúra",
    "a Beleza",
    "o Hábito",
    "a Vida Saudável",
    "a Ignorância",
    "os Amigos",
    "o Mal",
    "o Bem",
    "a Água",
    "o Ar",
    "as Grandes Perdas",
    "as Antigas Histórias",
    "as Renúncias",
    "a Música",
    "a Luz",
    "a Escuridão",
    "o Conhecimento",
    "o Corpo",
    "a Mente",
    "a Desforra",
    "a Destruição",
    "os Papéis",
    "a Sabedoria",
    "os Trabalhos",
    "os Drogados",
    "o Mundo da Escuridão",
    "os Segredos",
    "os Sábios",
};

// These rows fill "~Q". Twelve of them hold one "~E", so a draw here leads to at most one more
// draw, from the noun phrases. Row 25, "aquele que se aliou a~E", reads "aa Vida" with noun row 1,
// which CleanUpProphecy contracts to "à Vida"; with noun row 3 it reads "ao Amor" and stays as it
// is. Templates write "d~Q" and "a~Q" with no space, so a row has to open with a small-letter
// article or "aquele" to join correctly.
constexpr std::array<std::string_view, 41> kAgentPhrases = {
    "o Carro",
    "o Albatroz",
    "o Desengonçado",
    "o Coringa",
    "o Ceifador",
    "o Desalmado",
    "aquele que tem Maldade no Coração",
    "o Senhor d~E",
    "a Criança",
    "o Guardião d~E",
    "o Ceifador d~E",
    "o Cavaleiro",
    "aquele que Canta com os Pássaros",
    "a fonte de todos ~E",
    "o Mestre",
    "o Campeão",
    "o Mago",
    "o Herdeiro d~E",
    "o Esperto",
    "o Pequeno",
    "o Velho",
    "o Intrigante",
    "aquele que tem o Poder sobre ~E",
    "aquele que traz ~E",
    "aquele que se aliou a~E",
    "aquele que Clama sobre ~E",
    "o Amante d~E",
    "o Consorte d~E",
    "aquele que Define as Normas",
    "aquele que vive na Poeira das Ruas",
    "o Primeiro e Único",
    "o Sábio e Poderoso",
    "o Louco",
    "o Ímpio",
    "o Governante",
    "o Filho da Terra",
    "o Mentor d~E",
    "a Criança Grande",
    "o Homem Triste",
    "o Desesperado",
    "o seu Defensor",
};

// A template starts a prophecy and also fills "~P", so templates nest. Every row ends with a full
// stop: "eu vejo claramente: ~P." with row 9 inside ends in "plantou..", and the clean-up removes
// the doubled dot. Rows open with a small letter or a marker because they can land in
// mid-sentence. Long rows are two adjacent literals that the compiler joins; the comma alone ends
// a row, so a lost comma would merge two rows and shift every later row number.
constexpr std::array<std::string_view, 66> kTemplates = {
    "você imagina que ~P. Você conjecturou sobre isso e talvez de forma inconsciente uma decisão "
    "importante foi tomada.",
    "a postura dos que lhe cercam lhe transmite uma insegurança muito grande. ~P.",
    "você pensa que a dor será inevitável, mas confie, e ~Q vai trazer o que você mais deseja de "
    "volta sob uma perspectiva mais definida.",
    "você vai se livrar de alguns bens materiais com a ajuda d~Q. Isso é preciso para alinhar sua "
    "vida e tornar você uma pessoa mais humana.",
    "um som estridente, um dia soará em seu caminho. Será alguém que você já não esperava, com "
    "notícias d~Q.",
    "você quer agir imediatamente mas não responda nada definitivo. Deixe uma breve mensagem, pois "
    "a hora dos grandes ajustes está muito próxima.",
    "uma mensagem poderá fazer você sofrer muito, mas saiba que ~Q sorri para você.",
    "você sobreviverá a esses momentos, não tema. É que ~Q agora exige que você mostre que "
    "aprendeu e é digno da confiança.",
    "sua vida foi exatamente o que você plantou.",
    "você um dia terá crises de depressão e sentimentos e de inutilidade.",
    "você nutrirá um desejo secreto de tornar-se como ~Q. Obedeça a este desejo, é o melhor que "
    "tem a fazer.",
    "seu karma não é muito difícil e ~P.",
    "a Força está intensa em seu íntimo esperando para ser libertada.",
    "seus parentes algumas vezes divergem de você. Apesar disso ~P.",
    "sua face traduz o estado geral de sua alma. ~P.",
    "o papel não trará exatamente aquela mensagem que você tanto espera.",
    "você não deve se preocupar, vai suportar todas as provas.",
    "você fará uma viagem em breve.  Ela trará algumas novidades: ~P.",
    "você sentirá que pode fazer muito mais com o seu potencial. ~P.",
    "você não poderia mesmo estar completamente satisfeito com sua posição. ~P.",
    "as coisas já começaram a melhorar, portanto não se preocupe.",
    "esta coisa que afetou o seu corpo está agora falando mais alto e você compreende. ~P.",
    "os estranhos contactarão você este ano. Você os irá reconhecer, eles darão o sinal.",
    "aquilo que você quer, você conseguirá obter.",
    "você vai ganhar alguns bens inesperados em um sorteio. Obedeça ao que ordena ~Q.",
    "seu nome mudará algumas vezes nos próximos anos. Não tema, você não será obrigado a mudar "
    "nada que seja ligado a~Q.",
    "~Q vai continuar a influenciar você, não importa para onde você vá.",
    "amigos prudentes podem dizer: \"~P\".",
    "você deve tentar escapar d~Q a cada momento. Seja vigilante nisso.",
    "você não deve confiar nas previsões que lhe fizeram. Olhe seu interior e descubra sua "
    "verdade.",
    "o que poderia ser uma leve neblina está hoje limitando sua percepção.",
    "seu corpo vai a pouco ficando diferente. Sim, existe uma causa. ~P.",
    "boas novas esperam por você a cada esquina.",
    "o problema não é o que você faz, mas como você faz.",
    "o triunfo o espera ao final. Olhe para ~Q, ele será seu guia.",
    "sua vida é um sobe-desce. Neste momento você poderia se sentir descendo, mas não é assim.",
    "você tem um futuro de coisas lindas. Mas não poderá nunca descansar: ~P.",
    "você está sentindo um desejo ardente de obter mais respostas, mas nada será mostrado neste "
    "momento.",
    "você deveria tomar mais conta de seu trabalho. Mesmo que ~Q o atrase, não esmoreça.",
    "~Q previu que ~P. Não é bem isso, penses e você entenderá.",
    "~Q não deveria ter tanta certeza do que diz. Entretanto, ~P.",
    "a afirmação d~Q é que ~P. Todo mal pode ser evitado: leia o que escreveu ~Q.",
    "o mundo vai sorrir para você, e você vai ficar surpreso ao descobrir que ~P.",
    "não pode atribuir maior importância ao tratamento severo que lhe impõe ~Q.",
    "é provável que ~Q possa ajudá-lo, mas siga sempre seu coração.",
    "eu vejo claramente: ~P.",
    "~Q reafirma que ~P.",
    "a mensagem críptica que você encontrou indica que ~P.",
    "se o que aconteceu não é nada agradável, um dia se tornará claro que ~P.",
    "o que parece não ser, pode na verdade ser, pois tudo pode ser mudado. Confie: ~P.",
    "não deve ignorar o que ~Q diz, para que não venha a provocar uma decepção desnecessária.",
    "sua vida se parece muitas vezes com um turbilhão. Assim ~P.",
    "~Q tem as respostas que você ansiosamente busca.",
    "alguns falsos colegas sopram inverdades. Porém ~Q irá conduzir você com vigor.",
    "você deve trabalhar duro confiando em si mesmo. Está claro que ~P.",
    "~Q vem dizendo que ~P. Só que muito mais se espera de você.",
    "envie os recursos, como lhe pediu ~Q. Aja com cautela: ~P.",
    "você deve lavar suas mãos na presença d~Q, mesmo sabendo que ~P.",
    "cuidado, ~Q disse que ~P. Pode ser, mas ~P.",
    "disse ~Q: \"Eu vejo que ~P\". Mas ouça bem: ~P.",
    "saiba que ~P. Tudo isso ~Q viu e avisou. Lembre-se, é preciso sempre agir com prudência.",
    "tudo indica que ~P.",
    "~Q sabe muito mais do que você pensa. Você logo vai tomar ciência que ~P.",
    "você receberá uma mensagem d~Q. Ignore-a com a consciência tranquila.",
    "ouça bem, dê atenção a~Q, que lhe mostrará o que paira sobre sua cabeça é sério mas tem "
    "solução.",
    "está muito claro que ~P.",
};

// Converts in the given order, so a row keeps its number. Each accented letter shrinks to one
// byte, as "ç" does from two in UTF-8; CleanUpProphecy compares single chars and PrintWrapped
// counts them as columns, and both depend on this.
std::vector<std::string> ToCp1252(std::span<const std::string_view> rows) {
  std::vector<std::string> table;
  table.reserve(rows.size());
  for (std::string_view row : rows) table.push_back(Utf8ToCp1252(row));
  return table;
}

}  // namespace

// The table is built on the first call and lives until the program ends; the language runs that
// set-up once even if several threads arrive together. ProphecyGenerator keeps references to rows
// while it recurses into further draws, so the vector must not change once it is built.
const std::vector<std::string>& PhraseTableE() {
  static const std::vector<std::string> table = ToCp1252(kNounPhrases);
  return table;
}

// Indexes start at 0 but draws are logged from 1, so index 8, "a Criança", appears as row 9 in the
// draw list.
const std::vector<std::string>& PhraseTableQ() {
  static const std::vector<std::string> table = ToCp1252(kAgentPhrases);
  return table;
}

// ProphecyGenerator takes the size of its used-row flags from this table at the start of each run,
// so a new template needs no change there. It does change the placeholder totals, which decide how
// many rows one run can use up.
const std::vector<std::string>& PhraseTableP() {
  static const std::vector<std::string> table = ToCp1252(kTemplates);
  return table;
}

}  // namespace zb
