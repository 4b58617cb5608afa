#include "controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QTimer>

#include "message_boxes.h"

TYearListBox::TYearListBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);  // no inline completion: the text is exactly what the user typed
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(8);
    connect(this, &QComboBox::activated, this, &TYearListBox::Chosen);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        chosenIndex_ = -1;
        emit UserChanged();
    });
}

void TYearListBox::ClearAll() {
    clear();
    clearEditText();
    chosenIndex_ = -1;
}

void TYearListBox::AppendEntry(const QString& text) { addItem(text); }

void TYearListBox::SelectEntry(int index) {
    setCurrentIndex(index);
    chosenIndex_ = index;
}

void TYearListBox::Chosen(int index) {
    if (finishingEditing_ || index == chosenIndex_) return;
    chosenIndex_ = index;
    emit UserChanged();
}

void TYearListBox::focusOutEvent(QFocusEvent* event) {
    finishingEditing_ = true;
    QComboBox::focusOutEvent(event);
    finishingEditing_ = false;
}

void TYearListBox::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    finishingEditing_ = enter;
    QComboBox::keyPressEvent(event);
    finishingEditing_ = false;
}

namespace {

// Swallows the mouse press that is being delivered right now, then removes itself. Used when a box
// opened inside the focus change that a press started: the release went to the box, so the press
// would leave its button drawn down.
class PressSwallower : public QObject {
public:
    PressSwallower() {
        qApp->installEventFilter(this);
        QTimer::singleShot(0, this, [this] { deleteLater(); });
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        return event->type() == QEvent::MouseButtonPress ||
               event->type() == QEvent::MouseButtonDblClick;
    }
};

}  // namespace

TPeriodEdit::TPeriodEdit(const QString& text, QWidget* parent) : QLineEdit(text, parent) {}

void TPeriodEdit::focusOutEvent(QFocusEvent* event) {
    QLineEdit::focusOutEvent(event);
    switch (event->reason()) {
        case Qt::TabFocusReason:
        case Qt::BacktabFocusReason:
        case Qt::MouseFocusReason:
        case Qt::ShortcutFocusReason:
            break;
        default:
            return;
    }
    if (!OnExit) return;
    const int boxesBefore = ModalBoxesShown();
    OnExit();
    if (event->reason() == Qt::MouseFocusReason && ModalBoxesShown() != boxesBefore)
        new PressSwallower;
}

TButton::TButton(const QString& text, QWidget* parent) : QPushButton(text, parent) {
    setAutoDefault(false);
    setDefault(false);
}

void TButton::keyPressEvent(QKeyEvent* event) {
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        event->modifiers() == Qt::NoModifier) {
        click();
        return;
    }
    QPushButton::keyPressEvent(event);
}
