#include "Probe.h"

#include <QApplication>

#include <cstdio>
#include <vector>

namespace q3::probe {
namespace {

std::vector<Command>& commands()
{
    static std::vector<Command> c;
    return c;
}

} // namespace

Registrar::Registrar(const Command& command)
{
    commands().push_back(command);
}

QString escape(const QString& value)
{
    QString out;
    out.reserve(value.size());
    for (const QChar ch : value) {
        switch (ch.unicode()) {
        case '\\':
            out += QLatin1String("\\\\");
            break;
        case '\t':
            out += QLatin1String("\\t");
            break;
        case '\r':
            out += QLatin1String("\\r");
            break;
        case '\n':
            out += QLatin1String("\\n");
            break;
        default:
            out += ch;
        }
    }
    return out;
}

QString tsv(const QStringList& cells)
{
    QStringList escaped;
    escaped.reserve(cells.size());
    for (const QString& c : cells)
        escaped << escape(c);
    return escaped.join(QLatin1Char('\t'));
}

} // namespace q3::probe

int main(int argc, char* argv[])
{
    // Widgets may be rendered off screen (show); no window is ever shown.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    QTextStream out(stdout);
    QTextStream err(stderr);
    out.setEncoding(QStringConverter::Utf8);
    err.setEncoding(QStringConverter::Utf8);

    QStringList args = app.arguments().mid(1);
    if (!args.isEmpty()) {
        const QString name = args.takeFirst();
        for (const auto& c : q3::probe::commands()) {
            if (name == QLatin1String(c.name)) {
                const int rc = c.run(args, out, err);
                out.flush();
                err.flush();
                return rc;
            }
        }
        err << "q3probe: unknown command " << name << "\n";
    }
    err << "usage: q3probe COMMAND ...\n";
    for (const auto& c : q3::probe::commands())
        err << "  q3probe " << c.name << " " << c.usage << "\n";
    return 2;
}
