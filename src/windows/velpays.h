#pragma once
// The pay-table window: the pay schedule as one picture, and a button that closes it.

#include "platform/controls.h"
#include "windows/sidewindows.h"

#include <QWidget>

namespace velora {

class VelPays : public SideForm {
    Q_OBJECT
  public:
    VelPays(Vel& vel, SideWindows& owner);

    // Places the given window when that window is neither minimized nor maximized.
    void CenterForm(QWidget& form);
    void btnunloadpays_Click();
    void Form_QueryUnload() override;

    SSCommand* btnunloadpays = nullptr;

  protected:
    void paintEvent(QPaintEvent*) override;
};

} // namespace velora
