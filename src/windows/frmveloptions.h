#pragma once
// The options window: six player seats with their statistics, the name entry, the four game settings of the
// current player and the screen size. It keeps no state of its own: everything it shows or changes is the
// current player's record of the game window.

#include "platform/controls.h"
#include "windows/sidewindows.h"
#include "windows/statistics.h"

#include <QWidget>

#include <array>
#include <functional>

class QLineEdit;
class QPlainTextEdit;

namespace velora {

class FrmVelOptions : public SideForm {
    Q_OBJECT
  public:
    FrmVelOptions(Vel& vel, SideWindows& owner);

    void Form_Load();
    void Form_QueryUnload() override;
    void btnokplayer_Click();

    void machine_Click(int Index);
    void Amtpayout_Click(int Index);
    void setspeed_Click(int Index);
    void wincounter_Click(int Index);
    void sounds_Click(int Index);

    void player1_KeyPress(qint16& KeyAscii);
    void Btndeletedetails_Click();

    void cmdlargescreen_Click();
    void cmdorigonal_Click();

    // The screen's size in pixels; the primary screen's unless replaced.
    std::function<QSize()> screenPixels;

    SSFrame* Frame1 = nullptr;
    SSCommand* cmdlargescreen = nullptr;
    SSCommand* cmdorigonal = nullptr;
    QPlainTextEdit* Text1 = nullptr;
    SSFrame* Framemain = nullptr;
    SSFrame* Framecounter = nullptr;
    std::array<SSOption*, 3> wincounter{}; // 1..2
    SSFrame* soundonof = nullptr;
    std::array<SSOption*, 3> sounds{}; // 1..2
    SSFrame* Framespeed = nullptr;
    std::array<SSOption*, 5> setspeed{}; // 0..4
    VLabel* fastslow = nullptr;
    VLabel* speedlab = nullptr;
    std::array<SSFrame*, 2> payout{};     // 1
    std::array<SSOption*, 3> Amtpayout{}; // 0..2
    VLabel* lblplayername = nullptr;
    QLineEdit* player1 = nullptr;
    VLabel* lblcurrentplayer = nullptr;
    std::array<SSOption*, 7> machine{}; // 1..6
    VLabel* lblgames = nullptr;
    VLabel* lblwager = nullptr;
    VLabel* lbltotalwon = nullptr;
    VLabel* lblwinlose = nullptr;
    VLabel* lblreturned = nullptr;
    VLabel* lblinvested = nullptr;
    VLabel* lblfreespins = nullptr;
    SSCommand* Btndeletedetails = nullptr;
    SSCommand* btnokplayer = nullptr;

  protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void buildLayout();
    void connectHandlers();
    void savePlayerRecord();
    void selectSettings();
    // False when a figure could not be computed (its label keeps its text).
    bool writeStatistics(StatsWriter writer);
    void showCurrentPlayerLabel();
    void hideHighlightCells();
};

} // namespace velora
