#include "art/art.h"
#include "spin/reeldata.h"
#include "watchdog.h"

#include <QImage>
#include <QSet>
#include <QTest>

using namespace velora;

class TestArt : public QObject {
    Q_OBJECT

    static QImage image(const QString& name) {
        return art::picture(name).toImage().convertToFormat(QImage::Format_RGB32);
    }

  private slots:
    void initTestCase() { art::load(); }

    void everyPictureHasItsSizeAndContent() {
        QSet<QString> names;
        for (const art::Entry& e : art::catalog()) {
            QVERIFY2(!names.contains(e.name), qPrintable(e.name));
            names.insert(e.name);
            const QImage img = image(e.name);
            QVERIFY2(!img.isNull(), qPrintable(e.name));
            QCOMPARE(img.size(), e.size);
            QSet<QRgb> colours;
            for (int y = 0; y < img.height() && colours.size() < 3; y += 3)
                for (int x = 0; x < img.width() && colours.size() < 3; x += 3)
                    colours.insert(img.pixel(x, y));
            QVERIFY2(colours.size() >= 3, qPrintable(e.name + " looks blank"));
        }
        QCOMPARE(names.size(), 2 + 12 + 5 + 12 + 24 + 50 + 15 + 2 + 2 + 1 + 9 + 5 + 3 + 1);
        QVERIFY(art::picture("no.such.picture").isNull());
    }

    void stripCellsAreTheSymbols() {
        for (int reel = 1; reel <= reelCount; ++reel) {
            const QImage strip = image(QString("reel%1").arg(reel));
            for (int cell = 0; cell < stripCells; ++cell) {
                const QString sym = QString("sym.") + symbolName(cellSymbol(reel, cell));
                QVERIFY2(strip.copy(0, cell * cellPixels, cellPixels, cellPixels) == image(sym),
                         qPrintable(QString("reel %1 cell %2 should show %3").arg(reel).arg(cell).arg(sym)));
            }
        }
    }

    // The game keys out pure white when it lays a badge over a wild frame.
    void badgesStandOnPlainWhite() {
        const QRgb white = qRgb(255, 255, 255);
        for (int i = 9; i <= 24; ++i) {
            const QImage img = image(QString("il2.%1").arg(i));
            int inside = 0;
            for (int y = 0; y < img.height(); ++y)
                for (int x = 0; x < img.width(); ++x) {
                    const double d = std::hypot(x - 94.0, y - 31.0);
                    if (d > 32)
                        QVERIFY2(img.pixel(x, y) == white,
                                 qPrintable(QString("il2.%1 at %2,%3").arg(i).arg(x).arg(y)));
                    else if (d < 18) {
                        QVERIFY2(img.pixel(x, y) != white,
                                 qPrintable(QString("il2.%1 at %2,%3").arg(i).arg(x).arg(y)));
                        ++inside;
                    }
                }
            QVERIFY(inside > 900);
        }
        // Four frames per badge make a visible cycle.
        QVERIFY(image("il2.9") != image("il2.10"));
    }

    void markerColours_data() {
        QTest::addColumn<int>("line");
        QTest::addColumn<quint32>("stored"); // as the layout keeps it: 0xBBGGRR
        QTest::newRow("1") << 1 << 16776960u;
        QTest::newRow("4") << 4 << 12583104u;
        QTest::newRow("6") << 6 << 16576u;
        QTest::newRow("18") << 18 << 33023u;
        QTest::newRow("25") << 25 << 12583104u;
    }
    void markerColours() {
        QFETCH(int, line);
        QFETCH(quint32, stored);
        const QColor expected(int(stored & 0xff), int((stored >> 8) & 0xff), int(stored >> 16));
        QCOMPARE(QColor(image(QString("line.%1").arg(line)).pixel(4, 12)), expected);
        const QColor grey(image(QString("line.%1").arg(line + 25)).pixel(4, 12));
        QVERIFY(std::abs(grey.red() - grey.green()) < 8 && std::abs(grey.blue() - grey.green()) < 16);
        QVERIFY(grey != QColor(192, 192, 192)); // the marker list's mask colour
    }
};

VELORA_TEST_MAIN(TestArt)
#include "test_art.moc"
