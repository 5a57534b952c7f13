#include "select_on_entry.h"

#include <QCoreApplication>
#include <QFocusEvent>
#include <QLineEdit>

namespace {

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
                if (field->hasFocus())
                    edit->selectAll();
            },
            Qt::QueuedConnection);
        return true;
    }

private:
    QWidget* field_;
    QLineEdit* edit_;
};

} // namespace

void selectAllAfterEntry(QWidget* field, QLineEdit* edit)
{
    field->installEventFilter(new SelectAfterEntry(field, edit));
}
