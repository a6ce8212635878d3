#pragma once

#include <opencv2/core.hpp>

#include <vector>

// The inner corners of a chessboard as one camera sees them: `columns` x
// `rows` grid places, the column index growing to the right of the frame and
// the row index downward, each with the corner found there, if any, in frame
// pixels (pixel (i, j) centred on (i, j)). A corner may carry a target: a
// ring printed around it on the board, marking where the cameras calibrate.
class ChessboardGrid
{
public:
    ChessboardGrid() = default;
    ChessboardGrid(int columns, int rows);

    int columns() const { return columnCount; }
    int rows() const { return rowCount; }

    // False outside the grid as well.
    bool has(int column, int row) const;
    cv::Point2d at(int column, int row) const;
    void set(int column, int row, const cv::Point2d& point);
    void remove(int column, int row);

    bool isTarget(int column, int row) const;
    void setTarget(int column, int row, bool target);

    // The median distance between neighbouring corners, along the rows and
    // the columns together: one cell, in the units of the corners; 0 when no
    // two neighbours were found.
    double medianCell() const;

private:
    bool inside(int column, int row) const;
    int index(int column, int row) const { return row * columnCount + column; }

    int columnCount = 0;
    int rowCount = 0;
    std::vector<cv::Point2d> points;
    std::vector<unsigned char> found;
    std::vector<unsigned char> targets;
};
