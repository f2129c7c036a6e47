#include "app/ui/AppLook.h"

#include <QApplication>
#include <QFontMetricsF>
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

std::future<void> PrepareProgramFont()
{
    // A font of its own rather than a copy of the application's, so that the
    // engines it makes stay with the worker.
    const QFont program = ProgramFont();
    QFont font(program.families(), program.pointSize());
    return std::async(std::launch::async, [font = std::move(font)] {
        const QFontMetricsF metrics(font);
        metrics.height();
        for (const char16_t ch : {u'建', u'あ', u'ア'})
            metrics.horizontalAdvance(QChar(ch));
    });
}

} // namespace q3
