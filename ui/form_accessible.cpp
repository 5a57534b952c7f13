#include "form_accessible.h"

#include "unit1.h"

#include <QAccessibleWidget>

namespace {

QAccessibleInterface* formFactory(const QString& key, QObject* object)
{
    // QAccessibleWidget names a window by its title.
    if (key == QLatin1String(TForm1::staticMetaObject.className()) && object && object->isWidgetType())
        return new QAccessibleWidget(static_cast<QWidget*>(object), QAccessible::Window);
    return nullptr;
}

} // namespace

void installFormAccessibility()
{
    static const bool installed = (QAccessible::installFactory(formFactory), true);
    Q_UNUSED(installed);
}
