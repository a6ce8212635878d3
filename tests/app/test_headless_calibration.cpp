// vistrel-calibrate: run as a program on the simulated cameras it must write
// what Find Corners and Execute write in the window, through an ideal lens or
// one that bends, and refuse, writing nothing, when a camera shows no board.
#include "CalibrationFile.h"
#include "BoardGridCheck.h"
#include "CornerFinder.h"
#include "IdentityBoard.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "WindowTestSupport.h"
#include "SimulatedFrames.h"
#include "korvid2.h"
#include "korvid2_test.h"

#include <QDir>
#include <QFile>
#include <QProcess>
#include <QPushButton>
#include <QRegularExpression>
#include <QTemporaryDir>
#include <QtTest>

#include <algorithm>
#include <memory>

using namespace windowtest;

Q_DECLARE_METATYPE(korvid2test::SimulatedLayout)

namespace {

struct Finished
{
    int exitCode = -1;
    QString out;
    QString err;
};

Finished runTool(const QString& folder, const QStringList& arguments, const QMap<QString, QString>& environment)
{
    QProcess tool;
    QProcessEnvironment variables = QProcessEnvironment::systemEnvironment();
    for (const char* name :
         {"KORVID2_SIMULATED", "KORVID2_SIMULATED_LAYOUT", "KORVID2_SIMULATED_BOARD", "KORVID2_SIMULATED_LENS"})
        variables.remove(QString::fromLatin1(name));
    for (auto it = environment.begin(); it != environment.end(); ++it)
        variables.insert(it.key(), it.value());
    tool.setProcessEnvironment(variables);
    tool.setWorkingDirectory(folder);
    tool.start(QStringLiteral(VISTREL_CALIBRATE), QStringList{"--workdir", folder} + arguments);
    Finished finished;
    if (!tool.waitForFinished(60000) || tool.exitStatus() != QProcess::NormalExit)
        return finished;
    finished.exitCode = tool.exitCode();
    finished.out = QString::fromUtf8(tool.readAllStandardOutput());
    finished.err = QString::fromUtf8(tool.readAllStandardError());
    return finished;
}

QMap<QString, QString> fourSimulated(bool grid)
{
    QMap<QString, QString> environment{{"KORVID2_SIMULATED", "4"}};
    if (grid)
        environment["KORVID2_SIMULATED_LAYOUT"] = "grid";
    return environment;
}

void writeSettingsIn(const QString& folder, const QMap<QString, QVariant>& values)
{
    QSettings store(QDir(folder).filePath("setting.ini"), QSettings::IniFormat);
    for (auto it = values.begin(); it != values.end(); ++it)
        store.setValue(it.key(), it.value());
}

QVariant settingIn(const QString& folder, const QString& key)
{
    return QSettings(QDir(folder).filePath("setting.ini"), QSettings::IniFormat).value(key);
}

cv::Mat greyOf(const QString& path)
{
    return CornerFinder::greyOf(QImage(path));
}

IdentityBoard printedBoard()
{
    QSettings none(QStringLiteral("/nonexistent/setting.ini"), QSettings::IniFormat);
    return IdentityBoard::fromSettings(none);
}


// A frame of simulated camera 0, saved as a demo picture.
bool saveSimulatedPicture(const QString& path)
{
    const QImage image = simframes::freshFrames(1, korvid2test::SimulatedLayout::Row)[0];
    return !image.isNull() && image.save(path, "JPG", 95);
}

// How far a lens of radial terms k1, k2 moves the frames' corners (16:9,
// the focal length one frame width), in per cent of their distance from the centre.
double cornerPercent(double k1, double k2)
{
    const double r2 = 0.25 + 0.25 * 81 / 256;
    return 100 * std::abs(r2 * (k1 + k2 * r2));
}

// The seam figures of a record line "Seams: 0–1 0.4 px, ..."; empty without one.
QList<double> seamFigures(const QString& record)
{
    const QRegularExpression seamLine(QString::fromUtf8("Seams: (\\d–\\d [0-9.]+ px(, )?)+"));
    const QRegularExpressionMatch seams = seamLine.match(record);
    QList<double> figures;
    const QRegularExpression figure(QStringLiteral("([0-9.]+) px"));
    for (auto it = figure.globalMatch(seams.captured(0)); seams.hasMatch() && it.hasNext();)
        figures << it.next().captured(1).toDouble();
    return figures;
}

// What is wrong with a calibration of four cameras behind a lens bending
// their corners by `percent`: the record must name each camera's lens within
// half a per cent, give every seam within a pixel, and the Cal files in
// `folder` must carry the lens. Empty when nothing is.
QString lensProblem(const QString& record, const QString& folder, double percent)
{
    for (int slot = 0; slot < 4; ++slot) {
        const QRegularExpression line(QStringLiteral("Camera %1: lens ([0-9.]+) % at the corners, corrected").arg(slot));
        const QRegularExpressionMatch found = line.match(record);
        if (!found.hasMatch() || std::abs(found.captured(1).toDouble() - percent) > 0.5)
            return QString("camera %1's lens, %2 %, not named in: %3").arg(slot).arg(percent).arg(record);
        const auto stored = CalibrationFile::read(QDir(folder).filePath(QString("Cal%1.xml").arg(slot)), nullptr);
        if (!stored || stored->lens.isIdeal())
            return QString("Cal%1.xml holds no lens").arg(slot);
    }
    const QList<double> seams = seamFigures(record);
    if (seams.isEmpty() || *std::max_element(seams.begin(), seams.end()) > 1.0)
        return QString("seams not within a pixel: %1").arg(record);
    return QString();
}

bool saveFlatPicture(const QString& path, QSize size)
{
    QImage image(size, QImage::Format_Grayscale8);
    image.fill(128);
    return image.save(path, "JPG", 95);
}

// Cameras behind an ideal, a barrel and a pincushion lens.
void addLensRows()
{
    QTest::addColumn<korvid2test::SimulatedLayout>("layout");
    QTest::addColumn<double>("k1");
    QTest::addColumn<double>("k2");
    QTest::newRow("row") << korvid2test::SimulatedLayout::Row << 0.0 << 0.0;
    QTest::newRow("2 x 2") << korvid2test::SimulatedLayout::Grid << 0.0 << 0.0;
    QTest::newRow("row, barrel") << korvid2test::SimulatedLayout::Row << -0.08 << 0.0;
    QTest::newRow("2 x 2, barrel") << korvid2test::SimulatedLayout::Grid << -0.08 << 0.0;
    QTest::newRow("row, pincushion") << korvid2test::SimulatedLayout::Row << 0.06 << 0.0;
}

} // namespace

class HeadlessCalibrationTest : public QObject
{
    Q_OBJECT

private slots:
    void init();
    void cleanup();

    void writesWhatTheWindowWrites_data();
    void writesWhatTheWindowWrites();
    void cameraWithoutBoardCalibratesNothing_data();
    void cameraWithoutBoardCalibratesNothing();
    void exitStatusTellsTheSeams_data();
    void exitStatusTellsTheSeams();
    void stitchedPictureShowsTheBoardAsPrinted_data();
    void stitchedPictureShowsTheBoardAsPrinted();
    void printedBoardIsTheBoardFound();
    void printedPdfHasTheBoardsSize();
    void badBoardSettingsAreNamed_data();
    void badBoardSettingsAreNamed();
    void wrongUseIsRefused_data();
    void wrongUseIsRefused();

private:
    std::unique_ptr<QTemporaryDir> dir;
    QStringList prompts;
};

void HeadlessCalibrationTest::init()
{
    QVERIFY(startCase(dir, prompts));
}

void HeadlessCalibrationTest::cleanup()
{
    Prompt::clearAnswerer();
    korvid2test::setSimulatedLens(0);
}

void HeadlessCalibrationTest::writesWhatTheWindowWrites_data() { addLensRows(); }

void HeadlessCalibrationTest::writesWhatTheWindowWrites()
{
    QFETCH(korvid2test::SimulatedLayout, layout);
    QFETCH(double, k1);
    QFETCH(double, k2);
    const bool grid = layout == korvid2test::SimulatedLayout::Grid;
    const bool bent = k1 != 0 || k2 != 0;
    const QString headless = dir->filePath("headless");
    const QString windowed = dir->filePath("windowed");
    QVERIFY(QDir().mkpath(headless) && QDir().mkpath(windowed));
    const QMap<QString, QVariant> keys{{"Camera/Mode", grid ? 0 : 1}, {"File/Lang", 1}};
    writeSettingsIn(headless, keys);
    writeSettingsIn(windowed, keys);

    QMap<QString, QString> environment = fourSimulated(grid);
    if (bent)
        environment["KORVID2_SIMULATED_LENS"] = QString("%1,%2").arg(k1).arg(k2);
    const Finished finished = runTool(headless, {}, environment);
    QCOMPARE(finished.exitCode, 0);
    QVERIFY2(finished.err.isEmpty(), qPrintable(finished.err));
    // A lens that bends is named in the record and stored, by the tool and the window alike.
    if (bent) {
        const QString problem = lensProblem(finished.out, headless, cornerPercent(k1, k2));
        QVERIFY2(problem.isEmpty(), qPrintable(problem));
    }
    const QRegularExpression seamLine(QString::fromUtf8("^Seams: (\\d–\\d [0-9.]+ px(, )?)+$"),
                                      QRegularExpression::MultilineOption);
    const QRegularExpressionMatch seams = seamLine.match(finished.out);
    QVERIFY2(seams.hasMatch(), qPrintable(finished.out));
    const QRegularExpression figure(QStringLiteral("([0-9.]+) px"));
    for (auto it = figure.globalMatch(seams.captured(0)); it.hasNext();)
        QVERIFY2(it.next().captured(1).toDouble() <= 1.0, qPrintable(seams.captured(0)));
    // Every camera's lens is named, whatever was found of it.
    const QRegularExpression lensLine(QStringLiteral("^Camera \\d: lens (.+ at the corners, corrected|.+ideal lens kept)$"),
                                      QRegularExpression::MultilineOption);
    int lenses = 0;
    for (auto it = lensLine.globalMatch(finished.out); it.hasNext(); it.next())
        ++lenses;
    QVERIFY2(lenses == 4, qPrintable(finished.out));

    QVERIFY(QDir::setCurrent(windowed));
    QVERIFY(korvid2test::setSimulatedLens(k1, k2));
    korvid2test::useSimulatedCameras(4, layout);
    {
        auto window = std::make_unique<MainWindow>();
        QTRY_COMPARE_WITH_TIMEOUT(pictures(*window).size(), 4, 10000);
        answerPrompts(prompts, [](QDialog& dialog) { dialog.findChild<QPushButton*>("btnOK")->click(); });
        action(*window, "actionFind_Corners")->trigger();
        action(*window, "actionExecute")->trigger();
        QVERIFY(window->isCalibrationEnabled());
        // The seams first, then each camera's lens.
        const QString status = statusText(*window);
        QVERIFY2(seamLine.match(status.section(QStringLiteral("  "), 0, 0)).hasMatch(), qPrintable(status));
        QVERIFY2(status.contains(QStringLiteral("  Camera 3: lens ")), qPrintable(status));
        if (bent) {
            const QString problem = lensProblem(status, windowed, cornerPercent(k1, k2));
            QVERIFY2(problem.isEmpty(), qPrintable(problem));
        }
    }

    // The two grabbed different frames, whose moving ball hides different
    // corners: the corners agree to within half a pixel, not to the bit.
    for (int slot = 0; slot < 4; ++slot) {
        const QString name = QString("Cal%1.xml").arg(slot);
        const auto written = CalibrationFile::read(QDir(headless).filePath(name), nullptr);
        const auto shown = CalibrationFile::read(QDir(windowed).filePath(name), nullptr);
        QVERIFY2(written && shown, qPrintable(name));
        for (int k = 0; k < 4; ++k) {
            const QPointF source = written->sourceCorners[k] - shown->sourceCorners[k];
            QVERIFY2(std::hypot(source.x(), source.y()) < 0.5, qPrintable(QString("%1 corner %2: %3 px apart").arg(name).arg(k).arg(std::hypot(source.x(), source.y()))));
            // Each rectangle starts at the whole pixel nearest its corner.
            const QPointF destination = written->destinationCorners[k] - shown->destinationCorners[k];
            QVERIFY2(std::abs(destination.x()) <= 1 && std::abs(destination.y()) <= 1, qPrintable(name));
        }
    }
    QStringList compared{"File/XCount", "File/YCount", "File/Trans"};
    for (int slot = 0; slot < 4; ++slot)
        compared << QString("Pos/X%1").arg(slot) << QString("Pos/Y%1").arg(slot);
    for (const QString& key : compared) {
        QVERIFY2(settingIn(windowed, key).isValid(), qPrintable(key));
        QCOMPARE(settingIn(headless, key).toString(), settingIn(windowed, key).toString());
    }
}

void HeadlessCalibrationTest::cameraWithoutBoardCalibratesNothing_data()
{
    QTest::addColumn<bool>("firstShowsBoard");
    QTest::addColumn<QString>("named");
    QTest::newRow("one camera, a flat picture") << false << "No chessboard found on camera 0.";
    QTest::newRow("two cameras, the second flat") << true << "Camera 1 shows too little of the identity board.";
}

// The pictures come from the demo images, as the program shows them when it
// is to use no attached camera.
void HeadlessCalibrationTest::cameraWithoutBoardCalibratesNothing()
{
    QFETCH(bool, firstShowsBoard);
    QFETCH(QString, named);
    const QString folder = dir->path();
    const int cameras = firstShowsBoard ? 2 : 1;
    writeSettingsIn(folder, {{"Camera/CamNum", 0}, {"Camera/Demo", cameras}});
    if (firstShowsBoard)
        QVERIFY(saveSimulatedPicture(QDir(folder).filePath("0.jpg")));
    QVERIFY(saveFlatPicture(QDir(folder).filePath(QString("%1.jpg").arg(cameras - 1)), QSize(2560, 1440)));

    const Finished finished = runTool(folder, {}, {{"KORVID2_SIMULATED", "1"}});
    QCOMPARE(finished.exitCode, 1);
    QVERIFY2(finished.err.contains(named), qPrintable(finished.err));
    QVERIFY(!QFile::exists(QDir(folder).filePath("Cal0.xml")));
    QVERIFY(!settingIn(folder, "File/XCount").isValid());
    QVERIFY(!settingIn(folder, "File/Trans").isValid());
}

void HeadlessCalibrationTest::exitStatusTellsTheSeams_data()
{
    QTest::addColumn<QString>("board");
    QTest::addColumn<int>("exitCode");
    QTest::addColumn<QString>("said");
    QTest::newRow("identity board") << "identity" << 0 << QString::fromUtf8("Seams: 0–1 ");
    QTest::newRow("plain chessboard")
        << "plain" << 3 << QString::fromUtf8("0–1 unchecked (the board's corners carry no identity)");
}

void HeadlessCalibrationTest::exitStatusTellsTheSeams()
{
    QFETCH(QString, board);
    QFETCH(int, exitCode);
    QFETCH(QString, said);
    const Finished finished = runTool(dir->path(), {"--board", "5x3"},
                                      {{"KORVID2_SIMULATED", "4"}, {"KORVID2_SIMULATED_BOARD", board}});
    QCOMPARE(finished.exitCode, exitCode);
    QVERIFY2(finished.out.contains(said), qPrintable(finished.out));
    QVERIFY(QFile::exists(dir->filePath("Cal3.xml")));
    // Only the identity board gives the stitched picture a known scale.
    const double scale = settingIn(dir->path(), "File/PixelsPerMM").toDouble();
    QVERIFY(board == "plain" ? scale == 0 : scale > 10);
}

void HeadlessCalibrationTest::stitchedPictureShowsTheBoardAsPrinted_data() { writesWhatTheWindowWrites_data(); }

// Whatever the lens, the stitched picture's board lines run straight across every seam.
void HeadlessCalibrationTest::stitchedPictureShowsTheBoardAsPrinted()
{
    QFETCH(korvid2test::SimulatedLayout, layout);
    QFETCH(double, k1);
    QFETCH(double, k2);
    const bool grid = layout == korvid2test::SimulatedLayout::Grid;
    writeSettingsIn(dir->path(), {{"Camera/Mode", grid ? 0 : 1}});
    QMap<QString, QString> environment = fourSimulated(grid);
    const bool bent = k1 != 0 || k2 != 0;
    if (bent)
        environment["KORVID2_SIMULATED_LENS"] = QString("%1,%2").arg(k1).arg(k2);
    const Finished finished = runTool(dir->path(), {"--stitched", "stitched.png"}, environment);
    QCOMPARE(finished.exitCode, 0);
    const cv::Mat stitched = greyOf(dir->filePath("stitched.png"));
    QVERIFY(!stitched.empty());
    const std::optional<ChessboardGrid> found = printedBoard().find(stitched);
    QVERIFY(found);
    // Square by the board's scale in the settings, as measuring takes it.
    const double square = settingIn(dir->path(), "File/PixelsPerMM").toDouble() * printedBoard().squareMm;
    int corners = 0;
    const double worst = boardcheck::worstOffGrid(*found, square, corners);
    QVERIFY2(corners > 60, qPrintable(QString::number(corners)));
    QVERIFY2(worst <= 1.5, qPrintable(QString("%1 px off a grid of %2 px squares").arg(worst).arg(square)));
    const double offLine = boardcheck::worstOffLine(*found);
    QVERIFY2(offLine <= 1.0, qPrintable(QString("a corner lies %1 px off its board line").arg(offLine)));
}

void HeadlessCalibrationTest::printedBoardIsTheBoardFound()
{
    const Finished finished = runTool(dir->path(), {"--print-board", "board.png", "--dpi", "150"}, {});
    QCOMPARE(finished.exitCode, 0);
    const QImage printed(dir->filePath("board.png"));
    QVERIFY(!printed.isNull());
    QCOMPARE(qRound(printed.dotsPerMeterX() * 0.0254), 150);
    const IdentityBoard board = printedBoard();
    const int square = qRound(board.squareMm / 25.4 * 150);
    const std::optional<ChessboardGrid> found = board.find(CornerFinder::greyOf(printed));
    QVERIFY(found);
    int corners = 0;
    QVERIFY(boardcheck::worstOffGrid(*found, square, corners) < 0.5);
    QCOMPARE(corners, (board.squaresAcross - 1) * (board.squaresDown - 1));
    QCOMPARE(printed.width(), board.squaresAcross * square + 2 * qRound(15 / 25.4 * 150));
}

void HeadlessCalibrationTest::printedPdfHasTheBoardsSize()
{
    const Finished finished = runTool(dir->path(), {"--print-board", "board.pdf"}, {});
    QCOMPARE(finished.exitCode, 0);
    QFile pdf(dir->filePath("board.pdf"));
    QVERIFY(pdf.open(QIODevice::ReadOnly));
    const QByteArray bytes = pdf.readAll();
    const QString text = QString::fromLatin1(bytes.constData(), bytes.size());
    // 360 x 150 mm and its margins fit A3 across (420 x 297 mm, in points).
    const QRegularExpressionMatch box =
        QRegularExpression(QStringLiteral("/MediaBox \\[0 0 ([0-9.]+) ([0-9.]+)\\]")).match(text);
    QVERIFY2(box.hasMatch(), "no page size");
    QVERIFY(std::abs(box.captured(1).toDouble() - 420 / 25.4 * 72) < 1);
    QVERIFY(std::abs(box.captured(2).toDouble() - 297 / 25.4 * 72) < 1);
}

void HeadlessCalibrationTest::badBoardSettingsAreNamed_data()
{
    QTest::addColumn<QString>("key");
    QTest::addColumn<QVariant>("value");
    QTest::addColumn<QString>("said");
    QTest::addColumn<QStringList>("arguments");
    const QStringList calibrate{}, print{"--print-board", "board.pdf"};
    QTest::newRow("markers as large as squares") << "File/BoardMarkerMM" << QVariant(15) << "must be smaller" << calibrate;
    QTest::newRow("unknown dictionary") << "File/BoardDictionary" << QVariant("DICT_9X9_5") << "is unknown" << calibrate;
    QTest::newRow("too few markers") << "File/BoardDictionary" << QVariant("DICT_4X4_50") << "too few markers" << print;
    QTest::newRow("one square down") << "File/BoardSquaresY" << QVariant(1) << "3 to 200 squares" << print;
}

void HeadlessCalibrationTest::badBoardSettingsAreNamed()
{
    QFETCH(QString, key);
    QFETCH(QVariant, value);
    QFETCH(QString, said);
    QFETCH(QStringList, arguments);
    writeSettingsIn(dir->path(), {{key, value}});
    const Finished finished = runTool(dir->path(), arguments, {{"KORVID2_SIMULATED", "4"}});
    QCOMPARE(finished.exitCode, 1);
    QVERIFY2(finished.err.contains(said), qPrintable(finished.err));
    QVERIFY(!QFile::exists(dir->filePath("Cal0.xml")));
    QVERIFY(!QFile::exists(dir->filePath("board.pdf")));
}

void HeadlessCalibrationTest::wrongUseIsRefused_data()
{
    QTest::addColumn<QStringList>("arguments");
    QTest::newRow("board of one corner") << QStringList{"--board", "1x9"};
    QTest::newRow("board not counts") << QStringList{"--board", "big"};
    QTest::newRow("five simulated cameras") << QStringList{"--simulated", "5"};
    QTest::newRow("stray argument") << QStringList{"Cal0.xml"};
    QTest::newRow("unknown option") << QStringList{"--frobnicate"};
    QTest::newRow("resolution not a number") << QStringList{"--print-board", "board.png", "--dpi", "fine"};
}

void HeadlessCalibrationTest::wrongUseIsRefused()
{
    QFETCH(QStringList, arguments);
    const Finished finished = runTool(dir->path(), arguments, {{"KORVID2_SIMULATED", "4"}});
    QCOMPARE(finished.exitCode, 2);
    QVERIFY(!finished.err.isEmpty());
    QVERIFY(!QFile::exists(dir->filePath("Cal0.xml")));
}

QTEST_MAIN(HeadlessCalibrationTest)
#include "test_headless_calibration.moc"
