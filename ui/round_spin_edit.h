#pragma once

#include <QAbstractSpinBox>

// The round count: a spin field over free text. Its text is what gets
// generated, so nothing ever corrects it: leaving the field keeps an empty or
// non-numeric text as it is, and there are no bounds. Typing takes only
// digits, plus, minus and the locale's decimal separator (anything else, and
// Enter, beeps), whatever modifier is held; pasted text is taken as it is.
// Only the Up and Down keys, the two buttons and, while the field has the
// focus, the wheel step it, by 1 a press or notch: a step reads the text as a
// whole number (0 when it is not one) and writes back that number plus or
// minus 1.
class RoundSpinEdit : public QAbstractSpinBox {
    Q_OBJECT
    // What Qt's accessible spin box reports as the field's value: the number
    // the text shows, whole or not (in the field's locale or with a point),
    // and nothing for a text that is no number.
    Q_PROPERTY(QVariant value READ value STORED false)

public:
    explicit RoundSpinEdit(QWidget* parent = nullptr);

    QVariant value() const;

    // Shows `text` as it is, as pasting it over the whole field does.
    void showText(const QString& text);

    void stepBy(int steps) override;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;

private:
    bool acceptsTyped(const QString& text) const;
};
