/*
 * Checks the reel data against literal tables: the lines through each row of a reel, the cells of
 * six paylines, and how often each symbol stands on a strip. The first two checks run once for
 * each row that their _data slot adds, and a failure names that row.
 */
#include "spin/reeldata.h"
#include "watchdog.h"

#include <QApplication>
#include <QTest>

using namespace velora;

class TestReelData : public QObject {
    Q_OBJECT
  private slots:
    void rowTablesMatchPublishedTables_data();
    void rowTablesMatchPublishedTables();
    void paylineCells_data();
    void paylineCells();
    void symbolCountsPerReel();
};

void TestReelData::rowTablesMatchPublishedTables_data() {
    QTest::addColumn<int>("reel");
    QTest::addColumn<int>("row");
    QTest::addColumn<QList<int>>("lines");
    const QList<QList<QList<int>>> t = {
        {{2, 4, 6, 12, 14, 18, 24}, {1, 8, 9, 10, 11, 15, 17, 20, 21, 22, 23}, {3, 5, 7, 13, 16, 19, 25}},
        {{2, 6, 8, 15, 19, 20, 22, 24}, {1, 4, 5, 10, 11, 12, 13, 14, 16}, {3, 7, 9, 17, 18, 21, 23, 25}},
        {{2, 5, 8, 10, 14, 18, 21, 24}, {1, 6, 7, 12, 13, 15, 17, 22, 23}, {3, 4, 9, 11, 16, 19, 20, 25}},
        {{2, 6, 8, 15, 19, 20, 23}, {1, 4, 5, 10, 11, 12, 13, 14, 16, 24, 25}, {3, 7, 9, 17, 18, 21, 22}},
        {{2, 4, 6, 12, 14, 18, 25}, {1, 8, 9, 10, 11, 15, 17, 20, 21, 22, 23}, {3, 5, 7, 13, 16, 19, 24}},
    };
    for (int r = 0; r < 5; ++r)
        for (int row = 0; row < 3; ++row)
            QTest::addRow("reel%d row%d", r + 1, row) << r + 1 << row << t[r][row];
}

void TestReelData::rowTablesMatchPublishedTables() {
    QFETCH(int, reel);
    QFETCH(int, row);
    QFETCH(QList<int>, lines);
    const RowTable& table = rowTable(reel, Row(row));
    QList<int> got;
    // Slots 1 to 11 hold line numbers, zero where unused; the longest rows have 11 lines and fill
    // them all.
    for (int i = 1; i < 12; ++i)
        if (table[i]) got.append(table[i]);
    QCOMPARE(got, lines);
    QCOMPARE(table[0], qint16(0));
}

void TestReelData::paylineCells_data() {
    QTest::addColumn<int>("line");
    QTest::addColumn<QList<int>>("cells");
    QTest::newRow("1") << 1 << QList<int>{2, 5, 8, 11, 14};
    QTest::newRow("2") << 2 << QList<int>{1, 6, 7, 12, 13};
    QTest::newRow("4") << 4 << QList<int>{1, 5, 9, 11, 13};
    QTest::newRow("19") << 19 << QList<int>{3, 6, 9, 12, 15};
    QTest::newRow("24") << 24 << QList<int>{1, 6, 7, 11, 15};
    QTest::newRow("25") << 25 << QList<int>{3, 4, 9, 11, 13};
}

void TestReelData::paylineCells() {
    QFETCH(int, line);
    QFETCH(QList<int>, cells);
    QList<int> got;
    for (int r = 1; r <= 5; ++r)
        got.append(paylineCell(line, r));
    QCOMPARE(got, cells);
}

void TestReelData::symbolCountsPerReel() {
    // Occurrences of each symbol on the 24 scored positions, reels 1..5.
    const int expected[symbolCount][5] = {{4, 3, 2, 2, 3}, {2, 4, 2, 2, 2}, {3, 2, 2, 2, 2}, {4, 4, 4, 4, 3},
                                          {1, 1, 3, 3, 2}, {1, 2, 3, 3, 3}, {2, 1, 3, 2, 3}, {1, 1, 1, 1, 2},
                                          {2, 2, 1, 2, 2}, {1, 2, 1, 1, 1}, {0, 1, 1, 1, 0}, {3, 1, 1, 1, 1}};
    // Positions count from 1. Each column of the table adds up to 24, so swapping one symbol on a
    // strip changes two entries.
    for (int r = 1; r <= 5; ++r) {
        int counts[symbolCount] = {};
        for (int p = 1; p <= stripPositions; ++p)
            counts[int(stripSymbol(r, p))]++;
        for (int s = 0; s < symbolCount; ++s)
            QVERIFY2(counts[s] == expected[s][r - 1],
                     qPrintable(QString("reel %1 %2").arg(r).arg(symbolName(Symbol(s)))));
    }
    // The counts ignore order, so one cell is pinned as well.
    QCOMPARE(cellSymbol(4, 24), Symbol::Flag);
}

VELORA_TEST_MAIN(TestReelData)
#include "test_reeldata.moc"
