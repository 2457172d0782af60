#pragma once
// A balloon hint: a rounded popup with a short message, shown just below the
// control it speaks of, at most 300 pixels wide. It closes after a while or
// when the next hint is shown.

#include <QLabel>
#include <QObject>
#include <QPointer>

class BalloonHint : public QObject {
    Q_OBJECT
public:
    static constexpr int kMaximumWidth = 300;
    static constexpr int kVisibleMilliseconds = 8000;

    explicit BalloonHint(QObject* parent = nullptr);
    ~BalloonHint() override;

    // The popup, while it is shown; nullptr otherwise.
    QLabel* popup() const { return popup_; }

public slots:
    // `control` must be a widget; anything else is ignored.
    void show(const QString& message, QObject* control);
    void hide();

private:
    QPointer<QLabel> popup_;
};
