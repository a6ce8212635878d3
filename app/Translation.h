#pragma once

#include "Language.h"

#include <QString>
#include <QTranslator>

// The program's and Qt's own texts in the chosen language: while Chinese is
// chosen both translations stay installed in the application, so that every
// text made from then on (boxes, status texts, Qt's own dialogs) is Chinese.
class Translation
{
public:
    // The program's translation is looked for in `workDir`'s lang/ first.
    explicit Translation(const QString& workDir);

    // English removes both; Chinese installs those that are found.
    void use(Language language);

    static const char* programName() { return "orvalo_zh_CN"; }
    static const char* qtName() { return "qtbase_zh_CN"; }

private:
    QString workDir;
    QTranslator own;
    QTranslator qt;
};
