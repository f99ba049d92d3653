#include "art/art.h"

#include <QFontDatabase>
#include <QHash>
#include <QPainter>

namespace velora::art {
namespace {

QList<Entry> makeCatalog() {
    QList<Entry> c;
    auto add = [&c](const QString& n, int w, int h) { c.append({n, QSize(w, h)}); };
    add("background", 811, 602);
    add("icon", 32, 32);
    for (const char* s : {"J", "Q", "K", "shield", "flag", "tophat", "sunset", "money", "portrait", "statue",
                          "eagle", "mountain"})
        add(QString("sym.") + s, 125, 125);
    for (int r = 1; r <= 5; ++r)
        add(QString("reel%1").arg(r), 125, 3625);
    for (int i = 1; i <= 12; ++i)
        add(QString("il1.%1").arg(i), 125, 125);
    for (int i = 1; i <= 24; ++i)
        add(QString("il2.%1").arg(i), 125, 125);
    for (int i = 1; i <= 50; ++i)
        add(QString("line.%1").arg(i), 45, 25);
    for (const char* b : {"line1", "line5", "line10", "line15", "line25", "bet1", "bet2", "bet3", "bet5", "bet10",
                          "bet20", "autoon", "autooff", "coins", "notes"})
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

QHash<QString, QPixmap>& cache() {
    static QHash<QString, QPixmap> c;
    return c;
}

QHash<QString, QString>& families() {
    static QHash<QString, QString> f;
    return f;
}

QPixmap placeholder(const Entry& e) {
    QPixmap p(e.size);
    p.fill(QColor::fromHsv(int(qHash(e.name) % 360), 160, 200));
    QPainter g(&p);
    g.setPen(Qt::black);
    g.drawRect(0, 0, e.size.width() - 1, e.size.height() - 1);
    g.drawText(p.rect(), Qt::AlignCenter | Qt::TextWordWrap, e.name);
    return p;
}

void loadFonts() {
    const struct {
        const char* design;
        const char* files[2];
    } map[] = {{"Comic Sans MS", {"ComicNeue-Regular.otf", "ComicNeue-Bold.otf"}},
               {"MS Sans Serif", {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"}},
               {"Times New Roman", {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"}}};
    for (const auto& m : map) {
        for (const char* file : m.files) {
            const int id = QFontDatabase::addApplicationFont(QString(":/fonts/") + file);
            const QStringList fams = QFontDatabase::applicationFontFamilies(id);
            if (!fams.isEmpty())
                families().insert(m.design, fams.first());
        }
    }
}

} // namespace

const QList<Entry>& catalog() {
    static const QList<Entry> c = makeCatalog();
    return c;
}

void load() {
    if (!cache().isEmpty())
        return;
    loadFonts();
    for (const Entry& e : catalog())
        cache().insert(e.name, placeholder(e));
}

const QPixmap& picture(const QString& name) {
    static const QPixmap none;
    auto it = cache().constFind(name);
    return it == cache().constEnd() ? none : *it;
}

QIcon windowIcon() { return QIcon(picture("icon")); }

QFont font(const QString& designFamily, qreal pointSize, bool bold) {
    QFont f(families().value(designFamily, designFamily));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace velora::art
