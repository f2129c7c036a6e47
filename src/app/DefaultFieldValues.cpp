#include "app/DefaultFieldValues.h"

#include "app/FieldValueStore.h"

namespace q3 {

void SeedDefaultFieldValues(FieldValueStore& data)
{
    static const char* const buildingCodes[] = {"007", "008", "009", "015", "016", "017", "018", "019"};
    const QString equipment = QStringLiteral("給排水・衛生設備、電気設備、換気設備");

    data.add(QStringLiteral("S000032"), FieldValue::text(QStringLiteral("未定")));
    for (const char* code : buildingCodes)
        data.add(QStringLiteral("S002") + QLatin1String(code) + QStringLiteral("001028"), FieldValue::text(equipment));
    for (const char* code : buildingCodes)
        data.add(QStringLiteral("SO002") + QLatin1String(code) + QStringLiteral("001007"), FieldValue::text(equipment));
}

} // namespace q3
