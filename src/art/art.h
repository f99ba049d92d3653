#pragma once
// The game's pictures. Everything is rendered from the embedded SVG art (and composed, for reel strips,
// numbered markers and badge frames) once, at load(), and cached; nothing is rendered per frame.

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

// Registers the embedded fonts and renders every picture. Call once, after the application object exists.
void load();

// Every picture the game uses, with its size in pixels.
const QList<Entry>& catalog();

// A picture by catalog name; a null pixmap for an unknown name.
const QPixmap& picture(const QString& name);

QIcon windowIcon();

// Embedded stand-ins for the layout's fonts: "Comic Sans MS", "MS Sans Serif", "Times New Roman".
QFont font(const QString& designFamily, qreal pointSize, bool bold);

} // namespace velora::art
