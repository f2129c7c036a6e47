#include "pages/PlanNotice.h"

#include "pages/PageLayout.h"

namespace q3::PlanNotice {

QString titleCaption(const QString& pageName, const QString& caption)
{
    if (pageName == QLatin1String("Sub009001"))
        return QStringLiteral("◎グレー表示の部分は、「計画通知書第一面・通知者官職」で入力してください。");
    if (pageName == QLatin1String("Sub009006"))
        return QStringLiteral("◎グレー表示の部分は、「計画通知書第三面・第四面」で入力してください。");
    QString text = caption;
    text.replace(QStringLiteral("確認申請書"), QStringLiteral("計画通知書"));
    text.replace(QStringLiteral("中間検査申請書"), QStringLiteral("特定工程工事終了通知書"));
    text.replace(QStringLiteral("完了検査申請書"), QStringLiteral("工事完了通知書"));
    text.replace(QStringLiteral("工事完了届"), QStringLiteral("工事完了通知書"));
    return text;
}

QString nameCaption(const QString& caption)
{
    QString text = caption;
    text.replace(QStringLiteral("申請者氏名"), QStringLiteral("通知者官職"));
    return text;
}

bool relabel(PageLayout& page)
{
    bool changed = false;
    for (ControlLayout& c : page.controls) {
        if (c.kind != ControlKind::Label || c.caption.isEmpty())
            continue;
        QString caption = c.caption;
        if (c.name == QLatin1String("lblTitle"))
            caption = titleCaption(page.name, caption);
        else if (c.name == QLatin1String("lblName"))
            caption = nameCaption(caption);
        if (caption != c.caption) {
            c.caption = caption;
            changed = true;
        }
    }
    return changed;
}

} // namespace q3::PlanNotice
