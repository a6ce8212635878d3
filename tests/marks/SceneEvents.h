// Mouse and key events sent into a scene as a view sends them: each move and
// release knows where the last press and the last move were.
#pragma once

#include "InteractiveScene.h"

#include <QBuffer>
#include <QCoreApplication>
#include <QGraphicsSceneMouseEvent>
#include <QKeyEvent>
#include <QtTest>

#include <memory>

class SceneEvents
{
public:
    // `scene` is looked up at every event, so a case may replace the scene.
    explicit SceneEvents(const std::unique_ptr<InteractiveScene>& scene)
        : scene(scene)
    {
    }

    void press(QPointF at, Qt::MouseButton button = Qt::LeftButton)
    {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMousePress);
        event.setButton(button);
        event.setButtons(button);
        event.setScenePos(at);
        event.setLastScenePos(at);
        event.setButtonDownScenePos(button, at);
        QCoreApplication::sendEvent(scene.get(), &event);
        lastPress = lastPos = at;
    }

    void move(QPointF at, Qt::MouseButtons buttons = Qt::NoButton)
    {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseMove);
        event.setButtons(buttons);
        event.setScenePos(at);
        event.setLastScenePos(lastPos);
        event.setButtonDownScenePos(Qt::LeftButton, lastPress);
        QCoreApplication::sendEvent(scene.get(), &event);
        lastPos = at;
    }

    void release(QPointF at)
    {
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseRelease);
        event.setButton(Qt::LeftButton);
        event.setScenePos(at);
        event.setLastScenePos(lastPos);
        event.setButtonDownScenePos(Qt::LeftButton, lastPress);
        QCoreApplication::sendEvent(scene.get(), &event);
    }

    void click(QPointF at)
    {
        press(at);
        release(at);
    }

    void doubleClick(QPointF at)
    {
        click(at);
        QGraphicsSceneMouseEvent event(QEvent::GraphicsSceneMouseDoubleClick);
        event.setButton(Qt::LeftButton);
        event.setButtons(Qt::LeftButton);
        event.setScenePos(at);
        QCoreApplication::sendEvent(scene.get(), &event);
        release(at);
    }

    void key(int key, const QString& text = QString())
    {
        QKeyEvent event(QEvent::KeyPress, key, Qt::NoModifier, text);
        QCoreApplication::sendEvent(scene.get(), &event);
    }

    // Mark lines read into the scene as a mark file's.
    void loadLines(const QString& lines)
    {
        QByteArray bytes = lines.toLatin1();
        QBuffer buffer(&bytes);
        QVERIFY(buffer.open(QIODevice::ReadOnly));
        scene->addMarksFrom(buffer);
    }

private:
    const std::unique_ptr<InteractiveScene>& scene;
    QPointF lastPress;
    QPointF lastPos;
};
