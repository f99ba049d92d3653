#pragma once
// The fixed data every spin rests on: symbols, reel strips, paylines, highlight cells and the pay table.

#include <QtGlobal>

#include <array>

namespace velora {

enum class Symbol : quint8 {
    J,
    Q,
    K,
    Shield,
    Flag,
    TopHat,
    Sunset,
    Money,
    Portrait,
    Statue,
    Eagle,
    Mountain
};
constexpr int symbolCount = 12;
constexpr int lineSymbolCount = 10; // J .. Statue; the eagle is wild, the mountain scatters

enum class Row : quint8 { Top = 0, Middle = 1, Bottom = 2 };

constexpr int reelCount = 5;
constexpr int stripPositions = 24; // scored positions 1..24
constexpr int stripCells = 29;     // picture cells 0..28
constexpr int stopCount = 22;      // stops 1..22
constexpr int paylineCount = 25;
constexpr int cellTwips = 1875;
constexpr int cellPixels = 125;

// Reel weights added into the line sums: reels 1..5 (index 0 unused).
constexpr std::array<qint16, 6> reelWeight{0, 8, 7, 6, 10, 20};

// Symbol at scored position 1..24 of reel 1..5.
Symbol stripSymbol(int reel, int position);
// Symbol drawn in picture cell 0..28 of reel 1..5 (cells 1..24 are the scored positions).
Symbol cellSymbol(int reel, int cell);

// Row of payline 1..25 on reel 1..5.
Row paylineRow(int payline, int reel);
// Highlight cell 1..15 of a reel's row (serpentine numbering).
int highlightCell(int reel, Row row);
// Highlight cell of payline 1..25 on reel 1..5.
int paylineCell(int payline, int reel);

// Paylines through a reel's row, ascending, padded with 0 to eleven entries (index 0 unused).
using RowTable = std::array<qint16, 12>;
const RowTable& rowTable(int reel, Row row);

// Resting Top of a strip at stop 1..22, in twips.
constexpr int restingTopTwips(int stop) {
    return -cellTwips * stop;
}

// Pay factor for `count` (2..5) matching symbols from reel 1; 0 where the symbol pays nothing.
int payFactor(Symbol symbol, int count);
// Stake multiple paid for `count` scatters in view (0..5).
int scatterFactor(int count);
// Matching run length encoded in a line sum (15, 25, 35, 45 -> 2; 21, 41 -> 3; 31 -> 4; 51 -> 5), else 0.
// Inline: the evaluation asks it 250 times a spin, and the exhaustive checks 5 million spins over.
constexpr int lineSumCount(int lineSum) {
    switch (lineSum) {
    case 15:
    case 25:
    case 35:
    case 45:
        return 2;
    case 21:
    case 41:
        return 3;
    case 31:
        return 4;
    case 51:
        return 5;
    default:
        return 0;
    }
}

// The order in which the evaluation tests the ten line symbols.
constexpr std::array<Symbol, lineSymbolCount> payOrder{
    Symbol::TopHat, Symbol::Money, Symbol::Statue, Symbol::Portrait, Symbol::Flag,
    Symbol::Shield, Symbol::K,     Symbol::Q,      Symbol::Sunset,   Symbol::J};

const char* symbolName(Symbol s); // short stable name: "J", "shield", "eagle", ...

} // namespace velora
