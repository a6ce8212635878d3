#pragma once

#include <QFrame>
#include <QStringList>

class QLabel;
class QPushButton;

// Shown in the empty view of a start without cameras: says so, and offers
// to start again with the simulated cameras or the demo images, in the
// same working folder.
class NoCameraPanel : public QFrame
{
    Q_OBJECT

public:
    // Centred in `viewport`, which gets a layout for it.
    explicit NoCameraPanel(QWidget& viewport);

    void showRestartFailed();

    // Starts the program again with `arguments` and closes `window`; false,
    // with the window left open, when the program cannot be started.
    static bool restart(QWidget& window, const QStringList& arguments);

signals:
    void restartAsked(const QStringList& arguments);

protected:
    void changeEvent(QEvent* event) override;

private:
    void retranslate();

    QLabel* text = nullptr;
    QPushButton* simulated = nullptr;
    QPushButton* demo = nullptr;
};
