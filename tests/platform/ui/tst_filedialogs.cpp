#include "platform/Enviroment.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QFile>
#include <QFileDialog>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace q3;

namespace {

// Runs act on the file dialog once it is shown modally; gives up after a few
// seconds by rejecting whatever modal window there is, so no test hangs.
void whenDialogShown(std::function<void(QFileDialog*)> act, int triesLeft = 300)
{
    QTimer::singleShot(10, qApp, [act = std::move(act), triesLeft]() mutable {
        if (auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget())) {
            act(dialog);
        } else if (triesLeft > 0) {
            whenDialogShown(std::move(act), triesLeft - 1);
        } else if (auto* other = qobject_cast<QDialog*>(QApplication::activeModalWidget())) {
            other->reject();
        }
    });
}

QList<FileType> saveAsFilter()
{
    return {{QStringLiteral("QUENDRA3 作業ファイル(*.Q3W)"), {QStringLiteral("*.Q3W")}},
        {QStringLiteral("すべてのファイル(*.*)"), {QStringLiteral("*.*")}}};
}

} // namespace

class TestFileDialogs : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void init()
    {
        FileDialogs::setChooserForTests({});
        MessageBox::setResponderForTests({});
    }

    void saveDialogCompletesTheTypedName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        SaveFileDialog d;
        d.setInitialDirectory(dir.path());
        d.setFileName(QStringLiteral("*.Q3W"));
        d.setFilter(saveAsFilter());
        d.setCompletion(QStringLiteral("Q3W"), ExtensionCompletion::WhenDifferent);
        QString directory;
        QStringList filters;
        QString selectedFilter;
        QString title;
        bool saving = false;
        whenDialogShown([&](QFileDialog* fd) {
            directory = fd->directory().absolutePath();
            filters = fd->nameFilters();
            selectedFilter = fd->selectedNameFilter();
            title = fd->windowTitle();
            saving = fd->acceptMode() == QFileDialog::AcceptSave;
            fd->selectFile(QStringLiteral("y"));
            static_cast<QDialog*>(fd)->accept(); // the Save button
        });
        QCOMPARE(d.ShowDialog(nullptr), QDialog::Accepted);
        QCOMPARE(directory, dir.path());
        QCOMPARE(filters.size(), 2);
        // The first type is selected and shown as its description alone.
        QCOMPARE(selectedFilter, QStringLiteral("QUENDRA3 作業ファイル(*.Q3W)"));
        QCOMPARE(title, QStringLiteral("ファイルを保存する"));
        QVERIFY(saving);
        QCOMPARE(d.FileName(), dir.filePath(QStringLiteral("y.Q3W")));
    }

    void cancelEmptiesTheName()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString chosen = dir.filePath(QStringLiteral("a.Q3W"));
        OpenFileDialog d;
        FileDialogs::setChooserForTests([&](const FileDialogRequest&) { return chosen; });
        QCOMPARE(d.ShowDialog(nullptr), QDialog::Accepted);
        QCOMPARE(d.FileName(), chosen);
        FileDialogs::setChooserForTests({});
        QString title;
        whenDialogShown([&](QFileDialog* fd) {
            title = fd->windowTitle();
            fd->reject();
        });
        QCOMPARE(d.ShowDialog(nullptr), QDialog::Rejected);
        QCOMPARE(d.FileName(), QString());
        QCOMPARE(title, QStringLiteral("ファイルを開く"));
    }

    // A dialog given no folder opens in the user's documents folder and keeps
    // its folder whatever the user chose.
    void startsInTheDocumentsFolder()
    {
        QStringList folders;
        FileDialogs::setChooserForTests([&](const FileDialogRequest& r) {
            folders << r.initialDirectory;
            return QStringLiteral("/nowhere/x.csv");
        });
        const QString documents = Enviroment::GetFolderPath(Enviroment::SpecialFolder::Personal);
        OpenFileDialog open;
        QCOMPARE(open.ShowDialog(nullptr), QDialog::Accepted);
        SaveFileDialog save;
        QCOMPARE(save.ShowDialog(nullptr), QDialog::Accepted);
        QCOMPARE(folders, QStringList({documents, documents}));
        QCOMPARE(open.InitialDirectory(), documents);
    }

    void completedNameIsAskedAbout()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        QFile(dir.filePath(QStringLiteral("x.Q3W"))).open(QIODevice::WriteOnly);
        QStringList asked;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            asked << r.text;
            return MessageBox::Answer::No;
        });
        FileDialogs::setChooserForTests([&](const FileDialogRequest&) { return dir.filePath(QStringLiteral("x")); });
        SaveFileDialog d;
        d.setCompletion(QStringLiteral("Q3W"), ExtensionCompletion::WhenDifferent);
        QCOMPARE(d.ShowDialog(nullptr), QDialog::Rejected);
        QCOMPARE(d.FileName(), QString());
        QCOMPARE(asked, QStringList(SaveFileDialog::overwriteQuestion(dir.filePath(QStringLiteral("x.Q3W")))));
        // A name the dialog returned complete was asked about by the dialog itself.
        asked.clear();
        FileDialogs::setChooserForTests(
            [&](const FileDialogRequest&) { return dir.filePath(QStringLiteral("x.Q3W")); });
        QCOMPARE(d.ShowDialog(nullptr), QDialog::Accepted);
        QVERIFY(asked.isEmpty());
    }
};

QTEST_MAIN(TestFileDialogs)
#include "tst_filedialogs.moc"
