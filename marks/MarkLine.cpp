#include "MarkLine.h"

#include <cmath>

MarkLine::MarkLine(const QString& typeWord, const QStringList& fields)
    : word(typeWord), fields(fields)
{
}

MarkLine MarkLine::parse(const QString& line)
{
    const int blank = line.indexOf(QLatin1Char(' '));
    if (blank < 0)
        return MarkLine(line, line.split(QLatin1Char(' ')));
    return MarkLine(line.left(blank), line.mid(blank + 1).split(QLatin1Char(' ')));
}

QString MarkLine::text(int position) const
{
    return fields.value(position - 1);
}

QColor MarkLine::color(int position) const
{
    QColor color;
    color.setNamedColor(text(position).trimmed());
    return color;
}

int MarkLine::integer(int position) const
{
    return text(position).toInt(nullptr, 10);
}

bool MarkLine::positiveFlag(int position) const
{
    return integer(position) > 0;
}

bool MarkLine::nonZeroFlag(int position) const
{
    return integer(position) != 0;
}

double MarkLine::number(int position) const
{
    const double value = text(position).toDouble();
    return std::isfinite(value) ? value : 0.0;
}

QPointF MarkLine::point(int position) const
{
    return QPointF(number(position), number(position + 1));
}

QString MarkLine::formatNumber(double value)
{
    return QString::number(value, 'g', 6);
}

double MarkLine::keptNumber(double value)
{
    const double kept = formatNumber(value).toDouble();
    return std::isfinite(kept) ? kept : value;
}

QPointF MarkLine::keptPoint(QPointF point)
{
    return QPointF(keptNumber(point.x()), keptNumber(point.y()));
}

QString MarkLine::formatFlag(bool flag)
{
    return flag ? QStringLiteral("1") : QStringLiteral("0");
}

QString MarkLine::compose(const QString& typeWord, const QStringList& fields)
{
    return typeWord + QLatin1Char(' ') + fields.join(QLatin1Char(' '));
}
