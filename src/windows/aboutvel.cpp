/*
 * Builds a fixed-size window of pictures, captions and four buttons, and turns clicks into opened
 * links, message boxes or a return to the game. A click first has to pass takesInput(); the three
 * link buttons then ask the shell for a connection and either open an address taken from the
 * settings or go through notConnected(). The message title lives in the owning SideWindows, not
 * here, so a title set by one click still applies to later boxes. Closing runs Form_QueryUnload(),
 * which gives the game window its input back.
 */
#include "windows/aboutvel.h"

#include "art/art.h"
#include "game/vel.h"
#include "windows/url.h"

#include <QUrl>

namespace velora {

namespace {

const QString offlineCasino =
    QStringLiteral("Your computer needs to be connected to the internet to play casino slots online !!") +
    QChar(13);
const QString offlineMail =
    QStringLiteral("Your computer needs to be connected to the internet for email !!") + QChar(13);
const QString noticeTitle = QStringLiteral("Velora - leaving the game");

QString noticeText() {
    return QStringLiteral("      Please be Patient as this may take a little time !!") + QChar(13) +
           QStringLiteral("You are being taken via Koraband to a secure web site that encrypts") + QChar(13) +
           QStringLiteral("all transmitted  data according to the secure HTTP protocol.") + QChar(13);
}

VLabel* label(QWidget* parent, int l, int t, int w, int h, const QString& caption, const QFont& font) {
    auto* lab = new VLabel(parent);
    placeTwips(lab, l, t, w, h);
    lab->setFont(font);
    lab->setCaption(caption);
    return lab;
}

SSCommand* button(QWidget* parent, int l, int t, int w, int h) {
    auto* b = new SSCommand(parent);
    placeTwips(b, l, t, w, h);
    return b;
}

} // namespace

// The child widgets get this window as their parent, so Qt deletes them with it and the member
// pointers own nothing.
AboutVel::AboutVel(Vel& v, SideWindows& o) : SideForm(v, o) {
    setWindowIcon(art::windowIcon());
    setFixedSize(px(6090), px(7800));
    setAutoFillBackground(true);
    QPalette pal = palette();
    pal.setColor(QPalette::Window, QColor(0, 0, 96));
    setPalette(pal);

    const QFont sans = art::font("MS Sans Serif", 9.75, true);
    picIcon = new PictureBox(this);
    placeTwips(picIcon, 60, 120, 525, 525);
    picIcon->setPicture(art::picture("about.small"));

    lblTitle =
        label(this, 840, 120, 4545, 825,
              QStringLiteral("Velora") + QChar(10) + QStringLiteral("Five reels, 25 lines, play money"),
              art::font("Times New Roman", 13.5, true));
    lblTitle->setForeColor(QColor(255, 215, 0));

    Label2 = label(this, 180, 960, 2535, 375, "See More Slots At :-", sans);
    Label2->setForeColor(Qt::white);
    cmdkorab = button(this, 3238, 960, 2715, 450);
    cmdkorab->setCaption("Koraband");
    cmdkorab->setFont(art::font("Times New Roman", 13.5, true));
    cmdkorab->setCaptionColor(QColor(128, 0, 0));

    lblfeedback = label(this, 240, 1799, 3405, 435, "Any Feedback ? Please email me ", sans);
    lblfeedback->setForeColor(Qt::white);
    cmdfeedback = button(this, 3600, 1800, 2115, 330);
    cmdfeedback->setCaption("Email Me");
    cmdfeedback->setFont(sans);

    SSCommand1 = button(this, 240, 2760, 5610, 2310);
    SSCommand1->setPicture(art::picture("about.advert"));
    SSCommand1->setToolTip("This link will take you to a secure HTTP protocol online casino.");
    SSCommand3 = button(this, 240, 5279, 5610, 2295);
    SSCommand3->setPicture(art::picture("about.play"));
    SSCommand3->setToolTip("This button will load your FREE game....Have fun");

    // Read once per window: a change in the settings store takes effect when the about window is
    // next built, not in one already open.
    links = LinkSettings::read(vel.svc.settings);

    connect(cmdkorab, &SSCommand::Click, this, &AboutVel::cmdkorab_Click);
    connect(cmdfeedback, &SSCommand::Click, this, &AboutVel::cmdfeedback_Click);
    connect(SSCommand1, &SSCommand::Click, this, &AboutVel::SSCommand1_Click);
    connect(SSCommand3, &SSCommand::Click, this, &AboutVel::SSCommand3_Click);
}

void AboutVel::Form_Load() {
    setWindowTitle(QStringLiteral("About ") + appTitle);
}

// The window state is a set of flags, so one bit test covers all three states; in any of them the
// form keeps the position it has.
void AboutVel::centreform(QWidget& form) {
    if (vel.windowState() & (Qt::WindowMinimized | Qt::WindowMaximized | Qt::WindowFullScreen)) return;
    placeOverGame(form, vel);
}

bool AboutVel::IsConnected() {
    return vel.svc.shell.isConnected();
}

// A box with an empty title shows the application's title.
QString AboutVel::boxTitle() const {
    return owner.msgtitle.isEmpty() ? appTitle : owner.msgtitle;
}

void AboutVel::notConnected(const QString& text) {
    // The game may be unloaded while this box is open, which is why its state is tested after the
    // box returns and not before.
    vel.svc.dialogs.information(this, boxTitle(), text);
    // The game window comes into view but stays disabled until this window closes.
    if (!vel.isUnloaded()) vel.show();
}

void AboutVel::cmdkorab_Click() {
    if (!takesInput()) return;
    if (IsConnected()) {
        ExecuteLink(vel.svc.shell, vel.svc.dialogs, links.homepage);
        return;
    }
    owner.msgtext = offlineCasino;
    notConnected(owner.msgtext);
}

void AboutVel::cmdfeedback_Click() {
    if (!takesInput()) return;
    // The subject contains plain spaces. QUrl's tolerant mode encodes them when the link is parsed
    // below; strict parsing would give an invalid URL.
    const QString link =
        QStringLiteral("mailto:") + links.feedback + QStringLiteral("?subject=Anything you wish");
    if (IsConnected()) {
        // A mail link that fails to start is not reported.
        const QUrl url(link, QUrl::TolerantMode);
        if (isOpenableLink(url)) vel.svc.shell.openLink(url);
        return;
    }
    owner.msgtext = offlineMail;
    notConnected(owner.msgtext);
}

void AboutVel::SSCommand1_Click() {
    if (!takesInput()) return;
    // Set before the connection test, so that the notice and the box for a missing connection both
    // carry this title.
    owner.msgtitle = noticeTitle;
    if (IsConnected()) {
        vel.svc.dialogs.information(this, boxTitle(), noticeText());
        // The game may have closed while the notice was open: no link then.
        if (!takesInput()) return;
        ExecuteLink(vel.svc.shell, vel.svc.dialogs, links.advertising);
        return;
    }
    notConnected(offlineCasino);
}

void AboutVel::SSCommand3_Click() {
    if (!takesInput()) return;
    // An accepted close runs the whole unload, so the game window is enabled again before it is
    // shown. The object itself is only scheduled for deletion by then, which keeps the use of vel
    // after close() valid.
    close();
    vel.show();
}

void AboutVel::Form_QueryUnload() {
    vel.setWindowEnabled(true);
}

} // namespace velora
