/*
 * Paints the game's pictures into QImages, from SVG files and from QPainter drawing.
 * pictureCatalog fixes their names, sizes and order; paintAll collects the images in a hash by
 * name and returns them in that order, so both must spell the names alike. paintAll sets the SVG
 * folder before anything else, since renderSvg reads it, then renders the cell and the symbols
 * once and shares them between the strips, the animation frames and the pay table. The badge
 * frames are painted on a second thread, which is joined before the hash is touched again.
 */
#include "art/paint.h"

#include "art/palette.h"
#include "spin/reeldata.h"

#include <QHash>
#include <QImage>
#include <QPainter>
#include <QPainterPath>
#include <QSvgRenderer>

#include <algorithm>
#include <array>
#include <cmath>
#include <thread>

namespace velora::art {
namespace {

constexpr double pi = 3.14159265358979323846;

// Pictures taken straight from one SVG file each.
struct Plain {
    // Must match a catalog name exactly: paintAll looks up the size by it and files the result
    // under it.
    const char* name;
    // The file's name in the SVG folder, without the .svg that renderSvg adds.
    const char* file;
};
constexpr Plain plainPictures[] = {
    {"background", "background"},     {"icon", "icon"},
    {"btn.line1", "btn-line1"},       {"btn.line5", "btn-line5"},
    {"btn.line10", "btn-line10"},     {"btn.line15", "btn-line15"},
    {"btn.line25", "btn-line25"},     {"btn.bet1", "btn-bet1"},
    {"btn.bet2", "btn-bet2"},         {"btn.bet3", "btn-bet3"},
    {"btn.bet5", "btn-bet5"},         {"btn.bet10", "btn-bet10"},
    {"btn.bet20", "btn-bet20"},       {"btn.autoon", "btn-autoon"},
    {"btn.autooff", "btn-autooff"},   {"btn.coins", "btn-coins"},
    {"btn.notes", "btn-notes"},       {"btn.double", "btn-double"},
    {"btn.takewin", "btn-takewin"},   {"head.lastbet", "head-lastbet"},
    {"head.thiswin", "head-thiswin"}, {"gamble.panel", "gamble-panel"},
    {"card.1", "card-hearts"},        {"card.2", "card-clubs"},
    {"card.3", "card-diamonds"},      {"card.4", "card-spades"},
    {"card.5", "card-joker"},         {"card.6", "suit-hearts"},
    {"card.7", "suit-clubs"},         {"card.8", "suit-diamonds"},
    {"card.9", "suit-spades"},        {"gamble.red", "gamble-red"},
    {"gamble.black", "gamble-black"}, {"gamble.take", "gamble-take"},
    {"gamble.win", "gamble-win"},     {"gamble.lose", "gamble-lose"},
    {"about.small", "about-small"},   {"about.advert", "about-advert"},
    {"about.play", "about-play"},
};

// The fill is needed because a new QImage's pixels are uninitialised, and what is painted later
// blends with them.
QImage blank(QSize size) {
    QImage img(size, QImage::Format_ARGB32_Premultiplied);
    img.fill(Qt::transparent);
    return img;
}

// Shared by all renderSvg calls, including those on the badge thread. paintAll writes it before
// that thread starts, so the thread only reads it.
QString& svgFolder() {
    static QString dir;
    return dir;
}

// The drawing is stretched to fill the given size, so the SVG's proportions should match the
// catalog's. If the file cannot be loaded, the image stays transparent.
QImage renderSvg(const char* file, QSize size) {
    QImage img = blank(size);
    QSvgRenderer svg(QString("%1/%2.svg").arg(svgFolder(), file));
    QPainter p(&img);
    svg.render(&p);
    p.end();
    return img;
}

// Sizes are in pixels, not points, so the text comes out the same whatever the resolution of the
// paint device.
QFont pixelFont(const char* family, int px, bool bold = true) {
    QFont f(family);
    f.setPixelSize(px);
    f.setBold(bold);
    f.setStyleStrategy(QFont::PreferAntialias);
    return f;
}

// Text with a one-pixel contrasting rim, so it reads on any fill.
void rimmedText(QPainter& p, const QRectF& r, int flags, const QString& text, const QColor& fill,
                const QColor& rim) {
    // The rim is the same text drawn at the eight neighbouring offsets, and the fill must come
    // last to cover their middle. The text uses the font already set on the painter, so callers
    // set it first.
    p.setPen(rim);
    for (int dx = -1; dx <= 1; ++dx)
        for (int dy = -1; dy <= 1; ++dy)
            if (dx || dy) p.drawText(r.translated(dx, dy), flags, text);
    p.setPen(fill);
    p.drawText(r, flags, text);
}

// --- symbols and strips -----------------------------------------------------------------------

const char* const symbolFiles[symbolCount] = {"sym-j",        "sym-q",      "sym-k",      "sym-shield",
                                              "sym-flag",     "sym-tophat", "sym-sunset", "sym-money",
                                              "sym-portrait", "sym-statue", "sym-eagle",  "sym-mountain"};

// Filled once by paintAll before any strip, frame or table is made. The symbol is kept apart from
// its cell so that it can be scaled and lit without changing what lies behind it.
struct Symbols {
    QImage cell;                            // the empty cell every symbol stands on
    std::array<QImage, symbolCount> layer;  // the symbol alone, transparent around it
    std::array<QImage, symbolCount> onCell; // what a strip cell shows
};

// The reel number counts from 1, as in the picture names. The catalog lists a reel as 125 by 3625,
// so cellPixels * stripCells has to come to 3625, which is 29 cells of 125.
QImage makeStrip(const Symbols& s, int reel) {
    QImage strip(cellPixels, cellPixels * stripCells, QImage::Format_ARGB32_Premultiplied);
    QPainter p(&strip);
    for (int c = 0; c < stripCells; ++c)
        p.drawImage(0, c * cellPixels, s.onCell[int(cellSymbol(reel, c))]);
    return strip;
}

// --- animation frames -------------------------------------------------------------------------

void sparkle(QPainter& p, QPointF at, double size, double alpha) {
    if (size <= 0.5 || alpha <= 0) return;
    QPainterPath star;
    star.moveTo(at + QPointF(0, -size));
    // The control point of each curve is the star's centre, which pulls the sides inward and
    // leaves four thin points.
    star.quadTo(at, at + QPointF(size, 0));
    star.quadTo(at, at + QPointF(0, size));
    star.quadTo(at, at + QPointF(-size, 0));
    star.quadTo(at, at + QPointF(0, -size));
    QRadialGradient halo(at, size * 1.2);
    halo.setColorAt(0, QColor(255, 255, 220, int(200 * alpha)));
    halo.setColorAt(1, QColor(255, 255, 200, 0));
    p.setPen(Qt::NoPen);
    p.setBrush(halo);
    p.drawEllipse(at, size * 1.2, size * 1.2);
    p.setBrush(QColor(255, 255, 235, int(255 * alpha)));
    p.drawPath(star);
}

// One frame of a glowing, pulsing symbol at phase t in [0, 1): rays turn behind it, a light sweeps over it
// and sparkles circle it; frame t and t + 1 look alike so the cycle loops.
QImage animatedFrame(const Symbols& s, Symbol sym, double t, QColor glow) {
    const QPointF centre(62.5, 62.5);
    // Starts at 0, reaches 1 at t = 0.5 and is back at 0 for t = 1, so the brightness and scale
    // taken from it join up when the cycle restarts.
    const double pulse = 0.5 - 0.5 * std::cos(2 * pi * t); // 0 .. 1 .. 0
    QImage out = s.cell.copy();
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);

    QRadialGradient bloom(centre, 70);
    // The alpha goes from 90 to 220 with the pulse. The outer stop keeps the same colour at alpha
    // 0, so the glow fades out without shifting its hue; glow is a by-value copy, so the caller's
    // colour is unaffected.
    glow.setAlpha(int(90 + 130 * pulse));
    bloom.setColorAt(0, glow);
    glow.setAlpha(0);
    bloom.setColorAt(1, glow);
    p.fillRect(out.rect(), bloom);

    p.save();
    p.translate(centre);
    // The twelve rays stand 30 degrees apart, so one cycle turns them by exactly one gap and the
    // last frame leads back into the first.
    p.rotate(30.0 * t);
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(255, 255, 255, int(60 + 60 * pulse)));
    for (int i = 0; i < 12; ++i) {
        // A ray is 95 long while a corner is about 88 from the centre, so the rays run off the
        // cell and their ends are never seen.
        p.drawPolygon(QPolygonF{QPointF(0, 0), QPointF(-7, -95), QPointF(7, -95)});
        p.rotate(30);
    }
    p.restore();

    QImage layer = s.layer[int(sym)].copy();
    {
        // SourceAtop keeps the layer's own alpha, so the light falls on the symbol and not on the
        // transparent area around it. The inner scope ends this painter before the layer is drawn
        // below.
        QPainter l(&layer);
        l.setCompositionMode(QPainter::CompositionMode_SourceAtop);
        // Moves the band from left of the cell to past its right edge: x is -70 at t = 0 and 62.5,
        // the middle, at t = 0.5.
        const double x = -70 + 265 * t;
        QLinearGradient sweep(QPointF(x - 22, 0), QPointF(x + 22, 30));
        sweep.setColorAt(0, QColor(255, 255, 255, 0));
        sweep.setColorAt(0.5, QColor(255, 255, 255, 150));
        sweep.setColorAt(1, QColor(255, 255, 255, 0));
        l.fillRect(layer.rect(), sweep);
    }
    const double scale = 0.95 + 0.07 * pulse;
    p.save();
    // The pair of translations makes the symbol grow and shrink about the cell's centre instead of
    // its top left corner. The scale runs from 0.95 to 1.02.
    p.translate(centre);
    p.scale(scale, scale);
    p.translate(-centre);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(0, 0, layer);
    p.restore();

    for (int i = 0; i < 4; ++i) {
        // The four sparkles sit a quarter turn apart and make one full turn per cycle.
        const double a = 2 * pi * (t + i / 4.0);
        const QPointF at = centre + QPointF(std::cos(a) * 47, std::sin(a) * 42);
        // Two whole twinkles fit in a cycle, so the loop stays seamless; the 0.37 step keeps the
        // four sparkles from flashing together.
        const double twinkle = 0.5 + 0.5 * std::sin(2 * pi * (2 * t + i * 0.37));
        sparkle(p, at, 5 + 6 * twinkle, 0.55 + 0.45 * twinkle);
    }
    return out;
}

// Badge frame f (0..3) of multiplier m, drawn on plain white: only the badge is not white, and its edge
// is hard so no pale fringe shows when white is keyed out over the wild.
QImage badgeFrame(const QImage& burst, const QImage& disc, int f) {
    // Puts the badge in the upper right of the cell. Both badge images are 64 pixels wide, so
    // drawing them at -32, -32 centres them on this point.
    const QPointF centre(94, 31);
    QImage layer = blank(QSize(cellPixels, cellPixels));
    {
        QPainter p(&layer);
        p.setRenderHint(QPainter::Antialiasing);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        p.translate(centre);
        p.save();
        // The four frames turn the burst by 0, 3.75, 7.5 and 11.25 degrees, and the next step
        // would be 15, which looks like frame 0. The restore below keeps the disc upright.
        p.rotate(3.75 * f); // the burst repeats every 15 degrees
        p.scale(0.9, 0.9);
        p.drawImage(QPointF(-32, -32), burst);
        p.restore();
        // Gives scales of 1, 1.06, 1 and 0.94 for the four frames.
        const double pulse = 1.0 + 0.06 * std::sin(pi / 2 * f);
        p.scale(pulse, pulse);
        p.drawImage(QPointF(-32, -32), disc);
    }
    const QRgb rim = qRgb(90, 26, 0);
    QImage out(layer.size(), QImage::Format_RGB32);
    for (int y = 0; y < layer.height(); ++y) {
        const QRgb* src = reinterpret_cast<const QRgb*>(layer.constScanLine(y));
        QRgb* dst = reinterpret_cast<QRgb*>(out.scanLine(y));
        for (int x = 0; x < layer.width(); ++x) {
            const int a = qAlpha(src[x]);
            // Each pixel becomes either key white or fully opaque, with the cut at alpha 110; a
            // half-transparent edge would otherwise blend with white and survive the keying.
            if (a < 110) {
                dst[x] = qRgb(255, 255, 255);
                continue;
            }
            // Premultiplied source over the rim colour: edge pixels darken instead of paling.
            int r = qRed(src[x]) + (255 - a) * qRed(rim) / 255;
            // A white edge pixel with a = 128 holds 128 in each channel and comes out as 172, 140,
            // 128.
            int g = qGreen(src[x]) + (255 - a) * qGreen(rim) / 255;
            int b = qBlue(src[x]) + (255 - a) * qBlue(rim) / 255;
            // Pure white is the key colour, so a white pixel inside the badge is lowered to 254 to
            // keep it from being keyed out.
            if (r >= 255 && g >= 255 && b >= 255) r = g = b = 254;
            dst[x] = qRgb(qMin(r, 255), qMin(g, 255), qMin(b, 255));
        }
    }
    return out;
}

// The plain highlight: a light-blue glow with a bright frame, translucent, so the matched symbol beneath it
// stays readable while it blinks.
QImage lightBlueCell() {
    QImage out(cellPixels, cellPixels, QImage::Format_ARGB32_Premultiplied);
    out.fill(Qt::transparent);
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    // The radius of 88 about reaches the corners, so the glow is faint over the symbol and
    // strongest there.
    QRadialGradient g(QPointF(62.5, 62.5), 88);
    g.setColorAt(0, QColor(226, 244, 255, 40));
    g.setColorAt(0.7, QColor(150, 206, 245, 70));
    g.setColorAt(1, QColor(90, 180, 255, 150));
    p.fillRect(out.rect(), g);
    p.setPen(QPen(QColor(120, 220, 255), 5));
    // Insetting by half the pen's width keeps the whole 5-pixel frame inside the cell. The white
    // line below covers pixels 5 to 7 and so lies directly against it.
    p.drawRoundedRect(QRectF(2.5, 2.5, cellPixels - 5, cellPixels - 5), 10, 10);
    p.setPen(QPen(QColor(255, 255, 255, 220), 2));
    p.drawRoundedRect(QRectF(6, 6, cellPixels - 12, cellPixels - 12), 8, 8);
    return out;
}

// --- line markers -----------------------------------------------------------------------------

QImage marker(int line, bool played) {
    const QColor fill = played ? paylineColour(line) : unplayedMarkerFill();
    QImage out(45, 25, QImage::Format_RGB32);
    QPainter p(&out);
    // The dark fill stays visible as a one-pixel border, since the coloured area starts at 1, 1.
    // The lighter and darker strips that follow give the marker a raised look.
    p.fillRect(out.rect(), QColor(16, 8, 30));
    p.fillRect(1, 1, 43, 23, fill);
    p.fillRect(1, 1, 43, 2, fill.lighter(150));
    p.fillRect(1, 22, 43, 2, fill.darker(160));
    p.setRenderHint(QPainter::TextAntialiasing);
    p.setFont(pixelFont("Liberation Sans", 17));
    // The number keeps to its own colour on the marker's: black or white by the fill, with no rim that
    // would stand between the two.
    p.setPen(markerInk(fill));
    p.drawText(QRectF(0, 0, 45, 25), Qt::AlignCenter, QString::number(line));
    return out;
}

// --- pay table --------------------------------------------------------------------------------

QImage payTable(const Symbols& s) {
    QImage out = renderSvg("paytable", QSize(500, 378));
    QPainter p(&out);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    const QColor gold(255, 214, 60), white(255, 255, 255), ink(20, 6, 40);

    // Takes the symbol without its cell, scaled to the rectangle, so the table's own background
    // shows around it.
    auto symbolAt = [&](Symbol sym, const QRectF& r) { p.drawImage(r, s.layer[int(sym)]); };
    auto text = [&](const QRectF& r, int flags, const QString& t, int px, const QColor& c) {
        p.setFont(pixelFont("Liberation Sans", px));
        rimmedText(p, r, flags, t, c, ink);
    };

    symbolAt(Symbol::Eagle, QRectF(12, 36, 80, 80));
    text(QRectF(96, 36, 146, 18), Qt::AlignLeft | Qt::AlignVCenter, "WILD", 15, gold);
    p.setFont(pixelFont("Liberation Sans", 10));
    p.setPen(white);
    p.drawText(QRectF(96, 55, 146, 64), Qt::AlignLeft | Qt::TextWordWrap,
               "Stands for every symbol except the SCATTER. A wild that lands is held for the next spin, "
               "free spins included.");

    symbolAt(Symbol::Mountain, QRectF(258, 36, 80, 80));
    text(QRectF(342, 34, 146, 16), Qt::AlignLeft | Qt::AlignVCenter, "FREE SPINS", 13, gold);
    QString spins;
    // Three, four and five scatters give 10, 20 and 30 spins. These numbers come from the formula
    // here, while the pays further down are read from scatterFactor and payFactor.
    for (int n = 3; n <= 5; ++n)
        spins += QString("%1 = %2   ").arg(n).arg(10 * (n - 2));
    text(QRectF(342, 50, 150, 16), Qt::AlignLeft | Qt::AlignVCenter, spins.trimmed(), 12, white);
    text(QRectF(342, 68, 150, 16), Qt::AlignLeft | Qt::AlignVCenter, "SCATTER PAYS x STAKE", 11, gold);
    for (int n = 2; n <= 5; ++n) {
        // Fills a grid of two columns: 2 and 3 on the first row, 4 and 5 on the second, so n = 5
        // lands at 414, 100.
        const QRectF r(342 + ((n - 2) % 2) * 72, 84 + ((n - 2) / 2) * 16, 72, 16);
        text(r, Qt::AlignLeft | Qt::AlignVCenter, QString("%1 = x%2").arg(n).arg(scatterFactor(n)), 12,
             white);
    }

    // Line symbols, dearest first.
    std::array<Symbol, lineSymbolCount> order{};
    // Relies on the line symbols being the first lineSymbolCount values of Symbol.
    for (int i = 0; i < lineSymbolCount; ++i)
        order[i] = Symbol(i);
    // Ordered by the pay for five of a kind; the stable sort leaves symbols with equal pay in
    // their enum order.
    std::stable_sort(order.begin(), order.end(),
                     [](Symbol a, Symbol b) { return payFactor(a, 5) > payFactor(b, 5); });
    const double colW = 484.0 / 5;
    for (int i = 0; i < lineSymbolCount; ++i) {
        // Five symbols to a row: i = 7 falls in column 2 of the second row, at x = 201.6, y = 239.
        const double x = 8 + (i % 5) * colW, y = 131 + (i / 5) * 108;
        symbolAt(order[i], QRectF(x + (colW - 54) / 2, y, 54, 54));
        int row = 0;
        for (int n = 5; n >= 2; --n) {
            const int pay = payFactor(order[i], n);
            // Counts that pay nothing are skipped without advancing row, so the list has no gaps.
            // Even four lines end 105.5 below y, within the 108 between rows.
            if (pay == 0) continue;
            const QRectF r(x + 10, y + 55 + row * 12.5, colW - 20, 13);
            text(r, Qt::AlignLeft | Qt::AlignVCenter, QString("%1").arg(n), 11, gold);
            text(r, Qt::AlignRight | Qt::AlignVCenter, QString::number(pay), 11, white);
            ++row;
        }
    }
    p.setFont(pixelFont("Liberation Sans", 10));
    p.setPen(QColor(255, 242, 160));
    p.drawText(QRectF(12, 350, 280, 24), Qt::AlignLeft | Qt::AlignVCenter | Qt::TextWordWrap,
               "Line pays are per credit bet per line, left to right from the first reel.");
    return out;
}

} // namespace

// The order here is the order of paintAll's result. A name listed here that paintAll does not
// paint comes back with a null image.
QList<Entry> pictureCatalog() {
    QList<Entry> c;
    auto add = [&c](const QString& n, int w, int h) { c.append({n, QSize(w, h)}); };
    add("background", 811, 602);
    add("icon", 32, 32);
    for (int s = 0; s < symbolCount; ++s)
        add(QString("sym.") + symbolName(Symbol(s)), 125, 125);
    for (int r = 1; r <= 5; ++r)
        add(QString("reel%1").arg(r), 125, 3625);
    for (int i = 1; i <= 12; ++i)
        add(QString("il1.%1").arg(i), 125, 125);
    for (int i = 1; i <= 24; ++i)
        add(QString("il2.%1").arg(i), 125, 125);
    // Holds the played markers 1 to 25 and then the unplayed ones 26 to 50, which fits paintAll
    // only while paylineCount is 25.
    for (int i = 1; i <= 50; ++i)
        add(QString("line.%1").arg(i), 45, 25);
    for (const char* b : {"line1", "line5", "line10", "line15", "line25", "bet1", "bet2", "bet3", "bet5",
                          "bet10", "bet20", "autoon", "autooff", "coins", "notes"})
        add(QString("btn.") + b, 90, 40);
    add("btn.double", 90, 80);
    add("btn.takewin", 160, 40);
    add("head.lastbet", 121, 23);
    add("head.thiswin", 125, 23);
    add("gamble.panel", 254, 350);
    for (int i = 1; i <= 5; ++i)
        add(QString("card.%1").arg(i), 100, 153);
    for (int i = 6; i <= 9; ++i)
        add(QString("card.%1").arg(i), 50, 50);
    add("gamble.red", 64, 26);
    add("gamble.black", 64, 26);
    add("gamble.take", 100, 26);
    add("gamble.win", 150, 30);
    add("gamble.lose", 150, 30);
    add("about.small", 35, 35);
    add("about.advert", 370, 150);
    add("about.play", 370, 150);
    add("paytable", 500, 378);
    return c;
}

QList<Painted> paintAll(const QString& svgDir) {
    // Has to come before the first renderSvg call.
    svgFolder() = svgDir;
    QHash<QString, QImage> out;
    auto sizeOf = [](const char* name) {
        for (const Entry& e : pictureCatalog())
            if (e.name == QLatin1String(name)) return e.size;
        // An unknown name yields an invalid size, and so a null image.
        return QSize();
    };
    for (const Plain& e : plainPictures)
        out.insert(e.name, renderSvg(e.file, sizeOf(e.name)));

    Symbols sym;
    sym.cell = renderSvg("cell", QSize(cellPixels, cellPixels));
    for (int i = 0; i < symbolCount; ++i) {
        sym.layer[i] = renderSvg(symbolFiles[i], QSize(cellPixels, cellPixels));
        QImage c = sym.cell.copy();
        QPainter p(&c);
        p.drawImage(0, 0, sym.layer[i]);
        // Ends painting before c is stored, as copying a QImage that is still being painted makes
        // a deep copy instead of sharing its pixels.
        p.end();
        sym.onCell[i] = c;
        out.insert(QString("sym.") + symbolName(Symbol(i)), c);
    }
    for (int r = 1; r <= reelCount; ++r)
        out.insert(QString("reel%1").arg(r), makeStrip(sym, r));
    for (int n = 1; n <= paylineCount; ++n) {
        out.insert(QString("line.%1").arg(n), marker(n, true));
        out.insert(QString("line.%1").arg(n + paylineCount), marker(n, false));
    }

    out.insert("il1.12", lightBlueCell());
    out.insert("paytable", payTable(sym));
    // Frames 1..10 make the scatter's loop; frame 11 is never shown and sits half a step in.
    for (int i = 1; i <= 11; ++i) {
        // Frame 10 is at t = 0.9, one step short of 1, so returning to frame 1 does not show the
        // same phase twice.
        const double t = i <= 10 ? (i - 1) / 10.0 : 0.05;
        out.insert(QString("il1.%1").arg(i), animatedFrame(sym, Symbol::Mountain, t, QColor(80, 200, 255)));
    }
    for (int i = 1; i <= 8; ++i)
        out.insert(QString("il2.%1").arg(i),
                   animatedFrame(sym, Symbol::Eagle, (i - 1) / 8.0, QColor(255, 170, 30)));
    // The badges' text outlines depend on what the thread's font cache already holds; a thread of their
    // own gives them the fresh cache they were drawn (and checked) with.
    std::thread([&out] {
        // The thread writes to out directly; no lock is needed because the caller waits in join
        // meanwhile.
        const QImage burst = renderSvg("badge-burst", QSize(64, 64));
        const char* const discFiles[4] = {"badge-x2", "badge-x3", "badge-x5", "badge-x10"};
        for (int m = 0; m < 4; ++m) {
            // Each multiplier takes four numbers in a row from il2.9 on, after the eight wild
            // frames: m = 2, f = 1 is il2.18, the second x5 frame.
            const QImage disc = renderSvg(discFiles[m], QSize(64, 64));
            for (int f = 0; f < 4; ++f)
                out.insert(QString("il2.%1").arg(9 + 4 * m + f), badgeFrame(burst, disc, f));
        }
    }).join();

    // Walks the catalog and not the hash, whose order is arbitrary.
    QList<Painted> all;
    for (const Entry& e : pictureCatalog())
        all.append({e.name, out.value(e.name)});
    return all;
}

} // namespace velora::art
