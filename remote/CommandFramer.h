// Cuts the bytes of a serial line into commands: a command ends at CR or LF,
// or, through takePending(), when the sender has gone quiet.
#pragma once

#include <QByteArray>
#include <QVector>

class CommandFramer
{
public:
    static constexpr int maxLineLength = 4096;

    struct Line
    {
        enum class Kind { Command, Overlong };
        Kind kind;
        QByteArray text;   // empty for an overlong line, whose bytes are dropped
    };

    // The lines that these bytes complete, in order; empty lines are skipped.
    QVector<Line> feed(const QByteArray& bytes);
    // Ends the unfinished line, if any, as a command.
    QByteArray takePending();
    bool hasPending() const { return !pending.isEmpty() || discarding; }

private:
    QByteArray pending;
    // Inside an overlong line: its bytes are dropped up to the next line end.
    bool discarding = false;
};
