#pragma once

#include <QAbstractSpinBox>

// The round count: a spin field over free text. Its text is what gets
// generated, so nothing ever corrects it: leaving the field keeps an empty or
// non-numeric text as it is, and there are no bounds. Typing takes only
// digits, plus, minus and the locale's decimal separator (anything else, and
// Enter, beeps); pasted text is taken as it is. A step reads the text as a
// whole number (0 when it is not one) and writes back that number plus or
// minus the step.
class RoundSpinEdit : public QAbstractSpinBox {
    Q_OBJECT

public:
    explicit RoundSpinEdit(QWidget* parent = nullptr);

    void stepBy(int steps) override;

protected:
    QValidator::State validate(QString& input, int& pos) const override;
    void fixup(QString& input) const override;
    StepEnabled stepEnabled() const override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    bool acceptsTyped(const QString& text) const;
};
