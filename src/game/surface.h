#pragma once
// The game window's client area: the cabinet picture with the payline segments drawn over it. Every control
// lies above this surface, so a segment that crosses a reel window is hidden beneath it.

#include "game/vel.h"

#include <QWidget>

namespace velora {

class Surface : public QWidget {
    Q_OBJECT
  public:
    Surface(QWidget* parent, const std::array<LineShape, 7>& lines);

  protected:
    void paintEvent(QPaintEvent*) override;

  private:
    const std::array<LineShape, 7>& lines;
};

} // namespace velora
