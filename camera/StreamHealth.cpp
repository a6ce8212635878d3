#include "StreamHealth.h"

bool StreamCounts::operator==(const StreamCounts& other) const
{
    return delivered == other.delivered && tooOld == other.tooOld && displayBehind == other.displayBehind
           && failedQueries == other.failedQueries && lost == other.lost && reopened == other.reopened;
}

StreamCounts StreamHealth::counts() const
{
    StreamCounts now;
    now.delivered = delivered.load();
    now.tooOld = tooOld.load();
    now.displayBehind = displayBehind.load();
    now.failedQueries = failedQueries.load();
    now.lost = lost.load();
    now.reopened = reopened.load();
    return now;
}
