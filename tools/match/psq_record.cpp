/*
 * Writes a game's record as text and derives the engine names that can go into it from command
 * lines. Both functions work on their arguments alone and touch no file.
 */
#include "match/psq_record.h"

#include "match/referee.h"

namespace match {

std::string FormatPsq(int32_t size, const std::vector<int32_t>& moves, const std::vector<int32_t>& moveMs,
                      const std::string& firstName, const std::string& secondName) {
    const std::string side = std::to_string(size);
    std::string text = "Piskvorky " + side + "x" + side + ", 0:0, 0\n";
    for (size_t i = 0; i < moves.size(); ++i) {
        const int32_t ms = i < moveMs.size() ? moveMs[i] : 0;
        // Codes count from 0 and the record from 1: code 167 is x 7, y 8 and is written as "8,9,".
        text += std::to_string(moves[i] % CODE_STRIDE + 1) + "," + std::to_string(moves[i] / CODE_STRIDE + 1) + "," +
                std::to_string(ms) + "\n";
    }
    return text + firstName + "\n" + secondName + "\n0\n";
}

std::string EngineShortName(const std::string& command) {
    // The first word, with shell quotes taken off.
    std::string word;
    char quote = 0;
    for (const char c : command) {
        if (quote != 0) {
            if (c == quote)
                quote = 0;
            else
                word += c;
        } else if (c == '\'' || c == '"') {
            quote = c;
        } else if (c == ' ' || c == '\t') {
            // Blanks before the word are skipped and the first one after it ends it; blanks inside
            // quotes never get here, so a quoted path may hold them.
            if (!word.empty()) break;
        } else {
            word += c;
        }
    }
    const auto slash = word.rfind('/');
    const std::string name = slash == std::string::npos ? word : word.substr(slash + 1);
    return name.empty() ? "engine" : name;
}

}  // namespace match
