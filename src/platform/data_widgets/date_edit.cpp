#include "date_edit.h"

#include <QDateEdit>
#include <QKeyEvent>
#include <QToolButton>

namespace {
// The editor's minimum stands for "no date" and shows as empty.
const QDate kEmptyDate(1752, 9, 14);
}  // namespace

NullableDateEdit::NullableDateEdit(QWidget* parent)
    : QWidget(parent), editor_(new QDateEdit(kEmptyDate, this)), today_(new QToolButton(this))
{
    editor_->setCalendarPopup(true);
    editor_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    editor_->setMinimumDate(kEmptyDate);
    editor_->setSpecialValueText(QStringLiteral(" "));
    today_->setText(QStringLiteral("Hoy"));
    today_->setAccessibleName(QStringLiteral("Hoy"));
    today_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(editor_);
    editor_->installEventFilter(this);
    connect(editor_, &QDateEdit::dateChanged, this, [this](const QDate&) {
        if (!settingDate_)
            emit dateEdited(date());
    });
    connect(today_, &QToolButton::clicked, this, [this] {
        if (readOnly_)
            return;
        setDate(QDate::currentDate());
        emit dateEdited(date());
    });
    layOut();
}

QDate NullableDateEdit::date() const
{
    const QDate shown = editor_->date();
    return shown == kEmptyDate ? QDate() : shown;
}

void NullableDateEdit::setDate(const QDate& date)
{
    const QDate shown = date.isValid() ? date : kEmptyDate;
    if (editor_->date() == shown)
        return;
    settingDate_ = true;
    editor_->setDate(shown);
    settingDate_ = false;
}

void NullableDateEdit::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    editor_->setReadOnly(readOnly);
    today_->setEnabled(!readOnly);
}

// Typing a date as it is written, "15/03/1970", needs two things the plain
// editor does not do:
// - the empty state is the editor's minimum shown as a blank, and typed
//   digits would edit that hidden date's sections: the first digit typed
//   into an empty box starts from today's date with the day selected;
// - a section filled by its digits already moves the cursor to the next
//   one, so the separator typed after it is swallowed instead of skipping a
//   second section.
bool NullableDateEdit::eventFilter(QObject* watched, QEvent* event)
{
    if (watched != editor_ || event->type() != QEvent::KeyPress || readOnly_)
        return QWidget::eventFilter(watched, event);
    const QString text = static_cast<QKeyEvent*>(event)->text();
    const bool digit = text.size() == 1 && text.front().isDigit();
    const bool separator = text == QLatin1String("/");
    const QDateTimeEdit::Section sectionBeforeDigit = sectionOfLastDigit_;
    sectionOfLastDigit_ = QDateTimeEdit::NoSection;
    if (digit) {
        if (isEmpty())
            startTypingIntoEmpty();
        sectionOfLastDigit_ = editor_->currentSection();
    } else if (separator && sectionBeforeDigit != QDateTimeEdit::NoSection
               && editor_->currentSection() != sectionBeforeDigit) {
        return true;
    }
    return QWidget::eventFilter(watched, event);
}

void NullableDateEdit::startTypingIntoEmpty()
{
    setDate(QDate::currentDate());
    editor_->setCurrentSection(QDateTimeEdit::DaySection);
    editor_->setSelectedSection(QDateTimeEdit::DaySection);
}

void NullableDateEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

// The width the "Hoy" button needs in a font: the same for every date edit
// of a form, so it is measured once per font.
static int todayButtonWidth(const QToolButton& button)
{
    static QString measuredFont;  // its key: a QFont must not outlive the application
    static int measuredWidth = -1;
    const QString font = button.font().key();
    if (measuredWidth < 0 || font != measuredFont) {
        measuredFont = font;
        measuredWidth = std::max(34, button.sizeHint().width());
    }
    return measuredWidth;
}

void NullableDateEdit::layOut()
{
    const int buttonWidth = todayButtonWidth(*today_);
    editor_->setGeometry(0, 0, std::max(0, width() - buttonWidth - 1), height());
    today_->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
}
