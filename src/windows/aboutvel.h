#pragma once
// The about window: the maker's home page, a feedback e-mail, an advertising link, and the way back to the
// game. Each link button tests the connection first and explains when there is none.

#include "platform/controls.h"
#include "windows/sidewindows.h"

#include <QWidget>

namespace velora {

class Vel;

class AboutVel : public QWidget {
    Q_OBJECT
  public:
    AboutVel(Vel& vel, SideWindows& owner);

    void Form_Load();
    // Places the given window while the game window is neither minimized nor maximized.
    void centreform(QWidget& form);
    bool IsConnected();
    void cmdkorab_Click();
    void cmdfeedback_Click();
    void SSCommand1_Click();
    void SSCommand3_Click();
    void Form_QueryUnload();
    // A closed window, one with a box open and one whose game is closing take no input.
    bool takesInput() const;

    PictureBox* picIcon = nullptr;
    VLabel* lblTitle = nullptr;
    VLabel* Label2 = nullptr;
    SSCommand* cmdkorab = nullptr;
    VLabel* lblfeedback = nullptr;
    SSCommand* cmdfeedback = nullptr;
    SSCommand* SSCommand1 = nullptr;
    SSCommand* SSCommand3 = nullptr;

    LinkSettings links;

  protected:
    void closeEvent(QCloseEvent* e) override;

  private:
    void notConnected(const QString& text);
    QString boxTitle() const;
    Vel& vel;
    SideWindows& owner;
    bool unloaded = false;
};

} // namespace velora
