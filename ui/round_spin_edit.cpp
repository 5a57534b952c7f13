#include "round_spin_edit.h"

#include "wheel_focus.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QLocale>
#include <QPointer>
#include <QProxyStyle>

#include <algorithm>
#include <limits>

namespace {

// Holding a spin button repeats the step after 400 ms, then every 100 ms;
// no modifier makes a step bigger than 1 (Qt's default: Ctrl, by 10).
class RoundFieldStyle : public QProxyStyle {
public:
    int styleHint(StyleHint hint, const QStyleOption* option, const QWidget* widget,
                  QStyleHintReturn* returnData) const override
    {
        switch (hint) {
        case SH_SpinBox_ClickAutoRepeatThreshold:
            return 400;
        case SH_SpinBox_ClickAutoRepeatRate:
            return 100;
        case SH_SpinBox_StepModifier:
            return Qt::NoModifier;
        default:
            return QProxyStyle::styleHint(hint, option, widget, returnData);
        }
    }
};

QStyle* roundFieldStyle()
{
    // One per application, deleted with it.
    static QPointer<QStyle> style;
    if (!style) {
        style = new RoundFieldStyle;
        style->setParent(qApp);
    }
    return style;
}

// Whether QLineEdit would insert the key's text: format characters always,
// printable text whatever modifier is held, save Ctrl or Ctrl+Shift alone,
// which it leaves to shortcuts. AltGr arrives as Ctrl+Alt on Windows.
bool insertsText(const QKeyEvent* event)
{
    const QString text = event->text();
    if (!text.isEmpty() && text.front().category() == QChar::Other_Format)
        return true;
    const Qt::KeyboardModifiers modifiers = event->modifiers();
    if (modifiers == Qt::ControlModifier || modifiers == (Qt::ControlModifier | Qt::ShiftModifier))
        return false;
    return std::any_of(text.begin(), text.end(), [](QChar c) { return c.category() != QChar::Other_Control; });
}

} // namespace

RoundSpinEdit::RoundSpinEdit(QWidget* parent) : QAbstractSpinBox(parent)
{
    setStyle(roundFieldStyle());
    setButtonSymbols(QAbstractSpinBox::UpDownArrows);
    // Not Qt's WheelFocus: the wheel turned over a field on the way to
    // another control must leave it alone.
    setFocusPolicy(Qt::StrongFocus);
    // No text limit, unlike QLineEdit's 32767 characters; lifted before the
    // text is given, as lifting it lays the text out again.
    lineEdit()->setMaxLength(std::numeric_limits<int>::max());
    lineEdit()->setText(QStringLiteral("0"));
}

void RoundSpinEdit::showText(const QString& text)
{
    lineEdit()->setText(text);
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

QVariant RoundSpinEdit::value() const
{
    const QString shown = text().trimmed();
    bool isNumber = false;
    double number = locale().toDouble(shown, &isNumber);
    if (!isNumber)
        number = QLocale::c().toDouble(shown, &isNumber);
    return isNumber ? QVariant(number) : QVariant();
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
                              decimalPoint.contains(c) || c.category() == QChar::Other_Control;
        if (!accepted)
            return false;
    }
    return true;
}

void RoundSpinEdit::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
        QApplication::beep();
        event->accept();
        return;
    // Qt steps by 10 on these.
    case Qt::Key_PageUp:
    case Qt::Key_PageDown:
        event->ignore();
        return;
    case Qt::Key_Up:
    case Qt::Key_Down:
        if (event->modifiers() & Qt::ControlModifier) {
            event->ignore();
            return;
        }
        break;
    default:
        if (insertsText(event) && !acceptsTyped(event->text())) {
            QApplication::beep();
            event->accept();
            return;
        }
    }
    QAbstractSpinBox::keyPressEvent(event);
}

void RoundSpinEdit::wheelEvent(QWheelEvent* event)
{
    if (takesWheel(this, event))
        QAbstractSpinBox::wheelEvent(event);
}
