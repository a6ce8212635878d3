// One language: with Chinese chosen every text the operator meets is
// Chinese, the boxes, the status texts, the badges and Qt's own buttons
// among them, also those made long after the start; switching to English
// takes them all back.
#include "LiveView.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "korvid2_test.h"

#include <QComboBox>
#include <QDialogButtonBox>
#include <QDockWidget>
#include <QDir>
#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QPushButton>
#include <QTemporaryDir>
#include <QtTest>

#include <functional>
#include <memory>

using namespace windowtest;

namespace {

const QSize frame(40, 30);

using Provoke = std::function<QString(MainWindow&, QStringList& prompts, QStringList& titles)>;

QString lastPrompt(const QStringList& prompts) { return prompts.value(prompts.size() - 1); }

QString cancelButtonText()
{
    QDialogButtonBox box(QDialogButtonBox::Cancel);
    return box.button(QDialogButtonBox::Cancel)->text();
}

} // namespace

Q_DECLARE_METATYPE(Provoke)

class OneLanguageTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();
    void textsAreChinese_data();
    void textsAreChinese();
    void switchingTakesEveryTextAlong();

private:
    std::unique_ptr<MainWindow> start(int language, int cameras = 0);

    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
    QStringList titles;
};

void OneLanguageTest::init()
{
    QVERIFY(startCase(dir, prompts));
    titles.clear();
    Prompt::setAnswerer({[this](const Prompt::Request& request) {
                             prompts << request.text;
                             titles << request.title;
                             return request.kind == Prompt::Kind::Question ? QMessageBox::Cancel : QMessageBox::Ok;
                         },
                         [this](const Prompt::Request& request) {
                             titles << request.title;
                             return QString();
                         }});
    QVERIFY(QDir().mkpath("lang"));
    QVERIFY(QFile::copy(QStringLiteral(VISTREL_QM_FILE), "lang/orvalo_zh_CN.qm"));
    korvid2test::useSimulatedCameras(0);
}

void OneLanguageTest::cleanup() { Prompt::clearAnswerer(); }

// Two slots, demo ones without cameras, the second standing left of the first.
std::unique_ptr<MainWindow> OneLanguageTest::start(int language, int cameras)
{
    korvid2test::useSimulatedCameras(cameras);
    writeSettings({{"Camera/Demo", cameras == 0 ? 2 : 0}, {"File/Width", frame.width()}, {"File/Height", frame.height()},
                   {"File/Lang", language}, {"Pos/X0", frame.width()}, {"Pos/Y0", 0}, {"Pos/X1", 0}, {"Pos/Y1", 0},
                   {"File/Port", dir->filePath("no-such-port")}});
    auto window = std::make_unique<MainWindow>();
    window->resize(1000, 700);
    return window;
}

void OneLanguageTest::textsAreChinese_data()
{
    QTest::addColumn<Provoke>("provoke");
    QTest::addColumn<QString>("chinese");
    const auto row = [](const char* name, Provoke provoke, const char* chinese) {
        QTest::newRow(name) << provoke << QString::fromUtf8(chinese);
    };
    const auto feedBoth = [](MainWindow& window) {
        feedFrame(window, 0, frame, 60);
        feedFrame(window, 1, frame, 90);
    };
    row("menu", [](MainWindow& window, QStringList&, QStringList&) {
        return window.findChild<QMenu*>("menu_View")->title();
    }, "视图(&V)");
    row("instruments", [](MainWindow& window, QStringList&, QStringList&) {
        return QStringList{action(window, "actionHighlight_Clipping")->text(),
                           window.findChild<QDockWidget*>("histogramDock")->toggleViewAction()->text(),
                           action(window, "actionStation_Status")->text(),
                           action(window, "actionKeyboard_Shortcuts")->text()}
            .join(' ');
    }, "高亮过曝 直方图 工作站状态 快捷键");
    // Two cameras standing in the opposite order of their slots.
    row("restart box", [feedBoth](MainWindow& window, QStringList& prompts, QStringList& titles) {
        feedBoth(window);
        window.on_actionRearrange_triggered();
        return titles.value(titles.size() - 1) + " " + lastPrompt(prompts);
    }, "重新启动 请重新启动程序以继续。");
    row("no-marks question", [](MainWindow& window, QStringList& prompts, QStringList& titles) {
        action(window, "actionSave_Corner")->trigger();
        return titles.value(titles.size() - 1) + " " + lastPrompt(prompts);
    }, "覆盖？ 画面中没有标记，仍要保存吗？");
    row("corners first", [](MainWindow& window, QStringList& prompts, QStringList& titles) {
        action(window, "actionExecute")->trigger();
        return titles.value(titles.size() - 1) + " " + lastPrompt(prompts);
    }, "提示 请先为每个相机标记 4 个角点。");
    row("no image", [](MainWindow& window, QStringList&, QStringList&) {
        window.saveImageByName("x");
        return statusText(window);
    }, "没有图像");
    row("saved image", [feedBoth](MainWindow& window, QStringList&, QStringList&) {
        feedBoth(window);
        if (!QTest::qWaitFor([&window] { return demoSlotsHaveSpoken(window); }))
            return QString("the demo slots said nothing");
        const QString before = statusText(window);
        window.saveImage();
        if (!QTest::qWaitFor([&] { return statusText(window) != before; }, 10000))
            return QString("nothing said");
        return statusText(window).section(' ', 0, 0);
    }, "已保存图像");
    row("serial port failed", [](MainWindow& window, QStringList&, QStringList&) {
        return statusText(window).left(2) + statusText(window).right(5);
    }, "串口打开失败。");
    row("demo image missing", [](MainWindow& window, QStringList&, QStringList&) {
        if (!QTest::qWaitFor([&window] { return demoSlotsHaveSpoken(window); }))
            return QString("the demo slots said nothing");
        return statusText(window).left(4) + statusText(window).right(3);
    }, "演示图像缺失。");
    row("rates", [](MainWindow& window, QStringList&, QStringList&) {
        window.updateFps();
        return fpsText(window);
    }, "相机帧率：相机0 0.0 · 相机1 0.0");
    row("badge", [feedBoth](MainWindow& window, QStringList&, QStringList&) {
        feedBoth(window);
        window.streamVideo();
        return liveView(window)->badge(1).text();
    }, "相机1 · 演示 · 0.0 帧/秒");
    row("folder chooser", [](MainWindow& window, QStringList&, QStringList& titles) {
        window.findChild<QPushButton*>("btnSelectPath")->click();
        return titles.value(titles.size() - 1);
    }, "选择保存文件夹");
    row("serial framing", [](MainWindow& window, QStringList&, QStringList&) {
        return window.findChild<QLabel*>("lblParityCaption")->text() + " "
               + window.findChild<QComboBox*>("cbParity")->itemText(1);
    }, "校验位 偶校验");
    row("link share", [](MainWindow& window, QStringList&, QStringList&) {
        return window.findChild<QLabel*>("lbLinkShare")->text();
    }, "此相机的链路不能控制带宽");
    row("zoom", [](MainWindow& window, QStringList&, QStringList&) {
        action(window, "actionReset")->trigger();
        return window.findChild<QLabel*>("lblZoom")->text();
    }, "缩放 100%");
    row("Qt's own buttons", [](MainWindow&, QStringList&, QStringList&) { return cancelButtonText(); }, "取消");
}

void OneLanguageTest::textsAreChinese()
{
    QFETCH(Provoke, provoke);
    QFETCH(QString, chinese);
    // Demo mode has no cameras to reorder.
    auto window = start(2, QString(QTest::currentDataTag()) == "restart box" ? 2 : 0);
    QCOMPARE(provoke(*window, prompts, titles), chinese);
}

void OneLanguageTest::switchingTakesEveryTextAlong()
{
    auto window = start(1);
    QCOMPARE(cancelButtonText(), QString("Cancel"));
    window->switchlanguage();
    window->saveImageByName("x");
    QCOMPARE(statusText(*window), QString::fromUtf8("没有图像"));
    QCOMPARE(cancelButtonText(), QString::fromUtf8("取消"));
    QTRY_COMPARE(action(*window, "actionHighlight_Clipping")->text(), QString::fromUtf8("高亮过曝"));
    window->switchlanguage();
    QTRY_COMPARE(action(*window, "actionHighlight_Clipping")->text(), QString("Highlight Clipping"));
    window->saveImageByName("x");
    QCOMPARE(statusText(*window), QString("No image"));
    QCOMPARE(cancelButtonText(), QString("Cancel"));
    window->updateFps();
    // The rates are in English again; whether a slow machine has seen a
    // frame yet ("0.0") or not ("No signal") is not what is checked here.
    const QString rates = fpsText(*window);
    const QRegularExpression english(QString::fromUtf8("^Camera fps: Cam0 (0\\.0|No signal) · Cam1 (0\\.0|No signal)$"));
    QVERIFY2(english.match(rates).hasMatch(), qPrintable(rates));
}

QTEST_MAIN(OneLanguageTest)
#include "test_one_language.moc"
