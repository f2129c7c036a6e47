#include "masters/ChoiceTables.h"
#include "masters/ui/frmListBox.h"

#include "masters/TestFolders.h"

#include <QApplication>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace q3;

namespace {

const QString kubun = QStringLiteral("TBL_KUBUN");

QStringList lines(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

int selectedRow(const QListWidget* list)
{
    const QList<QListWidgetItem*> selected = list->selectedItems();
    return selected.isEmpty() ? -1 : list->row(selected.first());
}

QPushButton* button(const QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

// The names of the controls the Tab key visits, from first on.
QStringList tabOrder(QWidget* first, int count)
{
    QStringList out;
    first->setFocus(Qt::TabFocusReason);
    for (int i = 0; i < count; ++i) {
        QWidget* focus = first->window()->focusWidget();
        out.append(focus->objectName());
        QTest::keyClick(focus, Qt::Key_Tab);
    }
    return out;
}

QPoint lineCentre(const QListWidget* list, int row)
{
    return list->visualItemRect(list->item(row)).center();
}

} // namespace

class TestFrmListBox : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempFolders> folders_;
    std::unique_ptr<frmListBox> dialog_;

    frmListBox* open(const QString& tableName, const QString& text, const QStringList& list = {})
    {
        dialog_ = std::make_unique<frmListBox>();
        dialog_->setTable(tableName);
        dialog_->setList(list);
        dialog_->setText(text);
        dialog_->Load();
        dialog_->show();
        if (!QTest::qWaitForWindowExposed(dialog_.get()))
            return nullptr;
        return dialog_.get();
    }

private Q_SLOTS:
    void init()
    {
        folders_ = std::make_unique<test::TempFolders>();
        QVERIFY(test::writeCp932(folders_->userCsv() + QStringLiteral("/TBL_KUBUN.csv"),
            QStringLiteral("01,\"建築主\"\r\n08,\"事務所\"\r\n8,\"倉庫\"\r\n10,\"工場\"\r\n")));
        QVERIFY(test::writeCp932(
            folders_->userCsv() + QStringLiteral("/TBL_YANE.csv"), QStringLiteral("1,\"瓦葺\"\r\n2,\"金属板葺\"\r\n")));
        LoadChoiceTables();
    }
    void cleanup()
    {
        dialog_.reset();
        folders_.reset();
    }

    void looksLikeItsPart()
    {
        frmListBox* d = open(kubun, QStringLiteral("08"));
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("選択"));
        QVERIFY(d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(button(d, "cmdOK")->text(), QStringLiteral("OK"));
        QCOMPARE(button(d, "cmdCancel")->text(), QStringLiteral("キャンセル"));
        QVERIFY(button(d, "cmdOK")->isDefault());
        QCOMPARE(d->List1()->selectionMode(), QAbstractItemView::SingleSelection);
        QCOMPARE(tabOrder(d->List1(), 3),
            (QStringList{QStringLiteral("List1"), QStringLiteral("cmdCancel"), QStringLiteral("cmdOK")}));
        if (!qEnvironmentVariableIsEmpty("Q3_SCREENSHOTS"))
            QVERIFY(d->grab().save(qEnvironmentVariable("Q3_SCREENSHOTS") + "/frmListBox.png"));
    }

    void currentLineByKey_data()
    {
        QTest::addColumn<QString>("tableName");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QStringList>("list");
        QTest::addColumn<QStringList>("shown");
        QTest::addColumn<int>("current");
        const QStringList codes = {QStringLiteral("01\t建築主"), QStringLiteral("08\t事務所"),
            QStringLiteral("8\t倉庫"), QStringLiteral("10\t工場")};
        QTest::newRow("code") << kubun << QStringLiteral("08") << QStringList() << codes << 1;
        QTest::newRow("code compared exactly") << kubun << QStringLiteral("8") << QStringList() << codes << 2;
        QTest::newRow("code not in the table") << kubun << QStringLiteral("99") << QStringList() << codes << -1;
        QTest::newRow("empty code field") << kubun << QString() << QStringList() << codes << -1;
        QTest::newRow("plain table by text")
            << QStringLiteral("TBL_YANE") << QStringLiteral("金属板葺") << QStringList()
            << QStringList{QStringLiteral("瓦葺"), QStringLiteral("金属板葺")} << 1;
        QTest::newRow("not a table") << QStringLiteral("TBL_NONE") << QString() << QStringList() << QStringList() << -1;
        QTest::newRow("caller's list") << QString() << QStringLiteral("b")
                                       << QStringList{QStringLiteral("a"), QStringLiteral("b")}
                                       << QStringList{QStringLiteral("a"), QStringLiteral("b")} << 1;
        QTest::newRow("caller's list of one") << QString() << QStringLiteral("a") << QStringList{QStringLiteral("a")}
                                              << QStringList{QStringLiteral("a")} << 0;
    }
    void currentLineByKey()
    {
        QFETCH(QString, tableName);
        QFETCH(QString, text);
        QFETCH(QStringList, list);
        QFETCH(QStringList, shown);
        QFETCH(int, current);
        frmListBox* d = open(tableName, text, list);
        QVERIFY(d);
        QCOMPARE(lines(d->List1()), shown);
        QCOMPARE(selectedRow(d->List1()), current);
        QCOMPARE(button(d, "cmdOK")->isEnabled(), current >= 0);
        // Focus on the list must not make a line current.
        d->List1()->setFocus(Qt::TabFocusReason);
        QCOMPARE(selectedRow(d->List1()), current);
        QCOMPARE(button(d, "cmdOK")->isEnabled(), current >= 0);
        if (current < 0) {
            QTest::keyClick(d->List1(), Qt::Key_Return); // the disabled OK takes no Enter
            QVERIFY(d->isVisible());
            QCOMPARE(d->Result(), QDialog::Rejected);
            return;
        }
        QTest::keyClick(d->List1(), Qt::Key_Return);
        QVERIFY(!d->isVisible());
        QCOMPARE(d->Result(), QDialog::Accepted);
        QCOMPARE(d->Text(), shown.at(current));
    }

    void clickEnablesOk()
    {
        frmListBox* d = open(kubun, QString());
        QVERIFY(d);
        QVERIFY(!button(d, "cmdOK")->isEnabled());
        QTest::mouseClick(d->List1()->viewport(), Qt::LeftButton, {}, lineCentre(d->List1(), 3));
        QVERIFY(button(d, "cmdOK")->isEnabled());
        QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
        QCOMPARE(d->Result(), QDialog::Accepted);
        QCOMPARE(d->Text(), QStringLiteral("10\t工場"));
    }

    void doubleClickPicksAfterDelay()
    {
        frmListBox* d = open(kubun, QStringLiteral("01"));
        QVERIFY(d);
        const QPoint at = lineCentre(d->List1(), 2);
        QTest::mousePress(d->List1()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(d->List1()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseDClick(d->List1()->viewport(), Qt::LeftButton, {}, at);
        QTest::mouseRelease(d->List1()->viewport(), Qt::LeftButton, {}, at);
        auto* timer = d->findChild<QTimer*>(QStringLiteral("tmrWait"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 150);
        QCOMPARE(d->Result(), QDialog::Accepted);
        QCOMPARE(d->Text(), QStringLiteral("8\t倉庫"));
        QVERIFY(d->isVisible());
        QTRY_VERIFY(!d->isVisible());
        QCOMPARE(d->Result(), QDialog::Accepted);
    }

    void endingWithoutPick_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("Cancel") << QStringLiteral("cancel");
        QTest::newRow("Esc") << QStringLiteral("esc");
        QTest::newRow("close box") << QStringLiteral("close");
    }
    void endingWithoutPick()
    {
        QFETCH(QString, how);
        frmListBox d;
        d.setTable(kubun);
        d.setText(QStringLiteral("08"));
        QTimer::singleShot(0, &d, [&] {
            if (how == QLatin1String("cancel"))
                QTest::mouseClick(button(&d, "cmdCancel"), Qt::LeftButton);
            else if (how == QLatin1String("esc"))
                QTest::keyClick(d.List1(), Qt::Key_Escape);
            else
                d.close();
        });
        QCOMPARE(d.exec(), QDialog::Rejected);
        QCOMPARE(d.Result(), QDialog::Rejected);
        QCOMPARE(d.Text(), QStringLiteral("08")); // as the caller wrote it
    }
};

QTEST_MAIN(TestFrmListBox)
#include "tst_frmlistbox.moc"
