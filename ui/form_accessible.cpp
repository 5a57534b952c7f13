#include "form_accessible.h"

#include "unit1.h"


namespace {

QAccessibleInterface* formFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(TForm1::staticMetaObject.className()) && object && object->isWidgetType())
        // QAccessibleWidget names a window by its title.
        return new ShownChildrenAccessible(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

int ShownChildrenAccessible::childCount() const
{
    return int(shownChildren().size());
}

QAccessibleInterface* ShownChildrenAccessible::child(int index) const
{
    return shownChildren().value(index);
}

int ShownChildrenAccessible::indexOfChild(const QAccessibleInterface* child) const
{
    return int(shownChildren().indexOf(const_cast<QAccessibleInterface*>(child)));
}

QList<QAccessibleInterface*> ShownChildrenAccessible::shownChildren() const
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

void installFormAccessibility()
{
    static const bool installed = (QAccessible::installFactory(formFactory), true);
    Q_UNUSED(installed);
}
