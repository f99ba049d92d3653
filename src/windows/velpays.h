#pragma once
// The pay-table window: the pay schedule as one picture, and a button that closes it.

#include "platform/controls.h"

#include <QWidget>

namespace velora {

class Vel;
class SideWindows;

class VelPays : public QWidget {
    Q_OBJECT
  public:
    VelPays(Vel& vel, SideWindows& owner);

    // Places the given window when that window is neither minimized nor maximized.
    void CenterForm(QWidget& form);
    void btnunloadpays_Click();
    void Form_QueryUnload();

    SSCommand* btnunloadpays = nullptr;

  protected:
    void paintEvent(QPaintEvent*) override;
    void closeEvent(QCloseEvent* e) override;

  private:
    Vel& vel;
    SideWindows& owner;
    bool unloaded = false;
};

} // namespace velora
