#include "FrameRate.h"

float FrameRate::smoothed(float previous, int frames, bool delivering)
{
    if (!delivering && frames == 0)
        return 0;
    if (previous == 0)
        return static_cast<float>(frames);
    return static_cast<float>(frames * 0.4 + previous * 0.6);
}

QString FrameRate::text(const QVector<float>& rates, const QStringList& notes)
{
    if (rates.isEmpty())
        return tr("Camera fps: %1").arg(tr("no device"));
    QStringList cameras;
    for (int slot = 0; slot < rates.size(); ++slot) {
        const QString note = notes.value(slot);
        cameras << tr("Cam%1 %2").arg(slot).arg(note.isEmpty() ? QString::number(rates[slot], 'f', 1) : note);
    }
    return tr("Camera fps: %1").arg(cameras.join(QStringLiteral(" \u00b7 ")));
}

QString FrameRate::logLine(const QVector<float>& rates)
{
    QString line = QStringLiteral("fps:");
    for (float rate : rates)
        line += QLatin1Char(' ') + QString::number(rate, 'f', 1);
    return line;
}

bool FrameRate::logRequested() { return qEnvironmentVariableIntValue("VISTREL_LOG_FPS") == 1; }
