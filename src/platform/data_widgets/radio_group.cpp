#include "radio_group.h"

#include <QRadioButton>

// The buttons are the group's only children, so they are exclusive among
// themselves (QRadioButton's auto-exclusivity, arrow keys included) without
// a QButtonGroup, which a form with many groups would pay for each.
RadioGroup::RadioGroup(QWidget* parent) : QWidget(parent) {}

void RadioGroup::setItems(const QStringList& captions, const QStringList& values)
{
    qDeleteAll(buttons_);
    buttons_.clear();
    const int n = static_cast<int>(std::min(captions.size(), values.size()));
    values_ = values.mid(0, n);
    for (int i = 0; i < n; ++i) {
        // The button's caption is its accessible name. A button made
        // before the group is shown is shown with it.
        auto* button = new QRadioButton(captions[i], this);
        connect(button, &QAbstractButton::clicked, this, [this, i] {
            if (!readOnly_)
                emit indexEdited(i);
        });
        buttons_.append(button);
        if (isVisible())
            button->show();
    }
    layOut();
}

void RadioGroup::setColumns(int columns)
{
    columns_ = std::max(1, columns);
    layOut();
}

int RadioGroup::currentIndex() const
{
    for (int i = 0; i < count(); ++i) {
        if (buttons_[i]->isChecked())
            return i;
    }
    return -1;
}

void RadioGroup::setCurrentIndex(int index)
{
    if (index >= 0 && index < count()) {
        buttons_[index]->setChecked(true);
        return;
    }
    // Exclusive buttons keep one of them checked; lift that to clear them.
    for (QRadioButton* button : buttons_) {
        button->setAutoExclusive(false);
        button->setChecked(false);
        button->setAutoExclusive(true);
    }
}

void RadioGroup::setCurrentValue(const QString& value)
{
    int found = -1;
    for (int i = 0; i < values_.size() && found < 0; ++i) {
        if (values_[i].compare(value, Qt::CaseInsensitive) == 0)
            found = i;
    }
    setCurrentIndex(found);
}

void RadioGroup::setReadOnly(bool readOnly)
{
    readOnly_ = readOnly;
    // Buttons stay readable but do not take clicks.
    for (QRadioButton* button : buttons_)
        button->setAttribute(Qt::WA_TransparentForMouseEvents, readOnly);
}

void RadioGroup::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    layOut();
}

void RadioGroup::layOut()
{
    if (buttons_.isEmpty())
        return;
    const int rows = (count() + columns_ - 1) / columns_;
    const int columnWidth = width() / columns_;
    const int rowHeight = std::max(1, height() / std::max(1, rows));
    for (int i = 0; i < count(); ++i) {
        const int column = i / rows;
        const int row = i % rows;
        const int h = std::min(rowHeight, buttons_[i]->sizeHint().height());
        buttons_[i]->setGeometry(column * columnWidth, row * rowHeight + (rowHeight - h) / 2, columnWidth, h);
    }
}
