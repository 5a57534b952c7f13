#pragma once

#include <QAccessibleWidget>

// Qt reports a top-level QWidget as a client area ("filler" on Linux), which
// screen readers do not announce as a window; the main window reports itself
// as one, named by its title. Its accessible children are its child controls
// but those it keeps hidden (an empty line), which Qt would list as well.
// Safe to call more than once.
void installFormAccessibility();

// A widget's accessible object whose children are its child controls but
// those it keeps hidden on their own: QAccessibleWidget lists hidden ones too,
// and a reader would meet them as nameless or stale objects. A child the
// widget will show with itself stays.
class ShownChildrenAccessible : public QAccessibleWidget {
public:
    ShownChildrenAccessible(QWidget* widget, QAccessible::Role role) : QAccessibleWidget(widget, role) {}

    int childCount() const override;
    QAccessibleInterface* child(int index) const override;
    int indexOfChild(const QAccessibleInterface* child) const override;

private:
    QList<QAccessibleInterface*> shownChildren() const;
};
