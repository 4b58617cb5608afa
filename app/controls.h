#pragma once
// Qt's widgets adapted to the controls that TForm1 reaches, with the event timing it relies on.
//   TYearListBox  editable year list; UserChanged only for the user's own changes
//   TPeriodEdit   single-line edit; Exited when the focus moves on to another control
//   TButton       push button that also clicks on Enter while it has the focus

#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>

#include "form_controls.h"

namespace strivan {

class TYearListBox : public QComboBox, public YearListControl {
    Q_OBJECT
  public:
    explicit TYearListBox(QWidget* parent);

    // Changes made by the program; none of them emits UserChanged.
    void Clear() override;
    void Append(std::string_view entry) override;
    int Count() const override;
    void Select(int index) override;
    std::string Text() const override;

  signals:
    // After the user chose another entry (its text already in the edit field), or after every
    // change the user made to the edit text.
    void UserChanged();

  protected:
    void focusOutEvent(QFocusEvent* event) override;
    void keyPressEvent(QKeyEvent* event) override;
    void wheelEvent(QWheelEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

  private:
    void Chosen(int index);

    int chosenIndex_ = -1;           // the entry last chosen; -1 once the user edits the text
    bool finishingEditing_ = false;  // Qt picks a matching entry when editing ends: not a choice
};

class TPeriodEdit : public QLineEdit, public EditControl {
    Q_OBJECT
  public:
    explicit TPeriodEdit(QWidget* parent);

    std::string Text() const override;
    void SetText(std::string_view text) override;

  signals:
    // The keyboard focus passed from this edit to another control of the window (Tab, Shift+Tab,
    // a mouse press, a shortcut); not when another window or a box took it.
    void Exited();

  protected:
    void focusOutEvent(QFocusEvent* event) override;
};

class TButton : public QPushButton {
  public:
    explicit TButton(QWidget* parent);

  protected:
    void keyPressEvent(QKeyEvent* event) override;
};

}  // namespace strivan
