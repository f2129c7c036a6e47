#include "fields/ui/ButtonActions.h"

#include "commands/DialogPaths.h"
#include "fields/ButtonRules.h"
#include "fields/FieldNames.h"
#include "fields/ui/CommandButtonEx.h"
#include "fields/ui/ControlRoutines.h"
#include "fields/ui/DialogRoutines.h"
#include "fields/ui/FieldContext.h"
#include "fields/ui/FieldPage.h"
#include "masters/MasterTable.h"
#include "masters/ui/frmMasterEdit.h"
#include "platform/Codec932.h"
#include "platform/ui/FileDialogs.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QComboBox>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPushButton>

namespace q3 {

namespace {

// The controls of the field page that holds w; null when none does.
const PageControls* pageOf(const QWidget* w)
{
    return FieldPage::controlsOf(FieldPage::holding(w));
}

// The controls among which a button finds its fields, in layout order.
QList<QWidget*> controlsOf(const QPushButton* button)
{
    QList<QWidget*> widgets;
    if (const PageControls* page = pageOf(button)) {
        for (const PageControl& c : *page)
            widgets.append(c.widget);
    } else if (const QWidget* parent = button->parentWidget()) {
        widgets = parent->findChildren<QWidget*>();
    }
    return widgets;
}

QWidget* controlNamed(const QPushButton* button, const QString& name)
{
    if (name.isEmpty())
        return nullptr;
    if (const PageControls* page = pageOf(button))
        return (*page)[name];
    const QWidget* parent = button->parentWidget();
    return parent ? parent->findChild<QWidget*>(name) : nullptr;
}

QString fieldIdOf(const QPushButton* button)
{
    return button->objectName().mid(3);
}

QWidget* window(const QPushButton* button)
{
    return button ? button->window() : nullptr;
}

void pickParty(const QPushButton* button, const ButtonRule& rule, const FieldContext& context)
{
    QWidget* name = ResolveButtonField(button, rule.fields[0]);
    QList<PickTarget> targets;
    const qsizetype count = PartyPickerItems(rule.list).size();
    for (qsizetype i = 0; i < count; ++i)
        targets.append(PickTarget{ResolveButtonField(button, rule.fields[size_t(i + 1)]), nullptr});
    ChooseParty(rule.list, name, targets, nullptr, context.scroll);
}

void pickRootParty(const QPushButton* button, const ButtonRule& rule, const FieldContext& context)
{
    QWidget* name = ResolveButtonField(button, rule.fields[0]);
    const QList<int> items = PartyPickerItems(rule.list);
    QList<QString> values(items.size());
    QList<PickTarget> targets;
    QWidget* office = nullptr;
    qsizetype officeSlot = -1;
    for (qsizetype i = 0; i < items.size(); ++i) {
        QWidget* control = ResolveButtonField(button, rule.fields[size_t(i + 1)]);
        if (items.at(i) == 2) {
            office = control;
            officeSlot = i;
        }
        targets.append(PickTarget{control, &values[i]});
    }
    QString nameText;
    if (!ChooseParty(rule.list, name, targets, &nameText, context.scroll))
        return;
    const QString officeText = office ? ControlText(office) : officeSlot >= 0 ? values.at(officeSlot) : QString();
    for (const FanOutCopy& copy : FanOutCopies(QStringView(rule.key))) {
        QString value;
        if (copy.item == PartyItem::Name) {
            value = nameText;
        } else if (copy.item == PartyItem::Office) {
            value = officeText;
        } else {
            const qsizetype slot = items.indexOf(MasterTextIndex(copy.item));
            if (slot < 0)
                continue;
            value = values.at(slot);
        }
        context.writeField(QString::fromUtf16(copy.id), FieldValue::text(value));
    }
}

void addToMaster(const QPushButton* button, const ButtonRule& rule, const FieldContext& context)
{
    QWidget* parent = window(button);
    // A master that failed to load takes no record: say why before anything is typed.
    if (const QString refusal = MasterWriteRefusal(); !refusal.isEmpty()) {
        MessageBox::error(parent, QStringLiteral("マスターデータを保存できませんでした。\r\n") + refusal);
        return;
    }
    frmMasterEdit editor(parent, context.scroll);
    for (int i = 0; i < MasterRecord::FlagCount; ++i) {
        if (rule.flags & (1u << i))
            editor.turnOnFlag(i);
    }
    for (int i = 0; i < MasterRecord::TextCount; ++i) {
        const FieldRef& ref = rule.fields[size_t(i)];
        if (ref.kind == FieldRef::Empty) {
            editor.setFieldText(i, QString());
        } else if (ref.kind != FieldRef::None) {
            if (const QWidget* field = ResolveButtonField(button, ref))
                editor.setFieldText(i, ControlText(field));
        }
    }
    PickDialogs::run(editor);
    if (editor.Result() != QDialog::Accepted)
        return;
    const MasterRecord record = editor.record();
    const QList<MasterRecord> before = MasterTable();
    if (RegistMaster(-1, record) <= 0) {
        QString entry;
        QString badChar;
        for (int i = 0; i < MasterRecord::TextCount; ++i) {
            if (!Cp932::normalizeEntry(record.text(i), &entry, &badChar)) {
                MessageBox::error(
                    parent, QStringLiteral("文字 \"%1\" はマスターデータに登録できません。").arg(badChar));
                break;
            }
        }
        return;
    }
    QString error;
    if (!SaveMaster(QString(), &error)) {
        // The table mirrors its file: what could not be saved is not kept.
        MasterTable() = before;
        MessageBox::error(parent, QStringLiteral("マスターデータを保存できませんでした。\r\n") + error);
        return;
    }
    MessageBox::show(
        parent, QStringLiteral("マスターに追加しました。"), MessageBox::Buttons::Ok, MessageBox::Icon::Information);
}

// The file types of the picture-file dialog.
QList<FileType> PictureFileFilter()
{
    return {
        {QStringLiteral("画像ファイル"), {QStringLiteral("*.bmp"), QStringLiteral("*.jpg"), QStringLiteral("*.gif")}},
        {QStringLiteral("ビットマップファイル(*.bmp)"), {QStringLiteral("*.bmp")}},
        {QStringLiteral("JPEGファイル(*.jpg)"), {QStringLiteral("*.jpg")}},
        {QStringLiteral("GIFファイル(*.gif)"), {QStringLiteral("*.gif")}}};
}

void choosePictureFile(QWidget* field)
{
    if (!field)
        return;
    OpenFileDialog dialog;
    dialog.setInitialDirectory(GetImgLoadDialogPath());
    dialog.setFilter(PictureFileFilter());
    if (dialog.ShowDialog(nullptr) != QDialog::Accepted)
        return;
    SetImgLoadDialogPath(GetFolderOfPath(dialog.FileName()));
    SetControlText(field, dialog.FileName());
}

void computePeriod(const QPushButton* button, const ButtonRule& rule)
{
    QList<QString> texts;
    for (size_t i = 0; i < 6; ++i) {
        const QWidget* field = ResolveButtonField(button, rule.fields[i]);
        if (!field)
            return;
        texts.append(ControlText(field));
    }
    int years = 0;
    int months = 0;
    if (!ConstructionPeriod(texts, &years, &months))
        return;
    SetControlText(ResolveButtonField(button, rule.fields[7]), QString::number(months));
    SetControlText(ResolveButtonField(button, rule.fields[6]), QString::number(years));
}

void runAction(QPushButton* button, const ButtonRule& rule, const FieldContext& context)
{
    const auto field = [&](size_t i) { return ResolveButtonField(button, rule.fields[i]); };
    switch (rule.action) {
    case ButtonAction::ChooseFromTable:
        ChooseFromTable(field(0));
        break;
    case ButtonAction::ChooseBuildingUse:
        ChooseBuildingUse(field(0));
        break;
    case ButtonAction::ChooseDate: {
        QWidget* year = field(0);
        QWidget* month = field(1);
        QWidget* day = field(2);
        ChooseDate(year, month, day);
        break;
    }
    case ButtonAction::ChooseKubun:
    case ButtonAction::ChooseSyuyoto3:
    case ButtonAction::ChooseSyuyoto4: {
        QWidget* code = field(0);
        QWidget* name = field(1);
        if (rule.action == ButtonAction::ChooseKubun)
            ChooseKubun(code, name);
        else if (rule.action == ButtonAction::ChooseSyuyoto3)
            ChooseSyuyoto3(code, name);
        else
            ChooseSyuyoto4(code, name);
        break;
    }
    case ButtonAction::ChoosePicture:
        choosePictureFile(field(0));
        break;
    case ButtonAction::ComputePeriod:
        computePeriod(button, rule);
        break;
    case ButtonAction::PickParty:
        pickParty(button, rule, context);
        break;
    case ButtonAction::PickRootParty:
        pickRootParty(button, rule, context);
        break;
    case ButtonAction::AddToMaster:
        addToMaster(button, rule, context);
        break;
    }
}

} // namespace

QWidget* ResolveButtonField(const QPushButton* button, const FieldRef& ref)
{
    if (!button)
        return nullptr;
    const auto tabField = [&](int k) {
        bool ok = false;
        const int tab = button->property("tabIndex").toInt(&ok);
        return ok ? FindNameByTabIndex(controlsOf(button), tab + k) : QString();
    };
    switch (ref.kind) {
    case FieldRef::None:
    case FieldRef::Empty:
        return nullptr;
    case FieldRef::Id:
        return controlNamed(button, RelativeFieldName(fieldIdOf(button), ref.k));
    case FieldRef::Tab:
        return controlNamed(button, tabField(ref.tab));
    case FieldRef::TabThenId: {
        const QString x = tabField(ref.tab);
        return x.isEmpty() ? nullptr : controlNamed(button, RelativeFieldName(x, ref.k));
    }
    case FieldRef::Fixed:
        return controlNamed(button, QString::fromUtf16(ref.id));
    }
    return nullptr;
}

void RunButtonAction(QPushButton* button, const FieldContext& context)
{
    if (!button)
        return;
    const ButtonRule* rule = FindButtonRule(button->property("Tag").toString(), button->text());
    if (!rule)
        return;
    // The page may go while a dialog is open; the button is then not touched.
    const QPointer<QPushButton> guard(button);
    runAction(button, *rule, context);
    const bool closedWithReturn = PickDialogs::takeClosedWithReturn();
    if (!guard || rule->after == AfterAction::Nothing)
        return;
    button->setFocus(Qt::OtherFocusReason);
    if (rule->after == AfterAction::FocusButtonThenEnter && closedWithReturn) {
        // One Tab to the focused button, handled after this click: the focus
        // moves on in tab order.
        QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyPress, Qt::Key_Tab, Qt::NoModifier));
        QCoreApplication::postEvent(button, new QKeyEvent(QEvent::KeyRelease, Qt::Key_Tab, Qt::NoModifier));
    }
}

bool ConstructionPeriod(const QList<QString>& texts, int* years, int* months)
{
    if (texts.size() < 6)
        return false;
    int v[6] = {};
    for (int i = 0; i < 6; ++i) {
        bool ok = false;
        v[i] = texts.at(i).toInt(&ok);
        if (texts.at(i).isEmpty() || !ok)
            return false;
    }
    // Months and days outside their ranges carry over into the next ones.
    const auto dateOf = [](int eraYear, int month, int day) {
        return QDate(eraYear + ReiwaOffset, 1, 1).addMonths(month - 1).addDays(day - 1);
    };
    QDate start = dateOf(v[0], v[1], v[2]);
    QDate end = dateOf(v[3], v[4], v[5]);
    if (!start.isValid() || !end.isValid())
        return false;
    if (end < start)
        std::swap(start, end);
    const int n = (end.year() * 12 + end.month()) - (start.year() * 12 + start.month());
    *years = n / 12;
    *months = n % 12;
    return true;
}

} // namespace q3
