#include "platform/ui/Pictures.h"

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
    return QIcon(picturePath(name));
}

QPixmap ProgramPixmap(const QString& name)
{
    return QPixmap(picturePath(name));
}

} // namespace q3
