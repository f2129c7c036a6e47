#include "app/ui/MainWiring.h"
#include "app/ui/frmMain.h"
#include "commands/DialogPaths.h"
#include "commands/ui/Commands.h"
#include "masters/MasterTable.h"
#include "masters/TablesRead.h"
#include "platform/Codec932.h"
#include "platform/SettingsFolder.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

#include "masters/TestFolders.h"

#include <QAction>
#include <QTest>

#include <future>
#include <memory>

using namespace q3;

namespace {

// A master line as the program writes it.
QString written(const QString& name)
{
    return QStringLiteral("\"\",\"") + name + QLatin1Char('"') + QStringLiteral(",\"\"").repeated(10)
        + QStringLiteral(",\"True\",\"False\",\"False\",\"False\",\"False\",\"False\"");
}

QByteArray cp932(const QString& text)
{
    QByteArray bytes;
    Cp932::encode(text, &bytes);
    return bytes;
}

} // namespace

// The master's export and import commands over a master file the program
// cannot read whole.
class TestMasterCommands : public QObject {
    Q_OBJECT

    std::unique_ptr<test::SettingsFolder> settings_;
    std::unique_ptr<test::TempFolders> folders_;
    QList<MessageBox::Request> asked_;
    QStringList choices_;
    QList<FileDialogRequest> dialogs_;

    std::unique_ptr<frmMain> window(StartUpRead read = {})
    {
        auto w = std::make_unique<frmMain>();
        WireMainWindow(*w, std::move(read));
        w->Load();
        return w;
    }

    QString otherFile() const { return folders_->userCsv() + QStringLiteral("/other.csv"); }

private Q_SLOTS:
    void init()
    {
        settings_ = std::make_unique<test::SettingsFolder>();
        folders_ = std::make_unique<test::TempFolders>(false);
        ResetDialogPathsForTests();
        asked_.clear();
        choices_.clear();
        dialogs_.clear();
        MessageBox::setResponderForTests([this](const MessageBox::Request& r) {
            asked_ << r;
            return r.buttons == MessageBox::Buttons::Ok ? MessageBox::Answer::Ok : MessageBox::Answer::Cancel;
        });
        FileDialogs::setChooserForTests([this](const FileDialogRequest& r) {
            dialogs_ << r;
            return choices_.isEmpty() ? QString() : choices_.takeFirst();
        });
    }

    void cleanup()
    {
        AwaitTables();
        MessageBox::setResponderForTests({});
        FileDialogs::setChooserForTests({});
        // The next test starts from a master that loaded.
        QFile::remove(MasterFilePath());
        LoadMaster();
        folders_.reset();
        settings_.reset();
    }

    // A master file that failed to load is exported nowhere: no file is asked
    // for, the box says why, and neither the master file nor the file the user
    // would have picked changes by a byte.
    void exportAfterAFailedLoadChangesNoFile_data()
    {
        QTest::addColumn<QByteArray>("master");
        QTest::addColumn<bool>("ontoTheMaster");
        QTest::addColumn<QString>("reason");
        const QByteArray utf8 = (written(QStringLiteral("建築　太郎")) + QStringLiteral("\r\n")).toUtf8();
        QByteArray badByte = cp932(written(QStringLiteral("建築　太郎")) + QStringLiteral("\r\n"));
        badByte.insert(badByte.indexOf(',') + 1, "\"\x81\"");
        const QString notText = QStringLiteral("コードページ 932 のテキストではありません");
        QTest::newRow("UTF-8, onto another file") << utf8 << false << notText;
        QTest::newRow("UTF-8, onto MASTER.csv") << utf8 << true << notText;
        QTest::newRow("a bad byte, onto MASTER.csv") << badByte << true << notText;
    }
    void exportAfterAFailedLoadChangesNoFile()
    {
        QFETCH(QByteArray, master);
        QFETCH(bool, ontoTheMaster);
        QFETCH(QString, reason);
        QVERIFY(test::writeBytes(MasterFilePath(), master));
        const QByteArray other = cp932(written(QStringLiteral("他")) + QStringLiteral("\r\n"));
        QVERIFY(test::writeBytes(otherFile(), other));
        auto w = window();
        choices_ = {ontoTheMaster ? MasterFilePath() : otherFile()};
        w->mnuExportMaster()->trigger();
        QVERIFY(dialogs_.isEmpty());
        QCOMPARE(asked_.size(), 1);
        QCOMPARE(asked_.first().icon, MessageBox::Icon::Critical);
        const QString text = asked_.first().text;
        QVERIFY2(text.startsWith(CommandTexts::exportErrorMessage() + QStringLiteral("\r\n")), qPrintable(text));
        QVERIFY2(text.contains(MasterFilePath()) && text.contains(reason), qPrintable(text));
        QCOMPARE(test::readBytes(MasterFilePath()), master);
        QCOMPARE(test::readBytes(otherFile()), other);
    }

    void importAfterAFailedLoadChangesNoFile()
    {
        const QByteArray master = (written(QStringLiteral("建築　太郎")) + QStringLiteral("\r\n")).toUtf8();
        QVERIFY(test::writeBytes(MasterFilePath(), master));
        const QByteArray other = cp932(written(QStringLiteral("他")) + QStringLiteral("\r\n"));
        QVERIFY(test::writeBytes(otherFile(), other));
        auto w = window();
        choices_ = {otherFile()};
        w->mnuImportMaster()->trigger();
        QVERIFY(dialogs_.isEmpty());
        QCOMPARE(asked_.size(), 1);
        const QString text = asked_.first().text;
        QVERIFY2(text.startsWith(CommandTexts::importErrorMessage() + QStringLiteral("\r\n")), qPrintable(text));
        QVERIFY2(text.contains(MasterFilePath()), qPrintable(text));
        QVERIFY(MasterTable().isEmpty());
        QCOMPARE(test::readBytes(MasterFilePath()), master);
    }

    // A master line of 17 fields between two good ones is named once the
    // window has been painted, whether the load step or a read beside the
    // start read it; an export then writes it after the records, as the
    // master file keeps it.
    void shortLineIsNamedOnceAndExportedAsKept_data()
    {
        QTest::addColumn<bool>("handedOver");
        QTest::newRow("read by the load step") << false;
        QTest::newRow("read beside the start") << true;
    }
    void shortLineIsNamedOnceAndExportedAsKept()
    {
        QFETCH(bool, handedOver);
        const QString shortLine = QStringLiteral("\"\",\"十七\"") + QStringLiteral(",\"\"").repeated(10)
            + QStringLiteral(",\"True\",\"False\",\"False\",\"False\",\"False\"");
        QVERIFY(test::writeBytes(MasterFilePath(),
            cp932(
                written(QStringLiteral("前")) + "\r\n" + shortLine + "\r\n" + written(QStringLiteral("後")) + "\r\n")));
        StartUpRead read;
        if (handedOver)
            read.tables = std::async(std::launch::async, [] { return ReadTables(); });
        auto w = window(std::move(read));
        w->show();
        QVERIFY(QTest::qWaitForWindowExposed(w.get()));
        QTRY_COMPARE(asked_.size(), 1);
        const QString text = asked_.first().text;
        QVERIFY2(text.contains(MasterFilePath()) && text.contains(QStringLiteral("\n2行目\n")), qPrintable(text));
        QCOMPARE(GetMaster(2).FullName, QStringLiteral("後"));

        choices_ = {otherFile()};
        w->mnuExportMaster()->trigger();
        QCOMPARE(dialogs_.size(), 1);
        QCOMPARE(asked_.size(), 1);
        QCOMPARE(test::readBytes(otherFile()),
            cp932(
                written(QStringLiteral("前")) + "\r\n" + written(QStringLiteral("後")) + "\r\n" + shortLine + "\r\n"));
    }
};

QTEST_MAIN(TestMasterCommands)
#include "tst_mastercommands.moc"
