// Fresh simulated cameras with the call log on, and the calls that change a camera.
#pragma once

#include "korvid2.h"
#include "korvid2_test.h"

#include <QStringList>

inline void useLoggedCameras(int count)
{
    korvid2test::useSimulatedCameras(count);
    for (int device = 0; device < count; ++device)
        CameraInit(device);
    korvid2test::setCallLogging(true);
    korvid2test::clearCallLog();
}

// Everything but queries and the opening calls.
inline QStringList changingCalls()
{
    QStringList calls;
    for (const std::string& entry : korvid2test::callLog()) {
        const QString call = QString::fromStdString(entry);
        if (call.startsWith(QLatin1String("CameraSet")) || call.startsWith(QLatin1String("CameraSaveParameter"))
            || call.startsWith(QLatin1String("CameraLoadParameter")) || call.startsWith(QLatin1String("CameraTriggerShot"))
            || call.startsWith(QLatin1String("CameraPulseLine")))
            calls.append(call);
    }
    return calls;
}
