// The phrase tables the prophecies are made of: noun phrases (E), agent
// phrases (Q) and templates (P), rows numbered from 1 in table order.
// Placeholders "~E", "~Q" and "~P" draw from the tables.
#pragma once

#include <string>
#include <vector>

namespace zb {

const std::vector<std::string>& PhraseTableE();
const std::vector<std::string>& PhraseTableQ();
const std::vector<std::string>& PhraseTableP();

}  // namespace zb
