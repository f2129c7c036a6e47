#include "platform/ui/Pictures.h"

#include <QCoreApplication>
#include <QHash>

// The pictures are compiled into a static library: their resource is registered by hand.
static void initPictures()
{
    Q_INIT_RESOURCE(pictures);
}

namespace q3 {
namespace {

QString picturePath(const QString& name)
{
    static const bool registered = (initPictures(), true);
    Q_UNUSED(registered);
    return QStringLiteral(":/icons/%1.png").arg(name);
}

} // namespace

QIcon ProgramIcon(const QString& name)
{
    // Read once each: the tree and the page picker ask for the same few icons
    // for every node. Emptied with the application, before Qt's images go.
    static QHash<QString, QIcon>* icons = [] {
        auto* made = new QHash<QString, QIcon>;
        qAddPostRoutine([] { icons->clear(); });
        return made;
    }();
    auto it = icons->constFind(name);
    if (it == icons->constEnd())
        it = icons->insert(name, QIcon(picturePath(name)));
    return *it;
}

QPixmap ProgramPixmap(const QString& name)
{
    return QPixmap(picturePath(name));
}

} // namespace q3
