#include "picker_accessible.h"

#include "picker.h"

#include <QAccessibleWidget>

namespace {

class PickerAccessible : public QAccessibleWidget {
public:
    explicit PickerAccessible(Picker* picker) : QAccessibleWidget(picker, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override
    {
        const auto* picker = static_cast<const Picker*>(widget());
        if (t == QAccessible::Name && !picker->accessibleName().isEmpty())
            return picker->accessibleName();
        if (t == QAccessible::Value)
            return picker->currentText();
        return QAccessibleWidget::text(t);
    }

    QStringList actionNames() const override { return QStringList{showMenuAction()} + QAccessibleWidget::actionNames(); }

    void doAction(const QString& action) override
    {
        if (action == showMenuAction())
            static_cast<Picker*>(widget())->showPopup();
        else
            QAccessibleWidget::doAction(action);
    }
};

QAccessibleInterface* pickerFactory(const QString& key, QObject* object)
{
    if (key == QLatin1String(Picker::staticMetaObject.className()) && object && object->isWidgetType())
        return new PickerAccessible(static_cast<Picker*>(object));
    return nullptr;
}

} // namespace

void installPickerAccessibility()
{
    static const bool installed = (QAccessible::installFactory(pickerFactory), true);
    Q_UNUSED(installed);
}
