#pragma once
// The game's pictures. Everything is painted from the SVG art (and composed, for reel strips, numbered
// markers and badge frames) at build time and linked into the program as pixmap rows; nothing is rendered
// while the game runs.

#include <QFont>
#include <QIcon>
#include <QList>
#include <QPixmap>
#include <QSize>
#include <QString>

namespace velora::art {

struct Entry {
    QString name;
    QSize size;
};

// Registers the embedded fonts. Call once, after the application object exists.
void load();

// Every picture the game uses, with its size in pixels.
const QList<Entry>& catalog();

// A picture by catalog name; a null pixmap for an unknown name.
const QPixmap& picture(const QString& name);

QIcon windowIcon();

// Embedded stand-ins for the layout's fonts: "Comic Sans MS", "MS Sans Serif", "Times New Roman".
QFont font(const QString& designFamily, qreal pointSize, bool bold);

} // namespace velora::art
