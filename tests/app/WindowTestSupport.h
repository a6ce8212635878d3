// Small helpers the main-window tests share: a fresh folder per case, feeding
// frames by hand, reaching the status labels, the view and the actions the way
// a user sees them, and pressing into the scene through its real mouse handler.
#pragma once

#include "CameraPicture.h"
#include "CoordinatesMark.h"
#include "LiveView.h"
#include "MainWindow.h"
#include "Prompt.h"
#include "korvid2_test.h"

#include <QAction>
#include <QApplication>
#include <QDateTime>
#include <QDialog>
#include <QDir>
#include <QFile>
#include <QGraphicsSceneMouseEvent>
#include <QGraphicsView>
#include <QKeyEvent>
#include <QLabel>
#include <QSettings>
#include <QStatusBar>
#include <QTemporaryDir>

#include <cstring>
#include <functional>
#include <memory>

namespace windowtest {

// Answers every prompt Ok, keeping the texts asked in `prompts` (which must
// outlive the case), and hands every dialog to `dialog` in the user's place.
inline void answerPrompts(QStringList& prompts, std::function<void(QDialog&)> dialog)
{
    Prompt::setAnswerer({[&prompts](const Prompt::Request& request) {
                             prompts << request.text;
                             return QMessageBox::Ok;
                         },
                         {},
                         std::move(dialog)});
}

// Makes a fresh temporary folder the working folder, answers every prompt Ok
// as above and cancels every dialog (both must outlive the case). False when
// the folder cannot be entered.
inline bool startCase(std::unique_ptr<QTemporaryDir>& dir, QStringList& prompts)
{
    dir = std::make_unique<QTemporaryDir>();
    if (!QDir::setCurrent(dir->path()))
        return false;
    prompts.clear();
    answerPrompts(prompts, [](QDialog& dialog) { dialog.reject(); });
    return true;
}

inline quint64 nowMs() { return quint64(QDateTime::currentMSecsSinceEpoch()); }

// A frame of one grey value in the camera's grey or colour format, as it
// arrives before its capture thread has made anything of it.
inline void feedFrame(MainWindow& window, int slot, QSize size, int value, quint64 ageMs = 0, bool colour = false)
{
    QImage image(size, colour ? QImage::Format_RGB888 : QImage::Format_Grayscale8);
    std::memset(image.bits(), value, size_t(image.sizeInBytes()));
    CapturedFrame frame;
    frame.slot = slot;
    frame.raw = image;
    frame.timestamp = nowMs() - ageMs;
    window.process(frame);
}

// The status bar holds the message label first and the frame-rate label second.
inline QList<QLabel*> statusLabels(MainWindow& window)
{
    return window.statusBar()->findChildren<QLabel*>(QString(), Qt::FindDirectChildrenOnly);
}
inline QString statusText(MainWindow& window) { return statusLabels(window).value(0)->text(); }
inline QString fpsText(MainWindow& window) { return statusLabels(window).value(1)->text(); }

inline QGraphicsView* view(MainWindow& window) { return window.findChild<QGraphicsView*>("gvMain"); }
inline LiveView* liveView(MainWindow& window) { return window.findChild<LiveView*>("gvMain"); }

// Demo slots without image files say so once each, on the status line, as
// soon as streaming starts; a test that reads the status line waits for that.
inline bool demoSlotsHaveSpoken(MainWindow& window)
{
    for (int slot = 0; slot < window.cameraCount(); ++slot) {
        if (!liveView(window)->badge(slot).has(SlotBadge::State::NoSignal))
            return false;
    }
    return true;
}
inline QGraphicsScene* scene(MainWindow& window) { return view(window)->scene(); }
inline QAction* action(MainWindow& window, const char* name) { return window.findChild<QAction*>(name); }

// The scene's items of one kind, bottom first.
template <class Item>
QList<Item*> itemsOf(MainWindow& window)
{
    QList<Item*> found;
    for (QGraphicsItem* item : scene(window)->items(Qt::AscendingOrder)) {
        if (auto* wanted = dynamic_cast<Item*>(item))
            found << wanted;
    }
    return found;
}
inline QList<CameraPicture*> pictures(MainWindow& window) { return itemsOf<CameraPicture>(window); }
inline QList<CoordinatesMark*> cornerMarks(MainWindow& window) { return itemsOf<CoordinatesMark>(window); }

// A file's bytes; "<missing>" when it cannot be read, so that a missing file
// never passes for an empty one.
inline QByteArray fileContent(const QString& name)
{
    QFile file(name);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray("<missing>");
}

// The grey value the picture shows at its top-left corner.
inline int shownGrey(const CameraPicture& picture)
{
    return picture.shownImage().isNull() ? -1 : qGray(picture.shownImage().pixel(0, 0));
}

// The picture whose pixels all have this grey value (the frames fed above).
inline CameraPicture* pictureOfValue(MainWindow& window, int value)
{
    for (CameraPicture* picture : pictures(window)) {
        if (shownGrey(*picture) == value)
            return picture;
    }
    return nullptr;
}

inline void pressScene(QGraphicsScene& scene, QPointF at, Qt::MouseButton button = Qt::LeftButton)
{
    QGraphicsSceneMouseEvent press(QEvent::GraphicsSceneMousePress);
    press.setScenePos(at);
    press.setButtonDownScenePos(button, at);
    press.setButton(button);
    press.setButtons(button);
    QApplication::sendEvent(&scene, &press);
    QGraphicsSceneMouseEvent release(QEvent::GraphicsSceneMouseRelease);
    release.setScenePos(at);
    release.setButtonDownScenePos(button, at);
    release.setButton(button);
    QApplication::sendEvent(&scene, &release);
}

// "Tilt", then a left press at the scene point: one corner placed the way the user places it.
inline void markCorner(MainWindow& window, QPointF at)
{
    action(window, "actionTilt")->trigger();
    pressScene(*scene(window), at);
}

inline void typeIntoScene(QGraphicsScene& scene, const QString& text)
{
    for (const QChar c : text) {
        QKeyEvent key(QEvent::KeyPress, 0, Qt::NoModifier, QString(c));
        QApplication::sendEvent(&scene, &key);
    }
    QKeyEvent enter(QEvent::KeyPress, Qt::Key_Return, Qt::NoModifier, "\r");
    QApplication::sendEvent(&scene, &enter);
}

// A case's own values win over the defaults of its test.
inline void writeSettings(const QMap<QString, QVariant>& values, const QMap<QString, QVariant>& overriding = {})
{
    QSettings store("setting.ini", QSettings::IniFormat);
    for (const QMap<QString, QVariant>* map : {&values, &overriding}) {
        for (auto it = map->begin(); it != map->end(); ++it)
            store.setValue(it.key(), it.value());
    }
}

inline QVariant storedSetting(const QString& key)
{
    QSettings store("setting.ini", QSettings::IniFormat);
    return store.value(key);
}

// startCase, with two simulated 2560 x 1440 cameras side by side at 25 fps
// that the case unplugs by writing their serial numbers into "unplugged" in
// its folder. endUnpluggableCase undoes it once the window is gone.
inline bool startUnpluggableCase(std::unique_ptr<QTemporaryDir>& dir, QStringList& prompts)
{
    if (!startCase(dir, prompts))
        return false;
    qputenv("KORVID2_SIMULATED_UNPLUGGED", QFile::encodeName(dir->filePath("unplugged")));
    korvid2test::useSimulatedCameras(2);
    korvid2test::setSimulatedFrameRate(25);
    writeSettings({{"File/Lang", 1}, {"Pos/X0", 0}, {"Pos/Y0", 0}, {"Pos/X1", 2560}, {"Pos/Y1", 0}});
    return true;
}
// Unplugs the simulated cameras of these serial numbers (one a line); every
// camera not named is plugged in.
inline void writePlugFile(const QByteArray& serials)
{
    QFile file("unplugged");
    if (file.open(QIODevice::WriteOnly | QIODevice::Truncate))
        file.write(serials);
}
inline void endUnpluggableCase()
{
    qunsetenv("KORVID2_SIMULATED_UNPLUGGED");
    Prompt::clearAnswerer();
}

} // namespace windowtest
