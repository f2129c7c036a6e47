#include "DialogInput.h"
#include "masters/ChoiceTables.h"
#include "masters/ui/frmChoice.h"
#include "platform/SafeFile.h"
#include "platform/ui/MessageBox.h"

#include "masters/TestFolders.h"

#include <QApplication>
#include <QFile>
#include <QInputMethodEvent>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <memory>

using namespace q3;

namespace {

const QString table = QStringLiteral("TBL_KOUZOU");
const QStringList entries = {QStringLiteral("木造"), QStringLiteral("鉄骨造"), QStringLiteral("鉄筋コンクリート造"),
    QStringLiteral("鉄骨鉄筋コンクリート造"), QStringLiteral("その他")};

QStringList lines(const QListWidget* list)
{
    QStringList out;
    for (int i = 0; i < list->count(); ++i)
        out.append(list->item(i)->text());
    return out;
}

QList<int> selectedRows(const QListWidget* list)
{
    QList<int> out;
    for (int i = 0; i < list->count(); ++i) {
        if (list->item(i)->isSelected())
            out.append(i);
    }
    return out;
}

void clickLine(QListWidget* list, int row, Qt::KeyboardModifiers modifiers = Qt::NoModifier)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, modifiers, list->visualItemRect(list->item(row)).center());
}

// A double-click as the platform delivers it: press, release, double-click, release.
void doubleClickLine(QListWidget* list, int row)
{
    const QPoint at = list->visualItemRect(list->item(row)).center();
    q3test::doubleClickAt(list->viewport(), at);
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

QPushButton* button(const QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

class TestFrmChoice : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempFolders> folders_;
    std::unique_ptr<frmChoice> dialog_;

    // Loads the table, then opens the dialog as the field's button does.
    frmChoice* open(const QString& fieldText)
    {
        dialog_ = std::make_unique<frmChoice>();
        dialog_->setTable(table);
        dialog_->setText(fieldText);
        dialog_->show();
        if (!QTest::qWaitForWindowExposed(dialog_.get()))
            return nullptr;
        return dialog_.get();
    }
    QString file() const { return test::readCp932(folders_->userCsv() + QLatin1Char('/') + table + ".csv"); }

private Q_SLOTS:
    void init()
    {
        folders_ = std::make_unique<test::TempFolders>();
        QString text;
        for (int i = 0; i < entries.size(); ++i)
            text += QStringLiteral("%1,\"%2\"\r\n").arg(i + 1).arg(entries.at(i));
        QVERIFY(test::writeCp932(folders_->userCsv() + QLatin1Char('/') + table + ".csv", text));
        LoadChoiceTables();
    }
    void cleanup()
    {
        dialog_.reset();
        MessageBox::setResponderForTests({});
        SafeFile::setDeviceWrapperForTests({});
        folders_.reset();
    }

    void looksLikeItsPart()
    {
        frmChoice* d = open(QString());
        QVERIFY(d);
        QCOMPARE(d->windowTitle(), QStringLiteral("選択"));
        QCOMPARE(button(d, "cmdOK")->text(), QStringLiteral("OK"));
        QCOMPARE(button(d, "cmdCancel")->text(), QStringLiteral("キャンセル"));
        QCOMPARE(button(d, "cmdRegist")->text(), QStringLiteral("登録(&R)"));
        QCOMPARE(button(d, "cmdDelete")->text(), QStringLiteral("削除(&D)"));
        QVERIFY(button(d, "cmdOK")->isDefault());
        QVERIFY(!d->windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(d->List1()->selectionMode(), QAbstractItemView::ExtendedSelection);
        QCOMPARE(lines(d->List1()), entries);
        QCOMPARE(d->Result(), QDialog::Rejected);
        QCOMPARE(tabOrder(d->Text1(), 6),
            (QStringList{QStringLiteral("Text1"), QStringLiteral("List1"), QStringLiteral("cmdRegist"),
                QStringLiteral("cmdOK"), QStringLiteral("cmdCancel"), QStringLiteral("cmdDelete")}));
        if (!qEnvironmentVariableIsEmpty("Q3_SCREENSHOTS")) {
            clickLine(d->List1(), 1);
            QVERIFY(d->grab().save(qEnvironmentVariable("Q3_SCREENSHOTS") + "/frmChoice.png"));
        }
    }

    void fieldTextSelectsEqualLine_data()
    {
        QTest::addColumn<QString>("fieldText");
        QTest::addColumn<QList<int>>("selected");
        QTest::newRow("an entry") << QStringLiteral("鉄骨造") << QList<int>{1};
        QTest::newRow("two joined entries") << QStringLiteral("木造, 鉄骨造") << QList<int>{};
        QTest::newRow("empty") << QString() << QList<int>{};
    }
    void fieldTextSelectsEqualLine()
    {
        QFETCH(QString, fieldText);
        QFETCH(QList<int>, selected);
        frmChoice* d = open(fieldText);
        QVERIFY(d);
        QCOMPARE(selectedRows(d->List1()), selected);
        QCOMPARE(d->Text1()->text(), fieldText);
        QTest::mouseClick(button(d, "cmdOK"), Qt::LeftButton);
        QCOMPARE(d->Result(), QDialog::Accepted);
        QCOMPARE(d->Text(), fieldText);
        QVERIFY(!d->isVisible());
    }

    void controlClicksJoinInListOrder()
    {
        frmChoice* d = open(QStringLiteral("手入力"));
        QVERIFY(d);
        clickLine(d->List1(), 3, Qt::ControlModifier);
        QCOMPARE(d->Text(), entries.at(3));
        clickLine(d->List1(), 1, Qt::ControlModifier);
        QCOMPARE(d->Text(), QStringLiteral("鉄骨造, 鉄骨鉄筋コンクリート造"));
        // Clearing the selection leaves the text as it was.
        clickLine(d->List1(), 1, Qt::ControlModifier);
        clickLine(d->List1(), 3, Qt::ControlModifier);
        QCOMPARE(selectedRows(d->List1()), QList<int>{});
        QCOMPARE(d->Text(), entries.at(3));
    }

    void typingSelectsExactly()
    {
        frmChoice* d = open(QString());
        QVERIFY(d);
        d->Text1()->setFocus();
        q3test::typeText(d->Text1(), QStringLiteral("木造"));
        QCOMPARE(selectedRows(d->List1()), QList<int>{0});
        QTest::keyClicks(d->Text1(), QStringLiteral("x"));
        QCOMPARE(selectedRows(d->List1()), QList<int>{});
        QCOMPARE(d->Text(), QStringLiteral("木造x"));
    }

    void registerWritesAtOnce()
    {
        frmChoice* d = open(QString());
        QVERIFY(d);
        d->Text1()->setFocus();
        q3test::typeText(d->Text1(), QStringLiteral("石造"));
        QTest::mouseClick(button(d, "cmdRegist"), Qt::LeftButton);
        QCOMPARE(lines(d->List1()), entries + QStringList{QStringLiteral("石造")});
        QCOMPARE(selectedRows(d->List1()), QList<int>{5});
        QVERIFY(file().endsWith(QStringLiteral("5,\"その他\"\r\n6,\"石造\"\r\n")));
        // Cancel keeps the registration.
        QTest::mouseClick(button(d, "cmdCancel"), Qt::LeftButton);
        QCOMPARE(d->Result(), QDialog::Rejected);
        QCOMPARE(ChoiceTexts(table).constLast(), QStringLiteral("石造"));
    }

    void deleteAsksFirst_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<QStringList>("left");
        QTest::newRow("yes deletes both")
            << int(MessageBox::Answer::Yes) << QStringList{entries.at(0), entries.at(2), entries.at(4)};
        QTest::newRow("no keeps all") << int(MessageBox::Answer::No) << entries;
    }
    void deleteAsksFirst()
    {
        QFETCH(int, answer);
        QFETCH(QStringList, left);
        const QString before = file();
        frmChoice* d = open(QString());
        QVERIFY(d);
        QList<MessageBox::Request> asked;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            asked.append(r);
            return MessageBox::Answer(answer);
        });
        clickLine(d->List1(), 1, Qt::ControlModifier);
        clickLine(d->List1(), 3, Qt::ControlModifier);
        QTest::mouseClick(button(d, "cmdDelete"), Qt::LeftButton);
        QCOMPARE(asked.size(), 1);
        QCOMPARE(asked.first().text, QStringLiteral("選択肢を削除すると元には戻らなくなります\r\nよろしいですか？"));
        QCOMPARE(asked.first().buttons, MessageBox::Buttons::YesNo);
        QCOMPARE(asked.first().icon, MessageBox::Icon::Warning);
        QCOMPARE(asked.first().defaultAnswer, MessageBox::Answer::No);
        QCOMPARE(asked.first().title, QStringLiteral("QUENDRA3"));
        QCOMPARE(lines(d->List1()), left);
        QCOMPARE(ChoiceTexts(table), left);
        if (answer == int(MessageBox::Answer::No))
            QCOMPARE(file(), before);
        else
            QCOMPARE(file(), QStringLiteral("1,\"木造\"\r\n3,\"鉄筋コンクリート造\"\r\n5,\"その他\"\r\n"));
    }

    void failedWriteIsReportedAndNotKept_data()
    {
        QTest::addColumn<bool>("registering");
        QTest::newRow("register") << true;
        QTest::newRow("delete") << false;
    }
    void failedWriteIsReportedAndNotKept()
    {
        QFETCH(bool, registering);
        const QString before = file();
        frmChoice* d = open(QStringLiteral("石造"));
        QVERIFY(d);
        QList<MessageBox::Request> shown;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            shown.append(r);
            return r.buttons == MessageBox::Buttons::YesNo ? MessageBox::Answer::Yes : MessageBox::Answer::Ok;
        });
        SafeFile::setDeviceWrapperForTests([](QIODevice*) {
            auto device = std::make_unique<QFile>(QStringLiteral("/dev/full"));
            device->open(QIODevice::WriteOnly | QIODevice::Unbuffered);
            return device;
        });
        if (registering) {
            QTest::mouseClick(button(d, "cmdRegist"), Qt::LeftButton);
        } else {
            clickLine(d->List1(), 0);
            QTest::mouseClick(button(d, "cmdDelete"), Qt::LeftButton);
        }
        QCOMPARE(shown.constLast().icon, MessageBox::Icon::Critical);
        QVERIFY(shown.constLast().text.startsWith(QStringLiteral("選択肢を保存できませんでした。")));
        QCOMPARE(file(), before);
        QCOMPARE(ChoiceTexts(table), entries);
        QCOMPARE(lines(d->List1()), entries);
    }

    // A table that failed to load is never written: adding to it or deleting
    // from it is reported, and its file stays as it was.
    void tableThatFailedToLoadReportsEveryChange_data()
    {
        QTest::addColumn<bool>("registering");
        QTest::newRow("register") << true;
        QTest::newRow("delete") << false;
    }
    void tableThatFailedToLoadReportsEveryChange()
    {
        QFETCH(bool, registering);
        const QString path = folders_->userCsv() + QLatin1Char('/') + table + ".csv";
        const QByteArray broken("1,\"\x81\"\r\n2,\"a\"\r\n");
        QVERIFY(test::writeBytes(path, broken));
        QCOMPARE(LoadChoiceTables().size(), 1);
        frmChoice* d = open(QStringLiteral("石造"));
        QVERIFY(d);
        QList<MessageBox::Request> shown;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            shown.append(r);
            return r.buttons == MessageBox::Buttons::YesNo ? MessageBox::Answer::Yes : MessageBox::Answer::Ok;
        });
        QTest::mouseClick(button(d, registering ? "cmdRegist" : "cmdDelete"), Qt::LeftButton);
        QVERIFY(!shown.isEmpty());
        QCOMPARE(shown.constLast().icon, MessageBox::Icon::Critical);
        QVERIFY(shown.constLast().text.startsWith(QStringLiteral("選択肢を保存できませんでした。")));
        QCOMPARE(test::readBytes(path), broken);
        // Said at once, with the file and the reason: nothing is asked first.
        QCOMPARE(shown.size(), 1);
        QVERIFY2(shown.first().text.contains(path) && shown.first().text.contains(QStringLiteral("コードページ 932")),
            qPrintable(shown.first().text));
    }

    void textTheTableCannotHoldIsRefused()
    {
        const QString before = file();
        frmChoice* d = open(QStringLiteral("石造😀"));
        QVERIFY(d);
        QList<MessageBox::Request> shown;
        MessageBox::setResponderForTests([&](const MessageBox::Request& r) {
            shown.append(r);
            return MessageBox::Answer::Ok;
        });
        QTest::mouseClick(button(d, "cmdRegist"), Qt::LeftButton);
        QCOMPARE(shown.size(), 1);
        QCOMPARE(shown.first().icon, MessageBox::Icon::Critical);
        QCOMPARE(shown.first().text, QStringLiteral("文字 \"😀\" は選択肢に登録できません。"));
        QCOMPARE(ChoiceTexts(table), entries);
        QCOMPARE(file(), before);
    }

    void doubleClickPicksAfterDelay()
    {
        frmChoice* d = open(QString());
        QVERIFY(d);
        doubleClickLine(d->List1(), 2);
        auto* timer = d->findChild<QTimer*>(QStringLiteral("tmrWait"));
        QVERIFY(timer);
        QCOMPARE(timer->interval(), 150);
        QCOMPARE(d->Result(), QDialog::Accepted);
        QVERIFY(timer->isActive());
        QVERIFY(d->isVisible()); // the pick stays in view until the timer fires
        QTRY_VERIFY(!d->isVisible());
        QCOMPARE(d->Text(), entries.at(2));
    }

    void keysEndTheDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<QDialog::DialogCode>("result");
        QTest::newRow("Enter is OK") << int(Qt::Key_Return) << QDialog::Accepted;
        QTest::newRow("Esc is Cancel") << int(Qt::Key_Escape) << QDialog::Rejected;
    }
    void keysEndTheDialog()
    {
        QFETCH(int, key);
        QFETCH(QDialog::DialogCode, result);
        frmChoice d;
        d.setTable(table);
        d.setText(QStringLiteral("木造"));
        int returned = -1;
        QTimer::singleShot(0, &d, [&] {
            d.Text1()->setFocus();
            QTest::keyClick(d.Text1(), Qt::Key(key));
        });
        returned = d.exec();
        QCOMPARE(d.Result(), result);
        QCOMPARE(returned, result);
        QCOMPARE(d.Text(), QStringLiteral("木造"));
    }
};

QTEST_MAIN(TestFrmChoice)
#include "tst_frmchoice.moc"
