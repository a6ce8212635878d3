// What a successful calibration run leaves behind, for the window and the
// headless tool alike: the files, the counts, the switch and the layout.
#include "CalibrationFile.h"
#include "CalibrationStore.h"

#include <opencv2/imgproc.hpp>

#include <QDir>
#include <QSettings>
#include <QTemporaryDir>
#include <QtTest>

namespace {

// A camera slot whose marked corners, a little tilted, go onto an upright
// rectangle at `left` of `width` by 360.
SlotCalibration tilted(float left, float width)
{
    SlotCalibration c;
    const std::array<cv::Point2f, 4> from{{{left, 50}, {left + width, 60}, {left - 10, 410}, {left + width + 10, 400}}};
    const std::array<cv::Point2f, 4> to{{{left, 50}, {left + width, 50}, {left, 410}, {left + width, 410}}};
    c.matrix = cv::getPerspectiveTransform(from.data(), to.data(), cv::DECOMP_LU);
    for (const cv::Point2f& p : from)
        c.sourceCorners.append(QPointF(p.x, p.y));
    for (const cv::Point2f& p : to)
        c.destinationCorners.append(QPointF(p.x, p.y));
    return c;
}

} // namespace

class TestCalibrationStore : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void runLeavesFilesCountsSwitchAndLayout();
    void unwritableFileIsReportedAndTheRestKept();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QString previous;
    CalibrationOutcome outcome;
    GridCounts counts;
};

void TestCalibrationStore::init()
{
    dir = std::make_unique<QTemporaryDir>();
    QVERIFY(dir->isValid());
    previous = QDir::currentPath();
    QDir::setCurrent(dir->path());
    outcome = CalibrationOutcome{};
    outcome.cameras[0] = tilted(100, 500);
    outcome.cameras[1] = tilted(150, 300);
    counts.x = {5, 3, 0, 0};
    counts.y = {2, 2, 0, 0};
}

void TestCalibrationStore::cleanup()
{
    QDir::setCurrent(previous);
    dir.reset();
}

void TestCalibrationStore::runLeavesFilesCountsSwitchAndLayout()
{
    {
        QSettings settings("setting.ini", QSettings::IniFormat);
        const CalibrationStore::Written written =
            CalibrationStore::keep(settings, outcome, counts, 2, 1, QSize(1280, 720));
        QVERIFY(written.unwrittenFiles.isEmpty());
        QVERIFY(written.settingsWritten);
    }
    for (int slot = 0; slot < 2; ++slot) {
        QString error;
        const auto read = CalibrationFile::read(CalibrationFile::fileName(slot), &error);
        QVERIFY2(read, qPrintable(error));
        QCOMPARE(read->sourceCorners, outcome.cameras[slot].sourceCorners);
        QCOMPARE(read->destinationCorners, outcome.cameras[slot].destinationCorners);
    }
    QVERIFY(!QFile::exists(CalibrationFile::fileName(2)));

    // Flushed: a reader of the file sees it all, the switch as the number 1.
    QFile file("setting.ini");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(file.readAll());
    QVERIFY2(text.contains("Trans=1\n"), qPrintable(text));
    QSettings stored("setting.ini", QSettings::IniFormat);
    QCOMPARE(stored.value("File/XCount").toString(), QString("5,3"));
    QCOMPARE(stored.value("File/YCount").toString(), QString("2,2"));
    // One row: the joined pictures start at the left and stand side by side.
    QCOMPARE(stored.value("Pos/X0").toDouble(), 0.0);
    QCOMPARE(stored.value("Pos/Y0").toDouble(), 0.0);
    QVERIFY(stored.value("Pos/X1").toDouble() > 0);
    QCOMPARE(stored.value("Pos/Y1").toDouble(), 0.0);
    QVERIFY(!stored.contains("Pos/X2"));
}

void TestCalibrationStore::unwritableFileIsReportedAndTheRestKept()
{
    QVERIFY(QDir().mkdir(CalibrationFile::fileName(1)));
    QSettings settings("setting.ini", QSettings::IniFormat);
    const CalibrationStore::Written written = CalibrationStore::keep(settings, outcome, counts, 2, 1, QSize(1280, 720));
    QCOMPARE(written.unwrittenFiles.size(), 1);
    QVERIFY2(written.unwrittenFiles.first().contains(CalibrationFile::fileName(1)),
             qPrintable(written.unwrittenFiles.first()));
    QVERIFY(QFile::exists(CalibrationFile::fileName(0)));
    QVERIFY(written.settingsWritten);
    QCOMPARE(settings.value("File/Trans").toInt(), 1);
}

QTEST_MAIN(TestCalibrationStore)
#include "test_calibration_store.moc"
