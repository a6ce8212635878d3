// One serial command, split into its word, camera index and value.
#pragma once

#include <QString>

#include <optional>

class RemoteCommand
{
public:
    // Pieces are separated by single spaces; an empty piece is kept, and a
    // piece that is not a number reads as 0.
    static RemoteCommand parse(const QString& text);

    // The command as received, for the echo.
    const QString& text() const { return receivedText; }
    // The first piece, trimmed and in upper case.
    const QString& word() const { return commandWord; }
    int pieceCount() const { return pieces; }

    // The addressed slot, -1 for every camera; empty when the index is a
    // number too large for an int, which addresses nothing.
    std::optional<int> camera() const { return cameraIndex; }
    // The value, when it is a finite number of at least 0.
    std::optional<double> realValue() const;
    // The value truncated toward zero, when it is a finite number of at least 0 that fits an int.
    std::optional<int> integerValue() const;

private:
    QString receivedText;
    QString commandWord;
    int pieces = 0;
    std::optional<int> cameraIndex = -1;
    double value = -1.0;
};
