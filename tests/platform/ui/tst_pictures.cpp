#include "platform/ui/Pictures.h"

#include <QTest>

using namespace q3;

class TestPictures : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void everyNamedPictureLoads_data()
    {
        QTest::addColumn<QString>("name");
        for (const char* name : {"quendra3", "logo", "filenew", "fileopen", "filesave", "property", "print", "editcut",
                 "editcopy", "editpaste", "bookopen", "filelist", "filewhite", "fileblue"})
            QTest::newRow(name) << QString::fromLatin1(name);
    }
    void everyNamedPictureLoads()
    {
        QFETCH(QString, name);
        QVERIFY(!ProgramPixmap(name).isNull());
        QVERIFY(!ProgramIcon(name).pixmap(16).isNull());
    }

    void unknownNameIsTheNullPicture()
    {
        QVERIFY(ProgramPixmap(QStringLiteral("nosuchpicture")).isNull());
        QVERIFY(ProgramIcon(QStringLiteral("nosuchpicture")).pixmap(16).isNull());
    }
};

QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
