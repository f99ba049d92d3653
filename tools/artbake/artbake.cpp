// velora_artbake <out.pack> <svg folder> <font files...>: paints every picture of the catalog and writes
// them, as the game's pixmaps will hold them, into one pack that the build links into the program.
#include "art/pack.h"
#include "art/paint.h"

#include <QFile>
#include <QFontDatabase>
#include <QGuiApplication>
#include <QPixmap>

#include <cstdio>
#include <cstring>

using namespace velora;

int main(int argc, char** argv) {
    // Same pixels whatever the desktop: fonts and pixmaps of the offscreen platform.
    qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    if (argc < 3) {
        std::fprintf(stderr, "usage: velora_artbake <out.pack> <svg folder> <font files...>\n");
        return 2;
    }
    for (int i = 3; i < argc; ++i) {
        if (QFontDatabase::addApplicationFont(QString::fromLocal8Bit(argv[i])) < 0) {
            std::fprintf(stderr, "velora_artbake: cannot load font %s\n", argv[i]);
            return 1;
        }
    }

    const QList<art::Painted> painted = art::paintAll(QString::fromLocal8Bit(argv[2]));
    QList<QImage> images;
    QByteArray records;
    std::uint64_t offset = sizeof(art::pack::Header) + painted.size() * sizeof(art::pack::Record);
    auto align = [](std::uint64_t v) {
        return (v + art::pack::alignment - 1) / art::pack::alignment * art::pack::alignment;
    };
    offset = align(offset);
    for (const art::Painted& p : painted) {
        // The pixmap decides the format (opaque pictures drop their alpha), so the game's own conversion
        // finds nothing to do.
        const QImage img = QPixmap::fromImage(p.image).toImage();
        art::pack::Record r{};
        const QByteArray name = p.name.toLatin1();
        if (img.isNull() || name.size() >= int(sizeof r.name)) {
            std::fprintf(stderr, "velora_artbake: bad picture %s\n", name.constData());
            return 1;
        }
        std::memcpy(r.name, name.constData(), name.size());
        r.width = img.width();
        r.height = img.height();
        r.bytesPerLine = img.bytesPerLine();
        r.format = img.format();
        r.offset = offset;
        offset = align(offset + img.sizeInBytes());
        records.append(reinterpret_cast<const char*>(&r), sizeof r);
        images.append(img);
    }

    QFile out(QString::fromLocal8Bit(argv[1]));
    if (!out.open(QIODevice::WriteOnly | QIODevice::Truncate)) {
        std::fprintf(stderr, "velora_artbake: cannot write %s\n", argv[1]);
        return 1;
    }
    art::pack::Header h{};
    std::memcpy(h.magic, art::pack::magic, sizeof h.magic);
    h.count = painted.size();
    out.write(reinterpret_cast<const char*>(&h), sizeof h);
    out.write(records);
    const auto* rec = reinterpret_cast<const art::pack::Record*>(records.constData());
    for (int i = 0; i < images.size(); ++i) {
        out.write(QByteArray(rec[i].offset - out.pos(), '\0'));
        out.write(reinterpret_cast<const char*>(images[i].constBits()), images[i].sizeInBytes());
    }
    return out.error() == QFileDevice::NoError ? 0 : 1;
}
