// Hostile data trees met through the real window: a month file of binary garbage, one of byte 0
// alone, a running-month file name that is a folder or a dangling link, a month file name that is
// a folder or a dangling link, a year folder crowded with other files, and time stamp texts made of
// the bytes 0x80 to 0xFF. Each start shows the error text of the program or loads; afterwards the
// window still loads and calculates another year, and no entry of the tree has changed.

#include <QComboBox>
#include <QFileInfo>
#include <QTest>
#include <filesystem>
#include <functional>

#include "application.h"
#include "tree_snapshot.h"
#include "window_support.h"

using namespace strivan;

namespace {

const LocalDate Today{2026, 12, 15};

// Data2011, another year: three samples, 2.1 m3.
const std::string Year2011 =
    FileText({SampleLine("01-01-11 00:00", "1.5"), SampleLine("01-01-11 00:10", "2.0"),
              SampleLine("01-01-11 00:20", "9.9")});
// Data2026, the current year: a closed month and the running month, 2.4 m3 together.
const std::string Month26 =
    FileText({SampleLine("01-12-26 00:00", "1.0"), SampleLine("01-12-26 00:10", "1.0")});
const std::string Running26 =
    FileText({SampleLine("01-12-26 00:20", "2.0"), SampleLine("01-12-26 00:30", "0.0")});

struct HostileCase {
    const char* name;
    std::function<void(DataTree&)> build;  // of Data2026, the year that the window loads first
    std::vector<std::string> startBoxes;   // "<root>" stands for the working folder
    std::string startTid, slutTid;         // the edits after the start
    std::vector<std::string> calcBoxes;    // of a calculation right after the start
    std::string edit1;                     // Edit1 after that calculation
};

}  // namespace

class WindowHostileTest : public QObject {
    Q_OBJECT

  private slots:
    void HostileYearsGiveTheirErrorAndTheWindowGoesOn() {
        const std::string garbage = GarbageWithLongFirstLine(64 * 1024, 100, 11);
        const std::string garbageStamp = garbage.substr(9, 14);
        const std::string garbageError = "'" + garbageStamp + "' is not a valid date and time.";
        const std::string cannotOpenRunning = "Cannot open file <root>/Data2026/RYX26000.dat.";
        const HostileCase cases[] = {
            {"a month file of binary garbage",
             [&](DataTree& t) {
                 t.Write("Data2026/RYX2601m.dat", garbage);
                 t.Write("Data2026/RYX26000.dat", Running26);
             },
             {garbageError},
             garbageStamp,
             "01-12-26 00:30",
             {garbageError},
             "Strivan i m3"},
            {"month and running files of byte 0 alone",
             [](DataTree& t) {
                 t.Write("Data2026/RYX2601m.dat", std::string(64 * 1024, '\0'));
                 t.Write("Data2026/RYX26000.dat", std::string(4096, '\0'));
             },
             {"List index out of bounds (0)"},
             "StartTid",
             "SlutTid",
             {"List index out of bounds (0)"},
             "Strivan i m3"},
            {"a running-month file name that is a folder",
             [](DataTree& t) {
                 t.Write("Data2026/RYX2611m.dat", Month26);
                 t.MakeFolder("Data2026/RYX26000.dat");
             },
             {cannotOpenRunning},
             "StartTid",
             "SlutTid",
             {},
             "        0.0"},
            {"a running-month file that is a dangling link",
             [](DataTree& t) {
                 t.Write("Data2026/RYX2611m.dat", Month26);
                 t.Link("Data2026/RYX26000.dat", "../Data2025/RYX26000.dat");
             },
             {cannotOpenRunning},
             "StartTid",
             "SlutTid",
             {},
             "        0.0"},
            {"a month file name that is a folder is skipped",
             [](DataTree& t) {
                 t.MakeFolder("Data2026/RYX2601m.dat");
                 t.Write("Data2026/RYX2611m.dat", Month26);
                 t.Write("Data2026/RYX26000.dat", Running26);
             },
             {},
             "01-12-26 00:00",
             "01-12-26 00:30",
             {},
             "        2.4"},
            {"a month file that is a dangling link cannot be opened",
             [](DataTree& t) {
                 t.Write("Data2026/RYX2611m.dat", Month26);
                 t.Link("Data2026/RYX2610m.dat", "nowhere.dat");
                 t.Write("Data2026/RYX26000.dat", Running26);
             },
             {"Cannot open file <root>/Data2026/RYX2610m.dat."},
             "StartTid",
             "SlutTid",
             {"List index out of bounds (0)"},
             "Strivan i m3"},
            {"a year folder holding 10,000 other files",
             [](DataTree& t) {
                 for (int i = 0; i < 10'000; ++i)
                     t.Write(QString("Data2026/RYX26%1.txt").arg(i, 5, 10, QChar('0')), Running26);
                 t.Write("Data2026/RYX2611m.dat", Month26);
                 t.Write("Data2026/RYX26000.dat", Running26);
             },
             {},
             "01-12-26 00:00",
             "01-12-26 00:30",
             {},
             "        2.4"},
        };

        for (const HostileCase& c : cases) {
            DataTree tree;
            tree.Write("Data2011/RYX1101m.dat", Year2011);
            c.build(tree);
            const std::string root = QFileInfo(tree.Path()).canonicalFilePath().toStdString();
            const TreeState before = SnapshotTree(tree.Path().toStdString());
            {
                BoxWatcher watcher;
                StartedWindow started(tree.Path(), Today);
                MainWindow& form = *started.window;
                QCOMPARE(form.DataBox->currentText(), QString("Data2026"));
                std::vector<std::string> expected;
                for (const std::string& text : c.startBoxes)
                    expected.push_back(WithRoot(text, root));
                QVERIFY2(TextsOf(watcher.boxes) == expected, c.name);
                QCOMPARE(ToWindows1252(form.StartTid->text()), c.startTid);
                QCOMPARE(ToWindows1252(form.SlutTid->text()), c.slutTid);

                watcher.boxes.clear();
                QTest::mouseClick(form.Button1, Qt::LeftButton);
                QVERIFY2(TextsOf(watcher.boxes) == c.calcBoxes, c.name);
                QCOMPARE(ToWindows1252(form.Edit1->text()), c.edit1);

                // The window goes on: the year before loads and calculates.
                watcher.boxes.clear();
                form.DataBox->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(form.DataBox, Qt::Key_Up);
                QCOMPARE(form.DataBox->currentText(), QString("Data2011"));
                QCOMPARE(form.StartTid->text(), QString("01-01-11 00:00"));
                QTest::mouseClick(form.Button1, Qt::LeftButton);
                QCOMPARE(form.Edit1->text(), QString("        2.1"));
                QVERIFY2(watcher.boxes.isEmpty(), c.name);
            }
            const std::string changes =
                TreeChanges(before, SnapshotTree(tree.Path().toStdString()));
            QVERIFY2(changes.empty(), (std::string(c.name) + ": " + changes).c_str());
        }
    }

    // Every byte from 0x80 to 0xFF stands in time stamp texts that the window shows: in the period
    // edits after a load, in the error box when such a text does not convert, and in Label1 after
    // a calculation. The Windows-1252 bytes read back from the controls are those of the file.
    void TimeStampBytesAbove127AreShownWithoutLoss() {
        const auto high = [](int first, int count) {
            std::string bytes;
            for (int i = 0; i < count; ++i) bytes += static_cast<char>(0x80 + (first + i) % 128);
            return bytes;
        };
        DataTree tree;
        // Data2011 to Data2015: two lines each whose time stamps are 14 such bytes.
        std::vector<std::pair<std::string, std::string>> stampPairs;
        for (int year = 2011, next = 0; year <= 2015; ++year, next += 28) {
            stampPairs.emplace_back(high(next, 14), high(next + 14, 14));
            tree.Write(QString("Data%1/RYX%2").arg(year).arg(year % 100) + "01m.dat",
                       FileText({SampleLine(stampPairs.back().first, "1.0"),
                                 SampleLine(stampPairs.back().second, "1.0")}));
        }
        // Data2016: one line a day from 1 March to 1 April at 01:00, each stamp ending in four
        // such bytes, which the conversion leaves alone after the hour.
        std::vector<std::string> stamps;
        std::vector<QString> days;
        std::string march;
        for (int i = 0; i < 32; ++i) {
            const int day = i < 31 ? i + 1 : 1, month = i < 31 ? 3 : 4;
            char date[16];
            std::snprintf(date, sizeof date, "%02d-%02d-16", day, month);
            stamps.push_back(std::string(date) + " 1" + high(4 * i, 4));
            days.push_back(QString(date) + " 01:00");
            march += FileText({SampleLine(stamps.back(), "1.0")});
        }
        tree.Write("Data2016/RYX1603m.dat", march);
        const TreeState before = SnapshotTree(tree.Path().toStdString());
        {
            BoxWatcher watcher;
            StartedWindow started(tree.Path(), Today);
            MainWindow& form = *started.window;
            QCOMPARE(form.DataBox->currentText(), QString("Data2016"));
            QVERIFY(watcher.boxes.isEmpty());
            QCOMPARE(ToWindows1252(form.StartTid->text()), stamps.front());
            QCOMPARE(ToWindows1252(form.SlutTid->text()), stamps.back());

            for (std::size_t i = 0; i + 1 < stamps.size(); ++i) {
                QVERIFY(TypeInto(form.StartTid, days[i]));
                QVERIFY(TypeInto(form.SlutTid, days[i + 1]));
                QTest::mouseClick(form.Button1, Qt::LeftButton);
                QCOMPARE(ToWindows1252(form.Label1->text()),
                         "Strivan fra : " + stamps[i] + " til " + stamps[i + 1] + " = ");
                QCOMPARE(form.Edit1->text(), QString("       86.4"));
            }
            QVERIFY(watcher.boxes.isEmpty());

            for (int year = 2015; year >= 2011; --year) {
                const auto& [first, last] = stampPairs[static_cast<std::size_t>(year - 2011)];
                watcher.boxes.clear();
                form.DataBox->setFocus(Qt::OtherFocusReason);
                QTest::keyClick(form.DataBox, Qt::Key_Up);
                QCOMPARE(form.DataBox->currentText(), QString("Data%1").arg(year));
                QCOMPARE(ToWindows1252(form.StartTid->text()), first);
                QCOMPARE(ToWindows1252(form.SlutTid->text()), last);
                QCOMPARE(watcher.boxes.size(), 1);
                QCOMPARE(watcher.boxes[0].text, "'" + first + "' is not a valid date and time.");
            }
        }
        QCOMPARE(TreeChanges(before, SnapshotTree(tree.Path().toStdString())), std::string());
    }
};

int main(int argc, char** argv) {
    TApplication application(argv[0]);
    WindowHostileTest test;
    return QTest::qExec(&test, argc, argv);
}

#include "window_hostile_test.moc"
