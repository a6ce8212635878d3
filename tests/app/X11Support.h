// What the tests on a real X server share: a window manager of their own
// (full screen and maximising need one) and the user's keys and pointer
// through xdotool.
#pragma once

#include <QProcess>
#include <QStringList>
#include <QTest>

#include <memory>

namespace x11test {

// Runs a command to its end; true when it succeeded.
inline bool run(const QString& program, const QStringList& arguments, int timeoutMs = 10000)
{
    QProcess process;
    process.start(program, arguments);
    if (!process.waitForFinished(timeoutMs)) {
        process.kill();
        process.waitForFinished();
        return false;
    }
    return process.exitStatus() == QProcess::NormalExit && process.exitCode() == 0;
}

// openbox on the test's display for as long as it lives.
class WindowManager
{
public:
    WindowManager()
    {
        process.start(QStringLiteral("openbox"), {QStringLiteral("--sm-disable")});
        if (!process.waitForStarted(5000))
            return;
        for (int tries = 0; tries < 100 && !running; ++tries) {
            running = run(QStringLiteral("wmctrl"), {QStringLiteral("-m")}, 2000);
            if (!running)
                QTest::qWait(50);
        }
    }
    ~WindowManager()
    {
        process.terminate();
        if (!process.waitForFinished(3000))
            process.kill();
        process.waitForFinished();
    }
    bool isRunning() const { return running; }

private:
    QProcess process;
    bool running = false;
};

inline bool pressKeys(const QString& keys) { return run(QStringLiteral("xdotool"), {QStringLiteral("key"), keys}); }

inline bool movePointer(QPoint global)
{
    return run(QStringLiteral("xdotool"),
               {QStringLiteral("mousemove"), QString::number(global.x()), QString::number(global.y())});
}

// Button 4 turns the wheel one notch away from the user, 5 toward.
inline bool turnWheel(int button) { return run(QStringLiteral("xdotool"), {QStringLiteral("click"), QString::number(button)}); }

} // namespace x11test
