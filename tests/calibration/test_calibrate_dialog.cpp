#include "CalibrateDialog.h"
#include "Prompt.h"

#include <QtTest>

#include <QGridLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTranslator>

namespace {

const char* const xFieldNames[4] = {"leXCount", "leXCount1", "leXCount2", "leXCount3"};
const char* const yFieldNames[4] = {"leYCount", "leYCount1", "leYCount2", "leYCount3"};

QLineEdit* field(const CalibrateDialog& dialog, const char* name)
{
    auto* edit = dialog.findChild<QLineEdit*>(name);
    if (!edit)
        qFatal("no field %s", name);
    return edit;
}

QStringList fieldTexts(const CalibrateDialog& dialog, const char* const (&names)[4])
{
    QStringList texts;
    for (const char* name : names)
        texts << field(dialog, name)->text();
    return texts;
}

QList<bool> fieldsEnabled(const CalibrateDialog& dialog)
{
    QList<bool> enabled;
    for (const char* name : xFieldNames)
        enabled << field(dialog, name)->isEnabled();
    return enabled;
}

// Answers the dialog in the user's place: `fill` looks at it and types into
// it, then `button` is pressed; a null button closes it by neither.
void answerWith(const std::function<void(const CalibrateDialog&)>& fill, const char* button)
{
    Prompt::Answerer answerer;
    answerer.dialog = [fill, button](QDialog& shown) {
        const auto& dialog = dynamic_cast<const CalibrateDialog&>(shown);
        if (fill)
            fill(dialog);
        if (button)
            QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    };
    Prompt::setAnswerer(answerer);
}

QList<int> listOf(const std::array<int, 4>& counts) { return QList<int>(counts.begin(), counts.end()); }

// Prefixes every text of one context, to see which texts a retranslation reaches.
class MarkingTranslator : public QTranslator
{
public:
    QString translate(const char* context, const char* sourceText, const char*, int) const override
    {
        return QByteArray(context) == "CalibrateDialog" ? QStringLiteral("T:") + QString::fromUtf8(sourceText)
                                                        : QString();
    }
    bool isEmpty() const override { return false; }
};

} // namespace

class TestCalibrateDialog : public QObject
{
    Q_OBJECT

private slots:
    void cleanup();

    void hasTheForm();
    void fillsFieldsFromStoredLists_data();
    void fillsFieldsFromStoredLists();
    void keepsCountsTheListsDoNotSupply();
    void okTakesEveryField_data();
    void okTakesEveryField();
    void refusedCountKeepsDialogOpen_data();
    void refusedCountKeepsDialogOpen();
    void cancelAndEscapeTakeNothing_data();
    void cancelAndEscapeTakeNothing();
    void retranslatesInItsOwnContext();
};

void TestCalibrateDialog::cleanup() { Prompt::clearAnswerer(); }

void TestCalibrateDialog::hasTheForm()
{
    QWidget parent;
    CalibrateDialog dialog(&parent);
    QCOMPARE(dialog.parentWidget(), &parent);
    QCOMPARE(dialog.objectName(), QString("CalibrateDialog"));
    QCOMPARE(dialog.windowTitle(), QString("Calibrate"));
    QCOMPARE(dialog.size(), QSize(374, 133));
    QVERIFY(dialog.isModal());
    QVERIFY(!dialog.isVisible());

    const QList<QPair<QString, QString>> labels{{"label_3", "Set grid count."}, {"label", "X Grid Count"},
                                                 {"label_2", "Y Grid Count"},   {"label_4", "Camera 0"},
                                                 {"label_5", "Camera 1"},       {"label_6", "Camera 2"},
                                                 {"label_7", "Camera 3"}};
    for (const auto& [name, text] : labels) {
        auto* label = dialog.findChild<QLabel*>(name);
        QVERIFY2(label, qPrintable(name));
        QCOMPARE(label->text(), text);
    }
    QCOMPARE(dialog.findChild<QPushButton*>("btnOK")->text(), QString("OK"));
    QCOMPARE(dialog.findChild<QPushButton*>("btnCancel")->text(), QString("Cancel"));

    auto* grid = dialog.findChild<QGridLayout*>("gridLayout");
    QVERIFY(grid);
    for (int s = 0; s < 4; ++s) {
        QCOMPARE(grid->itemAtPosition(1, 1 + s)->widget(), field(dialog, xFieldNames[s]));
        QCOMPARE(grid->itemAtPosition(2, 1 + s)->widget(), field(dialog, yFieldNames[s]));
        QVERIFY(!field(dialog, xFieldNames[s])->validator());
        QVERIFY(field(dialog, xFieldNames[s])->inputMask().isEmpty());
    }
}

void TestCalibrateDialog::fillsFieldsFromStoredLists_data()
{
    QTest::addColumn<QString>("xList");
    QTest::addColumn<QString>("yList");
    QTest::addColumn<int>("cameras");
    QTest::addColumn<QStringList>("xTexts");
    QTest::addColumn<QStringList>("yTexts");
    QTest::addColumn<QList<bool>>("enabled");

    QTest::newRow("two cameras, defaults") << "5,3,5" << "2,2,2" << 2 << QStringList{"5", "3", "", ""}
                                           << QStringList{"2", "2", "", ""} << QList<bool>{true, true, false, false};
    // The fourth camera has no stored count: it starts with the list's last.
    QTest::newRow("four cameras, defaults") << "5,3,5" << "2,2,2" << 4 << QStringList{"5", "3", "5", "5"}
                                            << QStringList{"2", "2", "2", "2"} << QList<bool>{true, true, true, true};
    QTest::newRow("one stored count for three cameras") << "4" << "3" << 3 << QStringList{"4", "4", "4", ""}
                                                        << QStringList{"3", "3", "3", ""}
                                                        << QList<bool>{true, true, true, false};
    QTest::newRow("no camera") << "5,3,5" << "2,2,2" << 0 << QStringList{"", "", "", ""}
                               << QStringList{"", "", "", ""} << QList<bool>{false, false, false, false};
    QTest::newRow("letters, negatives, empty parts")
        << "x,-2,,7" << " 4 ,0" << 4 << QStringList{"0", "-2", "0", "7"} << QStringList{"4", "0", "0", "0"}
        << QList<bool>{true, true, true, true};
    QTest::newRow("more entries than cameras") << "1,2,3,4,5" << "6,7,8,9" << 1 << QStringList{"1", "", "", ""}
                                               << QStringList{"6", "", "", ""}
                                               << QList<bool>{true, false, false, false};
}

void TestCalibrateDialog::fillsFieldsFromStoredLists()
{
    QFETCH(QString, xList);
    QFETCH(QString, yList);
    QFETCH(int, cameras);
    QFETCH(QStringList, xTexts);
    QFETCH(QStringList, yTexts);
    QFETCH(QList<bool>, enabled);

    CalibrateDialog dialog;
    QStringList xShown, yShown;
    QList<bool> xEnabled, yEnabled;
    answerWith(
        [&](const CalibrateDialog& shown) {
            xShown = fieldTexts(shown, xFieldNames);
            yShown = fieldTexts(shown, yFieldNames);
            xEnabled = fieldsEnabled(shown);
            for (const char* name : yFieldNames)
                yEnabled << field(shown, name)->isEnabled();
        },
        "btnCancel");
    QVERIFY(!dialog.askCounts(xList, yList, cameras));
    QCOMPARE(xShown, xTexts);
    QCOMPARE(yShown, yTexts);
    QCOMPARE(xEnabled, enabled);
    QCOMPARE(yEnabled, enabled);
}

void TestCalibrateDialog::keepsCountsTheListsDoNotSupply()
{
    CalibrateDialog dialog;
    answerWith(
        [](const CalibrateDialog& shown) {
            field(shown, "leXCount3")->setText("6");
            field(shown, "leYCount3")->setText("3");
        },
        "btnOK");
    QVERIFY(dialog.askCounts("5,3,5", "2,2,2", 4));

    // The stored lists still have three entries: the fourth keeps its count.
    QStringList xShown, yShown;
    answerWith(
        [&](const CalibrateDialog& shown) {
            xShown = fieldTexts(shown, xFieldNames);
            yShown = fieldTexts(shown, yFieldNames);
        },
        "btnOK");
    const std::optional<GridCounts> counts = dialog.askCounts("5,3,5", "2,2,2", 4);
    QCOMPARE(xShown, (QStringList{"5", "3", "5", "6"}));
    QCOMPARE(yShown, (QStringList{"2", "2", "2", "3"}));
    QVERIFY(counts);
    QCOMPARE(counts->x, (std::array<int, 4>{5, 3, 5, 6}));
}

void TestCalibrateDialog::okTakesEveryField_data()
{
    QTest::addColumn<int>("cameras");
    QTest::addColumn<QStringList>("typedX");
    QTest::addColumn<QStringList>("typedY");
    QTest::addColumn<QList<int>>("xCounts");
    QTest::addColumn<QList<int>>("yCounts");

    // Unchanged fields; the disabled ones give 0.
    QTest::newRow("two cameras as stored") << 2 << QStringList() << QStringList() << QList<int>{5, 3, 0, 0}
                                           << QList<int>{2, 2, 0, 0};
    QTest::newRow("typed over, blanks around one") << 4 << QStringList{"7", "4", " 9 ", "12"}
                                                   << QStringList{"3", "4", "1", "2"} << QList<int>{7, 4, 9, 12}
                                                   << QList<int>{3, 4, 1, 2};
}

void TestCalibrateDialog::okTakesEveryField()
{
    QFETCH(int, cameras);
    QFETCH(QStringList, typedX);
    QFETCH(QStringList, typedY);
    QFETCH(QList<int>, xCounts);
    QFETCH(QList<int>, yCounts);

    CalibrateDialog dialog;
    answerWith(
        [&](const CalibrateDialog& shown) {
            for (int s = 0; s < typedX.size(); ++s) {
                field(shown, xFieldNames[s])->setText(typedX[s]);
                field(shown, yFieldNames[s])->setText(typedY[s]);
            }
        },
        "btnOK");
    const std::optional<GridCounts> counts = dialog.askCounts("5,3,5", "2,2,2", cameras);
    QVERIFY(counts);
    QCOMPARE(listOf(counts->x), xCounts);
    QCOMPARE(listOf(counts->y), yCounts);
}

void TestCalibrateDialog::refusedCountKeepsDialogOpen_data()
{
    QTest::addColumn<QString>("fieldName");
    QTest::addColumn<QString>("typed");
    QTest::addColumn<QString>("message");
    QTest::newRow("letters") << "leXCount1" << "abc" << "Camera 1: the X grid count";
    QTest::newRow("empty") << "leYCount" << "" << "Camera 0: the Y grid count";
    QTest::newRow("zero") << "leXCount3" << "0" << "Camera 3: the X grid count";
    QTest::newRow("negative") << "leYCount2" << "-1" << "Camera 2: the Y grid count";
    QTest::newRow("not a whole number") << "leXCount" << "1e3" << "Camera 0: the X grid count";
}

// OK with a count that cannot be calibrated on keeps the dialog open, says
// what is wrong beside the fields and keeps everything typed; once the count
// is put right OK takes all of them.
void TestCalibrateDialog::refusedCountKeepsDialogOpen()
{
    QFETCH(QString, fieldName);
    QFETCH(QString, typed);
    QFETCH(QString, message);

    CalibrateDialog dialog;
    bool stayedOpen = false;
    QString shownMessage;
    QStringList keptX, keptY;
    Prompt::Answerer answerer;
    answerer.dialog = [&](QDialog& shown) {
        const auto& asked = dynamic_cast<const CalibrateDialog&>(shown);
        field(asked, "leXCount2")->setText("6");
        field(asked, qPrintable(fieldName))->setText(typed);
        QTest::mouseClick(shown.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
        stayedOpen = shown.result() != QDialog::Accepted;
        const QLabel* problem = shown.findChild<QLabel*>("labelCountProblem");
        if (problem && problem->isVisibleTo(&shown))
            shownMessage = problem->text();
        keptX = fieldTexts(asked, xFieldNames);
        keptY = fieldTexts(asked, yFieldNames);
        field(asked, qPrintable(fieldName))->setText("2");
        QTest::mouseClick(shown.findChild<QPushButton*>("btnOK"), Qt::LeftButton);
    };
    Prompt::setAnswerer(answerer);
    const std::optional<GridCounts> counts = dialog.askCounts("5,3,5,5", "2,2,2,2", 4);

    QVERIFY(stayedOpen);
    QVERIFY2(shownMessage.startsWith(message), qPrintable(shownMessage));
    QStringList expectedX{"5", "3", "6", "5"}, expectedY{"2", "2", "2", "2"};
    for (int s = 0; s < 4; ++s) {
        if (fieldName == xFieldNames[s])
            expectedX[s] = typed;
        if (fieldName == yFieldNames[s])
            expectedY[s] = typed;
    }
    QCOMPARE(keptX, expectedX);
    QCOMPARE(keptY, expectedY);
    QVERIFY(counts);
    QVERIFY(!dialog.findChild<QLabel*>("labelCountProblem")->isVisibleTo(&dialog));
    QCOMPARE(counts->x[2], 6);
}

void TestCalibrateDialog::cancelAndEscapeTakeNothing_data()
{
    QTest::addColumn<QString>("closing");
    QTest::newRow("Cancel") << "cancel";
    QTest::newRow("Escape") << "escape";
    QTest::newRow("closed by neither") << "none";
}

// The lists name camera 0 alone, so camera 1's count is the one the last OK
// took: a closing that took what was typed would show up there.
void TestCalibrateDialog::cancelAndEscapeTakeNothing()
{
    QFETCH(QString, closing);

    CalibrateDialog dialog;
    answerWith([](const CalibrateDialog& shown) {
                   field(shown, "leXCount1")->setText("3");
                   field(shown, "leYCount1")->setText("2");
               },
               "btnOK");
    QVERIFY(dialog.askCounts("5", "2", 2));

    Prompt::Answerer answerer;
    answerer.dialog = [&closing](QDialog& shown) {
        field(dynamic_cast<const CalibrateDialog&>(shown), "leXCount")->setText("9");
        field(dynamic_cast<const CalibrateDialog&>(shown), "leYCount1")->setText("8");
        if (closing == "escape")
            QTest::keyClick(&shown, Qt::Key_Escape);
        else if (closing == "cancel")
            QTest::mouseClick(shown.findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
    };
    Prompt::setAnswerer(answerer);
    QVERIFY(!dialog.askCounts("5", "2", 2));

    answerWith({}, "btnOK");
    const std::optional<GridCounts> counts = dialog.askCounts("5", "2", 2);
    QVERIFY(counts);
    QCOMPARE(counts->x, (std::array<int, 4>{5, 3, 0, 0}));
    QCOMPARE(counts->y, (std::array<int, 4>{2, 2, 0, 0}));
}

void TestCalibrateDialog::retranslatesInItsOwnContext()
{
    CalibrateDialog dialog;
    answerWith({}, "btnOK");
    QVERIFY(dialog.askCounts("5", "2", 1));
    MarkingTranslator translator;
    QCoreApplication::installTranslator(&translator);
    dialog.retranslate();
    QCoreApplication::removeTranslator(&translator);

    QCOMPARE(dialog.windowTitle(), QString("T:Calibrate"));
    QCOMPARE(dialog.findChild<QLabel*>("label_3")->text(), QString("T:Set grid count."));
    QCOMPARE(dialog.findChild<QLabel*>("label_7")->text(), QString("T:Camera 3"));
    QCOMPARE(dialog.findChild<QPushButton*>("btnCancel")->text(), QString("T:Cancel"));
    // The counts are the operator's, not texts of the form.
    QCOMPARE(field(dialog, "leXCount")->text(), QString("5"));
    QCOMPARE(field(dialog, "leYCount")->text(), QString("2"));
}

QTEST_MAIN(TestCalibrateDialog)
#include "test_calibrate_dialog.moc"
