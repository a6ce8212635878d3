#pragma once

#include <QDialog>
#include <QImage>
#include <QString>

class QLabel;
class QPushButton;
class QScrollArea;

// A small viewer of the program's own for the snapshots, so that a station
// without a file manager sees them: the picture fitted to the window or at
// one screen pixel to a pixel, and the one before or after it in its folder.
class SnapshotViewer : public QDialog
{
    Q_OBJECT

public:
    explicit SnapshotViewer(QWidget* parent = nullptr);

    // Shows the picture at `path`, or says that it cannot be read.
    void open(const QString& path);
    QString path() const { return current; }
    bool isFitted() const { return fitted; }
    void setFitted(bool on);
    void showPrevious() { step(-1); }
    void showNext() { step(1); }
    // The picture on show, as drawn at 1:1; null when none could be read.
    QImage picture() const { return image; }
    QString message() const;

    void retranslate();

protected:
    void resizeEvent(QResizeEvent* event) override;

private:
    void step(int by);
    void present();

    QString current;
    QImage image;
    bool fitted = true;
    QScrollArea* area = nullptr;
    QLabel* canvas = nullptr;
    QLabel* caption = nullptr;
    QPushButton* previous = nullptr;
    QPushButton* next = nullptr;
    QPushButton* fit = nullptr;
    QPushButton* actualSize = nullptr;
};
