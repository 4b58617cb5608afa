// The window as a screen reader meets it, through Qt's accessibility interfaces: each control's
// name and role, the captions as labels of their edits, the unit as one "m³", and the reader told
// of the period and the volume that a calculation writes. Run on an accessibility bus
// (on_accessibility_bus.sh), where Qt's bridge is on as under a screen reader.

#include <QAbstractItemView>
#include <QAccessible>
#include <QLabel>
#include <QTest>
#include <vector>

#include "application.h"
#include "window_scenarios.h"
#include "window_support.h"
#include "windows1252.h"

using namespace strivan;

namespace {

// The events that would reach a screen reader, with the object's name and text as the event left
// them.
struct Told {
    QAccessible::Event type;
    QObject* object;
    QString name;
    QString text;  // of a text update: the text after it
};
std::vector<Told> told;

void Record(QAccessibleEvent* event) {
    QAccessibleInterface* control = event->accessibleInterface();
    Told entry{event->type(), event->object(), control ? control->text(QAccessible::Name) : "", ""};
    if (event->type() == QAccessible::TextUpdated)
        entry.text = static_cast<QAccessibleTextUpdateEvent*>(event)->textInserted();
    told.push_back(entry);
}

// The events of `type` told of `object`.
std::vector<Told> ToldOf(QObject* object, QAccessible::Event type) {
    std::vector<Told> found;
    for (const Told& entry : told)
        if (entry.object == object && entry.type == type) found.push_back(entry);
    return found;
}

QAccessibleInterface* Interface(MainWindow& form, const char* name) {
    QWidget* control = form.findChild<QWidget*>(QString::fromLatin1(name));
    return control ? QAccessible::queryAccessibleInterface(control) : nullptr;
}

// The window started on the years of WriteYears, its boxes answered and recorded.
struct YearsTree : DataTree {
    YearsTree() { scenarios::WriteYears(*this); }
};
struct StartedOnYears {
    YearsTree tree;
    BoxWatcher watcher;
    StartedWindow started{tree.Path(), scenarios::Today};
    MainWindow& form = *started.window;
};

}  // namespace

class WindowAccessibilityTest : public QObject {
    Q_OBJECT

  private slots:
    void init() {
        told.clear();
        QAccessible::installUpdateHandler(Record);
    }
    void cleanup() { QAccessible::installUpdateHandler(nullptr); }

    void EveryControlHasANameOfItsOwnInDanish_data() {
        QTest::addColumn<QString>("control");
        QTest::addColumn<QString>("name");
        QTest::addColumn<int>("role");
        const struct {
            const char* control;
            const char16_t* name;
            QAccessible::Role role;
        } rows[] = {
            {"Edit1", u"Strivan i kubikmeter", QAccessible::EditableText},
            {"Button1", u"Beregn Strivan", QAccessible::Button},
            {"Button3", u"EXIT", QAccessible::Button},
            {"DataBox", u"\u00C5rets datamappe", QAccessible::ComboBox},
            {"StartTid", u"Beregn Strivan fra", QAccessible::EditableText},
            {"SlutTid", u"Til", QAccessible::EditableText},
            {"Label2", u"Beregn Strivan fra :", QAccessible::StaticText},
            {"Label3", u"m\u00B3", QAccessible::StaticText},
            {"Label5", u"Til :", QAccessible::StaticText},
        };
        for (const auto& row : rows)
            QTest::newRow(row.control)
                << row.control << QString::fromUtf16(row.name) << static_cast<int>(row.role);
    }
    void EveryControlHasANameOfItsOwnInDanish() {
        QFETCH(QString, control);
        QFETCH(QString, name);
        QFETCH(int, role);
        StartedOnYears started;
        QAccessibleInterface* spoken = Interface(started.form, control.toLatin1().constData());
        QVERIFY(spoken);
        QCOMPARE(spoken->text(QAccessible::Name), name);
        QCOMPARE(static_cast<int>(spoken->role()), role);
        QVERIFY(!spoken->state().invisible);
    }

    void TheYearListIsNamedForWhatItChoosesNotForItsEntry() {
        StartedOnYears started;
        QCOMPARE(started.form.DataBox->currentText(), QString("Data2026"));
        QAccessibleInterface* list = Interface(started.form, "DataBox");
        QCOMPARE(list->text(QAccessible::Name), QString::fromUtf16(u"\u00C5rets datamappe"));
        QCOMPARE(list->text(QAccessible::Value), QString("Data2026"));
        // Still a combo box to the reader: its open list and its edit field, collapsed until
        // opened.
        QCOMPARE(list->childCount(), 2);
        QCOMPARE(list->child(0)->object(), static_cast<QObject*>(started.form.DataBox->view()));
        QCOMPARE(list->child(1)->object(), started.form.DataBox->lineEdit());
        QCOMPARE(list->indexOfChild(list->child(1)), 1);
        QVERIFY(list->state().editable && list->state().collapsed && !list->state().expanded);
        // Choosing another entry changes its value, not its name.
        QTest::keyClick(started.form.DataBox, Qt::Key_Up);
        QCOMPARE(list->text(QAccessible::Value), QString("Data2011"));
        QCOMPARE(list->text(QAccessible::Name), QString::fromUtf16(u"\u00C5rets datamappe"));
    }

    void TheCaptionsLabelTheirEditsWithoutAShortcut() {
        StartedOnYears started;
        MainWindow& form = started.form;
        const std::pair<QLabel*, QWidget*> pairs[] = {{form.Label2, form.StartTid},
                                                      {form.Label5, form.SlutTid}};
        for (const auto& [caption, edit] : pairs) {
            QAccessibleInterface* editInterface = QAccessible::queryAccessibleInterface(edit);
            const auto labels = editInterface->relations(QAccessible::Label);
            QCOMPARE(labels.size(), 1);
            QCOMPARE(labels.front().first->object(), caption);
            QVERIFY(!caption->text().contains('&'));
        }
        // A caption's letters reach no edit: Alt with the first letter moves no focus.
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
        QTest::keyClick(&form, Qt::Key_B, Qt::AltModifier);
        QTest::keyClick(&form, Qt::Key_T, Qt::AltModifier);
        QCOMPARE(QApplication::focusWidget(), form.Edit1);
    }

    void TheUnitReadsAsOneMCubedNotAsMAndThree() {
        StartedOnYears started;
        QAccessibleInterface* window = QAccessible::queryAccessibleInterface(&started.form);
        QStringList spoken;
        for (int i = 0; i < window->childCount(); ++i) {
            QAccessibleInterface* child = window->child(i);
            if (!child->state().invisible) spoken << child->text(QAccessible::Name);
        }
        QCOMPARE(spoken.count(QString::fromUtf16(u"m\u00B3")), 1);
        QVERIFY(!spoken.contains("m"));
        QVERIFY(!spoken.contains("3"));
        // The raised "3" is drawn as before, and only drawn.
        QCOMPARE(started.form.Label4->text(), QString("3"));
        QVERIFY(started.form.Label4->isVisible());
        QAccessibleInterface* three = QAccessible::queryAccessibleInterface(started.form.Label4);
        QVERIFY(three->state().invisible);
        QCOMPARE(three->text(QAccessible::Name), QString());
    }

    void ACalculationTellsTheReaderOfThePeriodAndTheVolume() {
        // Qt tells only while a reader listens: on the accessibility bus that this test is run on.
        QVERIFY2(QTest::qWaitFor([] { return QAccessible::isActive(); }),
                 "no screen reader's bus: run through tests/on_accessibility_bus.sh");
        StartedOnYears started;
        MainWindow& form = started.form;
        const QString period = QString::fromStdString(scenarios::YearPeriodText);
        const QString volume = QString::fromStdString(scenarios::YearVolumeText);
        // Again with the same period: the texts stay, and the reader hears them again.
        for (int calculation = 1; calculation <= 2; ++calculation) {
            told.clear();
            QTest::mouseClick(form.Button1, Qt::LeftButton);
            QCOMPARE(form.Label1->text(), period);
            QCOMPARE(form.Edit1->text(), volume);
            // The form may write a text more than once: the last word is the new text.
            const auto periodTold = ToldOf(form.Label1, QAccessible::NameChanged);
            QVERIFY(!periodTold.empty());
            QCOMPARE(periodTold.back().name, period);
            const auto volumeTold = ToldOf(form.Edit1, QAccessible::TextUpdated);
            QVERIFY(!volumeTold.empty());
            QCOMPARE(volumeTold.back().text, volume);
            // The result edit keeps its name; the volume is its value.
            QAccessibleInterface* edit = QAccessible::queryAccessibleInterface(form.Edit1);
            QCOMPARE(edit->text(QAccessible::Name), QString("Strivan i kubikmeter"));
            QCOMPARE(edit->text(QAccessible::Value), volume);
        }
        QVERIFY(started.watcher.boxes.isEmpty());
    }
};

int main(int argc, char** argv) {
    TApplication application(argv[0]);
    WindowAccessibilityTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_accessibility_test.moc"
