// What the simulated cameras look at: either the printable identity board (a
// chessboard whose white squares carry coded markers) or a plain chessboard
// without end, both in the board plane of the views, where grid intersection
// (column, row) lies at (column, row).
#pragma once

#include "korvid2_test.h"

#include <cstdint>
#include <memory>
#include <vector>

namespace korvid2 {

class SimBoard
{
public:
    // The same picture for every camera and every resolution, drawn once.
    static std::shared_ptr<const SimBoard> shared(korvid2test::SimulatedBoard kind);

    explicit SimBoard(korvid2test::SimulatedBoard kind);

    korvid2test::SimulatedBoard kind() const { return boardKind; }

    // 1 for a white point of the board plane, 0 for a black one.
    int light(double column, double row) const;

    // The identity board as printed: its geometry and where the views' grid lies on it.
    static korvid2test::IdentityBoard identity();

private:
    korvid2test::SimulatedBoard boardKind;
    int samplesPerSquare = 0;
    int firstColumn = 0;
    int firstRow = 0;
    int width = 0;
    int height = 0;
    std::vector<std::uint8_t> printed; // 0 or 1, row-major, the whole board
};

} // namespace korvid2
