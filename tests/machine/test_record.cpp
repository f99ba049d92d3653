// How the player record and money amounts are written and read back.
#include "fakes.h"
#include "game/money.h"
#include "game/playerrecord.h"
#include "watchdog.h"

#include <QApplication>
#include <QRandomGenerator>
#include <QTest>

using namespace velora;
using namespace velora::test;

// Checks the conversions between stored text and typed values, then the whole record on top of
// them. Qt Test runs each private slot as a test and calls a slot ending in _data first, to supply
// the rows its namesake fetches by column name. The parsing and money tests call the conversion
// functions directly; the save and load tests go through a MemorySettings made inside each test.
// No state is shared between slots, so they do not depend on their order.
class TestRecord : public QObject {
    Q_OBJECT
  private slots:
    void parse_data();
    void parse();
    void parseNeverLeavesItsWidth();
    void money_data();
    void money();
    void checkedAddRefusesOverflow();
    void saveWritesElevenKeysInOrder();
    void loadKeepsValuesItCannotRead();
    void saveGoesOnPastARefusedKey();
};

// Rows that must be refused expect 7, the value parse() puts in both targets beforehand. A refusal
// thus has to return false and also leave the target alone.
void TestRecord::parse_data() {
    QTest::addColumn<QString>("text");
    QTest::addColumn<bool>("ok16");
    QTest::addColumn<int>("value16");
    QTest::addColumn<bool>("ok32");
    QTest::addColumn<qint64>("value32");
    auto row = [](const char* name, const QString& t, bool ok16, int v16, bool ok32, qint64 v32) {
        QTest::newRow(name) << t << ok16 << v16 << ok32 << v32;
    };
    row("plain", "5000", true, 5000, true, 5000);
    row("minus one", "-1", true, -1, true, -1);
    row("minus zero", "-0", true, 0, true, 0);
    row("empty", "", false, 7, false, 7);
    row("blank", "   ", false, 7, false, 7);
    row("text", "abc", false, 7, false, 7);
    row("trailing text", "12abc", false, 7, false, 7);
    // Ties go to the even neighbour: 2.5 gives 2 and 3.5 gives 4, where rounding halves up would
    // give 3 and 4.
    row("half rounds to even (down)", "2.5", true, 2, true, 2);
    row("half rounds to even (up)", "3.5", true, 4, true, 4);
    row("negative half", "-2.5", true, -2, true, -2);
    row("above half", "2.51", true, 3, true, 3);
    row("exponent", "1e3", true, 1000, true, 1000);
    row("inf", "inf", false, 7, false, 7);
    row("nan", "nan", false, 7, false, 7);
    row("surrounding blanks", " 42 ", true, 42, true, 42);
    row("16-bit edge", "32767", true, 32767, true, 32767);
    row("16-bit overflow", "32768", false, 7, true, 32768);
    // The tie between 32767 and 32768 goes to the even 32768, one more than 16 bits hold, so only
    // the 32-bit parse accepts it.
    row("16-bit rounds past edge", "32767.5", false, 7, true, 32768);
    row("16-bit lower edge", "-32768", true, -32768, true, -32768);
    row("32-bit edge", "2147483647", false, 7, true, 2147483647LL);
    row("32-bit overflow", "2147483648", false, 7, false, 7);
    row("huge", "1e300", false, 7, false, 7);
    // A comma is refused both as a group mark and as a decimal mark, so stored text reads alike
    // whatever the user's locale.
    row("grouping", "1,000", false, 7, false, 7);
    row("decimal comma", "2,5", false, 7, false, 7);
}

void TestRecord::parse() {
    QFETCH(QString, text);
    QFETCH(bool, ok16);
    QFETCH(int, value16);
    QFETCH(bool, ok32);
    QFETCH(qint64, value32);
    qint16 a = 7;
    qint32 b = 7;
    QCOMPARE(parseStored(text, a), ok16);
    QCOMPARE(int(a), value16);
    QCOMPARE(parseStored(text, b), ok32);
    QCOMPARE(qint64(b), value32);
}

// The fixed seed gives the same texts on every run, so a failure can be repeated.
void TestRecord::parseNeverLeavesItsWidth() {
    // Random byte strings, and random numbers written in many forms: never a crash, never a value that was
    // not in the text's range.
    QRandomGenerator rng(20261219);
    const QString alphabet = "0123456789+-.eE ,xinfa\t";
    for (int i = 0; i < 20000; ++i) {
        QString t;
        const int len = int(rng.bounded(14));
        // Odd rounds take arbitrary bytes, zero bytes included; even rounds draw from the
        // alphabet, which often comes close to a number. Lengths run from 0 to 13.
        if (i % 2) {
            QByteArray bytes(len, '\0');
            for (char& c : bytes)
                c = char(rng.bounded(256));
            t = QString::fromLatin1(bytes);
        } else {
            for (int k = 0; k < len; ++k)
                t += alphabet[int(rng.bounded(alphabet.size()))];
        }
        qint16 a = 11;
        qint32 b = 11;
        const bool okA = parseStored(t, a), okB = parseStored(t, b);
        bool numeric = false;
        // An independent reading of the text to measure against. Rounding to the nearest whole
        // number moves a value by at most 0.5, and a tie such as 2.5 to 2 by exactly that, hence
        // <= below.
        const double d = QLocale::c().toDouble(t.trimmed(), &numeric);
        if (okA)
            QVERIFY2(numeric && std::abs(d - a) <= 0.5, qPrintable(t));
        else
            QCOMPARE(a, qint16(11));
        if (okB)
            QVERIFY2(numeric && std::abs(d - b) <= 0.5, qPrintable(t));
        else
            QCOMPARE(b, qint32(11));
    }
}

// Credits are hundredths of a dollar. Trailing zeros are dropped, so 20 gives 0.2 and 100 gives 1,
// and a minus sign follows the dollar sign.
void TestRecord::money_data() {
    QTest::addColumn<int>("credits");
    QTest::addColumn<QString>("plain");
    QTest::addColumn<QString>("dollars");
    QTest::newRow("0") << 0 << "0"
                       << "$ 0";
    QTest::newRow("5") << 5 << "5"
                       << "$ 0.05";
    QTest::newRow("20") << 20 << "20"
                        << "$ 0.2";
    QTest::newRow("100") << 100 << "100"
                         << "$ 1";
    QTest::newRow("150") << 150 << "150"
                         << "$ 1.5";
    QTest::newRow("5000") << 5000 << "5000"
                          << "$ 50";
    QTest::newRow("123456") << 123456 << "123456"
                            << "$ 1234.56";
    QTest::newRow("-150") << -150 << "-150"
                          << "$ -1.5";
    // Ten significant digits: a conversion limited to six would lose the cents here.
    QTest::newRow("max") << 2147483647 << "2147483647"
                         << "$ 21474836.47";
}

void TestRecord::money() {
    QFETCH(int, credits);
    QFETCH(QString, plain);
    QFETCH(QString, dollars);
    QCOMPARE(plainCredit(credits), plain);
    QCOMPARE(dollarForm(credits), dollars);
}

void TestRecord::checkedAddRefusesOverflow() {
    // Ten below the 32-bit maximum, so the first addition lands exactly on the limit and must
    // pass, while one more must fail and change nothing.
    qint32 bank = 2147483647 - 10;
    QVERIFY(checkedAdd(bank, 10));
    QVERIFY(!checkedAdd(bank, 1));
    QCOMPARE(bank, qint32(2147483647));
    qint16 n = -32768;
    QVERIFY(!checkedAdd(n, -1));
    QCOMPARE(n, qint16(-32768));
}

void TestRecord::saveWritesElevenKeysInOrder() {
    MemorySettings store;
    PlayerRecord r;
    r.soundonoff = -1;
    r.machinepay = 3;
    r.bank = -150;
    r.currentplayer = "Ann = \"A\"; B";
    QVERIFY(saveRecord(store, "4", r));
    QStringList keys;
    // Drops the application and seat parts: "velplay/player4/bank" becomes "bank". Comparing lists
    // checks the order as well as the names.
    for (const QString& w : store.writes)
        keys << w.section('/', 2);
    QCOMPARE(keys, recordKeys());
    QCOMPARE(store.values.value("velplay/player4/soundonoff"), QString("-1"));
    QCOMPARE(store.values.value("velplay/player4/bank"), QString("-150"));
    QCOMPARE(store.values.value("velplay/player4/games"), QString("0"));
    PlayerRecord back;
    loadRecord(store, "4", back);
    QCOMPARE(back, r);
}

void TestRecord::loadKeepsValuesItCannotRead() {
    MemorySettings store;
    store.values.insert("velplay/player1/bank", "abc");
    // Too large for 32 bits, so games stays at the 0 it had before loading.
    store.values.insert("velplay/player1/games", "99999999999");
    store.values.insert("velplay/player1/reelspeed", "3");
    store.values.insert("velplay/player1/soundonoff", "1");
    PlayerRecord r;
    // No machinepay is stored, so this 5 must survive the load, just as bank keeps its 12 when its
    // text is unreadable.
    r.machinepay = 5;
    r.bank = 12;
    loadRecord(store, "1", r);
    QCOMPARE(r.bank, qint32(12));
    QCOMPARE(r.games, qint32(0));
    QCOMPARE(r.reelspeed, qint16(3));
    QCOMPARE(r.soundonoff, qint16(1));
    QCOMPARE(r.machinepay, qint16(5));
    QCOMPARE(r.currentplayer, QString());
}

void TestRecord::saveGoesOnPastARefusedKey() {
    MemorySettings store;
    store.refused.insert("velplay/player1/wager");
    PlayerRecord r;
    r.games = 3;
    QVERIFY(!saveRecord(store, "1", r));
    // The refused wager counts as an attempt too: the result is false, yet no key is skipped.
    QCOMPARE(store.writes.size(), 11);
    QCOMPARE(store.values.value("velplay/player1/games"), QString("3"));
}

VELORA_TEST_MAIN(TestRecord)
#include "test_record.moc"
