#include "date_edit.h"

#include <QDateEdit>
#include <QToolButton>

namespace {
// The editor's minimum stands for "no date" and shows as empty.
const QDate kEmptyDate(1752, 9, 14);
}  // namespace

NullableDateEdit::NullableDateEdit(QWidget* parent)
    : QWidget(parent), editor_(new QDateEdit(this)), today_(new QToolButton(this))
{
    editor_->setCalendarPopup(true);
    editor_->setDisplayFormat(QStringLiteral("dd/MM/yyyy"));
    editor_->setMinimumDate(kEmptyDate);
    editor_->setSpecialValueText(QStringLiteral(" "));
    editor_->setDate(kEmptyDate);
    today_->setText(QStringLiteral("Hoy"));
    today_->setAccessibleName(QStringLiteral("Hoy"));
    today_->setFocusPolicy(Qt::NoFocus);
    setFocusProxy(editor_);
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
    settingDate_ = true;
    editor_->setDate(date.isValid() ? date : kEmptyDate);
    settingDate_ = false;
}

void NullableDateEdit::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    editor_->setReadOnly(readOnly);
    today_->setEnabled(!readOnly);
}

void NullableDateEdit::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void NullableDateEdit::layOut()
{
    const int buttonWidth = std::max(34, today_->sizeHint().width());
    editor_->setGeometry(0, 0, std::max(0, width() - buttonWidth - 1), height());
    today_->setGeometry(width() - buttonWidth, 0, buttonWidth, height());
}
