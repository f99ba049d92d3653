#pragma once
// The game's own controls: the 3-D picture button and caption panel, frame and option button, labels and
// images drawn on their container, picture boxes, and image lists. Positions and sizes are given in twips
// (15 twips to a pixel at the only density the game runs on).

#include <QAbstractButton>
#include <QColor>
#include <QFrame>
#include <QGroupBox>
#include <QLabel>
#include <QList>
#include <QPixmap>
#include <QRadioButton>
#include <QWidget>

#include <functional>

namespace velora {

constexpr int twipsPerPixel = 15;
inline int px(int twips) {
    return (twips >= 0 ? twips + 7 : twips - 7) / twipsPerPixel;
}
void placeTwips(QWidget* w, int left, int top, int width, int height);
// A window caption that shows `text` as it is written (the toolkit would hide a "[*]" in it).
QString literalWindowTitle(const QString& text);

// A picture button with a bevel. Pressing it from code (press()) runs its Click handlers at once and to their
// end, also when the button is disabled or hidden; disabling or hiding it only stops the player's clicks. It
// never acts on the space bar, Enter or Return by itself: the window's key handling decides what they do.
class SSCommand : public QAbstractButton {
    Q_OBJECT
  public:
    explicit SSCommand(QWidget* parent = nullptr);
    void setPicture(const QPixmap& pixmap);
    const QPixmap& picture() const { return pic; }
    void setCaption(const QString& caption) { setText(caption); }
    void setCaptionColor(const QColor& c);
    void press() { emit Click(); }
    // A button used only to hold a picture keeps its full colour while disabled.
    void setDimWhenDisabled(bool on) { dimWhenDisabled = on; }
    // A picture larger than the button's face is shrunk to fit it, keeping its shape, instead of cut off.
    void setFitPicture(bool on) {
        fitPicture = on;
        update();
    }
    QSize sizeHint() const override;

  signals:
    void Click();

  protected:
    void paintEvent(QPaintEvent*) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

  private:
    QPixmap pic;
    QColor captionColor = Qt::black;
    bool dimWhenDisabled = true;
    bool fitPicture = false;
};

// A caption panel with a bevel (the "Not enough credit !" panel, options window panels).
class SSPanel : public QFrame {
    Q_OBJECT
  public:
    explicit SSPanel(QWidget* parent = nullptr);
    void setCaption(const QString& c);
    QString caption() const { return text; }
    void setColors(const QColor& fore, const QColor& back);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QString text;
    QColor fore = Qt::black, back = QColor(192, 192, 192);
};

class SSFrame : public QGroupBox {
    Q_OBJECT
  public:
    using QGroupBox::QGroupBox;
};

// An option button whose Click also fires when code selects it.
class SSOption : public QRadioButton {
    Q_OBJECT
  public:
    explicit SSOption(QWidget* parent = nullptr);
    void setValue(bool on);
    bool value() const { return isChecked(); }
    // A caption shown as it is written: an "&" in it is an "&", never a keyboard shortcut.
    void setCaption(const QString& c);
    QString caption() const;

  signals:
    void Click();
};

// A label drawn on its container: transparent, with an optional auto-size that fits the box to its text
// (the left edge stays put).
class VLabel : public QLabel {
    Q_OBJECT
  public:
    explicit VLabel(QWidget* parent = nullptr);
    void setCaption(const QString& c);
    QString caption() const { return text(); }
    void setAutoSize(bool on) { autoSize = on; }
    void setForeColor(const QColor& c);

  private:
    bool autoSize = false;
};

// An image drawn on its container: its picture unscaled from the top-left corner, or stretched to the box.
// Disabling it only makes it ignore the mouse; it is drawn the same.
class VImage : public QWidget {
    Q_OBJECT
  public:
    explicit VImage(QWidget* parent = nullptr);
    void setPicture(const QPixmap& p);
    // A picture fetched from `source` when it is first drawn or asked for.
    void setPicture(std::function<QPixmap()> source);
    const QPixmap& picture() const;
    void setStretch(bool on) {
        stretch = on;
        update();
    }

  signals:
    void MouseMove();

  protected:
    void paintEvent(QPaintEvent*) override;
    void mouseMoveEvent(QMouseEvent*) override;
    void enterEvent(QEnterEvent*) override;

  private:
    mutable QPixmap pic;
    mutable std::function<QPixmap()> source;
    bool stretch = false;
};

// A picture box: a window of its own with a background colour and an optional picture from its top-left.
class PictureBox : public QWidget {
    Q_OBJECT
  public:
    explicit PictureBox(QWidget* parent = nullptr);
    void setPicture(const QPixmap& p);
    const QPixmap& picture() const { return pic; }
    void setBackColor(const QColor& c);
    void setBorder(bool on) {
        border = on;
        update();
    }

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    QPixmap pic;
    QColor back = Qt::transparent;
    bool border = false;
};

// Pictures addressed by index from 1, and the overlay of one on another with the mask colour transparent.
class ImageList {
  public:
    ImageList() = default;
    ImageList(QSize size, QColor mask) : sz(size), maskColor(mask) {}
    // A list whose pictures are fetched from `source` when first asked for.
    ImageList(QSize size, QColor mask, int count, std::function<QPixmap(int)> source)
        : pics(count), sz(size), maskColor(mask), source(std::move(source)) {}
    void add(const QPixmap& p) { pics.append(p); }
    int count() const { return int(pics.size()); }
    // A null pixmap for an index out of range.
    QPixmap picture(int index) const;
    // Picture `under` with picture `over` drawn on it, the mask-coloured pixels of `over` left transparent.
    QPixmap overlay(int under, int over) const;
    QSize size() const { return sz; }
    QColor mask() const { return maskColor; }

  private:
    mutable QList<QPixmap> pics;
    QSize sz;
    QColor maskColor;
    std::function<QPixmap(int)> source;
};

} // namespace velora
