// vistrel-calibrate: calibrates the station's cameras without a window, in
// the working folder, as Find Corners followed by Execute does in Vistrel.

#include "BoardPrint.h"
#include "HeadlessCalibration.h"
#include "IdentityBoard.h"
#include "StationFrames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QGuiApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

#include <algorithm>
#include <cstring>
#include <memory>
#include <optional>

namespace {

enum ExitCode { Calibrated = 0, NotCalibrated = 1, Usage = 2, SeamsInDoubt = 3 };

void print(FILE* stream, const QString& text)
{
    const QByteArray bytes = (text + QLatin1Char('\n')).toUtf8();
    std::fwrite(bytes.constData(), 1, std::size_t(bytes.size()), stream);
}

std::optional<QSize> parseBoard(const QString& text)
{
    const QRegularExpressionMatch match =
        QRegularExpression(QStringLiteral("^\\s*(\\d{1,2})\\s*[xX,]\\s*(\\d{1,2})\\s*$")).match(text);
    if (!match.hasMatch())
        return std::nullopt;
    const QSize board(match.captured(1).toInt(), match.captured(2).toInt());
    if (board.width() < 2 || board.height() < 2)
        return std::nullopt;
    return board;
}

} // namespace

int main(int argc, char* argv[])
{
    // Printing the board lays out text, which needs a platform (none is ever
    // shown); calibrating needs none, so that it runs wherever it did.
    const bool printing = std::any_of(argv + 1, argv + argc, [](const char* argument) {
        return std::strncmp(argument, "--print-board", 13) == 0;
    });
    if (printing && qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    const std::unique_ptr<QCoreApplication> app(printing ? new QGuiApplication(argc, argv)
                                                         : new QCoreApplication(argc, argv));
    // The program's diagnostic lines are for its log, not for this command's output.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QCoreApplication::setApplicationName(QStringLiteral("vistrel-calibrate"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VISTREL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Finds the identity board (or a plain chessboard) in every camera's current frame, calibrates "
                       "on the corners it proposes and writes Cal0.xml ... and the settings as Vistrel's Find Corners "
                       "and Execute do. Exit status: 0 written and every seam checked within 1 px; 3 written, but a "
                       "seam is unchecked or poor; 1 nothing written; 2 wrong usage."));
    parser.addHelpOption();
    parser.addVersionOption();
    const QCommandLineOption workdir(QStringLiteral("workdir"), QStringLiteral("Work in <folder> (default: here)."),
                                     QStringLiteral("folder"));
    const QCommandLineOption simulated(QStringLiteral("simulated"),
                                       QStringLiteral("Calibrate <count> (1 to 4) simulated cameras."),
                                       QStringLiteral("count"));
    const QCommandLineOption board(QStringLiteral("board"),
                                   QStringLiteral("The inner corners every camera sees at least, across x down "
                                                  "(stored; default: as stored, or 5x3)."),
                                   QStringLiteral("across x down"));
    const QCommandLineOption stitched(QStringLiteral("stitched"),
                                      QStringLiteral("Also write the stitched picture to <file> (PNG)."),
                                      QStringLiteral("file"));
    const QCommandLineOption printBoard(QStringLiteral("print-board"),
                                        QStringLiteral("Write the identity board to <file> (.png or .pdf at its "
                                                       "physical size) and calibrate nothing."),
                                        QStringLiteral("file"));
    const QCommandLineOption dpi(QStringLiteral("dpi"), QStringLiteral("The PNG board's resolution (default 300)."),
                                 QStringLiteral("dots per inch"), QStringLiteral("300"));
    parser.addOptions({workdir, simulated, board, stitched, printBoard, dpi});
    if (!parser.parse(QCoreApplication::arguments())) {
        print(stderr, parser.errorText());
        return Usage;
    }
    if (parser.isSet(QStringLiteral("help")))
        parser.showHelp(Calibrated);
    if (parser.isSet(QStringLiteral("version")))
        parser.showVersion();
    if (!parser.positionalArguments().isEmpty()) {
        print(stderr, QStringLiteral("Unexpected argument: %1").arg(parser.positionalArguments().first()));
        return Usage;
    }
    std::optional<QSize> givenBoard;
    if (parser.isSet(board)) {
        givenBoard = parseBoard(parser.value(board));
        if (!givenBoard) {
            print(stderr, QStringLiteral("--board wants two counts of 2 or more, as 5x3: '%1'").arg(parser.value(board)));
            return Usage;
        }
    }
    if (parser.isSet(simulated)) {
        bool isNumber = false;
        const int count = parser.value(simulated).toInt(&isNumber);
        if (!isNumber || count < 1 || count > 4) {
            print(stderr, QStringLiteral("--simulated wants 1 to 4 cameras: '%1'").arg(parser.value(simulated)));
            return Usage;
        }
        qputenv("KORVID2_SIMULATED", QByteArray::number(count));
    }
    bool dpiIsNumber = false;
    const int dots = parser.value(dpi).toInt(&dpiIsNumber);
    if (!dpiIsNumber) {
        print(stderr, QStringLiteral("--dpi wants a whole number: '%1'").arg(parser.value(dpi)));
        return Usage;
    }
    // Files named on the command line are the caller's, wherever the work goes on.
    const QString boardFile = parser.isSet(printBoard) ? QDir::current().absoluteFilePath(parser.value(printBoard)) : QString();
    const QString stitchedFile = parser.isSet(stitched) ? QDir::current().absoluteFilePath(parser.value(stitched)) : QString();
    if (parser.isSet(workdir) && !QDir::setCurrent(parser.value(workdir))) {
        print(stderr, QStringLiteral("Cannot work in %1.").arg(parser.value(workdir)));
        return NotCalibrated;
    }

    QSettings settings(QStringLiteral("setting.ini"), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    if (!boardFile.isEmpty()) {
        const IdentityBoard identity = IdentityBoard::fromSettings(settings);
        const QString problem = BoardPrint::write(identity, boardFile, dots);
        if (!problem.isEmpty()) {
            print(stderr, problem);
            return NotCalibrated;
        }
        print(stdout, QStringLiteral("Wrote %1: %2.").arg(boardFile, BoardPrint::caption(identity)));
        return Calibrated;
    }
    const StationFrames station = StationFrames::grab(settings);
    if (!station.problem.isEmpty()) {
        print(stderr, station.problem);
        return NotCalibrated;
    }
    const HeadlessCalibration::Result result = HeadlessCalibration::run(settings, station, givenBoard, stitchedFile);
    for (const QString& line : result.report)
        print(stdout, line);
    for (const QString& problem : result.problems)
        print(stderr, problem);
    for (const QString& doubt : result.doubts)
        print(stdout, doubt);
    switch (result.outcome) {
    case HeadlessCalibration::Outcome::Checked:
        return Calibrated;
    case HeadlessCalibration::Outcome::Doubtful:
        return SeamsInDoubt;
    case HeadlessCalibration::Outcome::NotWritten:
        break;
    }
    return NotCalibrated;
}
