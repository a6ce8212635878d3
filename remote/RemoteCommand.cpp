#include "RemoteCommand.h"

#include <QRegularExpression>
#include <QStringList>

#include <cmath>

namespace {

bool looksLikeInteger(const QString& piece)
{
    static const QRegularExpression integer(QStringLiteral("^[+-]?[0-9]+$"));
    return integer.match(piece).hasMatch();
}

std::optional<int> toCameraIndex(const QString& piece)
{
    const QString trimmed = piece.trimmed();
    bool ok = false;
    const int index = trimmed.toInt(&ok);
    if (ok)
        return index;
    if (looksLikeInteger(trimmed))
        return std::nullopt;
    return 0;
}

// Non-numbers read as 0; an overflowing number reads as an infinity.
double toValue(const QString& piece)
{
    return piece.trimmed().toDouble();
}

} // namespace

RemoteCommand RemoteCommand::parse(const QString& text)
{
    RemoteCommand command;
    command.receivedText = text;
    const QStringList pieces = text.split(QLatin1Char(' '));
    command.pieces = pieces.size();
    command.commandWord = pieces.first().trimmed().toUpper();

    if (command.commandWord == QLatin1String("SAVE")) {
        if (pieces.size() >= 2)
            command.cameraIndex = toCameraIndex(pieces.at(1));
    } else if (pieces.size() >= 3) {
        command.cameraIndex = toCameraIndex(pieces.at(1));
        command.value = toValue(pieces.at(2));
    } else if (pieces.size() == 2) {
        command.value = toValue(pieces.at(1));
    }
    return command;
}

std::optional<double> RemoteCommand::realValue() const
{
    if (!std::isfinite(value) || value < 0.0)
        return std::nullopt;
    return value;
}

std::optional<int> RemoteCommand::integerValue() const
{
    // Below 2^31 the truncated value is at most INT_MAX.
    constexpr double intLimit = 2147483648.0;
    const std::optional<double> real = realValue();
    if (!real || *real >= intLimit)
        return std::nullopt;
    return static_cast<int>(*real);
}
