#include "DialogInput.h"
#include "masters/ChoiceTables.h"
#include "masters/MasterTable.h"
#include "masters/ui/frmMaster.h"
#include "masters/ui/frmMasterEdit.h"
#include "platform/SafeFile.h"
#include "platform/ui/MessageBox.h"

#include "masters/TestFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QHeaderView>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <functional>
#include <memory>

using namespace q3;

namespace {

QPushButton* button(const QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

QList<int> tags(const QTreeWidget* list)
{
    QList<int> out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.append(list->topLevelItem(i)->data(0, Qt::UserRole).toInt());
    return out;
}

QStringList column(const QTreeWidget* list, int c)
{
    QStringList out;
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        out.append(list->topLevelItem(i)->text(c));
    return out;
}

QPoint rowCentre(const QTreeWidget* list, int row)
{
    return list->visualItemRect(list->topLevelItem(row - 1)).center();
}

void clickRow(QTreeWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, rowCentre(list, row));
}

void doubleClickRow(QTreeWidget* list, int row)
{
    const QPoint at = rowCentre(list, row);
    q3test::doubleClickAt(list->viewport(), at);
}

// Runs fn on the record editor once it is shown modally; *seen tells whether it was.
void onEditor(QObject* context, bool* seen, std::function<void(frmMasterEdit*)> fn)
{
    *seen = false;
    QTimer::singleShot(0, context, [seen, fn] {
        if (auto* editor = qobject_cast<frmMasterEdit*>(QApplication::activeModalWidget())) {
            *seen = true;
            fn(editor);
        }
    });
}

MasterRecord party(const QString& name, const QString& office, int flag)
{
    MasterRecord r;
    r.FullName = name;
    r.OfficeName = office;
    r.flag(flag) = true;
    return r;
}

} // namespace

class TestFrmMaster : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempFolders> folders_;
    std::unique_ptr<frmMaster> dialog_;

    frmMaster* open(int kind, bool choiceable = true)
    {
        dialog_ = std::make_unique<frmMaster>();
        dialog_->setKind(kind);
        dialog_->setChoiceable(choiceable);
        dialog_->show();
        if (!QTest::qWaitForWindowExposed(dialog_.get()))
            return nullptr;
        return dialog_.get();
    }
    QString file() const { return test::readCp932(folders_->userCsv() + QStringLiteral("/MASTER.csv")); }

    // Twelve records; the staff are the ids 5, 7, 8, 9 and 12.
    void twelveRecords()
    {
        for (int id = 1; id <= 12; ++id) {
            const bool staff = id == 5 || id == 7 || id == 8 || id == 9 || id == 12;
            RegistMaster(
                -1, party(QStringLiteral("氏名%1").arg(id), QStringLiteral("事務所%1").arg(id), staff ? 1 : 0));
        }
        QVERIFY(SaveMaster());
    }

private Q_SLOTS:
    void init()
    {
        folders_ = std::make_unique<test::TempFolders>();
        LoadChoiceTables();
        QVERIFY(LoadMaster()); // no master file: an empty table, nothing set aside
        MasterTable().clear();
    }
    void cleanup()
    {
        dialog_.reset();
        MessageBox::setResponderForTests({});
        SafeFile::setDeviceWrapperForTests({});
        MasterTable().clear();
        folders_.reset();
    }

    void captionsAndColumns_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<QStringList>("headers");
        QTest::addColumn<QString>("firstRow");
        QTest::newRow("1") << 1 << QStringLiteral("[建築主・官庁]選択")
                           << QStringList{QStringLiteral("氏名または官庁名")} << QString();
        QTest::newRow("2") << 2 << QStringLiteral("[設計者・監理者・代理者・連絡者]選択")
                           << QStringList{QStringLiteral("氏名"), QStringLiteral("事務所名")} << QString();
        QTest::newRow("3") << 3 << QStringLiteral("[建築設備に対し意見を聴いた者]選択")
                           << QStringList{QStringLiteral("氏名"), QStringLiteral("勤務先")} << QString();
        QTest::newRow("4") << 4 << QStringLiteral("[工事施工者]選択")
                           << QStringList{QStringLiteral("氏名"), QStringLiteral("営業所名")} << QStringLiteral("未定");
    }
    void captionsAndColumns()
    {
        QFETCH(int, kind);
        QFETCH(QString, caption);
        QFETCH(QStringList, headers);
        QFETCH(QString, firstRow);
        RegistMaster(-1, party(QStringLiteral("建築 太郎"), QStringLiteral("太郎事務所"), 0));
        for (int flag = 1; flag < 6; ++flag)
            RegistMaster(-1, party(QStringLiteral("人%1").arg(flag), QStringLiteral("所%1").arg(flag), flag));
        frmMaster* d = open(kind);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), caption);
        QTreeWidget* list = d->ListView1();
        QStringList shownHeaders;
        for (int c = 0; c < list->columnCount(); ++c)
            shownHeaders.append(list->headerItem()->text(c));
        QCOMPARE(shownHeaders, headers);
        QCOMPARE(list->columnWidth(0), headers.size() == 1 ? 293 : 133); // 4400 and 2000 twips at 96 dpi
        QCOMPARE(list->topLevelItem(0)->text(0), firstRow);
        QCOMPARE(tags(list).first(), 0);
        QCOMPARE(list->currentItem(), list->topLevelItem(0));
        QVERIFY(button(d, "btnOK")->isEnabled());
        QVERIFY(button(d, "btnOK")->isDefault());
        QVERIFY(!button(d, "btnEdit")->isEnabled());
        QVERIFY(!button(d, "btnDelete")->isEnabled());
        QCOMPARE(button(d, "btnOK")->text(), QStringLiteral("選択(&O)"));
        QCOMPARE(button(d, "btnNew")->text(), QStringLiteral("新規登録(&N)"));
        QCOMPARE(button(d, "btnEdit")->text(), QStringLiteral("編集(&E)"));
        QCOMPARE(button(d, "btnDelete")->text(), QStringLiteral("削除(&D)"));
        QCOMPARE(button(d, "btnCancel")->text(), QStringLiteral("閉じる(&C)"));
        QCOMPARE(d->Result(), QDialog::Rejected);
        if (kind == 2 && !qEnvironmentVariableIsEmpty("Q3_SCREENSHOTS")) {
            clickRow(list, 2);
            QVERIFY(d->grab().save(qEnvironmentVariable("Q3_SCREENSHOTS") + "/frmMaster.png"));
        }
    }

    void otherKindShowsNoList()
    {
        RegistMaster(-1, party(QStringLiteral("建築 太郎"), QString(), 0));
        frmMaster* d = open(5);
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("選択"));
        QCOMPARE(d->ListView1()->columnCount(), 0);
        QCOMPARE(d->ListView1()->topLevelItemCount(), 0);
    }

    void pickOnEmptyTableGivesBlank_data()
    {
        QTest::addColumn<int>("kind");
        QTest::addColumn<QString>("firstRow");
        QTest::newRow("owners") << 1 << QString();
        QTest::newRow("contractors") << 4 << QStringLiteral("未定");
    }
    void pickOnEmptyTableGivesBlank()
    {
        QFETCH(int, kind);
        QFETCH(QString, firstRow);
        frmMaster d;
        d.setKind(kind);
        QTimer::singleShot(0, &d, [&] { QTest::keyClick(d.ListView1(), Qt::Key_Return); });
        QCOMPARE(d.exec(), QDialog::Accepted);
        QCOMPARE(d.Result(), QDialog::Accepted);
        QCOMPARE(column(d.ListView1(), 0), QStringList{firstRow});
        QCOMPARE(d.SelectedTag(), 0);
        QCOMPARE(GetMaster(d.SelectedTag()), MasterRecord());
    }

    void editAndDeleteFromTheSecondRow()
    {
        twelveRecords();
        frmMaster* d = open(2);
        QVERIFY(d);
        QTreeWidget* list = d->ListView1();
        clickRow(list, 3);
        QVERIFY(button(d, "btnEdit")->isEnabled());
        QVERIFY(button(d, "btnDelete")->isEnabled());
        clickRow(list, 1);
        QVERIFY(!button(d, "btnEdit")->isEnabled());
        QTest::keyClick(list, Qt::Key_Down);
        QVERIFY(button(d, "btnDelete")->isEnabled());
        // Below the last row: the first row is current again.
        const QPoint below = rowCentre(list, 6) + QPoint(0, 3 * list->visualItemRect(list->topLevelItem(5)).height());
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, below);
        QVERIFY(!button(d, "btnEdit")->isEnabled());
        QVERIFY(!button(d, "btnDelete")->isEnabled());
        QTest::mouseClick(button(d, "btnOK"), Qt::LeftButton);
        QCOMPARE(d->Result(), QDialog::Accepted);
        QCOMPARE(d->SelectedTag(), 0);
    }

    void deleteRenumbers_data()
    {
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("answer");
        QTest::addColumn<QList<int>>("left");
        QTest::addColumn<int>("selected");
        QTest::newRow("row 3 of 6") << 3 << int(MessageBox::Answer::Ok) << QList<int>{0, 5, 7, 8, 11} << 3;
        QTest::newRow("the last row") << 6 << int(MessageBox::Answer::Ok) << QList<int>{0, 5, 7, 8, 9} << 5;
        QTest::newRow("cancelled") << 3 << int(MessageBox::Answer::Cancel) << QList<int>{0, 5, 7, 8, 9, 12} << 3;
    }
    void deleteRenumbers()
    {
        QFETCH(int, row);
        QFETCH(int, answer);
        QFETCH(QList<int>, left);
        QFETCH(int, selected);
        twelveRecords();
        const QString before = file();
        const QString next = GetMaster(8).FullName;
        frmMaster* d = open(2);
        QVERIFY(d);
        QList<MessageBox::Request> asked;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            asked.append(r);
            return MessageBox::Answer(answer);
        });
        clickRow(d->ListView1(), row);
        QTest::mouseClick(button(d, "btnDelete"), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, QStringLiteral("削除すると元には戻せません。よろしいですか？"));
        QCOMPARE(asked.first().buttons, MessageBox::Buttons::OkCancel);
        QCOMPARE(asked.first().icon, MessageBox::Icon::Warning);
        QCOMPARE(asked.first().defaultAnswer, MessageBox::Answer::Cancel);
        QCOMPARE(asked.first().title, QStringLiteral("QUENDRA3"));
        QCOMPARE(tags(d->ListView1()), left);
        QCOMPARE(d->ListView1()->indexOfTopLevelItem(d->ListView1()->selectedItems().value(0)) + 1, selected);
        if (answer == int(MessageBox::Answer::Cancel)) {
            QCOMPARE(file(), before);
            return;
        }
        QCOMPARE(MasterTable().size(), 11);
        QVERIFY(file() != before);
        QCOMPARE(LoadMaster(), true);
        QCOMPARE(MasterTable().size(), 11);
        // Every row still names its record.
        for (int i = 1; i < d->ListView1()->topLevelItemCount(); ++i)
            QCOMPARE(GetMaster(tags(d->ListView1()).at(i)).FullName, d->ListView1()->topLevelItem(i)->text(0));
        if (row == 3)
            QCOMPARE(GetMaster(7).FullName, next);
    }

    void doubleClickPicksAfterDelay()
    {
        twelveRecords();
        frmMaster* d = open(2);
        QVERIFY(d);
        doubleClickRow(d->ListView1(), 4);
        auto* timer = d->findChild<QTimer*>(QStringLiteral("tmrWait"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 150);
        QCOMPARE(d->Result(), QDialog::Accepted);
        QVERIFY(d->isVisible());
        QTRY_VERIFY(!d->isVisible());
        QCOMPARE(d->SelectedTag(), 8);
    }

    void maintenanceModeEdits()
    {
        twelveRecords();
        frmMaster* d = open(2, false);
        QVERIFY(d);
        QTreeWidget* list = d->ListView1();
        QVERIFY(!button(d, "btnOK")->isEnabled());
        clickRow(list, 2);
        QTest::keyClick(list, Qt::Key_Return); // Enter does not pick
        QVERIFY(d->isVisible());
        QCOMPARE(d->Result(), QDialog::Rejected);

        bool seen = false;
        onEditor(d, &seen, [](frmMasterEdit* e) { QTest::mouseClick(button(e, "cmdCancel"), Qt::LeftButton); });
        doubleClickRow(list, 1);
        QCoreApplication::processEvents();
        QVERIFY(!seen); // the first row is not edited

        QString shown;
        onEditor(d, &seen, [&](frmMasterEdit* e) {
            shown = e->FullName()->text();
            QTest::mouseClick(button(e, "cmdCancel"), Qt::LeftButton);
        });
        doubleClickRow(list, 3);
        QVERIFY(seen);
        QCOMPARE(shown, QStringLiteral("氏名7"));
        QVERIFY(d->isVisible());
        QCOMPARE(d->Result(), QDialog::Rejected);
    }

    void newRecordOfTheKind()
    {
        twelveRecords();
        frmMaster* d = open(2, false);
        QVERIFY(d);
        bool seen = false;
        QList<bool> flags;
        onEditor(d, &seen, [&](frmMasterEdit* e) {
            for (int i = 0; i < 6; ++i)
                flags.append(e->IsShow(i)->isChecked());
            q3test::typeText(e->FullName(), QStringLiteral("新規 三郎"));
            q3test::typeText(e->OfficeName(), QStringLiteral("三郎設計室"));
            QTest::mouseClick(button(e, "cmdOK"), Qt::LeftButton);
        });
        QTest::mouseClick(button(d, "btnNew"), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(flags, (QList<bool>{false, true, true, false, true, false}));
        QTreeWidget* list = d->ListView1();
        QCOMPARE(tags(list).constLast(), 13);
        QCOMPARE(list->topLevelItem(6)->text(0), QStringLiteral("新規 三郎"));
        QCOMPARE(list->topLevelItem(6)->text(1), QStringLiteral("三郎設計室"));
        QCOMPARE(list->selectedItems(), QList<QTreeWidgetItem*>{list->topLevelItem(6)});
        QVERIFY(button(d, "btnEdit")->isEnabled());
        const QString line = QStringLiteral("\r\n\"\",\"新規 三郎\",\"三郎設計室\",")
            + QStringLiteral("\"\",").repeated(9)
            + QStringLiteral("\"False\",\"True\",\"True\",\"False\",\"True\",\"False\"\r\n");
        QVERIFY(file().endsWith(line));
    }

    void editorCancelChangesNothing()
    {
        twelveRecords();
        const QString before = file();
        frmMaster* d = open(2, false);
        QVERIFY(d);
        bool seen = false;
        onEditor(d, &seen, [](frmMasterEdit* e) {
            q3test::typeText(e->FullName(), QStringLiteral("取消"));
            QTest::mouseClick(button(e, "cmdCancel"), Qt::LeftButton);
        });
        QTest::mouseClick(button(d, "btnNew"), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(tags(d->ListView1()), (QList<int>{0, 5, 7, 8, 9, 12}));
        QCOMPARE(MasterTable().size(), 12);
        QCOMPARE(file(), before);
    }

    void editKeepsTheFlags()
    {
        MasterRecord both = party(QStringLiteral("兼業 四郎"), QStringLiteral("本店"), 0);
        both.IsShow6 = true;
        RegistMaster(-1, both);
        QVERIFY(SaveMaster());
        frmMaster* d = open(4, false);
        QVERIFY(d);
        bool seen = false;
        QString nameLabel;
        bool personalTypeShown = true;
        onEditor(d, &seen, [&](frmMasterEdit* e) {
            nameLabel = e->label("lblName")->text();
            personalTypeShown = e->PersonalType()->isVisibleTo(e);
            e->OfficeName()->selectAll();
            q3test::typeText(e->OfficeName(), QStringLiteral("支店"));
            QTest::keyClick(e->OfficeName(), Qt::Key_Return);
        });
        clickRow(d->ListView1(), 2);
        QTest::mouseClick(button(d, "btnEdit"), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(nameLabel, QStringLiteral("氏名"));
        QVERIFY(!personalTypeShown);
        QCOMPARE(d->ListView1()->topLevelItem(1)->text(1), QStringLiteral("支店"));
        QCOMPARE(GetMaster(1).OfficeName, QStringLiteral("支店"));
        QVERIFY(GetMaster(1).IsShow1);
        QVERIFY(GetMaster(1).IsShow6);
        QVERIFY(file().contains(QStringLiteral("\"支店\"")));
    }

    void failedSaveIsReportedAndNotKept_data()
    {
        QTest::addColumn<QString>("action");
        QTest::newRow("new") << QStringLiteral("btnNew");
        QTest::newRow("edit") << QStringLiteral("btnEdit");
        QTest::newRow("delete") << QStringLiteral("btnDelete");
    }
    void failedSaveIsReportedAndNotKept()
    {
        QFETCH(QString, action);
        twelveRecords();
        const QString before = file();
        const QList<MasterRecord> table = MasterTable();
        frmMaster* d = open(2, false);
        QVERIFY(d);
        QList<MessageBox::Request> shown;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            shown.append(r);
            return MessageBox::Answer::Ok;
        });
        SafeFile::setDeviceWrapperForTests([](QIODevice*) {
            auto device = std::make_unique<QFile>(QStringLiteral("/dev/full"));
            device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            return device;
        });
        bool seen = false;
        onEditor(d, &seen, [](frmMasterEdit* e) {
            q3test::typeText(e->FullName(), QStringLiteral("保存されない"));
            QTest::mouseClick(button(e, "cmdOK"), Qt::LeftButton);
        });
        clickRow(d->ListView1(), 3);
        QTest::mouseClick(button(d, action.toLatin1().constData()), Qt::LeftButton);
        QCOMPARE(seen, action != QLatin1String("btnDelete"));
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.constLast().icon, MessageBox::Icon::Critical);
        QVERIFY(shown.constLast().text.startsWith(QStringLiteral("マスターデータを保存できませんでした。")));
        QCOMPARE(MasterTable(), table);
        QCOMPARE(file(), before);
        QCOMPARE(tags(d->ListView1()), (QList<int>{0, 5, 7, 8, 9, 12}));
        QCOMPARE(d->ListView1()->topLevelItem(2)->text(0), QStringLiteral("氏名7"));
    }

    // A master that failed to load takes no change: new, edit and delete say
    // why (the file and the reason) before anything is asked, and the file
    // stays as it is.
    void masterThatFailedToLoadRefusesEveryChange_data() { failedSaveIsReportedAndNotKept_data(); }
    void masterThatFailedToLoadRefusesEveryChange()
    {
        QFETCH(QString, action);
        twelveRecords();
        const QString path = folders_->userCsv() + QStringLiteral("/MASTER.csv");
        QByteArray broken = test::readBytes(path);
        broken.insert(broken.indexOf(',') + 1, "\"\x81\"");
        QVERIFY(test::writeBytes(path, broken));
        QVERIFY(!LoadMaster()); // the twelve records stay in the table
        frmMaster* d = open(2, false);
        QVERIFY(d);
        QList<MessageBox::Request> shown;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            shown.append(r);
            return MessageBox::Answer::Ok;
        });
        bool seen = false;
        onEditor(d, &seen, [](frmMasterEdit* e) { QTest::mouseClick(button(e, "cmdOK"), Qt::LeftButton); });
        clickRow(d->ListView1(), 3);
        QTest::mouseClick(button(d, action.toLatin1().constData()), Qt::LeftButton);
        QVERIFY(!seen);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, MessageBox::Icon::Critical);
        const QString text = shown.first().text;
        QVERIFY2(text.startsWith(QStringLiteral("マスターデータを保存できませんでした。\r\n")), qPrintable(text));
        QVERIFY2(text.contains(path) && text.contains(QStringLiteral("コードページ 932")), qPrintable(text));
        QCOMPARE(MasterTable().size(), 12);
        QCOMPARE(tags(d->ListView1()), (QList<int>{0, 5, 7, 8, 9, 12}));
        QCOMPARE(test::readBytes(path), broken);
    }

    // A master holding a line of 17 fields between two good ones: the load
    // names it, the list shows the good ones under their ids, and a record
    // added and saved leaves the line in the file.
    void lineOfSeventeenFieldsOutlivesAnAdd()
    {
        const QString path = folders_->userCsv() + QStringLiteral("/MASTER.csv");
        const QString flags = QStringLiteral(",\"False\",\"True\",\"True\",\"False\",\"True\",\"False\"");
        const QString first = QStringLiteral("\"\",\"前\"") + QStringLiteral(",\"\"").repeated(10) + flags;
        const QString shortLine = QStringLiteral("\"\",\"十七\"") + QStringLiteral(",\"\"").repeated(10)
            + QStringLiteral(",\"False\",\"True\",\"True\",\"False\",\"True\"");
        const QString last = QStringLiteral("\"\",\"後\"") + QStringLiteral(",\"\"").repeated(10) + flags;
        QVERIFY(test::writeCp932(path, first + "\r\n" + shortLine + "\r\n" + last + "\r\n"));
        QString message;
        QVERIFY(LoadMaster(&message));
        QVERIFY2(message.contains(path) && message.contains(QStringLiteral("\n2行目\n")), qPrintable(message));
        frmMaster* d = open(2, false);
        QVERIFY(d);
        QCOMPARE(tags(d->ListView1()), (QList<int>{0, 1, 2}));
        QCOMPARE(column(d->ListView1(), 0), (QStringList{QString(), QStringLiteral("前"), QStringLiteral("後")}));
        bool seen = false;
        onEditor(d, &seen, [](frmMasterEdit* e) {
            q3test::typeText(e->FullName(), QStringLiteral("新"));
            QTest::mouseClick(button(e, "cmdOK"), Qt::LeftButton);
        });
        QTest::mouseClick(button(d, "btnNew"), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(tags(d->ListView1()), (QList<int>{0, 1, 2, 3}));
        const QString added = QStringLiteral("\"\",\"新\"") + QStringLiteral(",\"\"").repeated(10) + flags;
        QCOMPARE(file(), first + "\r\n" + last + "\r\n" + added + "\r\n" + shortLine + "\r\n");
    }

    void textTheTableCannotHoldIsRefused()
    {
        twelveRecords();
        const QString before = file();
        frmMaster* d = open(2, false);
        QVERIFY(d);
        QList<MessageBox::Request> shown;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            shown.append(r);
            return MessageBox::Answer::Ok;
        });
        bool seen = false;
        onEditor(d, &seen, [](frmMasterEdit* e) {
            q3test::typeText(e->Address(), QStringLiteral("東京😀"));
            QTest::mouseClick(button(e, "cmdOK"), Qt::LeftButton);
        });
        QTest::mouseClick(button(d, "btnNew"), Qt::LeftButton);
        QVERIFY(seen);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, MessageBox::Icon::Critical);
        QCOMPARE(shown.first().text, QStringLiteral("文字 \"😀\" はマスターデータに登録できません。"));
        QCOMPARE(MasterTable().size(), 12);
        QCOMPARE(file(), before);
        QCOMPARE(d->ListView1()->topLevelItemCount(), 6);
    }

    void closingWithoutPick_data()
    {
        QTest::addColumn<QString>("how");
        QTest::newRow("閉じる") << QStringLiteral("button");
        QTest::newRow("Esc") << QStringLiteral("esc");
        QTest::newRow("close box") << QStringLiteral("close");
    }
    void closingWithoutPick()
    {
        QFETCH(QString, how);
        twelveRecords();
        frmMaster d;
        d.setKind(2);
        QTimer::singleShot(0, &d, [&] {
            clickRow(d.ListView1(), 3);
            if (how == QLatin1String("button"))
                QTest::mouseClick(button(&d, "btnCancel"), Qt::LeftButton);
            else if (how == QLatin1String("esc"))
                QTest::keyClick(d.ListView1(), Qt::Key_Escape);
            else
                d.close();
        });
        QCOMPARE(d.exec(), QDialog::Rejected);
        QCOMPARE(d.Result(), QDialog::Rejected);
    }
};

QTEST_MAIN(TestFrmMaster)
#include "tst_frmmaster.moc"
