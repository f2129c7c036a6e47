#include "platform/ui/MessageBox.h"

#include <QMessageBox>

namespace q3::MessageBox {
namespace {

Responder& responder()
{
    static Responder r;
    return r;
}

QMessageBox::StandardButton toStandard(Answer a)
{
    switch (a) {
    case Answer::Ok:
        return QMessageBox::Ok;
    case Answer::Cancel:
        return QMessageBox::Cancel;
    case Answer::Yes:
        return QMessageBox::Yes;
    case Answer::No:
        return QMessageBox::No;
    }
    return QMessageBox::Ok;
}

} // namespace

QString applicationTitle()
{
    return QStringLiteral("QUENDRA3");
}

void setResponderForTests(Responder r)
{
    responder() = std::move(r);
}

Answer show(QWidget* parent, const Request& in)
{
    Request request = in;
    if (request.title.isEmpty())
        request.title = applicationTitle();
    if (responder())
        return responder()(request);

    QMessageBox box(parent);
    box.setWindowTitle(request.title);
    // Messages join their lines with CR LF; the box breaks lines at LF.
    QString text = request.text;
    text.replace(QLatin1String("\r\n"), QLatin1String("\n"));
    box.setText(text);
    switch (request.icon) {
    case Icon::None:
        box.setIcon(QMessageBox::NoIcon);
        break;
    case Icon::Information:
        box.setIcon(QMessageBox::Information);
        break;
    case Icon::Warning:
        box.setIcon(QMessageBox::Warning);
        break;
    case Icon::Critical:
        box.setIcon(QMessageBox::Critical);
        break;
    case Icon::Question:
        box.setIcon(QMessageBox::Question);
        break;
    }
    QMessageBox::StandardButtons buttons;
    switch (request.buttons) {
    case Buttons::Ok:
        buttons = QMessageBox::Ok;
        break;
    case Buttons::OkCancel:
        buttons = QMessageBox::Ok | QMessageBox::Cancel;
        break;
    case Buttons::YesNo:
        buttons = QMessageBox::Yes | QMessageBox::No;
        break;
    case Buttons::YesNoCancel:
        buttons = QMessageBox::Yes | QMessageBox::No | QMessageBox::Cancel;
        break;
    }
    box.setStandardButtons(buttons);
    if (buttons.testFlag(toStandard(request.defaultAnswer)))
        box.setDefaultButton(toStandard(request.defaultAnswer));
    switch (box.exec()) {
    case QMessageBox::Yes:
        return Answer::Yes;
    case QMessageBox::No:
        return Answer::No;
    case QMessageBox::Cancel:
        return Answer::Cancel;
    default:
        // Closing a box that has a Cancel button counts as Cancel.
        return buttons.testFlag(QMessageBox::Cancel) ? Answer::Cancel : Answer::Ok;
    }
}

Answer show(QWidget* parent, const QString& text, Buttons buttons, Icon icon, const QString& title)
{
    Request r;
    r.text = text;
    r.title = title;
    r.buttons = buttons;
    r.icon = icon;
    r.defaultAnswer = (buttons == Buttons::YesNo || buttons == Buttons::YesNoCancel) ? Answer::Yes : Answer::Ok;
    return show(parent, r);
}

void error(QWidget* parent, const QString& text, const QString& title)
{
    show(parent, text, Buttons::Ok, Icon::Critical, title);
}

} // namespace q3::MessageBox
