#pragma once

#include <QWidget>

class QFrame;
class QLabel;
class QTimer;

namespace q3 {

// The splash window: topmost, centred, no caption. Once shown it closes on
// its 3000 ms timer, on a key, or on a click on its frame (not on the logo).
class frmSplash : public QWidget {
    Q_OBJECT
public:
    explicit frmSplash(QWidget* parent = nullptr);

    // Shows the window without waiting and arms the closing.
    void ShowSplash();
    bool SplashShown() const { return splashShown_; }

    QFrame* frame() const { return frame1_; }
    QLabel* logo() const { return imgLogo_; }
    QTimer* timer() const { return timer1_; }

    // The timer's tick: closes the window once it has been shown.
    void Timer1_Timer();

protected:
    void keyPressEvent(QKeyEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void closeIfShown();

    QFrame* frame1_;
    QLabel* imgLogo_;
    QTimer* timer1_;
    bool splashShown_ = false;
};

} // namespace q3
