/*
 * Checks the look that ApplyProgramLook gives the application: Japanese texts on Qt's standard
 * buttons and file dialog, and one Japanese font face. The look is applied once to the application
 * object before the tests run; the widget tests then build fresh widgets and read back what those
 * picked up.
 */
#include "app/ui/AppLook.h"

#include <QApplication>
#include <QFileDialog>
#include <QFontInfo>
#include <QLabel>
#include <QMessageBox>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>

using namespace q3;

class TestAppLook : public QObject {
    Q_OBJECT
private Q_SLOTS:
    void initTestCase() { ApplyProgramLook(*qApp); }

    void questionButtonsSpeakJapanese()
    {
        QMessageBox box(QMessageBox::Question, QStringLiteral("QUENDRA3"), QStringLiteral("保存しますか？"),
            QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel);
        QVERIFY(box.button(QMessageBox::Yes)->text().contains(QStringLiteral("はい")));
        QVERIFY(box.button(QMessageBox::No)->text().contains(QStringLiteral("いいえ")));
        QVERIFY(box.button(QMessageBox::Cancel)->text().contains(QStringLiteral("キャンセル")));
    }

    void fileDialogSpeaksJapanese()
    {
        QFileDialog dialog;
        // A native dialog has no Qt child widgets to search, so the label can be found only in
        // Qt's own.
        dialog.setOption(QFileDialog::DontUseNativeDialog);
        auto* fileNameLabel = dialog.findChild<QLabel*>(QStringLiteral("fileNameLabel"));
        QVERIFY(fileNameLabel);
        QVERIFY2(!fileNameLabel->text().contains(QStringLiteral("File name")), qPrintable(fileNameLabel->text()));
    }

    void everyWidgetUsesTheJapaneseFace()
    {
        QTreeWidget tree;
        auto* item = new QTreeWidgetItem(&tree, {QStringLiteral("ビル")});
        Q_UNUSED(item);
        // QFontInfo reports the face really in use, not the one asked for, so this fails where the
        // font is not installed.
        QCOMPARE(QFontInfo(tree.font()).family(), QStringLiteral("Noto Sans CJK JP"));
        QCOMPARE(QFontInfo(QLabel().font()).family(), QStringLiteral("Noto Sans CJK JP"));
    }

    void pageSizeKeepsTheFace()
    {
        const QFont font = ProgramFont(9);
        QCOMPARE(font.pointSize(), 9);
        QCOMPARE(font.families().value(0), QStringLiteral("Noto Sans CJK JP"));
    }
};

QTEST_MAIN(TestAppLook)
#include "tst_applook.moc"
