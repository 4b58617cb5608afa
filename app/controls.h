#pragma once
// Small adapters that give Qt's widgets the event timing the window relies on.
//   TYearListBox  editable year list; UserChanged only for the user's own changes
//   TPeriodEdit   single-line edit; Exited when the focus moves on to another control
//   TButton       push button that also clicks on Enter while it has the focus

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <functional>

class TYearListBox : public QComboBox {
    Q_OBJECT
public:
    explicit TYearListBox(QWidget* parent);

    // Changes made by the program; none of them emits UserChanged.
    void ClearAll();
    void AppendEntry(const QString& text);
    void SelectEntry(int index);

signals:
    // After the user chose another entry (its text already in the edit field), or after every
    // change the user made to the edit text.
    void UserChanged();

protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;

private:
    void Chosen(int index);

    int chosenIndex_ = -1;          // the entry last chosen; -1 once the user edits the text
    bool finishingEditing_ = false;  // Qt picks a matching entry when editing ends: not a choice
};

class TPeriodEdit : public QLineEdit {
public:
    TPeriodEdit(const QString& text, QWidget* parent);

    // Runs when the keyboard focus passes from this edit to another control of the window (Tab,
    // Shift+Tab, a mouse press, a shortcut); not when another window or a box takes it.
    std::function<void()> OnExit;

protected:
    void focusOutEvent(QFocusEvent* event) override;
};

class TButton : public QPushButton {
public:
    TButton(const QString& text, QWidget* parent);

protected:
    void keyPressEvent(QKeyEvent* event) override;
};
