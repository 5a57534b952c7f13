#include "select_on_entry.h"

#include "line_edit_accessible.h"

#include <QComboBox>
#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>
#include <QPointer>

namespace {

// Qt 6.4.2 reports the focus of an editable combo box on the box, with its
// text as the value, and the selection in its edit on the edit; Orca 43
// reads the text with the one and again with the other. No Qt release read
// up to 6.10 reports them otherwise; the bound is where to record one that
// does.
constexpr bool kWrappedEntrySelectionUnheard = QT_VERSION < QT_VERSION_CHECK(7, 0, 0);

// Qt 6.4.2 reports a line edit's selection cleared as the focus leaves it,
// and Orca 43 speaks a cleared selection ("Текст не выделен.") whichever
// object it came from, ahead of the name of the field entered. No Qt release
// read up to 6.10 clears it unreported; the bound is where to record one that
// does.
constexpr bool kLeavingSelectionUnheard = QT_VERSION < QT_VERSION_CHECK(7, 0, 0);

class SelectAfterEntry : public QObject {
public:
    SelectAfterEntry(QWidget* field, QLineEdit* edit) : QObject(field), field_(field), edit_(edit) {}

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched != field_ || event->type() != QEvent::FocusIn)
            return false;
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason != Qt::TabFocusReason && reason != Qt::BacktabFocusReason)
            return false;
        // The same entry for a reason Qt selects nothing on; the report
        // follows once this event is handled.
        QFocusEvent entry(QEvent::FocusIn, Qt::OtherFocusReason);
        QCoreApplication::sendEvent(field_, &entry);
        QMetaObject::invokeMethod(
            edit_,
            [field = field_, edit = edit_] {
                if (!field->hasFocus())
                    return;
                if (kWrappedEntrySelectionUnheard && field != edit)
                    changeUnheard(edit, [edit] { edit->selectAll(); });
                else
                    edit->selectAll();
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    QWidget* field_;
    QLineEdit* edit_;
};

// Watches every object of the program for a lost focus.
class DeselectUnheard : public QObject {
public:
    using QObject::QObject;

    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() != QEvent::FocusOut)
            return false;
        // Qt keeps the selection when the window or a popup takes the focus.
        const Qt::FocusReason reason = static_cast<QFocusEvent*>(event)->reason();
        if (reason == Qt::ActiveWindowFocusReason || reason == Qt::PopupFocusReason)
            return false;
        QLineEdit* edit = qobject_cast<QLineEdit*>(watched);
        if (auto* box = qobject_cast<QComboBox*>(watched))
            edit = box->lineEdit();
        // Cleared first, Qt's own clearing then finds nothing to clear.
        if (edit && edit->hasSelectedText())
            changeUnheard(edit, [edit] { edit->deselect(); });
        return false;
    }
};

} // namespace

void selectAllAfterEntry(QWidget* field, QLineEdit* edit)
{
    field->installEventFilter(new SelectAfterEntry(field, edit));
}

void deselectUnheardOnLeaving()
{
    if (!kLeavingSelectionUnheard)
        return;
    // One filter for the application, gone with it.
    static QPointer<DeselectUnheard> filter;
    if (filter)
        return;
    filter = new DeselectUnheard(QCoreApplication::instance());
    QCoreApplication::instance()->installEventFilter(filter);
}
