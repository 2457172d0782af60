#pragma once
// A group of radio buttons laid out in columns, one value per button.

#include <QStringList>
#include <QWidget>

class QRadioButton;

class RadioGroup : public QWidget {
    Q_OBJECT
public:
    explicit RadioGroup(QWidget* parent = nullptr);

    // One button per caption; values pair with captions (the shorter list
    // decides how many buttons there are).
    void setItems(const QStringList& captions, const QStringList& values);
    void setColumns(int columns);
    int count() const { return static_cast<int>(buttons_.size()); }
    QRadioButton* button(int index) const { return buttons_.at(index); }
    QString valueAt(int index) const { return values_.value(index); }

    int currentIndex() const;  // -1: none selected
    void setCurrentIndex(int index);
    // Selects the button whose value equals the text (letter case ignored
    // for "True"/"False"); none when no value matches.
    void setCurrentValue(const QString& value);
    QString currentValue() const { return values_.value(currentIndex()); }
    void setReadOnly(bool readOnly);
    bool isReadOnly() const { return readOnly_; }

signals:
    // The user selected another button.
    void indexEdited(int index);

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void layOut();

    QList<QRadioButton*> buttons_;
    QStringList values_;
    int columns_ = 1;
    bool readOnly_ = false;
};
