// A page of Brazilian Portuguese prose (Windows-1252), the text the
// benchmarks translate and speak.
#pragma once

namespace zb::bench {

// Holds a short story of four paragraphs, each ended by a line feed, as one zero-terminated
// string. The accented letters are octal escapes of their Windows-1252 bytes, so the text does not
// depend on the encoding of the source. Octal escapes end after three digits, whereas a
// hexadecimal one would also swallow a following letter from a to f, as in "pra\347a". The
// adjacent literals are joined with nothing between them, so a piece that ends between two words
// must keep its trailing space. Changing the text changes the work measured, and results before
// and after no longer compare.
inline constexpr const char* kPortuguesePage =
    "Quando a manh\343 chegou \340 pequena cidade, o velho relojoeiro abriu a janela da oficina "
    "e olhou para a pra\347a ainda vazia. Os pombos andavam devagar sobre as pedras molhadas, "
    "e o cheiro de p\343o quente vinha da padaria da esquina. Ele pensou no neto que morava "
    "longe, na capital, e que prometera voltar antes do inverno. Sobre a mesa estavam os "
    "rel\363gios "
    "que esperavam conserto: um de bolso, heran\347a de uma fam\355lia antiga, outro de parede, "
    "com o p\352ndulo parado havia anos, e um despertador barulhento que ningu\351m queria "
    "mais ouvir.\n\300s nove horas a primeira freguesa entrou. Era dona Concei\347\343o, a "
    "professora aposentada, que trazia nas m\343os uma caixinha de madeira. Dentro dela havia "
    "um rel\363gio de pulso muito fino, com o vidro rachado e os ponteiros tortos. Ela contou "
    "que o rel\363gio fora presente do marido no dia do casamento, e que desde a morte dele "
    "n\343o tivera coragem de us\341-lo. Agora queria ouvi-lo bater de novo, nem que fosse "
    "por um instante.\nO relojoeiro examinou a pe\347a com cuidado, trocou a mola, endireitou "
    "os ponteiros e limpou as engrenagens uma por uma. Trabalhou a tarde inteira, sem pressa, "
    "enquanto a chuva voltava a cair l\341 fora. Quando terminou, aproximou o rel\363gio do "
    "ouvido e sorriu: o tique-taque era leve e regular, como a respira\347\343o de uma crian\347a "
    "adormecida.\nNo fim do dia, dona Concei\347\343o voltou. Ao receber o rel\363gio, ficou "
    "em sil\352ncio por muito tempo, depois agradeceu com a voz tr\352mula e perguntou quanto "
    "devia. O velho respondeu que n\343o devia nada, porque certas coisas n\343o t\352m pre\347o, "
    "e pediu apenas que ela viesse contar, de vez em quando, as hist\363rias da escola e dos "
    "alunos que ensinara durante quarenta anos. Ela prometeu que viria todas as quintas-feiras, "
    "sem falta, e cumpriu a promessa at\351 o fim da vida.\n";

}  // namespace zb::bench
