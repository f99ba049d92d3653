#pragma once
// The game window's side windows. Each is a window of its own, not a child of the game window, which takes
// no input while one is open. Each exists at most once; every close unloads it, and the next opening builds
// it afresh from its stored layout.

#include "platform/services.h"

#include <QList>
#include <QObject>
#include <QPointer>
#include <QString>
#include <QWidget>

namespace velora {

class Vel;
class SideWindows;
class FrmVelOptions;
class AboutVel;
class VelPays;

// The about window's three link endpoints. They are settings (application "velora", section "links"); a key
// that is missing or empty gives the default.
struct LinkSettings {
    QString homepage;
    QString feedback; // an e-mail address
    QString advertising;
    static LinkSettings read(SettingsStore& store);
};

inline const QString appTitle = QStringLiteral("Velora");

// The close every side window follows. It is refused while the gate holds side closes off, above all while a
// box of the window is open: the box and the handler that waits for it belong to the window. Otherwise it is
// accepted, and the first accepted close unloads the window through its own Form_QueryUnload.
class SideForm : public QWidget {
    Q_OBJECT
  public:
    // A closed window, one with a box open and one whose game is closing take no input.
    bool takesInput() const;

  protected:
    SideForm(Vel& vel, SideWindows& owner);
    virtual void Form_QueryUnload() = 0;
    // Final: no window closes by a rule of its own.
    void closeEvent(QCloseEvent* e) final;

    Vel& vel;
    SideWindows& owner;

  private:
    bool unloaded = false;
};

class SideWindows : public QObject {
    Q_OBJECT
  public:
    explicit SideWindows(Vel& vel);
    ~SideWindows() override;

    void showAbout();
    void showPaytable();
    void loadOptions();
    // Called by a window's close: it is gone for good; its pointer is cleared at once.
    void unload(QWidget* window);

    QPointer<FrmVelOptions> frmveloptions;
    QPointer<AboutVel> aboutvel;
    QPointer<VelPays> velpays;

    // The about window's message title and text outlive the window, for the rest of the run.
    QString msgtitle;
    QString msgtext;

  private:
    void adopt(QWidget* window);
    Vel& vel;
    QList<QPointer<QWidget>> retired;
};

// Puts a side window in the middle of the game window, kept on the game window's screen. Size unchanged.
void placeOverGame(QWidget& window, const QWidget& game);

} // namespace velora
