#pragma once
// A date edit that can be empty, with a calendar popup and a "Hoy" button
// that puts today's date in. No time is shown or kept.

#include <QDate>
#include <QDateTimeEdit>
#include <QWidget>

class QToolButton;

class NullableDateEdit : public QWidget {
    Q_OBJECT
public:
    explicit NullableDateEdit(QWidget* parent = nullptr);

    // Invalid while empty.
    QDate date() const;
    bool isEmpty() const { return !date().isValid(); }
    void setDate(const QDate& date);
    void clear() { setDate(QDate()); }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

    QDateEdit* editor() const { return editor_; }
    QToolButton* todayButton() const { return today_; }

signals:
    // The user changed the date (typing, the calendar or "Hoy").
    void dateEdited(const QDate& date);

protected:
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void layOut();
    void startTypingIntoEmpty();

    QDateEdit* editor_;
    QToolButton* today_;
    bool readOnly_ = false;
    bool settingDate_ = false;
    // The section the last typed digit went into, while typing a date.
    QDateTimeEdit::Section sectionOfLastDigit_ = QDateTimeEdit::NoSection;
};
