#include "DialogInput.h"
#include "masters/ChoiceTables.h"
#include "masters/ui/frmMasterEdit.h"

#include "masters/TestFolders.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QInputMethodEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QWheelEvent>

#include <memory>

using namespace q3;

namespace {

const QStringList inputNames = {QStringLiteral("KanaName"), QStringLiteral("FullName"), QStringLiteral("Zip"),
    QStringLiteral("Address"), QStringLiteral("Phone"), QStringLiteral("PersonalType"), QStringLiteral("PersonalKind"),
    QStringLiteral("PersonalNo"), QStringLiteral("OfficeType"), QStringLiteral("OfficeKind"),
    QStringLiteral("OfficeNo"), QStringLiteral("OfficeName")};

// The inputs, then the labels, that the form shows.
QStringList visibleControls(const frmMasterEdit& form)
{
    QStringList out;
    for (const QString& name : inputNames) {
        auto* w = form.findChild<QWidget*>(name);
        if (w && w->isVisibleTo(&form))
            out.append(name);
    }
    for (const QLabel* label : form.findChildren<QLabel*>()) {
        if (label->isVisibleTo(&form))
            out.append(label->text());
    }
    return out;
}

QStringList items(const QComboBox* combo)
{
    QStringList out;
    for (int i = 0; i < combo->count(); ++i)
        out.append(combo->itemText(i));
    return out;
}

QPushButton* button(const QWidget* dialog, const char* name)
{
    return dialog->findChild<QPushButton*>(QLatin1String(name));
}

} // namespace

class TestFrmMasterEdit : public QObject {
    Q_OBJECT

    std::unique_ptr<test::TempFolders> folders_;

private Q_SLOTS:
    void init()
    {
        folders_ = std::make_unique<test::TempFolders>();
        const QString csv = folders_->userCsv() + QLatin1Char('/');
        QVERIFY(
            test::writeCp932(csv + "TBL_SHIKAKU.csv", QStringLiteral("1,\"一級\"\r\n2,\"二級\"\r\n3,\"木造\"\r\n")));
        QVERIFY(
            test::writeCp932(csv + "TBL_TOUROKU.csv", QStringLiteral("1,\"国土交通大臣\"\r\n2,\"東京都知事\"\r\n")));
        QVERIFY(test::writeCp932(csv + "TBL_TOUROKU2.csv", QStringLiteral("1,\"東京都\"\r\n2,\"大阪府\"\r\n")));
        LoadChoiceTables();
    }
    void cleanup() { folders_.reset(); }

    void looksLikeItsPart()
    {
        frmMasterEdit form;
        QCOMPARE(form.windowTitle(), QStringLiteral("編集"));
        QVERIFY(!form.windowFlags().testFlag(Qt::WindowCloseButtonHint));
        QCOMPARE(form.Result(), QDialog::Rejected);
        QVERIFY(button(&form, "cmdOK")->isDefault());
        QCOMPARE(button(&form, "cmdCancel")->text(), QStringLiteral("キャンセル"));
        const QStringList all = inputNames
            + QStringList{QStringLiteral("フリガナ"), QStringLiteral("氏名または官庁名"), QStringLiteral("郵便番号"),
                QStringLiteral("住所"), QStringLiteral("電話番号"), QStringLiteral("建築士登録番号"),
                QStringLiteral("建築士"), QStringLiteral("登録 第"), QStringLiteral("号"),
                QStringLiteral("事務所登録番号"), QStringLiteral("建築士"), QStringLiteral("知事登録 第"),
                QStringLiteral("号"), QStringLiteral("建築士事務所名")};
        QCOMPARE(visibleControls(form), all);
        for (int i = 0; i < 6; ++i)
            QVERIFY(!form.IsShow(i)->isVisibleTo(&form));
        // The combo lists come from the choice tables and take any text.
        QCOMPARE(items(form.PersonalType()), ChoiceTexts(QStringLiteral("TBL_SHIKAKU")));
        QCOMPARE(items(form.OfficeType()), ChoiceTexts(QStringLiteral("TBL_SHIKAKU")));
        QCOMPARE(items(form.PersonalKind()), ChoiceTexts(QStringLiteral("TBL_TOUROKU")));
        QCOMPARE(items(form.OfficeKind()), ChoiceTexts(QStringLiteral("TBL_TOUROKU2")));
        QCOMPARE(form.PersonalType()->count(), 3);
        QCOMPARE(form.PersonalType()->currentText(), QString());
        QCOMPARE(form.PersonalType()->toolTip(), QStringLiteral("１級、２級、木造の資格の別を記入"));
        QCOMPARE(form.OfficeNo()->toolTip(), QStringLiteral("登録番号を算用数字で記入"));

        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QStringList order;
        form.KanaName()->setFocus(Qt::TabFocusReason);
        for (int i = 0; i < 14; ++i) {
            order.append(form.focusWidget()->objectName());
            QTest::keyClick(form.focusWidget(), Qt::Key_Tab);
        }
        QCOMPARE(order, inputNames + QStringList({QStringLiteral("cmdOK"), QStringLiteral("cmdCancel")}));
        if (!qEnvironmentVariableIsEmpty("Q3_SCREENSHOTS")) {
            form.turnOnFlag(1);
            QVERIFY(form.grab().save(qEnvironmentVariable("Q3_SCREENSHOTS") + "/frmMasterEdit.png"));
        }
    }

    void flagsRelabel_data()
    {
        QTest::addColumn<QList<int>>("flags");
        QTest::addColumn<QStringList>("visible");
        const QStringList contact = {QStringLiteral("KanaName"), QStringLiteral("FullName"), QStringLiteral("Zip"),
            QStringLiteral("Address"), QStringLiteral("Phone")};
        const QStringList contactLabels = {
            QStringLiteral("フリガナ"), QStringLiteral("郵便番号"), QStringLiteral("住所"), QStringLiteral("電話番号")};
        const auto labels = [&](const QString& name, const QStringList& more) {
            QStringList out = contactLabels;
            out.insert(1, name);
            return out + more;
        };
        QTest::newRow("owner") << QList<int>{0} << contact + labels(QStringLiteral("氏名または官庁名"), {});
        QTest::newRow("staff") << QList<int>{1, 2, 4}
                               << inputNames
                + labels(QStringLiteral("氏名"),
                    {QStringLiteral("建築士登録番号"), QStringLiteral("建築士"), QStringLiteral("登録 第"),
                        QStringLiteral("号"), QStringLiteral("事務所登録番号"), QStringLiteral("建築士"),
                        QStringLiteral("知事登録 第"), QStringLiteral("号"), QStringLiteral("建築士事務所名")});
        QTest::newRow("consulted") << QList<int>{3}
                                   << contact + QStringList{QStringLiteral("OfficeName")}
                + labels(QStringLiteral("氏名"), {QStringLiteral("勤務先")});
        QTest::newRow("contractor") << QList<int>{5}
                                    << contact
                + QStringList{QStringLiteral("PersonalKind"), QStringLiteral("PersonalNo"),
                    QStringLiteral("OfficeName")}
                + labels(QStringLiteral("氏名"),
                    {QStringLiteral("建築業の許可"), QStringLiteral("第"), QStringLiteral("号"),
                        QStringLiteral("営業所名")});
        QTest::newRow("owner and contractor: hidden stays hidden, last label wins")
            << QList<int>{0, 5} << contact + labels(QStringLiteral("氏名"), {});
        QTest::newRow("a flag turned on twice") << QList<int>{3, 3}
                                                << contact + QStringList{QStringLiteral("OfficeName")}
                + labels(QStringLiteral("氏名"), {QStringLiteral("勤務先")});
    }
    void flagsRelabel()
    {
        QFETCH(QList<int>, flags);
        QFETCH(QStringList, visible);
        frmMasterEdit form;
        for (int flag : flags)
            form.turnOnFlag(flag);
        QCOMPARE(visibleControls(form), visible);
        for (int i = 0; i < 6; ++i)
            QCOMPARE(form.record().flag(i), flags.contains(i));
        if (!qEnvironmentVariableIsEmpty("Q3_SCREENSHOTS")) {
            form.show();
            QVERIFY(QTest::qWaitForWindowExposed(&form));
            const QString name = QString::fromLatin1(QTest::currentDataTag()).section(QLatin1Char(':'), 0, 0);
            QVERIFY(form.grab().save(qEnvironmentVariable("Q3_SCREENSHOTS") + "/frmMasterEdit-" + name + ".png"));
        }
    }

    void recordRoundTrip()
    {
        MasterRecord r;
        for (int i = 0; i < MasterRecord::TextCount; ++i)
            r.text(i) = QStringLiteral("値%1").arg(i + 1);
        r.IsShow2 = r.IsShow3 = r.IsShow5 = true;
        frmMasterEdit form;
        form.setRecord(r);
        QCOMPARE(form.record(), r);
        QCOMPARE(form.label("lblName")->text(), QStringLiteral("氏名"));
    }

    void enterIsOkAndEscDoesNothing()
    {
        frmMasterEdit form;
        QTimer::singleShot(0, &form, [&] {
            form.PersonalType()->setFocus();
            q3test::typeText(form.PersonalType()->lineEdit(), QStringLiteral("特級")); // not in the list
            QTest::keyClick(form.PersonalType(), Qt::Key_Escape);
            QTest::keyClick(form.FullName(), Qt::Key_Escape);
            if (!form.isVisible())
                return;
            form.FullName()->setFocus();
            q3test::typeText(form.FullName(), QStringLiteral("設計 花子"));
            form.PersonalType()->setFocus();
            QTest::keyClick(form.PersonalType(), Qt::Key_Return); // also from a combo box
        });
        QCOMPARE(form.exec(), QDialog::Accepted);
        QCOMPARE(form.Result(), QDialog::Accepted);
        QCOMPARE(form.record().FullName, QStringLiteral("設計 花子"));
        QCOMPARE(form.record().PersonalType, QStringLiteral("特級"));
        QCOMPARE(form.PersonalType()->count(), ChoiceTexts(QStringLiteral("TBL_SHIKAKU")).size());
    }

    void cancelAndEmptyOk_data()
    {
        QTest::addColumn<QString>("press");
        QTest::addColumn<QDialog::DialogCode>("result");
        QTest::newRow("OK with every box empty") << QStringLiteral("cmdOK") << QDialog::Accepted;
        QTest::newRow("キャンセル") << QStringLiteral("cmdCancel") << QDialog::Rejected;
    }
    void cancelAndEmptyOk()
    {
        QFETCH(QString, press);
        QFETCH(QDialog::DialogCode, result);
        frmMasterEdit form;
        QTimer::singleShot(
            0, &form, [&] { QTest::mouseClick(button(&form, press.toLatin1().constData()), Qt::LeftButton); });
        QCOMPARE(form.exec(), result);
        QCOMPARE(form.Result(), result);
        QCOMPARE(form.record(), MasterRecord());
    }

    // Created with the page's scrolling, the form's boxes pass the wheel to it.
    void wheelHookRunsAtCreation()
    {
        QList<int> scrolled;
        frmMasterEdit form(nullptr, [&](int delta) { scrolled.append(delta); });
        for (QWidget* box : {static_cast<QWidget*>(form.FullName()), static_cast<QWidget*>(form.PersonalType())}) {
            const QPoint at = box->rect().center();
            QWheelEvent wheel(at, box->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
                Qt::NoScrollPhase, false);
            QApplication::sendEvent(box, &wheel);
        }
        QCOMPARE(scrolled, (QList<int>{-120, -120}));
    }

    void wheelLeavesComboTextWithoutHook()
    {
        frmMasterEdit form;
        form.show();
        QVERIFY(QTest::qWaitForWindowExposed(&form));
        QComboBox* combo = form.PersonalType();
        combo->setEditText(QStringLiteral("一級"));
        const QPoint at = combo->rect().center();
        QWheelEvent wheel(at, combo->mapToGlobal(at), QPoint(), QPoint(0, -120), Qt::NoButton, Qt::NoModifier,
            Qt::NoScrollPhase, false);
        QApplication::sendEvent(combo, &wheel);
        QCOMPARE(combo->currentText(), QStringLiteral("一級"));
    }
};

QTEST_MAIN(TestFrmMasterEdit)
#include "tst_frmmasteredit.moc"
