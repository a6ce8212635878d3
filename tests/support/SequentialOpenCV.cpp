// Linked into every test of the ThreadSanitizer build. OpenCV hands its
// parallel_for_ bodies to oneTBB workers through locks ThreadSanitizer cannot
// see, so every table a body fills would be reported as raced (and checking
// those reports slows the run to a crawl). With one thread OpenCV runs the
// bodies on the caller, where every access they make is checked.
#include <opencv2/core.hpp>

namespace {

const bool sequential = (cv::setNumThreads(1), true);

} // namespace
