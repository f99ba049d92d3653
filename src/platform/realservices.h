#pragma once
// The real platform services used by the program (tests use the fakes in tests/support).

#include "platform/services.h"

#include <QElapsedTimer>
#include <QPointer>

#include <random>

class QMessageBox;

namespace velora {

class EventPacer : public Pacer {
  public:
    EventPacer();
    void yield() override;
    void yieldWaiting(int maxMs) override;
    void sleepMs(int ms) override;
    qint64 nowMs() override { return clock.elapsed(); }

  private:
    QElapsedTimer clock;
};

class SystemRandom : public RandomSource {
  public:
    SystemRandom();
    double fraction() override;

  private:
    std::mt19937_64 engine;
};

class BoxDialogs : public Dialogs {
  public:
    void information(QWidget* parent, const QString& title, const QString& text) override;
    void plain(QWidget* parent, const QString& title, const QString& text) override;
    bool askYesNo(QWidget* parent, const QString& title, const QString& text) override;
    bool askRetry(QWidget* parent, const QString& title, const QString& text,
                  const QString& otherChoice) override;
    void dismiss() override;

  private:
    QPointer<QMessageBox> retryBox;
};

// Screen density from the primary screen; display modes through XRandR where an X server offers it.
class ScreenDisplay : public Display {
  public:
    int logicalDpiX() override;
    bool switchMode(int width, int height) override;

  private:
    bool switched = false;
    int savedSizeIndex = -1;
    int savedRotation = 0;
};

// Opens only web and mail links; anything else is refused.
class DesktopShell : public Shell {
  public:
    bool openLink(const QUrl& url) override;
    bool isConnected() override;
};

} // namespace velora
