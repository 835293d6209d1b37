// Registers the embedded key-log font with the application's font database.
#include "KeyLogFont.h"

#include <QFontDatabase>
#include <QGuiApplication>
#include <QString>

#include "ModelLibrary.h"
#include "ModelResources.h"

// Takes the family name from the model library, succeeds at once if the font database already
// lists it, and otherwise loads the embedded font and checks that it really provides that family.
bool RegisterKeyLogFont() {
    if (!QGuiApplication::instance()) return false;
    char name[64] = {};
    GetKeyLogFontNameA(name, sizeof name);
    const QString family = QString::fromLatin1(name);
    if (QFontDatabase::families().contains(family)) return true;
    InitModelResources();
    const int id = QFontDatabase::addApplicationFont(QString::fromLatin1(kKeyLogFontResource));
    return id >= 0 && QFontDatabase::applicationFontFamilies(id).contains(family);
}
