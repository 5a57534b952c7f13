#include "form_accessible.h"

#include "unit1.h"

#include <QAccessibleWidget>

namespace {

// QAccessibleWidget names a window by its title.
class FormAccessible : public QAccessibleWidget {
public:
    explicit FormAccessible(QWidget* form) : QAccessibleWidget(form, QAccessible::Window) {}

    int childCount() const override { return int(shownChildren().size()); }

    QAccessibleInterface* child(int index) const override { return shownChildren().value(index); }

    int indexOfChild(const QAccessibleInterface* child) const override
    {
        return int(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
    }

private:
    // The children Qt lists, less those hidden on their own; a child the
    // window will show with itself stays.
    QList<QAccessibleInterface*> shownChildren() const
    {
        QList<QAccessibleInterface*> shown;
        for (int i = 0; i < QAccessibleWidget::childCount(); ++i) {
            QAccessibleInterface* child = QAccessibleWidget::child(i);
            QObject* object = child ? child->object() : nullptr;
            if (object && object->isWidgetType() && !static_cast<QWidget*>(object)->isVisibleTo(widget()))
                continue;
            shown.append(child);
        }
        return shown;
    }
};

QAccessibleInterface* formFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(TForm1::staticMetaObject.className()) && object && object->isWidgetType())
        return new FormAccessible(static_cast<QWidget*>(object));
    return nullptr;
}

} // namespace

void installFormAccessibility()
{
    static const bool installed = (QAccessible::installFactory(formFactory), true);
    Q_UNUSED(installed);
}
