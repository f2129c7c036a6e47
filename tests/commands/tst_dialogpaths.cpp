#include "commands/DialogPaths.h"
#include "platform/Enviroment.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"

#include <QDir>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

using namespace q3;

namespace {

const QString Section = QStringLiteral("Settings");

QString documents()
{
    return Enviroment::GetFolderPath(Enviroment::SpecialFolder::Personal);
}

QString stored(const char* key)
{
    return Settings::read(Section, QString::fromLatin1(key)).value_or(QStringLiteral("<none>"));
}

} // namespace

class TestDialogPaths : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<test::SettingsFolder> settings_;
    std::unique_ptr<QTemporaryDir> work_;

    // A new folder under the work folder, as GetFolderOfPath gives it.
    QString folder(const QString& name)
    {
        const QString path = work_->filePath(name);
        QDir().mkpath(path);
        return path + QLatin1Char('/');
    }

private Q_SLOTS:
    void init()
    {
        settings_ = std::make_unique<test::SettingsFolder>();
        work_ = std::make_unique<QTemporaryDir>();
        QVERIFY(settings_->isValid() && work_->isValid());
        ResetDialogPathsForTests();
    }

    void folderOfPath_data()
    {
        QTest::addColumn<QString>("path");
        QTest::addColumn<QString>("folder");
        QTest::newRow("file in folder") << "/home/u/a/b.Q3W"
                                        << "/home/u/a/";
        QTest::newRow("bare name") << "b.Q3W"
                                   << "";
        QTest::newRow("root") << "/"
                              << "/";
        QTest::newRow("folder with period") << "/home/u/v1.2/x"
                                            << "/home/u/v1.2/";
        QTest::newRow("empty") << ""
                               << "";
    }
    void folderOfPath()
    {
        QFETCH(QString, path);
        QFETCH(QString, folder);
        QCOMPARE(GetFolderOfPath(path), folder);
    }

    void emptySettingsGiveDocumentsFolder()
    {
        QCOMPARE(GetSaveLoadDialogPath(), documents());
        QCOMPARE(GetImpExpDialogPath(), documents());
        QCOMPARE(GetImgLoadDialogPath(), documents());
    }

    void chosenFolderComesBackNextRun()
    {
        const QString a = folder(QStringLiteral("a"));
        SetSaveLoadDialogPath(a);
        QCOMPARE(stored("SaveLoadDialogPath"), a);
        QCOMPARE(GetSaveLoadDialogPath(), a);
        ResetDialogPathsForTests(); // a new run
        QCOMPARE(GetSaveLoadDialogPath(), a);
        // The other kinds are not moved.
        QCOMPARE(GetImpExpDialogPath(), documents());
        QCOMPARE(GetImgLoadDialogPath(), documents());
        QCOMPARE(stored("ImpExpDialogPath"), QStringLiteral("<none>"));
    }

    void settingIsReadOncePerRun()
    {
        const QString a = folder(QStringLiteral("a"));
        const QString b = folder(QStringLiteral("b"));
        Settings::write(Section, QStringLiteral("ImpExpDialogPath"), a);
        QCOMPARE(GetImpExpDialogPath(), a);
        Settings::write(Section, QStringLiteral("ImpExpDialogPath"), b);
        QCOMPARE(GetImpExpDialogPath(), a);
        ResetDialogPathsForTests();
        QCOMPARE(GetImpExpDialogPath(), b);
    }

    void setterBeforeGetterNeverReadsSetting()
    {
        Settings::write(Section, QStringLiteral("ImgLoadDialogPath"), folder(QStringLiteral("a")));
        SetImgLoadDialogPath(work_->filePath(QStringLiteral("gone/")));
        QCOMPARE(stored("ImgLoadDialogPath"), QString());
        QCOMPARE(GetImgLoadDialogPath(), documents());
    }

    void deletedFolderFallsBackForTheRest()
    {
        const QString a = folder(QStringLiteral("a"));
        SetSaveLoadDialogPath(a);
        QVERIFY(QDir(a).removeRecursively());
        QCOMPARE(GetSaveLoadDialogPath(), documents());
        // The stored value stays until the next choice overwrites it.
        QCOMPARE(stored("SaveLoadDialogPath"), a);
        // Not looked for again in the same run, even when it comes back.
        QVERIFY(QDir().mkpath(a));
        QCOMPARE(GetSaveLoadDialogPath(), documents());
        ResetDialogPathsForTests();
        QCOMPARE(GetSaveLoadDialogPath(), a);
    }

    void missingFolderIsStoredEmpty()
    {
        SetSaveLoadDialogPath(work_->filePath(QStringLiteral("vanished/")));
        QCOMPARE(stored("SaveLoadDialogPath"), QString());
        QCOMPARE(GetSaveLoadDialogPath(), documents());
        SetSaveLoadDialogPath(QString());
        QCOMPARE(stored("SaveLoadDialogPath"), QString());
    }

    void existingFolderOrEmpty()
    {
        QCOMPARE(ExistingFolderOrEmpty(QString()), QString());
        const QString a = folder(QStringLiteral("a"));
        QCOMPARE(ExistingFolderOrEmpty(a), a);
        QCOMPARE(ExistingFolderOrEmpty(a + QStringLiteral("none/")), QString());
    }
};

QTEST_GUILESS_MAIN(TestDialogPaths)
#include "tst_dialogpaths.moc"
