/*
 * Draws the game's widgets from state kept in each object and turns Qt's own events into Click and
 * MouseMove signals. The picture and colour setters of the hand-painted widgets store a value and
 * call update(), and the next paint event reads it back. Option buttons and labels leave painting
 * to Qt and only adapt its text and signals. VImage and ImageList may hold a function in place of
 * a pixmap; it runs on first use, and the result is kept in mutable members so that const getters
 * can fill them.
 */
#include "platform/controls.h"

#include <QKeyEvent>
#include <QPainter>

namespace velora {

// Each value is rounded to the nearest pixel separately, so a right edge can differ from px(left +
// width): 7 and 7 twips give 0 + 0, while 14 gives 1.
void placeTwips(QWidget* w, int left, int top, int width, int height) {
    w->setGeometry(px(left), px(top), px(width), px(height));
}

QString literalWindowTitle(const QString& text) {
    // Qt shows a doubled placeholder as one literal "[*]". The copy is needed because replace()
    // edits in place.
    return QString(text).replace(QStringLiteral("[*]"), QStringLiteral("[*][*]"));
}

namespace {

bool isActivationKey(int key) {
    return key == Qt::Key_Space || key == Qt::Key_Enter || key == Qt::Key_Return || key == Qt::Key_Select;
}

void drawBevel(QPainter& p, const QRect& r, bool sunken, int width) {
    const QColor light(255, 255, 255, 200), dark(0, 0, 0, 170);
    for (int i = 0; i < width; ++i) {
        const QRect b = r.adjusted(i, i, -i - 1, -i - 1);
        p.setPen(sunken ? dark : light);
        p.drawLine(b.topLeft(), b.topRight());
        p.drawLine(b.topLeft(), b.bottomLeft());
        p.setPen(sunken ? light : dark);
        p.drawLine(b.bottomLeft(), b.bottomRight());
        p.drawLine(b.topRight(), b.bottomRight());
    }
}

} // namespace

SSCommand::SSCommand(QWidget* parent) : QAbstractButton(parent) {
    setFocusPolicy(Qt::StrongFocus);
    connect(this, &QAbstractButton::clicked, this, &SSCommand::Click);
}

void SSCommand::setPicture(const QPixmap& pixmap) {
    pic = pixmap;
    update();
}

void SSCommand::setCaptionColor(const QColor& c) {
    captionColor = c;
    update();
}

QSize SSCommand::sizeHint() const {
    // The extra 4 pixels are the 2 on each side that paintEvent() reserves for the bevel.
    return pic.isNull() ? QSize(75, 25) : pic.size() + QSize(4, 4);
}

void SSCommand::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const bool down = isDown();
    const QRect r = rect();
    p.fillRect(r, QColor(192, 192, 192));
    const int shift = down ? 1 : 0;
    if (!pic.isNull()) {
        const QRect inner = r.adjusted(2, 2, -2, -2);
        QSize size = pic.size();
        // Only shrinks: on a 50x50 button the inner face is 46x46, so a 100x50 picture becomes
        // 46x23, while a 20x20 one stays as it is.
        if (fitPicture && (size.width() > inner.width() || size.height() > inner.height()))
            size.scale(inner.size(), Qt::KeepAspectRatio);
        const QRect at(inner.x() + (inner.width() - size.width()) / 2 + shift,
                       inner.y() + (inner.height() - size.height()) / 2 + shift, size.width(), size.height());
        // Keeps the clip and the dimmed opacity from reaching the caption and bevel drawn
        // afterwards.
        p.save();
        p.setClipRect(inner);
        p.setRenderHint(QPainter::SmoothPixmapTransform);
        if (!isEnabled() && dimWhenDisabled) p.setOpacity(0.55);
        p.drawPixmap(at, pic);
        p.restore();
    }
    if (!text().trimmed().isEmpty()) {
        p.setFont(font());
        p.setPen(isEnabled() ? captionColor : QColor(128, 128, 128));
        p.drawText(r.translated(shift, shift), Qt::AlignCenter | Qt::TextWordWrap, text());
    }
    drawBevel(p, r, down, 2);
    if (hasFocus() && pic.isNull()) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        p.drawRect(r.adjusted(4, 4, -5, -5));
    }
}

void SSCommand::keyPressEvent(QKeyEvent* e) {
    // An ignored key event goes on to the parent widget, whereas the base class would press the
    // button on Space.
    if (isActivationKey(e->key())) {
        e->ignore();
        return;
    }
    QAbstractButton::keyPressEvent(e);
}

void SSCommand::keyReleaseEvent(QKeyEvent* e) {
    // The base class clicks when Space is released over a button that is down, so the release must
    // be passed on as well.
    if (isActivationKey(e->key())) {
        e->ignore();
        return;
    }
    QAbstractButton::keyReleaseEvent(e);
}

SSPanel::SSPanel(QWidget* parent) : QFrame(parent) {}

void SSPanel::setCaption(const QString& c) {
    text = c;
    update();
}

void SSPanel::setColors(const QColor& f, const QColor& b) {
    fore = f;
    back = b;
    update();
}

void SSPanel::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.fillRect(rect(), back);
    p.setFont(font());
    p.setPen(fore);
    p.drawText(rect(), Qt::AlignCenter | Qt::TextWordWrap, text);
    drawBevel(p, rect(), false, 2);
}

SSOption::SSOption(QWidget* parent) : QRadioButton(parent) {
    // toggled also fires when a button loses its selection; only gaining it counts as a Click.
    connect(this, &QAbstractButton::toggled, this, [this](bool on) {
        if (on) emit Click();
    });
}

void SSOption::setValue(bool on) {
    // setChecked() emits nothing when the state stays the same, so reselecting signals directly.
    // Otherwise the toggled handler emits Click, which keeps it to one per call.
    if (on && isChecked())
        emit Click();
    else
        setChecked(on);
}

void SSOption::setCaption(const QString& c) {
    setText(QString(c).replace(QLatin1Char('&'), QStringLiteral("&&")));
}

QString SSOption::caption() const {
    // Undoes the doubling in setCaption(): "A & B" is stored as "A && B" and read back as "A & B".
    return QString(text()).replace(QStringLiteral("&&"), QStringLiteral("&"));
}

VLabel::VLabel(QWidget* parent) : QLabel(parent) {
    setAttribute(Qt::WA_TransparentForMouseEvents, false);
    setTextFormat(Qt::PlainText);
    setAlignment(Qt::AlignLeft | Qt::AlignTop);
}

void VLabel::setCaption(const QString& c) {
    setText(c);
    // Sizing happens only here, so setAutoSize() has to come before the caption it should fit.
    if (autoSize) adjustSize();
}

void VLabel::setForeColor(const QColor& c) {
    QPalette pal = palette();
    pal.setColor(QPalette::WindowText, c);
    pal.setColor(QPalette::Disabled, QPalette::WindowText, c);
    setPalette(pal);
}

VImage::VImage(QWidget* parent) : QWidget(parent) {}

void VImage::setPicture(const QPixmap& p) {
    pic = p;
    // Drops a fetch still waiting, which would otherwise replace this picture at the next draw.
    source = nullptr;
    update();
}

void VImage::setPicture(std::function<QPixmap()> s) {
    pic = QPixmap();
    source = std::move(s);
    update();
}

const QPixmap& VImage::picture() const {
    if (source) {
        pic = source();
        // Cleared even when the fetch gave a null pixmap, so it is not tried again.
        source = nullptr;
    }
    return pic;
}

void VImage::paintEvent(QPaintEvent*) {
    picture();
    if (pic.isNull()) return;
    QPainter p(this);
    if (stretch)
        p.drawPixmap(rect(), pic);
    else
        p.drawPixmap(0, 0, pic);
}

// A disabled image ignores the mouse (Qt still delivers enter events to disabled widgets).
void VImage::mouseMoveEvent(QMouseEvent*) {
    if (isEnabled()) emit MouseMove();
}
void VImage::enterEvent(QEnterEvent*) {
    if (isEnabled()) emit MouseMove();
}

PictureBox::PictureBox(QWidget* parent) : QWidget(parent) {}

void PictureBox::setPicture(const QPixmap& p) {
    pic = p;
    update();
}

void PictureBox::setBackColor(const QColor& c) {
    back = c;
    update();
}

void PictureBox::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (back.alpha() > 0) p.fillRect(rect(), back);
    if (!pic.isNull()) p.drawPixmap(0, 0, pic);
    if (border) {
        p.setPen(Qt::black);
        // A one-pixel outline extends one pixel past the rectangle's width and height, hence the
        // -1 to keep it inside.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

QPixmap ImageList::picture(int index) const {
    if (index < 1 || index > pics.size()) return {};
    QPixmap& p = pics[index - 1];
    // A fetched picture is stored through the reference; one that came back null is fetched again
    // next time.
    if (p.isNull() && source) p = source(index);
    return p;
}

QPixmap ImageList::overlay(int under, int over) const {
    QPixmap base = picture(under);
    const QPixmap top = picture(over);
    // Without `over` the result is the plain `under` picture; without `under` it is null.
    if (base.isNull() || top.isNull()) return base;
    QImage img = top.toImage().convertToFormat(QImage::Format_ARGB32);
    // Alpha is left out of the comparison, so a pixel matches on its red, green and blue alone.
    const QRgb key = maskColor.rgb() & 0xffffff;
    for (int y = 0; y < img.height(); ++y) {
        auto* line = reinterpret_cast<QRgb*>(img.scanLine(y));
        for (int x = 0; x < img.width(); ++x)
            if ((line[x] & 0xffffff) == key) line[x] = 0;
    }
    // Painting detaches `base` from the pixmap in the list, which stays unchanged; parts of `over`
    // beyond its size are cut off.
    QPainter p(&base);
    p.drawImage(0, 0, img);
    return base;
}

} // namespace velora
