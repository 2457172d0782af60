#pragma once
// The "copying files" animation of long file operations: a sheet of paper
// that flies from one folder to another while the operation runs.

#include <QBasicTimer>
#include <QWidget>

class CopyAnimation : public QWidget {
    Q_OBJECT
public:
    static constexpr int kFrames = 16;
    static constexpr int kFrameMilliseconds = 60;

    explicit CopyAnimation(QWidget* parent = nullptr);

    void start();
    void stop();
    bool isRunning() const { return timer_.isActive(); }
    QSize sizeHint() const override { return {272, 60}; }

protected:
    void paintEvent(QPaintEvent* event) override;
    void timerEvent(QTimerEvent* event) override;
    void hideEvent(QHideEvent* event) override;

private:
    QBasicTimer timer_;
    int frame_ = 0;
};
