#include "CalibrateDialog.h"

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

// Presses a button of the dialog once it runs modally.
void clickWhenShown(CalibrateDialog& dialog, const char* button)
{
    QTimer::singleShot(0, &dialog, [&dialog, button] {
        QTest::mouseClick(dialog.findChild<QPushButton*>(button), Qt::LeftButton);
    });
}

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
    void hasTheForm();
    void fillsFieldsFromStoredLists_data();
    void fillsFieldsFromStoredLists();
    void keepsCountsTheListsDoNotSupply();
    void okTakesEveryField_data();
    void okTakesEveryField();
    void cancelAndEscapeTakeNothing_data();
    void cancelAndEscapeTakeNothing();
    void retranslatesInItsOwnContext();
};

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
    // The fourth camera has no stored count: its field stays empty, not 0.
    QTest::newRow("four cameras, defaults") << "5,3,5" << "2,2,2" << 4 << QStringList{"5", "3", "5", ""}
                                            << QStringList{"2", "2", "2", ""} << QList<bool>{true, true, true, true};
    QTest::newRow("no camera") << "5,3,5" << "2,2,2" << 0 << QStringList{"", "", "", ""}
                               << QStringList{"", "", "", ""} << QList<bool>{false, false, false, false};
    QTest::newRow("letters, negatives, empty parts")
        << "x,-2,,7" << " 4 ,0" << 4 << QStringList{"0", "-2", "0", "7"} << QStringList{"4", "0", "", ""}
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
    dialog.setCounts(xList, yList, cameras);
    QCOMPARE(fieldTexts(dialog, xFieldNames), xTexts);
    QCOMPARE(fieldTexts(dialog, yFieldNames), yTexts);
    QCOMPARE(fieldsEnabled(dialog), enabled);
    for (int s = 0; s < 4; ++s)
        QCOMPARE(field(dialog, yFieldNames[s])->isEnabled(), enabled[s]);
}

void TestCalibrateDialog::keepsCountsTheListsDoNotSupply()
{
    CalibrateDialog dialog;
    dialog.setCounts("5,3,5", "2,2,2", 4);
    field(dialog, "leXCount3")->setText("6");
    field(dialog, "leYCount3")->setText("3");
    clickWhenShown(dialog, "btnOK");
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));

    // The stored lists still have three entries: the fourth keeps its count.
    dialog.setCounts("5,3,5", "2,2,2", 4);
    QCOMPARE(fieldTexts(dialog, xFieldNames), (QStringList{"5", "3", "5", "6"}));
    QCOMPARE(fieldTexts(dialog, yFieldNames), (QStringList{"2", "2", "2", "3"}));
    QCOMPARE(dialog.xCounts(), (std::array<int, 4>{5, 3, 5, 6}));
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
    QTest::newRow("typed over, letters and empty")
        << 4 << QStringList{"7", "abc", "", "-1"} << QStringList{"3", "4", " 9 ", "1e3"} << QList<int>{7, 0, 0, -1}
        << QList<int>{3, 4, 9, 0};
}

void TestCalibrateDialog::okTakesEveryField()
{
    QFETCH(int, cameras);
    QFETCH(QStringList, typedX);
    QFETCH(QStringList, typedY);
    QFETCH(QList<int>, xCounts);
    QFETCH(QList<int>, yCounts);

    CalibrateDialog dialog;
    dialog.setCounts("5,3,5", "2,2,2", cameras);
    for (int s = 0; s < typedX.size(); ++s) {
        field(dialog, xFieldNames[s])->setText(typedX[s]);
        field(dialog, yFieldNames[s])->setText(typedY[s]);
    }
    clickWhenShown(dialog, "btnOK");
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));
    QCOMPARE(QList<int>(dialog.xCounts().begin(), dialog.xCounts().end()), xCounts);
    QCOMPARE(QList<int>(dialog.yCounts().begin(), dialog.yCounts().end()), yCounts);
}

void TestCalibrateDialog::cancelAndEscapeTakeNothing_data()
{
    QTest::addColumn<bool>("escape");
    QTest::newRow("Cancel") << false;
    QTest::newRow("Escape") << true;
}

void TestCalibrateDialog::cancelAndEscapeTakeNothing()
{
    QFETCH(bool, escape);

    CalibrateDialog dialog;
    dialog.setCounts("5,3", "2,2", 2);
    clickWhenShown(dialog, "btnOK");
    QCOMPARE(dialog.exec(), int(QDialog::Accepted));

    field(dialog, "leXCount")->setText("9");
    field(dialog, "leYCount1")->setText("8");
    if (escape)
        QTimer::singleShot(0, &dialog, [&dialog] { QTest::keyClick(&dialog, Qt::Key_Escape); });
    else
        clickWhenShown(dialog, "btnCancel");
    QCOMPARE(dialog.exec(), int(QDialog::Rejected));
    QCOMPARE(dialog.xCounts(), (std::array<int, 4>{5, 3, 0, 0}));
    QCOMPARE(dialog.yCounts(), (std::array<int, 4>{2, 2, 0, 0}));
}

void TestCalibrateDialog::retranslatesInItsOwnContext()
{
    CalibrateDialog dialog;
    dialog.setCounts("5", "2", 1);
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
