// vistrel-calibrate: calibrates the station's cameras without a window, in
// the working folder, as Find Corners followed by Execute does in Vistrel.

#include "HeadlessCalibration.h"
#include "StationFrames.h"

#include <QCommandLineParser>
#include <QCoreApplication>
#include <QDir>
#include <QLoggingCategory>
#include <QRegularExpression>
#include <QSettings>
#include <QTextStream>

#include <optional>

namespace {

enum ExitCode { Calibrated = 0, NotCalibrated = 1, Usage = 2 };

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
    QCoreApplication app(argc, argv);
    // The program's diagnostic lines are for its log, not for this command's output.
    QLoggingCategory::setFilterRules(QStringLiteral("*.debug=false"));
    QCoreApplication::setApplicationName(QStringLiteral("vistrel-calibrate"));
    QCoreApplication::setApplicationVersion(QStringLiteral(VISTREL_VERSION));

    QCommandLineParser parser;
    parser.setApplicationDescription(
        QStringLiteral("Finds the chessboard in every camera's current frame, calibrates on the corners it proposes "
                       "and writes Cal0.xml ... and the settings as Vistrel's Find Corners and Execute do."));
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
    parser.addOptions({workdir, simulated, board});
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
    if (parser.isSet(workdir) && !QDir::setCurrent(parser.value(workdir))) {
        print(stderr, QStringLiteral("Cannot work in %1.").arg(parser.value(workdir)));
        return NotCalibrated;
    }

    QSettings settings(QStringLiteral("setting.ini"), QSettings::IniFormat);
    settings.setIniCodec("UTF-8");
    const StationFrames station = StationFrames::grab(settings);
    if (!station.problem.isEmpty()) {
        print(stderr, station.problem);
        return NotCalibrated;
    }
    const HeadlessCalibration::Result result = HeadlessCalibration::run(settings, station, givenBoard);
    for (const QString& line : result.report)
        print(stdout, line);
    for (const QString& problem : result.problems)
        print(stderr, problem);
    return result.succeeded ? Calibrated : NotCalibrated;
}
