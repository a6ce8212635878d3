#include "MainWindow.h"

#include <QApplication>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    MainWindow window;
    if (!window.startedUp())
        return 1;
    window.show();
    return app.exec();
}
