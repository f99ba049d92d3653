// velora_contactsheet <sheet.png> [<window.png>]: every catalog picture at its size with its name, and
// optionally the pictures placed as the game window places them.
// velora_contactsheet --raw <dir>: every picture's pixels as its pixmap holds them, one <name>.raw file each
// (format, width, height, then the rows), to compare two builds of the art byte for byte.
#include "art/art.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QGuiApplication>
#include <QImage>
#include <QPainter>
#include <QTextStream>

#include <algorithm>

using namespace velora;

namespace {

// Places everything first and paints second, because the image's height is known only once the
// last picture has its place. The reels are set aside on the way and fill one row at the bottom.
QImage sheet() {
    const int width = 1400, gap = 12, label = 16;
    // Reels last, side by side; everything else flows in rows.
    int x = gap, y = gap, rowH = 0;
    QList<QPair<QPoint, art::Entry>> places;
    QList<art::Entry> reels;
    for (const art::Entry& e : art::catalog()) {
        if (e.name.startsWith("reel")) {
            reels.append(e);
            continue;
        }
        // Wraps when the right edge would pass 1388. The background runs from x = 12 to 823 and
        // the icon starts at 835; three symbols still fit after it, but a fourth would run from
        // 1318 to 1443, so it opens the next row at y = 12 + 602 + 16 + 12 = 642.
        if (x + e.size.width() > width - gap) {
            x = gap;
            y += rowH + label + gap;
            rowH = 0;
        }
        places.append({QPoint(x, y), e});
        // A narrow picture still reserves 60 pixels to leave room for its name: the 32-pixel icon
        // moves x on by 72.
        x += std::max(e.size.width(), 60) + gap;
        rowH = std::max(rowH, e.size.height());
    }
    y += rowH + label + gap;
    x = gap;
    for (const art::Entry& e : reels) {
        places.append({QPoint(x, y), e});
        x += e.size.width() + gap;
        rowH = e.size.height();
    }
    y += rowH + label + gap;

    QImage img(width, y, QImage::Format_RGB32);
    img.fill(QColor(48, 48, 56));
    QPainter p(&img);
    p.setFont(art::font("MS Sans Serif", 8, false));
    for (const auto& [at, e] : places) {
        const QPixmap& pic = art::picture(e.name);
        p.drawPixmap(at, pic);
        // The name turns red when the pixmap's size differs from the catalog's, as it does for a
        // null pixmap.
        p.setPen(pic.size() == e.size ? QColor(230, 230, 230) : QColor(255, 80, 80));
        p.drawText(at + QPoint(0, e.size.height() + 12), e.name);
    }
    return img;
}

// The pictures where the game window shows them (positions in pixels), reels at their first stop.
QImage window() {
    QImage img(811, 602, QImage::Format_RGB32);
    QPainter p(&img);
    p.drawPixmap(0, 0, art::picture("background"));
    const int reelX[5] = {67, 203, 339, 475, 610};
    for (int r = 0; r < 5; ++r) {
        // The clip leaves three cells of 125 pixels in view; without it the much taller strip
        // would paint over the window above and below.
        p.setClipRect(reelX[r], 68, 125, 375);
        // The strip moves up by r + 3 cells, so the first reel shows its cells 3 to 5 and the
        // fifth its cells 7 to 9, counted from 0.
        p.drawPixmap(reelX[r], 68 - 125 * (r + 3), art::picture(QString("reel%1").arg(r + 1)));
        p.setClipping(false);
    }
    const int leftTops[13] = {4, 6, 2, 12, 8, 10, 1, 11, 9, 13, 3, 7, 5};
    const int rightTops[13] = {25, 14, 18, 15, 22, 21, 26, 20, 23, 17, 16, 19, 24};
    for (int i = 0; i < 13; ++i) {
        const int top = 48 + 32 * i;
        const int l = leftTops[i], r = rightTops[i] == 26 ? 1 : rightTops[i];
        p.drawPixmap(9, top, art::picture(QString("line.%1").arg(l <= 15 ? l : l + 25)));
        p.drawPixmap(743, top, art::picture(QString("line.%1").arg(r <= 15 ? r : r + 25)));
    }
    const char* row1[] = {"btn.line1",  "btn.line5",  "btn.line10", "btn.line15",
                          "btn.line25", "btn.autoon", "btn.coins"};
    const char* row2[] = {"btn.bet1",  "btn.bet2",  "btn.bet3", "btn.bet5",
                          "btn.bet10", "btn.bet20", "btn.notes"};
    for (int i = 0; i < 7; ++i) {
        p.drawPixmap(39 + 90 * i, 466, art::picture(row1[i]));
        p.drawPixmap(39 + 90 * i, 506, art::picture(row2[i]));
    }
    p.drawPixmap(669, 466, art::picture("btn.double"));
    p.drawPixmap(474, 11, art::picture("head.lastbet"));
    auto label = [&](int x, int y, const QString& t, const QFont& f, QColor c) {
        p.setFont(f);
        p.setPen(c);
        p.drawText(QRect(x, y, 200, 40), Qt::AlignLeft | Qt::AlignTop, t);
    };
    label(107, 30, "1000", art::font("Comic Sans MS", 14.25, true), Qt::yellow);
    label(227, 10, "$ 10.00", art::font("MS Sans Serif", 9.75, true), Qt::white);
    label(327, 28, "250", art::font("Comic Sans MS", 14.25, true), Qt::yellow);
    label(387, 10, "$ 2.50", art::font("MS Sans Serif", 9.75, true), Qt::white);
    label(492, 33, "25", art::font("MS Sans Serif", 13.5, true), Qt::yellow);
    // A winning line's highlight and the gamble panel, to judge them in place.
    p.drawPixmap(203, 68 + 125, art::picture("il2.1"));
    p.drawPixmap(339, 68 + 125, art::picture("il1.3"));
    return img;
}

bool writeRaw(const QString& dir) {
    QDir().mkpath(dir);
    for (const art::Entry& e : art::catalog()) {
        const QImage img = art::picture(e.name).toImage();
        QFile f(dir + "/" + e.name + ".raw");
        if (!f.open(QIODevice::WriteOnly)) return false;
        const qint32 head[3] = {qint32(img.format()), img.width(), img.height()};
        f.write(reinterpret_cast<const char*>(head), sizeof head);
        // Rows are written one by one at their exact pixel width, so scanline padding stays out of
        // the comparison. A marker 45 pixels wide at 32 bits gives 180 bytes a row.
        for (int y = 0; y < img.height(); ++y)
            f.write(reinterpret_cast<const char*>(img.constScanLine(y)), img.width() * img.depth() / 8);
    }
    return true;
}

} // namespace

int main(int argc, char** argv) {
    QGuiApplication app(argc, argv);
    if (argc < 2) {
        QTextStream(stderr) << "usage: velora_contactsheet <sheet.png> [<window.png>]\n";
        return 2;
    }
    QElapsedTimer clock;
    clock.start();
    art::load();
    QTextStream(stdout) << "art::load() took " << clock.elapsed() << " ms\n";
    if (QLatin1String(argv[1]) == QLatin1String("--raw")) return argc > 2 && writeRaw(argv[2]) ? 0 : 1;
    // The sheet is saved first, so a failure here also skips the window picture.
    if (!sheet().save(QString::fromLocal8Bit(argv[1]))) return 1;
    if (argc > 2 && !window().save(QString::fromLocal8Bit(argv[2]))) return 1;
    return 0;
}
