#include "FrameRate.h"

float FrameRate::smoothed(float previous, int frames)
{
    if (previous == 0)
        return static_cast<float>(frames);
    return static_cast<float>(frames * 0.4 + previous * 0.6);
}

QString FrameRate::text(const QVector<float>& rates)
{
    QString body;
    for (float rate : rates)
        body += QString::number(rate, 'f', 2) + QLatin1Char(' ');
    if (rates.isEmpty())
        body = tr("no device");
    return tr("Camera fps: ( ") + body + QLatin1Char(')');
}

QString FrameRate::logLine(const QVector<float>& rates)
{
    QString line = QStringLiteral("fps:");
    for (float rate : rates)
        line += QLatin1Char(' ') + QString::number(rate, 'f', 1);
    return line;
}

bool FrameRate::logRequested() { return qEnvironmentVariableIntValue("VISTREL_LOG_FPS") == 1; }
