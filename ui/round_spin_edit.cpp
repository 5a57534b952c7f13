#include "round_spin_edit.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QProxyStyle>

#include <limits>

namespace {

// Holding a spin button repeats the step after 400 ms, then every 100 ms.
class RepeatTimingStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        switch (hint) {
        case SH_SpinBox_ClickAutoRepeatThreshold:
            return 400;
        case SH_SpinBox_ClickAutoRepeatRate:
            return 100;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

QStyle* repeatTimingStyle()
{
    // One per application, deleted with it.
    static QPointer<QStyle> style;
    if (!style) {
        style = new RepeatTimingStyle;
        style->setParent(qApp);
    }
    return style;
}

} // namespace

RoundSpinEdit::RoundSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setStyle(repeatTimingStyle());
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    lineEdit()->setText(QStringLiteral("0"));
}

void RoundSpinEdit::stepBy(int steps)
{
    bool isNumber = false;
    qint64 value = text().toLongLong(&isNumber);
    if (!isNumber)
        value = 0;
    if ((steps > 0 && value > std::numeric_limits<qint64>::max() - steps) ||
        (steps < 0 && value < std::numeric_limits<qint64>::min() - steps))
        return;
    lineEdit()->setText(QString::number(value + steps));
    selectAll();
}

QValidator::State RoundSpinEdit::validate(QString&, int&) const
{
    return QValidator::Acceptable;
}

void RoundSpinEdit::fixup(QString&) const {}

QAbstractSpinBox::StepEnabled RoundSpinEdit::stepEnabled() const
{
    return StepUpEnabled | StepDownEnabled;
}

bool RoundSpinEdit::acceptsTyped(const QString& text) const
{
    const QString decimalPoint = locale().decimalPoint();
    for (QChar c : text) {
        const bool accepted = (c >= u'0' && c <= u'9') || c == u'+' || c == u'-' ||
                              decimalPoint.contains(c) || !c.isPrint();
        if (!accepted)
            return false;
    }
    return true;
}

void RoundSpinEdit::keyPressEvent(QKeyEvent* event)
{
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    const bool typing = !event->text().isEmpty() &&
                        !(event->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
    if (enter || (typing && !acceptsTyped(event->text()))) {
        QApplication::beep();
        event->accept();
        return;
    }
    QAbstractSpinBox::keyPressEvent(event);
}
