#include "art/art.h"

#include "art/pack.h"

#include <QFontDatabase>
#include <QHash>
#include <QImage>
#include <QResource>

#include <cstring>
#include <vector>

// The pack velora_artbake paints at build time, linked into the program by assets/.
extern "C" const unsigned char velora_baked_art[];
extern "C" const unsigned char velora_baked_art_end[];

namespace velora::art {
namespace {

struct Slot {
    const pack::Record* record = nullptr;
    QPixmap pixmap; // made at the first request
};

// Filled at the first use and never resized, so the references picture() hands out stay valid.
struct Store {
    QList<Entry> catalog;
    std::vector<Slot> pictures;
    QHash<QString, int> index;
    QHash<QString, QString> families;
};

void loadPack(Store& s);

Store& store() {
    static Store s = [] {
        Store fresh;
        loadPack(fresh);
        return fresh;
    }();
    return s;
}

void loadFonts(Store& s) {
    const struct {
        const char* design;
        const char* files[2];
    } map[] = {{"Comic Sans MS", {"ComicNeue-Regular.otf", "ComicNeue-Bold.otf"}},
               {"MS Sans Serif", {"LiberationSans-Regular.ttf", "LiberationSans-Bold.ttf"}},
               {"Times New Roman", {"LiberationSerif-Regular.ttf", "LiberationSerif-Bold.ttf"}}};
    for (const auto& m : map) {
        for (const char* file : m.files) {
            // The fonts are stored uncompressed, so the font database can read them where they lie.
            const QResource res(QString(":/fonts/") + file);
            const QByteArray data =
                res.compressionAlgorithm() == QResource::NoCompression
                    ? QByteArray::fromRawData(reinterpret_cast<const char*>(res.data()), res.size())
                    : res.uncompressedData();
            const int id = QFontDatabase::addApplicationFontFromData(data);
            const QStringList fams = QFontDatabase::applicationFontFamilies(id);
            if (!fams.isEmpty()) s.families.insert(m.design, fams.first());
        }
    }
}

void loadPack(Store& s) {
    const auto* head = reinterpret_cast<const pack::Header*>(velora_baked_art);
    if (velora_baked_art_end - velora_baked_art < std::ptrdiff_t(sizeof *head) ||
        std::memcmp(head->magic, pack::magic, sizeof pack::magic) != 0)
        qFatal("velora: the picture pack is damaged");
    const auto* records = reinterpret_cast<const pack::Record*>(head + 1);
    s.pictures.resize(head->count);
    for (quint32 i = 0; i < head->count; ++i) {
        const pack::Record& r = records[i];
        const QString name = QString::fromLatin1(r.name, qstrnlen(r.name, sizeof r.name));
        s.catalog.append({name, QSize(int(r.width), int(r.height))});
        s.pictures[i].record = &r;
        s.index.insert(name, int(i));
    }
}

} // namespace

const QList<Entry>& catalog() {
    return store().catalog;
}

void load() {
    Store& s = store();
    if (!s.families.isEmpty()) return;
    loadFonts(s);
}

const QPixmap& picture(const QString& name) {
    static const QPixmap none;
    Store& s = store();
    const auto it = s.index.constFind(name);
    if (it == s.index.constEnd()) return none;
    Slot& slot = s.pictures[*it];
    if (slot.pixmap.isNull()) {
        // The pixmap reads the pack's rows in place: nothing is copied, and only what is drawn is paged in.
        const pack::Record& r = *slot.record;
        QImage img(velora_baked_art + r.offset, int(r.width), int(r.height), qsizetype(r.bytesPerLine),
                   QImage::Format(r.format));
        slot.pixmap = QPixmap::fromImage(std::move(img), Qt::NoOpaqueDetection);
    }
    return slot.pixmap;
}

QIcon windowIcon() {
    return QIcon(picture("icon"));
}

QFont font(const QString& designFamily, qreal pointSize, bool bold) {
    QFont f(store().families.value(designFamily, designFamily));
    f.setPointSizeF(pointSize);
    f.setBold(bold);
    return f;
}

} // namespace velora::art
