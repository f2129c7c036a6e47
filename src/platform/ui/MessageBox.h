#pragma once

#include <QString>

#include <functional>

class QWidget;

namespace q3 {

// The system message box of the program. A message whose caller names no title
// shows the application title "QUENDRA3".
namespace MessageBox {

enum class Icon { None, Information, Warning, Critical, Question };
enum class Buttons { Ok, OkCancel, YesNo, YesNoCancel };
enum class Answer { Ok, Cancel, Yes, No };

struct Request {
    QString text;
    QString title;
    Buttons buttons = Buttons::Ok;
    Icon icon = Icon::None;
    Answer defaultAnswer = Answer::Ok;
};

Answer show(QWidget* parent, const Request& request);

// Shorthands.
Answer show(QWidget* parent, const QString& text, Buttons buttons = Buttons::Ok, Icon icon = Icon::None,
            const QString& title = QString());
void error(QWidget* parent, const QString& text, const QString& title = QString());

QString applicationTitle();

// Tests: answer every message box with this function instead of showing it.
using Responder = std::function<Answer(const Request&)>;
void setResponderForTests(Responder responder);

} // namespace MessageBox
} // namespace q3
