#include "app/ui/AppLook.h"
#include "commands/ui/FormatSettings.h"
#include "commands/ui/frmOptions.h"
#include "platform/Settings.h"
#include "platform/SettingsFolder.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QGroupBox>
#include <QHash>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScopeGuard>
#include <QSettings>
#include <QStyle>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <functional>

using namespace q3;

Q_DECLARE_METATYPE(q3::DocumentOptions)

namespace {

template <class T> T* child(const QWidget& dialog, const QString& name)
{
    auto* w = dialog.findChild<T*>(name);
    if (!w)
        qFatal("no control %s", qPrintable(name));
    return w;
}

// A click where the user clicks: on the indicator of a check box or option
// button, in the middle of a push button.
void click(QAbstractButton* b)
{
    QPoint at = b->rect().center();
    if (qobject_cast<QCheckBox*>(b) || qobject_cast<QRadioButton*>(b))
        at.setX(b->style()->pixelMetric(QStyle::PM_IndicatorWidth) / 2 + 1);
    QTest::mouseClick(b, Qt::LeftButton, Qt::NoModifier, at);
}

// Chooses an entry of a closed list with the keyboard.
void choose(QComboBox* list, int index)
{
    list->setFocus(Qt::TabFocusReason);
    QTest::keyClick(list, Qt::Key_Home);
    for (int i = 0; i < index; ++i)
        QTest::keyClick(list, Qt::Key_Down);
}

QString focusName()
{
    return QApplication::focusWidget() ? QApplication::focusWidget()->objectName() : QString();
}

// The dialog shown and active, as the modal show leaves it.
struct Shown {
    explicit Shown(const DocumentOptions& o = {})
        : dialog(o)
    {
        dialog.show();
        dialog.activateWindow();
        if (!QTest::qWaitForWindowActive(&dialog))
            qWarning("dialog not active");
    }
    template <class T = QWidget> T* operator()(const QString& name) const { return child<T>(dialog, name); }
    QComboBox* list(const QString& name) const { return child<QComboBox>(dialog, name); }
    QCheckBox* box(const QString& name) const { return child<QCheckBox>(dialog, name); }
    QRadioButton* option(const QString& name) const { return child<QRadioButton>(dialog, name); }
    QPushButton* button(const QString& name) const { return child<QPushButton>(dialog, name); }
    QTabWidget* tabs() const { return child<QTabWidget>(dialog, QStringLiteral("tbsOptions")); }
    DocumentOptions ok()
    {
        click(button(QStringLiteral("btnOK")));
        return dialog.options();
    }
    frmOptions dialog;
};

// The options that can be given a number out of range, by name; the options of
// a list as their stored numbers.
void setNumber(DocumentOptions& o, const QString& name, int value)
{
    if (name == QLatin1String("OwnerCount"))
        o.OwnerCount = value;
    else if (name == QLatin1String("BuildCount"))
        o.BuildCount = value;
    else if (name == QLatin1String("BuildFloor3"))
        o.setBuildFloor(3, value);
    else if (name == QLatin1String("PaperStyle"))
        o.PaperStyle = static_cast<DocumentStyle>(value);
    else if (name == QLatin1String("ConfirmPref"))
        o.ConfirmPref = static_cast<Authority>(value);
    else if (name == QLatin1String("RoundLength"))
        o.RoundLength = value;
    else if (name == QLatin1String("RoundArea"))
        o.RoundArea = static_cast<AreaRounding>(value);
    else
        qFatal("no option %s", qPrintable(name));
}

int numberOf(const DocumentOptions& o, const QString& name)
{
    const QHash<QString, int> numbers{
        {QStringLiteral("OwnerCount"), o.OwnerCount},
        {QStringLiteral("BuildCount"), o.BuildCount},
        {QStringLiteral("BuildFloor3"), o.buildFloor(3)},
        {QStringLiteral("PaperStyle"), static_cast<int>(o.PaperStyle)},
        {QStringLiteral("ConfirmPref"), static_cast<int>(o.ConfirmPref)},
        {QStringLiteral("RoundLength"), o.RoundLength},
        {QStringLiteral("RoundArea"), static_cast<int>(o.RoundArea)},
    };
    return numbers.value(name, -999);
}

DocumentOptions everythingChanged()
{
    DocumentOptions o;
    o.PaperStyle = DocumentStyle::PlanNotice;
    o.OwnerCount = 8;
    o.ConfirmFirst = true;
    o.ConfirmLimit = true;
    o.ConfirmPref = Authority::Nagoya;
    o.RoundLength = 2;
    o.RoundArea = AreaRounding::HalfUp;
    o.BuildCount = 8;
    for (int n = 1; n <= 8; ++n) {
        o.setBuildFloor(n, n * 2 + 3); // 5 … 19
        o.setAttachPerson(n, n != 1);
    }
    o.BeforeProcess = o.AfterProcess = o.ChangeOutline = o.AttachConfirm = o.AttachOutline = true;
    return o;
}

// Runs the command with `act` driving the dialog once it is shown modally.
bool runWith(DocumentOptions& options, const std::function<void(frmOptions&)>& act)
{
    bool acted = false;
    QTimer::singleShot(0, [&] {
        auto* dialog = qobject_cast<frmOptions*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        acted = true;
        act(*dialog);
    });
    const bool result = RunFormatSettings(nullptr, options);
    if (!acted)
        qWarning("the dialog was not shown");
    return result;
}

} // namespace

class TestFrmOptions : public QObject {
    Q_OBJECT
private:
    test::SettingsFolder settingsDir_;
    QList<MessageBox::Request> messages_;

private Q_SLOTS:
    void init()
    {
        Settings::setFolderForTests(settingsDir_.path());
        QFile::remove(settingsDir_.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini")));
        messages_.clear();
        MessageBox::setResponderForTests([this](const MessageBox::Request& r) {
            messages_ << r;
            return MessageBox::Answer::Ok;
        });
    }
    void cleanup() { MessageBox::setResponderForTests({}); }

    void okGivesBackWhatWasLoaded_data()
    {
        QTest::addColumn<DocumentOptions>("options");
        QTest::newRow("defaults") << DocumentOptions{};
        QTest::newRow("everything changed") << everythingChanged();
        DocumentOptions truncate;
        truncate.RoundArea = AreaRounding::Truncate;
        truncate.ConfirmPref = Authority::Kobe;
        truncate.BuildCount = 3;
        truncate.setBuildFloor(1, 20);
        truncate.setBuildFloor(2, 1);
        truncate.setAttachPerson(1, true); // no box: kept as it was
        QTest::newRow("truncate, Kobe, building 1 attached") << truncate;
    }
    void okGivesBackWhatWasLoaded()
    {
        QFETCH(DocumentOptions, options);
        Shown d(options);
        QCOMPARE(d.ok(), options);
        QCOMPARE(d.dialog.Result(), QDialog::Accepted);
        QVERIFY(!d.dialog.isVisible());
    }

    void roundingButtonsGiveTheirValues_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("caption");
        QTest::addColumn<AreaRounding>("startArea");
        QTest::addColumn<int>("startLength");
        QTest::addColumn<AreaRounding>("roundArea");
        QTest::addColumn<int>("roundLength");
        // The area names are historical: optAreaFloor rounds half up, optAreaRound truncates.
        QTest::newRow("optAreaCeil") << "optAreaCeil"
                                     << "切り上げ(デフォルト)" << AreaRounding::Truncate << 3 << AreaRounding::Up << 3;
        QTest::newRow("optAreaFloor") << "optAreaFloor"
                                      << "四捨五入" << AreaRounding::Up << 3 << AreaRounding::HalfUp << 3;
        QTest::newRow("optAreaRound") << "optAreaRound"
                                      << "切り捨て" << AreaRounding::Up << 3 << AreaRounding::Truncate << 3;
        QTest::newRow("optLength2") << "optLength2"
                                    << "２桁" << AreaRounding::Up << 3 << AreaRounding::Up << 2;
        QTest::newRow("optLength3") << "optLength3"
                                    << "３桁" << AreaRounding::Up << 2 << AreaRounding::Up << 3;
    }
    void roundingButtonsGiveTheirValues()
    {
        QFETCH(QString, name);
        QFETCH(AreaRounding, startArea);
        QFETCH(int, startLength);
        DocumentOptions start;
        start.RoundArea = startArea;
        start.RoundLength = startLength;
        Shown d(start);
        QRadioButton* b = d.option(name);
        QTEST(b->text(), "caption");
        QVERIFY(!b->isChecked());
        click(b);
        QVERIFY(b->isChecked());
        const DocumentOptions o = d.ok();
        QTEST(o.RoundArea, "roundArea");
        QTEST(o.RoundLength, "roundLength");
    }

    void outOfRangeIsBroughtIntoRange_data()
    {
        QTest::addColumn<QString>("option");
        QTest::addColumn<int>("value"); // the options of a list as their stored numbers
        QTest::addColumn<int>("expected");
        QTest::newRow("owners 12") << "OwnerCount" << 12 << 8;
        QTest::newRow("owners 0") << "OwnerCount" << 0 << 1;
        QTest::newRow("buildings 9") << "BuildCount" << 9 << 8;
        QTest::newRow("buildings -1") << "BuildCount" << -1 << 1;
        QTest::newRow("floors 25") << "BuildFloor3" << 25 << 20;
        QTest::newRow("floors 0") << "BuildFloor3" << 0 << 1;
        QTest::newRow("style 3") << "PaperStyle" << 3 << 2;
        QTest::newRow("style 0") << "PaperStyle" << 0 << 1;
        QTest::newRow("authority 0") << "ConfirmPref" << 0 << 1;
        QTest::newRow("authority 7") << "ConfirmPref" << 7 << 4;
        QTest::newRow("lengths 5") << "RoundLength" << 5 << 3;
        QTest::newRow("areas -1") << "RoundArea" << -1 << 0;
    }
    void outOfRangeIsBroughtIntoRange()
    {
        QFETCH(QString, option);
        QFETCH(int, value);
        DocumentOptions o;
        o.BuildCount = 3;
        setNumber(o, option, value);

        Shown d(o);
        for (QComboBox* list : d.dialog.findChildren<QComboBox*>())
            QVERIFY2(list->currentIndex() >= 0, qPrintable(list->objectName()));
        QVERIFY(
            d.option(QStringLiteral("optConfirm"))->isChecked() != d.option(QStringLiteral("optPlan"))->isChecked());
        QTEST(numberOf(d.ok(), option), "expected");
    }

    void planNoticeDisablesOwnersAndAuthority()
    {
        DocumentOptions o;
        o.OwnerCount = 3;
        o.ConfirmLimit = true;
        o.ConfirmPref = Authority::Osaka;
        Shown d(o);
        QComboBox* owners = d.list(QStringLiteral("cboOwnerCount"));
        QCheckBox* limit = d.box(QStringLiteral("chkConfirmLimit"));
        QCheckBox* first = d.box(QStringLiteral("chkConfirmFirst"));
        const auto authorityEnabled = [&] {
            int enabled = 0;
            for (int k = 0; k < 4; ++k)
                enabled += d.option(QStringLiteral("optPref%1").arg(k))->isEnabled();
            return enabled;
        };
        QVERIFY(owners->isEnabled() && limit->isEnabled());
        QCOMPARE(authorityEnabled(), 4);
        QVERIFY(!first->isEnabled()); // the authority box is ticked

        click(d.option(QStringLiteral("optPlan")));
        QVERIFY(!owners->isEnabled());
        QVERIFY(!limit->isEnabled());
        QCOMPARE(authorityEnabled(), 0);
        QVERIFY(!first->isEnabled());

        click(d.option(QStringLiteral("optConfirm")));
        QVERIFY(owners->isEnabled() && limit->isEnabled());
        QCOMPARE(authorityEnabled(), 4);

        // The values of disabled controls are still applied.
        click(d.option(QStringLiteral("optPlan")));
        const DocumentOptions applied = d.ok();
        QCOMPARE(applied.PaperStyle, DocumentStyle::PlanNotice);
        QCOMPARE(applied.OwnerCount, 3);
        QCOMPARE(applied.ConfirmLimit, true);
        QCOMPARE(applied.ConfirmPref, Authority::Osaka);
    }

    void firstFaceStaysEditableInPlanNotice()
    {
        DocumentOptions o;
        o.PaperStyle = DocumentStyle::PlanNotice;
        Shown d(o);
        QCheckBox* first = d.box(QStringLiteral("chkConfirmFirst"));
        QVERIFY(first->isEnabled());
        click(first);
        QVERIFY(first->isChecked());
        QCOMPARE(d.ok().ConfirmFirst, true);
    }

    void tickingTheAuthorityBoxEnablesTheAuthorities()
    {
        DocumentOptions o;
        o.ConfirmFirst = true;
        Shown d(o);
        QCheckBox* first = d.box(QStringLiteral("chkConfirmFirst"));
        QRadioButton* osaka = d.option(QStringLiteral("optPref1"));
        QVERIFY(first->isEnabled());
        QVERIFY(!osaka->isEnabled());
        click(d.box(QStringLiteral("chkConfirmLimit")));
        QVERIFY(osaka->isEnabled());
        QVERIFY(!first->isEnabled());
        QVERIFY(first->isChecked()); // disabled, not unticked
        click(osaka);
        const DocumentOptions applied = d.ok();
        QCOMPARE(applied.ConfirmLimit, true);
        QCOMPARE(applied.ConfirmPref, Authority::Osaka);
        QCOMPARE(applied.ConfirmFirst, true);
    }

    void authorityChangesOnlyThroughAnEnabledButton_data()
    {
        QTest::addColumn<DocumentStyle>("style");
        QTest::addColumn<bool>("limit");
        QTest::addColumn<Authority>("expected");
        QTest::newRow("確認申請, limited") << DocumentStyle::Confirmation << true << Authority::Kobe;
        QTest::newRow("確認申請, not limited") << DocumentStyle::Confirmation << false << Authority::Osaka;
        QTest::newRow("計画通知, limited") << DocumentStyle::PlanNotice << true << Authority::Osaka;
    }
    void authorityChangesOnlyThroughAnEnabledButton()
    {
        QFETCH(DocumentStyle, style);
        QFETCH(bool, limit);
        DocumentOptions o;
        o.PaperStyle = style;
        o.ConfirmLimit = limit;
        o.ConfirmPref = Authority::Osaka;
        Shown d(o);
        QRadioButton* kobe = d.option(QStringLiteral("optPref3"));
        click(kobe);
        if (!kobe->isEnabled()) {
            QVERIFY(!kobe->isChecked());
            // Even set from code, a disabled button does not choose.
            kobe->setChecked(true);
        }
        QTEST(d.ok().ConfirmPref, "expected");
    }

    void buildingCountEnablesFloorsAndAttachments_data()
    {
        QTest::addColumn<int>("count");
        QTest::newRow("1") << 1;
        QTest::newRow("3") << 3;
        QTest::newRow("8") << 8;
    }
    void buildingCountEnablesFloorsAndAttachments()
    {
        QFETCH(int, count);
        DocumentOptions o;
        o.BuildCount = 5;
        o.setBuildFloor(6, 9);
        o.setAttachPerson(6, true);
        Shown d(o);
        choose(d.list(QStringLiteral("cboBuildCount")), count - 1);
        QCOMPARE(d.list(QStringLiteral("cboBuildCount"))->currentText(), QStringLiteral("%1棟").arg(count));
        for (int n = 1; n <= 8; ++n) {
            QCOMPARE(d.list(QStringLiteral("cboBuild%1").arg(n))->isEnabled(), n <= count);
            if (n >= 2) {
                QCOMPARE(d.tabs()->currentIndex(), 0);
                QCOMPARE(d.box(QStringLiteral("chkAttachPerson%1").arg(n))->isEnabled(), n <= count);
            }
            QVERIFY(d.dialog.findChild<QLabel*>(QStringLiteral("lblBuild%1").arg(n - 1))->isEnabled());
        }
        const DocumentOptions applied = d.ok();
        QCOMPARE(applied.BuildCount, count);
        QCOMPARE(applied.buildFloor(6), 9); // kept while disabled
        QCOMPARE(applied.attachPerson(6), true);
    }

    void threeBuildingsWithTheirFloors()
    {
        Shown d;
        choose(d.list(QStringLiteral("cboBuildCount")), 2);
        choose(d.list(QStringLiteral("cboBuild1")), 6);
        choose(d.list(QStringLiteral("cboBuild2")), 0);
        choose(d.list(QStringLiteral("cboBuild3")), 0);
        QCOMPARE(d.list(QStringLiteral("cboBuild1"))->currentText(), QStringLiteral("7階"));
        QTest::keyClick(&d.dialog, Qt::Key_Tab, Qt::ControlModifier);
        click(d.box(QStringLiteral("chkAttachPerson3")));
        const DocumentOptions applied = d.ok();
        QCOMPARE(applied.BuildCount, 3);
        QCOMPARE(applied.buildFloor(1), 7);
        QCOMPARE(applied.buildFloor(2), 1);
        QCOMPARE(applied.buildFloor(3), 1);
        QCOMPARE(applied.buildFloor(4), 4);
        QCOMPARE(applied.attachPerson(3), true);
        QCOMPARE(applied.attachPerson(2), false);
    }

    void ctrlTabMovesToTheNextTab_data()
    {
        QTest::addColumn<QString>("focus");
        QTest::newRow("on a page") << "cboBuildCount";
        QTest::newRow("on a button") << "btnOK";
        QTest::newRow("on the tab strip") << "qt_tabwidget_tabbar";
    }
    void ctrlTabMovesToTheNextTab()
    {
        QFETCH(QString, focus);
        Shown d;
        QWidget* target = d(focus);
        target->setFocus(Qt::TabFocusReason);
        QCOMPARE(focusName(), focus);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(d.tabs()->currentIndex(), 1);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier);
        QCOMPARE(d.tabs()->currentIndex(), 0); // the first after the last
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Backtab, Qt::ControlModifier | Qt::ShiftModifier);
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, Qt::ControlModifier | Qt::AltModifier);
        QCOMPARE(d.tabs()->currentIndex(), 0);
        QTest::mouseClick(d.tabs()->tabBar(), Qt::LeftButton, Qt::NoModifier, d.tabs()->tabBar()->tabRect(1).center());
        QCOMPARE(d.tabs()->currentIndex(), 1);
        QVERIFY(d.box(QStringLiteral("chkBeforeProcess"))->isVisible());
        QVERIFY(!d.list(QStringLiteral("cboBuildCount"))->isVisible());
    }

    void tabKeyFollowsTheTabIndex()
    {
        DocumentOptions o;
        o.ConfirmLimit = true;
        o.BuildCount = 8;
        Shown d(o);
        // Option buttons of one group take the focus through their chosen one.
        const QStringList expected{QStringLiteral("optConfirm"), QStringLiteral("cboOwnerCount"),
            QStringLiteral("chkConfirmLimit"), QStringLiteral("optPref0"), QStringLiteral("btnCancel"),
            QStringLiteral("btnOK"), QStringLiteral("btnApply"), QStringLiteral("optAreaCeil"),
            QStringLiteral("cboBuild8"), QStringLiteral("cboBuild7"), QStringLiteral("cboBuild6"),
            QStringLiteral("cboBuild5"), QStringLiteral("cboBuild4"), QStringLiteral("cboBuild3"),
            QStringLiteral("cboBuild2"), QStringLiteral("cboBuild1"), QStringLiteral("cboBuildCount"),
            QStringLiteral("optLength3"), QStringLiteral("qt_tabwidget_tabbar"), QStringLiteral("optConfirm")};
        QStringList visited{focusName()};
        for (int i = 1; i < expected.size(); ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab);
            visited << focusName();
        }
        QCOMPARE(visited, expected);
    }

    void noDefaultOrCancelButton()
    {
        Shown d;
        QTest::keyClick(d.box(QStringLiteral("chkConfirmFirst")), Qt::Key_Escape);
        QTest::keyClick(d.box(QStringLiteral("chkConfirmFirst")), Qt::Key_Return);
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.dialog.Result(), QDialog::Rejected);
        // Enter presses the button that has the focus.
        QPushButton* ok = d.button(QStringLiteral("btnOK"));
        ok->setFocus(Qt::TabFocusReason);
        QTest::keyClick(ok, Qt::Key_Return);
        QVERIFY(!d.dialog.isVisible());
        QCOMPARE(d.dialog.Result(), QDialog::Accepted);
    }

    void saveAsDefaultWritesEveryOption()
    {
        const DocumentOptions o = everythingChanged();
        Shown d(o);
        click(d.option(QStringLiteral("optConfirm")));
        click(d.box(QStringLiteral("chkConfirmLimit"))); // off
        click(d.box(QStringLiteral("chkConfirmFirst"))); // off
        click(d.button(QStringLiteral("btnApply")));

        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, QStringLiteral("規定値の変更は次回起動時から有効になります。"));
        QCOMPARE(messages_[0].icon, MessageBox::Icon::Information);
        QCOMPARE(messages_[0].buttons, MessageBox::Buttons::Ok);
        QCOMPARE(messages_[0].title, QStringLiteral("QUENDRA3"));
        QVERIFY(d.dialog.isVisible());
        QCOMPARE(d.dialog.Result(), QDialog::Rejected);

        QSettings ini(settingsDir_.filePath(QStringLiteral("QUENDRA3/QUENDRA3.ini")), QSettings::IniFormat);
        ini.beginGroup(QStringLiteral("Options"));
        QMap<QString, QString> stored;
        for (const QString& key : ini.childKeys())
            stored.insert(key, ini.value(key).toString());
        QMap<QString, QString> expected{
            {QStringLiteral("PaperStyle"), QStringLiteral("1")},
            {QStringLiteral("OwnerCount"), QStringLiteral("8")},
            {QStringLiteral("ConfirmFirst"), QStringLiteral("False")},
            {QStringLiteral("ConfirmLimit"), QStringLiteral("False")},
            {QStringLiteral("ConfirmPref"), QStringLiteral("3")},
            {QStringLiteral("RoundLength"), QStringLiteral("2")},
            {QStringLiteral("RoundArea"), QStringLiteral("2")},
            {QStringLiteral("BuildCount"), QStringLiteral("8")},
            {QStringLiteral("BeforeProcess"), QStringLiteral("True")},
            {QStringLiteral("AfterProcess"), QStringLiteral("True")},
            {QStringLiteral("ChangeOutline"), QStringLiteral("True")},
            {QStringLiteral("AttachConfirm"), QStringLiteral("True")},
            {QStringLiteral("AttachOutline"), QStringLiteral("True")},
        };
        for (int n = 1; n <= 8; ++n) {
            expected.insert(QStringLiteral("BuildFloor%1").arg(n), QString::number(n * 2 + 3));
            expected.insert(
                QStringLiteral("AttachPerson%1").arg(n), n == 1 ? QStringLiteral("False") : QStringLiteral("True"));
        }
        QCOMPARE(expected.size(), 29);
        QCOMPARE(stored, expected);

        // The next start reads them back.
        DocumentOptions next = o;
        next.PaperStyle = DocumentStyle::Confirmation;
        next.ConfirmFirst = false;
        next.ConfirmLimit = false;
        QCOMPARE(LoadOptionDefaults(), next);
    }

    void failedSaveIsReportedAsAnError()
    {
        // The settings folder cannot be created below a plain file.
        QTemporaryDir dir;
        QFile blocker(dir.filePath(QStringLiteral("blocker")));
        QVERIFY(blocker.open(QIODevice::WriteOnly));
        blocker.close();
        Settings::setFolderForTests(blocker.fileName() + QStringLiteral("/sub"));
        Shown d;
        click(d.button(QStringLiteral("btnApply")));
        QCOMPARE(messages_.size(), 1);
        QCOMPARE(messages_[0].text, QStringLiteral("規定値の保存中にエラーが発生しました。"));
        QCOMPARE(messages_[0].icon, MessageBox::Icon::Critical);
        QVERIFY(d.dialog.isVisible());
    }

    void commandCopiesBackOnlyOnOk_data()
    {
        QTest::addColumn<QString>("end");
        QTest::addColumn<bool>("accepted");
        QTest::newRow("OK") << "btnOK" << true;
        QTest::newRow("Cancel") << "btnCancel" << false;
        QTest::newRow("close box") << "" << false;
    }
    void commandCopiesBackOnlyOnOk()
    {
        QFETCH(QString, end);
        QFETCH(bool, accepted);
        DocumentOptions options;
        options.OwnerCount = 2;
        const DocumentOptions before = options;
        const bool result = runWith(options, [&](frmOptions& dialog) {
            QCOMPARE(child<QComboBox>(dialog, QStringLiteral("cboOwnerCount"))->currentIndex(), 1);
            choose(child<QComboBox>(dialog, QStringLiteral("cboBuildCount")), 1);
            click(child<QPushButton>(dialog, QStringLiteral("btnApply")));
            if (end.isEmpty())
                dialog.close();
            else
                click(child<QPushButton>(dialog, end));
        });
        QCOMPARE(result, accepted);
        QCOMPARE(options.BuildCount, accepted ? 2 : 1);
        QCOMPARE(options == before, !accepted);
        QCOMPARE(LoadOptionDefaults().BuildCount, 2); // the defaults were written all the same
    }

    void okWithoutChangesChangesNothing()
    {
        DocumentOptions options = everythingChanged();
        const DocumentOptions before = options;
        QVERIFY(
            runWith(options, [](frmOptions& dialog) { click(child<QPushButton>(dialog, QStringLiteral("btnOK"))); }));
        QCOMPARE(options, before);
    }

    // In the platform's face and in the program's own, whose Japanese
    // captions run wider.
    void everyCaptionHasRoom_data()
    {
        QTest::addColumn<int>("tab");
        QTest::addColumn<bool>("programFont");
        QTest::newRow("書式") << 0 << false;
        QTest::newRow("別紙") << 1 << false;
        QTest::newRow("書式, program font") << 0 << true;
        QTest::newRow("別紙, program font") << 1 << true;
    }
    void everyCaptionHasRoom()
    {
        QFETCH(int, tab);
        QFETCH(bool, programFont);
        const QFont platformFont = QApplication::font();
        const auto restoreFont = qScopeGuard([&] { QApplication::setFont(platformFont); });
        if (programFont)
            QApplication::setFont(ProgramFont());
        DocumentOptions o; // as many controls enabled as can be
        o.ConfirmLimit = true;
        o.BuildCount = 3;
        o.setBuildFloor(1, 7);
        o.setBuildFloor(2, 1);
        o.setBuildFloor(3, 1);
        o.setAttachPerson(3, true);
        o.AttachConfirm = true;
        Shown d(o);
        QCOMPARE(d.dialog.windowTitle(), QStringLiteral("書式設定"));
        QCOMPARE(d.tabs()->tabText(0), QStringLiteral("書式"));
        QCOMPARE(d.tabs()->tabText(1), QStringLiteral("別紙"));
        d.tabs()->setCurrentIndex(tab);
        const QWidget* page = d.tabs()->widget(tab);
        QList<QWidget*> controls;
        for (QWidget* w : page->findChildren<QWidget*>())
            if (w->isVisible()
                && (qobject_cast<QAbstractButton*>(w) || qobject_cast<QLabel*>(w) || qobject_cast<QComboBox*>(w)
                    || qobject_cast<QGroupBox*>(w)))
                controls << w;
        // Where a caption is drawn: its natural width, one text line high at
        // the control's middle; a list uses its whole box.
        const auto captionRect = [](const QWidget* w) {
            if (qobject_cast<const QComboBox*>(w) || qobject_cast<const QGroupBox*>(w))
                return w->geometry();
            const int line = w->fontMetrics().height();
            const QRect g = w->geometry();
            return QRect(g.x(), g.center().y() - line / 2, w->sizeHint().width(), line);
        };
        for (QWidget* w : controls) {
            const QString name = w->objectName();
            QVERIFY2(w->width() >= w->sizeHint().width() || qobject_cast<QGroupBox*>(w), qPrintable(name));
            QVERIFY2(QRect(QPoint(), w->parentWidget()->size()).contains(captionRect(w)), qPrintable(name));
            for (QWidget* other : controls) {
                if (other != w && other->parentWidget() == w->parentWidget())
                    QVERIFY2(!captionRect(w).intersects(captionRect(other)),
                        qPrintable(name + QLatin1Char('/') + other->objectName()));
            }
        }
        // A picture of each tab for a look by eye.
        const QString grabDir = qEnvironmentVariable("Q3_GRAB_DIR");
        if (!grabDir.isEmpty())
            d.dialog.grab().save(QStringLiteral("%1/frmOptions-tab%2%3.png")
                                     .arg(grabDir)
                                     .arg(tab + 1)
                                     .arg(programFont ? QStringLiteral("-program") : QString()));
    }
};

QTEST_MAIN(TestFrmOptions)
#include "tst_frmoptions.moc"
