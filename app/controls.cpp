#include "controls.h"

#include <QApplication>
#include <QFocusEvent>
#include <QKeyEvent>
#include <QListView>
#include <QTimer>
#include <QWheelEvent>

#include "message_boxes.h"
#include "window_layout.h"
#include "windows1252.h"

namespace strivan {

namespace {

// The open list of the year list. The keys that move through it choose the entry they move to, as
// they do in the closed list; the mouse only points until it clicks.
class YearListView : public QListView {
  public:
    explicit YearListView(TYearListBox* yearList) : yearList_(yearList) {}

  protected:
    void keyPressEvent(QKeyEvent* event) override {
        const int before = currentIndex().row();
        QListView::keyPressEvent(event);
        const int row = currentIndex().row();
        if (IsMovingKey(event) && row != before && row >= 0) {
            yearList_->setCurrentIndex(row);  // the entry's text into the edit field first
            emit yearList_->activated(row);
        }
    }

  private:
    static bool IsMovingKey(const QKeyEvent* event) {
        switch (event->key()) {
            case Qt::Key_Up:
            case Qt::Key_Down:
            case Qt::Key_PageUp:
            case Qt::Key_PageDown:
            case Qt::Key_Home:
            case Qt::Key_End:
                return event->modifiers() == Qt::NoModifier ||
                       event->modifiers() == Qt::KeypadModifier;
            default:
                return false;
        }
    }

    TYearListBox* yearList_;
};

}  // namespace

TYearListBox::TYearListBox(QWidget* parent) : QComboBox(parent) {
    setEditable(true);
    setCompleter(nullptr);  // no inline completion: the text is exactly what the user typed
    setInsertPolicy(QComboBox::NoInsert);
    setMaxVisibleItems(YearListEntriesShown);
    setView(new YearListView(this));
    setFocusPolicy(Qt::StrongFocus);       // the wheel never takes the focus
    lineEdit()->installEventFilter(this);  // the wheel over the edit field is the list's
    connect(this, &QComboBox::activated, this, &TYearListBox::Chosen);
    connect(lineEdit(), &QLineEdit::textEdited, this, [this] {
        chosenIndex_ = -1;
        emit UserChanged();
    });
}

void TYearListBox::Clear() {
    clear();
    clearEditText();
    chosenIndex_ = -1;
}

void TYearListBox::Append(std::string_view entry) { addItem(FromWindows1252(entry)); }

int TYearListBox::Count() const { return count(); }

void TYearListBox::Select(int index) {
    setCurrentIndex(index);
    chosenIndex_ = index;
}

std::string TYearListBox::Text() const { return ToWindows1252(currentText()); }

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

bool TYearListBox::eventFilter(QObject* watched, QEvent* event) {
    if (watched == lineEdit() && event->type() == QEvent::Wheel) {
        wheelEvent(static_cast<QWheelEvent*>(event));
        return true;
    }
    return QComboBox::eventFilter(watched, event);
}

void TYearListBox::wheelEvent(QWheelEvent* event) {
    // Over a list without the focus the wheel does nothing; with the focus a notch chooses the
    // entry before or after, as an arrow key does.
    if (!hasFocus()) {
        event->ignore();
        return;
    }
    QComboBox::wheelEvent(event);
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

TPeriodEdit::TPeriodEdit(QWidget* parent) : QLineEdit(parent) {}

std::string TPeriodEdit::Text() const { return ToWindows1252(text()); }

void TPeriodEdit::SetText(std::string_view text) { setText(FromWindows1252(text)); }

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
    const int boxesBefore = ModalBoxesShown();
    emit Exited();
    if (event->reason() == Qt::MouseFocusReason && ModalBoxesShown() != boxesBefore)
        new PressSwallower;
}

TButton::TButton(QWidget* parent) : QPushButton(parent) {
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

}  // namespace strivan
