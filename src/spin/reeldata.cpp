/*
 * Answers lookups on the strips, the payline rows and the pay figures. These are compiled in; the
 * reverse index, from a reel's row to the paylines crossing it, is built from rowsText at the
 * first rowTable call. scoreReel uses that index to add a weight to the right lines without
 * testing all 25. Reels, positions and paylines count from 1, so lookups shift them where a table
 * starts at 0.
 */
#include "spin/reeldata.h"

namespace velora {
namespace {

using S = Symbol;

// Scored strips, positions 1..24 (index 0 holds picture cell 0, never scored).
constexpr std::array<std::array<S, 25>, 5> strips{{
    {S::Shield, S::Mountain, S::J,      S::K,        S::Shield, S::Sunset,   S::J,     S::TopHat, S::Shield,
     S::Q,      S::Portrait, S::Shield, S::Mountain, S::J,      S::Portrait, S::Q,     S::Statue, S::J,
     S::Flag,   S::K,        S::Sunset, S::K,        S::Money,  S::Mountain, S::Shield},
    {S::K,        S::Shield, S::Eagle, S::K,     S::Q,        S::Shield, S::J,     S::Q,      S::Portrait,
     S::Mountain, S::TopHat, S::Flag,  S::Q,     S::J,        S::Statue, S::K,     S::Shield, S::Sunset,
     S::Statue,   S::Q,      S::J,     S::Money, S::Portrait, S::Shield, S::TopHat},
    {S::Sunset,   S::K,      S::Shield, S::Q,      S::Sunset, S::Flag,     S::J,     S::TopHat, S::Sunset,
     S::Portrait, S::Flag,   S::Eagle,  S::Shield, S::Sunset, S::Mountain, S::Q,     S::TopHat, S::Money,
     S::Statue,   S::Shield, S::TopHat, S::J,      S::K,      S::Flag,     S::Shield},
    {S::Flag,  S::TopHat, S::Flag,   S::Portrait, S::K,      S::Shield, S::Portrait, S::Mountain, S::TopHat,
     S::Flag,  S::Q,      S::Eagle,  S::J,        S::Shield, S::K,      S::Sunset,   S::Shield,   S::J,
     S::Money, S::Statue, S::Shield, S::TopHat,   S::Q,      S::Sunset, S::Flag},
    {S::K,        S::Shield, S::Sunset,   S::K,        S::Q, S::Flag,   S::TopHat, S::J,      S::Money,
     S::Mountain, S::TopHat, S::Shield,   S::Portrait, S::Q, S::Flag,   S::J,      S::Sunset, S::TopHat,
     S::Statue,   S::Money,  S::Portrait, S::K,        S::J, S::Shield, S::Sunset},
}};

// Picture cells 25..28, which only pass by while a reel turns.
constexpr std::array<std::array<S, 4>, 5> tailCells{{
    {S::TopHat, S::Q, S::K, S::Q},
    {S::Eagle, S::K, S::Q, S::Sunset},
    {S::TopHat, S::Q, S::Sunset, S::K},
    {S::Eagle, S::K, S::TopHat, S::Sunset},
    {S::Q, S::Money, S::Portrait, S::Shield},
}};

constexpr char rowsText[25][6] = {"MMMMM", "TTTTT", "BBBBB", "TMBMT", "BMTMB", "TTMTT", "BBMBB",
                                  "MTTTM", "MBBBM", "MMTMM", "MMBMM", "TMMMT", "BMMMB", "TMTMT",
                                  "MTMTM", "BMBMB", "MBMBM", "TBTBT", "BTBTB", "MTBTM", "MBTBM",
                                  "MTMBM", "MBMTM", "TTTMB", "BBBMT"};

// Every letter other than T and M maps to Bottom, so rowsText must hold nothing but T, M and B.
constexpr Row rowOf(char c) {
    return c == 'T' ? Row::Top : c == 'M' ? Row::Middle : Row::Bottom;
}

struct RowTables {
    std::array<std::array<RowTable, 3>, 6> tables{};
    RowTables() {
        for (int reel = 1; reel <= reelCount; ++reel) {
            // The next free entry of each row. It starts at 1 because entry 0 is unused; entries
            // never reached keep 0 as padding.
            std::array<int, 3> fill{1, 1, 1};
            for (int line = 1; line <= paylineCount; ++line) {
                const int row = int(rowOf(rowsText[line - 1][reel - 1]));
                // Taking the lines in ascending order keeps each list sorted. The top row of reel
                // 1 gets 2, 4, 6, 12, 14, 18, 24 and four zeros. Its middle row fills all eleven
                // places, so one more line there would need a larger RowTable.
                tables[reel][row][fill[row]++] = qint16(line);
            }
        }
    }
};

const RowTables& rowTables() {
    // Built on first use and kept until the program ends, so the references rowTable hands out
    // stay valid.
    static const RowTables t;
    return t;
}

} // namespace

Symbol stripSymbol(int reel, int position) {
    // Q_ASSERT checks in debug builds only, so callers keep the range themselves. scoreReel does
    // so by refusing stops above 22, which keeps stop + 2 within 24.
    Q_ASSERT(reel >= 1 && reel <= reelCount && position >= 1 && position <= stripPositions);
    return strips[reel - 1][position];
}

Symbol cellSymbol(int reel, int cell) {
    Q_ASSERT(reel >= 1 && reel <= reelCount && cell >= 0 && cell < stripCells);
    if (cell <= stripPositions) return strips[reel - 1][cell];
    // Cell 25 is the first tail cell: 25 - 24 - 1 = 0.
    return tailCells[reel - 1][cell - stripPositions - 1];
}

Row paylineRow(int payline, int reel) {
    Q_ASSERT(payline >= 1 && payline <= paylineCount && reel >= 1 && reel <= reelCount);
    return rowOf(rowsText[payline - 1][reel - 1]);
}

// Reel 1 gives 1, 2, 3 from the top; reel 2 gives 6, 5, 4, so its bottom cell follows the bottom
// cell of reel 1.
int highlightCell(int reel, Row row) {
    const int r = int(row);
    // Down reels 1, 3 and 5; up reels 2 and 4.
    return (reel - 1) * 3 + ((reel % 2 == 1) ? r + 1 : 3 - r);
}

int paylineCell(int payline, int reel) {
    return highlightCell(reel, paylineRow(payline, reel));
}

const RowTable& rowTable(int reel, Row row) {
    return rowTables().tables[reel][int(row)];
}

int payFactor(Symbol symbol, int count) {
    // Outside 2 to 5, the index count - 2 would leave the row.
    if (count < 2 || count > 5) return 0;
    // Factors for 2, 3, 4 and 5 of a kind.
    static constexpr std::array<std::array<int, 4>, lineSymbolCount> pays{{
        {0, 5, 20, 100},     // J
        {0, 10, 20, 100},    // Q
        {0, 15, 50, 175},    // K
        {2, 10, 20, 100},    // shield sign
        {0, 100, 250, 800},  // flag
        {0, 20, 40, 125},    // top-hat man
        {0, 50, 75, 150},    // sunset sign
        {0, 300, 600, 1500}, // money
        {0, 20, 50, 150},    // portrait
        {0, 100, 250, 800},  // statue
    }};
    // The rows of pays follow the order of Symbol, and the two must change together. Eagle and
    // Mountain come after the ten line symbols and get 0. Three shields read row 3, column 1:
    // factor 10.
    const int s = int(symbol);
    if (s >= lineSymbolCount) return 0;
    return pays[s][count - 2];
}

// Two scatters already return the stake once, although freeGamesWon gives nothing below three.
int scatterFactor(int count) {
    switch (count) {
    case 2:
        return 1;
    case 3:
        return 5;
    case 4:
        return 10;
    case 5:
        return 20;
    default:
        return 0;
    }
}

const char* symbolName(Symbol s) {
    // Listed in the order of Symbol, which is the index. The strings are literals, so the caller
    // must not free them.
    static constexpr const char* names[symbolCount] = {"J",        "Q",      "K",      "shield",
                                                       "flag",     "tophat", "sunset", "money",
                                                       "portrait", "statue", "eagle",  "mountain"};
    return names[int(s)];
}

} // namespace velora
