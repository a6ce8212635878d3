#pragma once

#include "IdentityBoard.h"

#include <QCoreApplication>
#include <QString>

// The identity board written for printing: a PNG at a given resolution, or a
// PDF at the board's exact physical size on a page that holds it, with the
// square size in the margin so that a station can check its printer.
class BoardPrint
{
    Q_DECLARE_TR_FUNCTIONS(BoardPrint)

public:
    // By the file name's suffix (.png or .pdf); empty on success, otherwise why not.
    static QString write(const IdentityBoard& board, const QString& fileName, int dpi);

    // The margin left around the board, in millimetres.
    static constexpr double marginMm = 15;

    // The caption printed in the margin.
    static QString caption(const IdentityBoard& board);
};
