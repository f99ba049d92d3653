#pragma once
// Fails the running test when a real modal box is left open, and closes it, so a test run never hangs
// waiting for a click that will not come. Installed by constructing one per test program (see
// VELORA_TEST_MAIN).

#include <QObject>
#include <QTimer>

namespace velora::test {

class ModalWatchdog : public QObject {
    Q_OBJECT
  public:
    explicit ModalWatchdog(QObject* parent = nullptr);
    int closedBoxes() const { return closed; }

  private:
    void check();
    QTimer timer;
    int closed = 0;
};

} // namespace velora::test

// QTEST_MAIN with the watchdog installed.
#define VELORA_TEST_MAIN(TestObject)                                                                         \
    int main(int argc, char** argv) {                                                                        \
        QApplication app(argc, argv);                                                                        \
        app.setAttribute(Qt::AA_Use96Dpi, true);                                                             \
        velora::test::ModalWatchdog watchdog;                                                                \
        TestObject tc;                                                                                       \
        QTEST_SET_MAIN_SOURCE_PATH                                                                           \
        const int rc = QTest::qExec(&tc, argc, argv);                                                        \
        return watchdog.closedBoxes() > 0 ? 1 : rc;                                                          \
    }
