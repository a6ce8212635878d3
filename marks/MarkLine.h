// One line of the mark file (or of a stored text overlay): a type word, then
// fields separated by single blanks. Reading keeps empty fields, so two blanks
// in a row shift every later field by one position.
#pragma once

#include <QColor>
#include <QPointF>
#include <QString>
#include <QStringList>

class MarkLine
{
public:
    // Splits at the first blank into the type word and the rest, and the rest
    // at every blank. A line without a blank is its own type word and its own rest.
    static MarkLine parse(const QString& line);

    const QString& typeWord() const { return word; }
    // The number of fields after the type word.
    int fieldCount() const { return fields.size(); }

    // Positions count the fields after the type word, from 1. A position
    // beyond the line reads as an empty field.
    QString text(int position) const;
    QColor color(int position) const;
    int integer(int position) const;
    bool positiveFlag(int position) const;
    bool nonZeroFlag(int position) const;
    // Not a number, or not a finite one, reads as 0.
    double number(int position) const;
    // x at the position, y at the next one.
    QPointF point(int position) const;

    static QString formatNumber(double value);
    // The value as a line keeps it: what reading formatNumber(value) gives back.
    static double keptNumber(double value);
    static QPointF keptPoint(QPointF point);
    static QString formatFlag(bool flag);
    static QString compose(const QString& typeWord, const QStringList& fields);

private:
    MarkLine(const QString& typeWord, const QStringList& fields);

    QString word;
    QStringList fields;
};
