#pragma once

#include <QString>
#include <QStringList>

namespace q3 {

// What the work-file reader asks of the earlier-version key map while it reads
// a .QDW file. Tests of the reader pass a small double.
class LegacyKeyMap {
public:
    virtual ~LegacyKeyMap() = default;

    // The key table: old item key → current field id (keys compared exactly).
    virtual bool Exists(const QString& key) const = 0;
    // The field id of key; for an unknown key "" when emptyIfNotExists, else the key.
    virtual QString Item(const QString& key, bool emptyIfNotExists) const = 0;

    // The text table: the two old zone switches that become words of one field.
    virtual bool ExistText(const QString& key) const = 0;
    virtual QString ItemText(const QString& key) const = 0;

    // The fire-resistance table: old fourth-face keys whose text also ticks a box.
    virtual bool ExistCheck(const QString& key) const = 0;
    virtual QString ItemCheck(const QString& key, const QString& text) const = 0;

    // The copy list: the second field id that also receives the value of key, or "".
    virtual QString CopyTarget(const QString& key) const = 0;

    // All the reader needs of one known old key: its field id, whether it is a
    // zone switch and its words, the copy target, and whether its text also
    // ticks a box (ItemCheck).
    struct Row {
        QString id;
        bool zone = false;
        QString words;
        QString copy;
        bool check = false;
    };
    // The row of key, or null for an unknown key. By default asked of the
    // functions above and filled into *scratch; a map holding its rows returns
    // its own.
    virtual const Row* find(QStringView key, Row* scratch) const;
};

// The earlier-version importer with the full key map.
class QDWImport : public LegacyKeyMap {
public:
    QDWImport();
    ~QDWImport() override;
    QDWImport(const QDWImport&) = delete;
    QDWImport& operator=(const QDWImport&) = delete;

    // The program's map: built on the first import and kept, so a read does not
    // build it again.
    static const QDWImport& shared();

    bool Exists(const QString& key) const override;
    QString Item(const QString& key, bool emptyIfNotExists) const override;
    bool ExistText(const QString& key) const override;
    QString ItemText(const QString& key) const override;
    bool ExistCheck(const QString& key) const override;
    QString ItemCheck(const QString& key, const QString& text) const override;
    QString CopyTarget(const QString& key) const override;
    const Row* find(QStringView key, Row* scratch) const override;

    // Number of rows of the key table.
    int size() const;
    // Every old item key of the key table, in no particular order.
    QStringList keys() const;

private:
    struct Tables;
    const Tables* tables_;
};

} // namespace q3
