#include "accessible_controls.h"

#include <QAbstractItemView>
#include <QAccessible>
#include <QAccessibleWidget>
#include <QComboBox>

#include "controls.h"

namespace strivan {

namespace {

constexpr char NotSpoken[] = "strivanNotSpoken";

class NotSpokenLabel : public QAccessibleWidget {
  public:
    explicit NotSpokenLabel(QWidget* label) : QAccessibleWidget(label, QAccessible::StaticText) {}

    QString text(QAccessible::Text) const override { return {}; }
    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.invisible = true;
        return state;
    }
};

// The year list as Qt describes a combo box, with one difference: on Linux Qt names a combo box
// by its current text, so a reader would announce a year ("Data2026") and not what the list is
// for. Here the list's accessible name is its name, and its text its value.
class YearListInterface : public QAccessibleWidget {
  public:
    explicit YearListInterface(QComboBox* list) : QAccessibleWidget(list, QAccessible::ComboBox) {}

    QString text(QAccessible::Text t) const override {
        switch (t) {
            case QAccessible::Name:
                return List()->accessibleName();
            case QAccessible::Value:
                return List()->currentText();
            default:
                return QAccessibleWidget::text(t);
        }
    }

    // Its open list first, then its edit field.
    int childCount() const override { return 2; }
    QAccessibleInterface* child(int index) const override {
        if (index == 0) return QAccessible::queryAccessibleInterface(List()->view());
        if (index == 1) return QAccessible::queryAccessibleInterface(List()->lineEdit());
        return nullptr;
    }
    int indexOfChild(const QAccessibleInterface* child) const override {
        if (!child) return -1;
        if (child->object() == List()->view()) return 0;
        if (child->object() == List()->lineEdit()) return 1;
        return -1;
    }

    QAccessible::State state() const override {
        QAccessible::State state = QAccessibleWidget::state();
        state.editable = true;
        state.expandable = true;
        state.expanded = List()->view()->isVisible();
        state.collapsed = !state.expanded;
        return state;
    }

    QStringList actionNames() const override {
        return QStringList{showMenuAction()} + QAccessibleWidget::actionNames();
    }
    void doAction(const QString& action) override {
        if (action != showMenuAction()) return QAccessibleWidget::doAction(action);
        if (List()->view()->isVisible())
            List()->hidePopup();
        else
            List()->showPopup();
    }

  private:
    QComboBox* List() const { return static_cast<QComboBox*>(widget()); }
};

QAccessibleInterface* ControlInterface(const QString& className, QObject* object) {
    if (className == QLatin1String(TYearListBox::staticMetaObject.className()))
        return new YearListInterface(static_cast<QComboBox*>(object));
    if (className == QLatin1String("QLabel") && object->property(NotSpoken).toBool())
        return new NotSpokenLabel(static_cast<QWidget*>(object));
    return nullptr;
}

}  // namespace

void InstallAccessibleControls() {
    static const bool installed = (QAccessible::installFactory(ControlInterface), true);
    (void)installed;
}

void MarkNotSpoken(QLabel* label) { label->setProperty(NotSpoken, true); }

}  // namespace strivan
