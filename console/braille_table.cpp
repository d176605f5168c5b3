#include "console/braille_table.h"

namespace zb {

// One row for each combination of dots 4, 5 and 6 (0, 8, 16, ... 56), one
// column for each of dots 1, 2 and 3 (+0 to +7).
const std::array<uint8_t, 64> BrailleTable = {
    // +0   +1   +2   +3   +4   +5   +6   +7
    32,  97,  44,  98,  39,  107, 59,  108,  //  0: blank a , b ' k ; l
    94,  99,  105, 102, 237, 109, 115, 112,  //  8: ^ c i f í m s p
    126, 101, 58,  104, 42,  111, 33,  114,  // 16: ~ e : h * o ! r
    172, 100, 106, 103, 227, 110, 116, 113,  // 24: ¬ d j g ã n t q
    253, 226, 63,  234, 45,  117, 34,  118,  // 32: ý â ? ê - u " v
    123, 238, 245, 224, 243, 120, 232, 231,  // 40: { î õ à ó x è ç
    36,  251, 255, 252, 125, 122, 61,  225,  // 48: $ û ÿ ü } z = á
    95,  244, 119, 239, 35,  121, 250, 233,  // 56: _ ô w ï # y ú é
};

}  // namespace zb
