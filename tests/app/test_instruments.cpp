// The operator's instruments in the window: the clipping highlight on the
// live picture and never in a snapshot, the histogram dock, and both kept as
// the operator leaves them; the value under the pointer; the keyboard help.
#include "ClippingHighlight.h"
#include "HistogramDock.h"
#include "HistogramPlot.h"
#include "Magnifier.h"
#include "KeyboardHelp.h"
#include "MainWindow.h"
#include "WindowTestSupport.h"

#include <QDockWidget>
#include <QMenu>
#include <QPainter>
#include <QTableWidget>
#include <QtTest>

#include <cmath>
#include <memory>

using namespace windowtest;

namespace {

const QSize frame(120, 80);
const QRect overBlock(10, 10, 30, 20);
const QRect underBlock(70, 40, 20, 30);
const int waitMs = 10000;

// A grey frame at 128 with one block at full scale and one at 0.
CapturedFrame blocksFrame()
{
    QImage raw(frame, QImage::Format_Grayscale8);
    raw.fill(QColor(128, 128, 128));
    QPainter painter(&raw);
    painter.fillRect(overBlock, QColor(255, 255, 255));
    painter.fillRect(underBlock, QColor(0, 0, 0));
    painter.end();
    CapturedFrame captured;
    captured.slot = 0;
    captured.raw = raw;
    captured.timestamp = nowMs();
    return captured;
}

// Where the picture on show differs from the frame with the highlight drawn in.
int highlightMismatches(const CameraPicture& picture)
{
    const QImage shown = picture.shownImage();
    if (shown.size() != picture.shownRegion().size())
        return -1;
    int wrong = 0;
    for (int y = 0; y < shown.height(); ++y) {
        for (int x = 0; x < shown.width(); ++x) {
            const QPoint at = QPoint(x, y) + picture.shownRegion().topLeft();
            const QRgb expected = overBlock.contains(at)    ? ClippingHighlight::over
                                  : underBlock.contains(at) ? ClippingHighlight::under
                                                            : qRgb(128, 128, 128);
            wrong += shown.pixel(x, y) != expected;
        }
    }
    return wrong;
}

} // namespace

class InstrumentsTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void clippingOnScreenNeverInSnapshot();
    void histogramDockCountsThePicture();
    void valueUnderThePointer();
    void keyboardHelpFromTheActions();

private:
    std::unique_ptr<MainWindow> start(const QMap<QString, QVariant>& extra);

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
};

void InstrumentsTest::init()
{
    QVERIFY(startCase(dir, prompts));
    korvid2test::useSimulatedCameras(0);
}

void InstrumentsTest::cleanup() { Prompt::clearAnswerer(); }

std::unique_ptr<MainWindow> InstrumentsTest::start(const QMap<QString, QVariant>& extra)
{
    writeSettings({{"Camera/Demo", 1}, {"File/Width", frame.width()}, {"File/Height", frame.height()},
                   {"File/Lang", 1}, {"File/Type", 2}, {"Pos/X0", 0}, {"Pos/Y0", 0}},
                  extra);
    auto window = std::make_unique<MainWindow>();
    if (!QTest::qWaitFor([&window] { return demoSlotsHaveSpoken(*window); }))
        qWarning("the demo slot did not say that its image is missing");
    return window;
}

void InstrumentsTest::clippingOnScreenNeverInSnapshot()
{
    // Left on at the last close: on again.
    auto window = start({{"File/HighlightClipping", true}});
    QAction* clipping = action(*window, "actionHighlight_Clipping");
    QVERIFY(clipping);
    QVERIFY(clipping->isChecked());
    QCOMPARE(clipping->shortcut(), QKeySequence("Ctrl+Shift+H"));
    QVERIFY(window->findChild<QMenu*>("menu_View")->actions().contains(clipping));

    window->process(blocksFrame());
    action(*window, "actionReset")->trigger(); // one screen pixel to a frame pixel
    QCOMPARE(pictures(*window).size(), 1);
    CameraPicture& picture = *pictures(*window).value(0);
    QTRY_COMPARE_WITH_TIMEOUT(picture.shownRegion().size(), frame, waitMs);
    QCOMPARE(highlightMismatches(picture), 0);

    window->saveImageByName("shot");
    QTRY_VERIFY_WITH_TIMEOUT(statusText(*window).startsWith("Saved image "), waitMs);
    const QImage saved("shot.png");
    QCOMPARE(saved.size(), frame);
    QCOMPARE(qGray(saved.pixel(overBlock.center())), 255);
    QCOMPARE(qGray(saved.pixel(underBlock.center())), 0);
    QCOMPARE(qGray(saved.pixel(0, 0)), 128);
    QCOMPARE(saved.pixel(overBlock.center()), qRgb(255, 255, 255));
    // The picture on show keeps its highlight after the snapshot.
    QCOMPARE(highlightMismatches(picture), 0);

    clipping->trigger();
    QCOMPARE(storedSetting("File/HighlightClipping").toBool(), false);
    QCOMPARE(picture.shownImage().pixel(overBlock.center()), qRgb(255, 255, 255));
    QCOMPARE(picture.shownImage().pixel(underBlock.center()), qRgb(0, 0, 0));
}

void InstrumentsTest::histogramDockCountsThePicture()
{
    auto window = start({{"File/Histogram", true}, {"File/HistogramLog", true}});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    auto* dock = window->findChild<HistogramDock*>();
    QVERIFY(dock);
    QVERIFY(dock->isVisible());
    QVERIFY(dock->isLogarithmic());
    QVERIFY(window->findChild<QMenu*>("menu_View")->actions().contains(dock->toggleViewAction()));
    QCOMPARE(dock->plots().size(), std::size_t(1));

    window->process(blocksFrame());
    action(*window, "actionReset")->trigger();
    const HistogramPlot& plot = *dock->plots().front();
    const auto area = [](QRect r) { return std::uint32_t(r.width() * r.height()); };
    // The histogram of the whole picture, once the view shows all of it at full resolution.
    QTRY_COMPARE_WITH_TIMEOUT(plot.histogram().pixels, std::uint64_t(frame.width() * frame.height()), waitMs);
    QCOMPARE(plot.histogram().counts[Histogram::Red][255], area(overBlock));
    QCOMPARE(plot.histogram().counts[Histogram::Red][0], area(underBlock));
    QCOMPARE(plot.histogram().counts[Histogram::Red][128],
             area(QRect(QPoint(), frame)) - area(overBlock) - area(underBlock));
    QVERIFY(plot.caption().contains("6.3 %")); // 600 of 9600 pixels at full scale

    dock->setLogarithmic(false);
    QCOMPARE(storedSetting("File/HistogramLog").toBool(), false);
    dock->close();
    QCOMPARE(storedSetting("File/Histogram").toBool(), false);
    dock->toggleViewAction()->trigger();
    QVERIFY(dock->isVisible());
    QCOMPARE(storedSetting("File/Histogram").toBool(), true);
    // Closing the window hides the dock, but it stays on for the next start.
    window->close();
    QCOMPARE(storedSetting("File/Histogram").toBool(), true);
}

void InstrumentsTest::valueUnderThePointer()
{
    auto window = start({{"File/PixelsPerMM", 4}});
    window->show();
    QVERIFY(QTest::qWaitForWindowExposed(window.get()));
    window->process(blocksFrame());
    action(*window, "actionReset")->trigger();
    auto* readout = window->statusBar()->findChild<QLabel*>("pointerReadout");
    QVERIFY(readout);
    CameraPicture& picture = *pictures(*window).value(0);
    QWidget* viewport = view(*window)->viewport();
    // The picture pixel a viewport pixel stands for, as Qt maps it.
    const auto moveTo = [&](QPointF inPicture) {
        const QPoint at = view(*window)->mapFromScene(picture.mapToScene(inPicture));
        QMouseEvent move(QEvent::MouseMove, at, Qt::NoButton, Qt::NoButton, Qt::NoModifier);
        QApplication::sendEvent(viewport, &move);
        const QPointF hit = picture.mapFromScene(view(*window)->mapToScene(at));
        return QPoint(int(std::floor(hit.x())), int(std::floor(hit.y())));
    };
    const QPoint inBlock = moveTo(QPointF(15.5, 12.5));
    QVERIFY(overBlock.contains(inBlock));
    QCOMPARE(readout->text(), QString("Camera 0  x %1 y %2  value 255  (%3 mm, %4 mm)")
                                  .arg(inBlock.x())
                                  .arg(inBlock.y())
                                  .arg((inBlock.x() + 0.5) / 4, 0, 'f', 2)
                                  .arg((inBlock.y() + 0.5) / 4, 0, 'f', 2));
    QCOMPARE(window->findChild<Magnifier*>()->caption(), QString("255"));
    const QPoint outside = moveTo(QPointF(2.5, 70.5));
    QVERIFY(readout->text().startsWith(QString("Camera 0  x %1 y %2  value 128").arg(outside.x()).arg(outside.y())));
    QEvent leave(QEvent::Leave);
    QApplication::sendEvent(viewport, &leave);
    QCOMPARE(readout->text(), QString());
}

void InstrumentsTest::keyboardHelpFromTheActions()
{
    auto window = start({});
    auto* help = window->findChild<KeyboardHelp*>();
    QVERIFY(help);
    QCOMPARE(help->helpAction()->shortcut(), QKeySequence(Qt::Key_F1));
    QVERIFY(window->findChild<QMenu*>("menu_Help")->actions().contains(help->helpAction()));
    help->helpAction()->trigger();
    const auto shownRows = [help] {
        QList<KeyboardHelp::Row> rows;
        QTableWidget* table = help->table();
        for (int row = 0; table && row < table->rowCount(); ++row)
            rows << KeyboardHelp::Row(table->item(row, 0)->text(), table->item(row, 1)->text());
        return rows;
    };
    const QList<KeyboardHelp::Row> english = shownRows();
    for (const KeyboardHelp::Row& expected : QList<KeyboardHelp::Row>{{"Highlight Clipping", "Ctrl+Shift+H"},
                                                                      {"Keyboard Shortcuts", "F1"},
                                                                      {"Zoom In", "Ctrl+="},
                                                                      {"Full screen", "F4"},
                                                                      {"Zoom about the pointer", "Ctrl + mouse wheel"}})
        QVERIFY2(english.contains(expected), qPrintable(expected.first));
    // An action's key changed is in the list the next time it is shown.
    action(*window, "actionFreeze")->setShortcut(QKeySequence("Ctrl+Shift+F"));
    help->helpAction()->trigger();
    QVERIFY(shownRows().contains(KeyboardHelp::Row("Freeze", "Ctrl+Shift+F")));
}

QTEST_MAIN(InstrumentsTest)
#include "test_instruments.moc"
