#include "art/art.h"
#include "art/palette.h"
#include "gamefixture.h"
#include "spin/reeldata.h"
#include "watchdog.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QPainter>
#include <QRegularExpression>
#include <QSet>
#include <QSvgRenderer>
#include <QTest>

using namespace velora;

namespace {

QImage render(const QByteArray& svg, QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    QSvgRenderer r(svg);
    QPainter p(&img);
    r.render(&p);
    return img;
}

double stopFraction(int stop) {
    return (stop - 1) / 22.0 + 0.01;
}

QColor opaque(QRgb premultiplied) {
    const QColor c = QColor::fromRgba(qUnpremultiply(premultiplied));
    return QColor(c.red(), c.green(), c.blue());
}

// The pictures whose text is a caption: the buttons, headings, banners and the cabinet's headings.
QStringList captionPictures() {
    QStringList files =
        QDir(VELORA_ART_DIR)
            .entryList({"btn-*.svg", "head-*.svg", "gamble-*.svg", "about-play.svg", "background.svg"});
    files.removeAll("gamble-panel.svg"); // its one line of small print is no caption
    return files;
}

} // namespace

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

    // Each caption against what lies behind it: the picture drawn without any of its text (so a caption's
    // dark rim counts for nothing), compared pixel by pixel over the inside of the caption's letters.
    void captionsStandOut_data() {
        QTest::addColumn<QString>("file");
        for (const QString& f : captionPictures())
            QTest::newRow(qPrintable(f)) << f;
        QVERIFY(captionPictures().size() > 25);
    }
    void captionsStandOut() {
        QFETCH(QString, file);
        QFile in(QString(VELORA_ART_DIR) + "/" + file);
        QVERIFY(in.open(QIODevice::ReadOnly));
        const QString svg = QString::fromUtf8(in.readAll());
        const QSize size = QSvgRenderer(svg.toUtf8()).defaultSize();
        static const QRegularExpression textElement("<text\\b[^>]*>[^<]*</text>");
        static const QRegularExpression paint("\\s(fill|stroke|stroke-width|fill-opacity)=\"[^\"]*\"");
        QList<QRegularExpressionMatch> texts;
        for (auto it = textElement.globalMatch(svg); it.hasNext();)
            texts << it.next();
        QVERIFY(!texts.isEmpty());
        QString bare = svg;
        for (auto t = texts.crbegin(); t != texts.crend(); ++t)
            bare.remove(t->capturedStart(), t->capturedLength());
        const QImage behind = render(bare.toUtf8(), size);
        const QImage shown = render(svg.toUtf8(), size);
        const QString head = svg.left(svg.indexOf('>') + 1);

        for (int i = 0; i < texts.size(); ++i) {
            const QString element = texts[i].captured();
            const QString content = element.mid(element.indexOf('>') + 1);
            // A copy drawn under the next one with a stroke is the caption's rim, not a caption.
            if (i + 1 < texts.size() && texts[i + 1].captured().endsWith(">" + content)) continue;
            // The letters in black, and the caption's own outline, if it has one, in white over them: what
            // stays black is where the caption's fill shows.
            static const QRegularExpression strokeWidth("stroke-width=\"([^\"]*)\"");
            const QRegularExpressionMatch outline = strokeWidth.match(element);
            QString solid = element;
            solid.replace(paint, "");
            solid.replace("<text", QString("<text fill=\"#000000\" stroke=\"%1\" stroke-width=\"%2\"")
                                       .arg(outline.hasMatch() ? "#ffffff" : "none")
                                       .arg(outline.hasMatch() ? outline.captured(1) : "0"));
            const QImage letters = render((head + solid + "</svg>").toUtf8(), size);
            double worst = 21;
            QPoint where;
            int inside = 0;
            for (int y = 0; y < size.height(); ++y)
                for (int x = 0; x < size.width(); ++x) {
                    if (letters.pixel(x, y) != qRgba(0, 0, 0, 255)) continue;
                    ++inside;
                    const double r =
                        art::contrastRatio(opaque(shown.pixel(x, y)), opaque(behind.pixel(x, y)));
                    if (r < worst) {
                        worst = r;
                        where = QPoint(x, y);
                    }
                }
            QVERIFY2(inside > 0, qPrintable(content));
            QVERIFY2(worst >= 4.5, qPrintable(QString("%1: %2 at %3,%4 (text %5 on %6)")
                                                  .arg(content)
                                                  .arg(worst, 0, 'f', 2)
                                                  .arg(where.x())
                                                  .arg(where.y())
                                                  .arg(opaque(shown.pixel(where)).name(),
                                                       opaque(behind.pixel(where)).name())));
        }
    }

    // The result banners over the open panel, as the player sees them after a bet: where a banner's picture
    // is transparent (around its rounded ends) the panel shows through, and the banner itself is drawn.
    void bannersShowThePanelBehindThem_data() {
        QTest::addColumn<double>("card"); // the fraction that draws the card of a red bet
        QTest::addColumn<bool>("won");
        QTest::newRow("YOU WIN!") << 0.1 << true;  // hearts
        QTest::newRow("YOU LOSE") << 0.3 << false; // clubs
    }
    void bannersShowThePanelBehindThem() {
        QFETCH(double, card);
        QFETCH(bool, won);
        test::GameFixture f;
        // Three money symbols on the middle row: a win to gamble.
        f.fakes.random.script = {stopFraction(21),
                                 stopFraction(20),
                                 stopFraction(16),
                                 stopFraction(17),
                                 stopFraction(7),
                                 0.0,
                                 card};
        f.fakes.random.fallback = [] { return 0.0; };
        Vel& v = f.start({{"bank", "1000"}});
        v.buttons.play[1]->press();
        QVERIFY(v.buttons.doublebutton->isEnabled());
        v.buttons.doublebutton->press();
        GamblePanel& g = v.gamble;
        VImage* banner = won ? g.gamblewin : g.gamblelose;
        int looked = 0;
        auto look = [&] {
            ++looked;
            const QImage shown = g.pandouble->grab().toImage();
            banner->hide();
            const QImage behind = g.pandouble->grab().toImage();
            banner->show();
            const QRect r = banner->geometry();
            for (QPoint corner : {r.topLeft(), r.topRight(), r.bottomLeft(), r.bottomRight()})
                QVERIFY2(shown.pixel(corner) == behind.pixel(corner),
                         qPrintable(QString("at %1,%2: %3 over the panel's %4")
                                        .arg(corner.x())
                                        .arg(corner.y())
                                        .arg(QColor(shown.pixel(corner)).name(),
                                             QColor(behind.pixel(corner)).name())));
            QVERIFY(shown.pixel(r.center()) != behind.pixel(r.center()));
        };
        // A lost bet's result stands during the pause that follows its yield, before the panel closes.
        f.fakes.pacer.onYield = [&](int) {
            if (!won && banner->isVisible()) look();
        };
        g.betred->press();
        f.fakes.pacer.onYield = nullptr;
        if (won) look();
        QCOMPARE(looked, 1);
        QCOMPARE(banner->pos(), QPoint(px(700), px(4800)));
    }

    // Each place of the gamble's history row, and the row's caption, lies inside the box the panel draws for
    // them: no part of the box's outline is under one, and the outline surrounds each on all four sides.
    void historyRowSitsInsideItsBox() {
        test::GameFixture f;
        Vel& v = f.build();
        const QImage panel = image("gamble.panel");
        // The outline is gold; the felt and the box's fill are dark green.
        auto outline = [&](QPoint p) { return qRed(panel.pixel(p)) > 60; };
        const QRect felt = panel.rect().adjusted(6, 6, -6, -6); // inside the panel's gold rim
        QList<QWidget*> row = {v.gamble.Lblpasthistory};
        for (int i = 1; i <= 5; ++i)
            row << v.gamble.historypic[i];
        for (QWidget* w : row) {
            const QRect r = w->geometry();
            const QString where = QString("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
            for (int y = r.top(); y <= r.bottom(); ++y)
                for (int x = r.left(); x <= r.right(); ++x)
                    QVERIFY2(!outline({x, y}),
                             qPrintable(where + QString(": outline at %1,%2").arg(x).arg(y)));
            auto reaches = [&](QPoint p, QPoint step) {
                for (; felt.contains(p); p += step)
                    if (outline(p)) return true;
                return false;
            };
            const QPoint c = r.center();
            QVERIFY2(reaches({c.x(), r.top() - 1}, {0, -1}) && reaches({c.x(), r.bottom() + 1}, {0, 1}) &&
                         reaches({r.left() - 1, c.y()}, {-1, 0}) && reaches({r.right() + 1, c.y()}, {1, 0}),
                     qPrintable(where + ": not surrounded"));
        }
    }

    // A history box is smaller than a suit icon: it shows the icon whole, shrunk, so the icon's own dark rim
    // reaches the corners of the box's face, and not the middle of the icon cut out.
    void historyBoxesShowWholeIcons() {
        test::GameFixture f;
        Vel& v = f.build();
        for (int icon = 6; icon <= 9; ++icon) {
            SSCommand* box = v.gamble.historypic[1];
            box->setPicture(v.lists.imagelistcards.picture(icon));
            const QImage shown = box->grab().toImage();
            const QRect face = box->rect().adjusted(2, 2, -2, -2); // inside the bevel
            for (QPoint corner : {face.topLeft(), face.topRight(), face.bottomLeft(), face.bottomRight()})
                QVERIFY2(qGray(shown.pixel(corner)) < 128,
                         qPrintable(QString("icon %1 at %2,%3: %4")
                                        .arg(icon)
                                        .arg(corner.x())
                                        .arg(corner.y())
                                        .arg(QColor(shown.pixel(corner)).name())));
        }
    }

    // Every marker's number against its marker's own fill, the colour behind it.
    void markerNumbersStandOut() {
        for (int i = 1; i <= 50; ++i) {
            const QImage img = image(QString("line.%1").arg(i));
            const QColor fill(img.pixel(4, 12));
            const QColor ink = art::markerInk(fill);
            int inked = 0;
            for (int y = 3; y < 22; ++y)
                for (int x = 3; x < 42; ++x)
                    inked += art::contrastRatio(QColor(img.pixel(x, y)), ink) < 1.1;
            QVERIFY2(inked >= 20,
                     qPrintable(QString("line.%1 shows no number in %2").arg(i).arg(ink.name())));
            QVERIFY2(art::contrastRatio(ink, fill) >= 4.5,
                     qPrintable(QString("line.%1: %2 on %3").arg(i).arg(ink.name(), fill.name())));
        }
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
