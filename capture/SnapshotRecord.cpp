#include "SnapshotRecord.h"

#include <QStringList>

namespace {

// A value stays on its line: a typed barcode or a serial number with a line
// break in it would otherwise forge a line of its own.
QString oneLine(const QString& value)
{
    QString line = value;
    for (QChar& c : line) {
        if (c.category() == QChar::Other_Control || c == QChar::LineSeparator || c == QChar::ParagraphSeparator)
            c = QLatin1Char(' ');
    }
    return line.trimmed();
}

QString camerasText(const QList<SnapshotCamera>& cameras)
{
    QStringList parts;
    for (const SnapshotCamera& camera : cameras)
        parts << QStringLiteral("%1 = %2").arg(camera.slot).arg(oneLine(camera.serial));
    return parts.join(QStringLiteral(", "));
}

QString calibrationText(bool calibrated, const QString& seams)
{
    if (!calibrated)
        return QStringLiteral("off");
    return seams.isEmpty() ? QStringLiteral("on, seams not measured") : QStringLiteral("on, seams ") + oneLine(seams);
}

} // namespace

QString triggerName(SnapshotTrigger trigger)
{
    switch (trigger) {
    case SnapshotTrigger::Toolbar:
        return QStringLiteral("toolbar");
    case SnapshotTrigger::Hotkey:
        return QStringLiteral("hotkey");
    case SnapshotTrigger::Serial:
        return QStringLiteral("serial");
    case SnapshotTrigger::Barcode:
        return QStringLiteral("barcode");
    case SnapshotTrigger::WindowMessage:
        return QStringLiteral("window message");
    case SnapshotTrigger::SaveSingle:
        return QStringLiteral("save single");
    }
    return QString();
}

QString SnapshotRecord::timeText() const
{
    return time.toOffsetFromUtc(time.offsetFromUtc()).toString(Qt::ISODateWithMs);
}

QByteArray SnapshotRecord::comment() const
{
    QStringList lines;
    lines << QStringLiteral("Time: ") + timeText();
    lines << QStringLiteral("Trigger: ") + triggerName(trigger);
    if (!oneLine(barcode).isEmpty())
        lines << QStringLiteral("Barcode: ") + oneLine(barcode);
    lines << QStringLiteral("Cameras: ") + camerasText(cameras);
    lines << QStringLiteral("Calibration: ") + calibrationText(calibrated, seams);
    lines << QStringLiteral("Program: ") + oneLine(program);
    return lines.join(QLatin1Char('\n')).toUtf8() + '\n';
}
