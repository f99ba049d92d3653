#pragma once
// Draws the game's pictures from the SVG art. Runs at build time (tools/artbake); the game itself only
// loads the result.

#include "art/art.h"

#include <QImage>
#include <QList>
#include <QString>

namespace velora::art {

struct Painted {
    QString name;
    QImage image;
};

// Every picture the game uses, with its size, in catalog order.
QList<Entry> pictureCatalog();

// Every catalog picture, in catalog order, painted from the <name>.svg files of svgDir. Needs a
// QGuiApplication with the game's fonts registered, as the markers and the pay table carry text.
QList<Painted> paintAll(const QString& svgDir);

} // namespace velora::art
