#include "app/ui/AppLook.h"

#include <QApplication>
#include <QFontDatabase>
#include <QLibraryInfo>
#include <QTranslator>

namespace q3 {

QFont ProgramFont(int pointSize)
{
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic")});
    if (pointSize > 0)
        font.setPointSize(pointSize);
    return font;
}

bool LoadJapaneseTranslation(QCoreApplication& app)
{
    auto* translator = new QTranslator(&app);
    if (!translator->load(QStringLiteral("qtbase_ja"), QLibraryInfo::path(QLibraryInfo::TranslationsPath))) {
        delete translator;
        return false;
    }
    return QCoreApplication::installTranslator(translator);
}

void ApplyProgramLook(QCoreApplication& app)
{
    QApplication::setFont(ProgramFont());
    LoadJapaneseTranslation(app);
}

std::future<void> PrepareFontDatabase(std::future<void> applicationMade)
{
    return std::async(std::launch::async, [made = std::move(applicationMade)]() mutable {
        made.get();
        QFontDatabase::families();
    });
}

} // namespace q3
