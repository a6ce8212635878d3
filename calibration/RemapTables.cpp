#include "RemapTables.h"

#include "FrameBounds.h"

#include <opencv2/imgproc.hpp>

#include <cfloat>
#include <cmath>
#include <new>

namespace {

// The inverse as the tables use it: rounded to single precision, as the
// reference recipe rounds it, then evaluated in double precision.
struct InverseMatrix
{
    double m[9];
};

bool invertForTables(const cv::Mat& matrix, InverseMatrix& inverse)
{
    if (matrix.rows != 3 || matrix.cols != 3 || matrix.channels() != 1)
        return false;
    cv::Mat wide;
    matrix.convertTo(wide, CV_64F);
    if (!cv::checkRange(wide))
        return false;
    cv::Mat inverted;
    if (cv::invert(wide, inverted, cv::DECOMP_LU) == 0)
        return false;
    cv::Mat narrow;
    inverted.convertTo(narrow, CV_32F);
    if (!cv::checkRange(narrow))
        return false;
    for (int i = 0; i < 9; ++i)
        inverse.m[i] = narrow.at<float>(i / 3, i % 3);
    return true;
}

// Rows [firstRow, endRow) of both tables. Along a row the homogeneous
// coordinates grow linearly, so only the division (and the lens, when it
// bends) is left per pixel; where the weight vanishes the point maps to 0, as
// perspectiveTransform does.
template <bool Bent>
void fillRows(const InverseMatrix& inverse, const LensMapping& lens, int firstRow, int endRow, cv::Mat& map1,
              cv::Mat& map2)
{
    const double* m = inverse.m;
    const int width = map1.cols;
    for (int y = firstRow; y < endRow; ++y) {
        float* xs = map1.ptr<float>(y);
        float* ys = map2.ptr<float>(y);
        const double rowX = m[1] * y + m[2];
        const double rowY = m[4] * y + m[5];
        const double rowW = m[7] * y + m[8];
        for (int x = 0; x < width; ++x) {
            const double w = m[6] * x + rowW;
            const double scale = std::fabs(w) > FLT_EPSILON ? 1.0 / w : 0.0;
            const double ix = (m[0] * x + rowX) * scale;
            const double iy = (m[3] * x + rowY) * scale;
            if (Bent && scale != 0) {
                const cv::Point2d shown = lens.apply(ix, iy);
                xs[x] = float(shown.x);
                ys[x] = float(shown.y);
            } else {
                xs[x] = float(ix);
                ys[x] = float(iy);
            }
        }
    }
}

// Both tables at the job's size; false, with neither kept, when the memory
// cannot be had.
bool allocateTables(MapJob& job)
{
    try {
        job.map1.create(job.size, CV_32FC1);
        job.map2.create(job.size, CV_32FC1);
        return true;
    } catch (const cv::Exception&) {
    } catch (const std::bad_alloc&) {
    }
    job.map1.release();
    job.map2.release();
    return false;
}

struct PreparedJob
{
    InverseMatrix inverse;
    LensMapping lens;
    bool bent;
    MapJob* job;
    int firstGlobalRow;
};

} // namespace

void buildMapsTogether(std::vector<MapJob>& jobs)
{
    std::vector<PreparedJob> prepared;
    int totalRows = 0;
    for (MapJob& job : jobs) {
        job.built = false;
        job.failure = MapJob::Failure::None;
        InverseMatrix inverse;
        if (!FrameBounds::accepts(job.size.width, job.size.height))
            job.failure = MapJob::Failure::Size;
        else if (!invertForTables(job.matrix, inverse))
            job.failure = MapJob::Failure::Matrix;
        else if (!allocateTables(job))
            job.failure = MapJob::Failure::Memory;
        if (job.failure != MapJob::Failure::None)
            continue;
        prepared.push_back({inverse, LensMapping(job.lens), !job.lens.isIdeal(), &job, totalRows});
        totalRows += job.size.height;
    }

    // One parallel loop over the rows of every job, so that the cores share
    // out all cameras' rows rather than waiting for one camera after another.
    cv::parallel_for_(cv::Range(0, totalRows), [&prepared](const cv::Range& range) {
        for (const PreparedJob& p : prepared) {
            const int first = std::max(range.start, p.firstGlobalRow);
            const int end = std::min(range.end, p.firstGlobalRow + p.job->size.height);
            if (first >= end)
                continue;
            if (p.bent)
                fillRows<true>(p.inverse, p.lens, first - p.firstGlobalRow, end - p.firstGlobalRow, p.job->map1,
                               p.job->map2);
            else
                fillRows<false>(p.inverse, p.lens, first - p.firstGlobalRow, end - p.firstGlobalRow, p.job->map1,
                                p.job->map2);
        }
    });

    for (PreparedJob& p : prepared)
        p.job->built = true;
}

bool buildMaps(const cv::Mat& matrix, cv::Size size, cv::Mat& map1, cv::Mat& map2, const LensModel& lens)
{
    std::vector<MapJob> jobs(1);
    jobs[0].matrix = matrix;
    jobs[0].lens = lens;
    jobs[0].size = size;
    // Reuses the callers' buffers when they already have the right shape.
    jobs[0].map1 = map1;
    jobs[0].map2 = map2;
    buildMapsTogether(jobs);
    if (!jobs[0].built)
        return false;
    map1 = jobs[0].map1;
    map2 = jobs[0].map2;
    return true;
}

bool buildMapsReference(const cv::Mat& matrix, cv::Size size, cv::Mat& map1, cv::Mat& map2)
{
    InverseMatrix unused;
    if (!FrameBounds::accepts(size.width, size.height) || !invertForTables(matrix, unused))
        return false;

    cv::Mat inverse;
    cv::Mat(matrix.inv(cv::DECOMP_LU)).convertTo(inverse, CV_32F);

    cv::Mat grid(size.height, size.width, CV_32FC2);
    for (int y = 0; y < size.height; ++y) {
        cv::Vec2f* row = grid.ptr<cv::Vec2f>(y);
        for (int x = 0; x < size.width; ++x)
            row[x] = cv::Vec2f(float(x), float(y));
    }
    cv::Mat sources;
    cv::perspectiveTransform(grid, sources, inverse);
    std::vector<cv::Mat> planes;
    cv::split(sources, planes);
    cv::convertMaps(planes[0], planes[1], map1, map2, CV_32FC1, false);
    return true;
}
