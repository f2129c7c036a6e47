#include "printing/PrintSheetDriver.h"

namespace q3 {

QString PrintBookId(const QString& sID, const QString& sPref)
{
    QString book = sID;
    if (sID == QLatin1String("Sub002") && !sPref.isEmpty())
        book += sPref.front();
    return book.toUpper();
}

} // namespace q3
