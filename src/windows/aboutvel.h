#pragma once
// The about window: the maker's home page, a feedback e-mail, an advertising link, and the way back to the
// game. Each link button tests the connection first and explains when there is none.

#include "platform/controls.h"
#include "windows/sidewindows.h"

#include <QWidget>

namespace velora {

class AboutVel : public SideForm {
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
    void Form_QueryUnload() override;

    PictureBox* picIcon = nullptr;
    VLabel* lblTitle = nullptr;
    VLabel* Label2 = nullptr;
    SSCommand* cmdkorab = nullptr;
    VLabel* lblfeedback = nullptr;
    SSCommand* cmdfeedback = nullptr;
    SSCommand* SSCommand1 = nullptr;
    SSCommand* SSCommand3 = nullptr;

    LinkSettings links;

  private:
    void notConnected(const QString& text);
    QString boxTitle() const;
};

} // namespace velora
