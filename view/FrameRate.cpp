#include "FrameRate.h"

float FrameRate::smoothed(float previous, int frames)
{
    if (previous == 0)
        return static_cast<float>(frames);
    return static_cast<float>(frames * 0.4 + previous * 0.6);
}

QString FrameRate::text(const QVector<float>& rates) { return text(rates, QStringList()); }

QString FrameRate::text(const QVector<float>& rates, const QStringList& notes)
{
    QString body;
    for (int slot = 0; slot < rates.size(); ++slot) {
        const QString rate = QString::number(rates[slot], 'f', 2);
        const QString note = notes.value(slot);
        body += (note.isEmpty() ? rate : QStringLiteral("[%1 %2]").arg(rate, note)) + QLatin1Char(' ');
    }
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
