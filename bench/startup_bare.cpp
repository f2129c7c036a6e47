// The yardsticks of the start-up benchmark: a bare Qt program whose main window
// shows one Japanese label and a status bar in the program's CJK font, at the
// size given in twips on its command line (converted at the screen's dpi and
// kept within the screen, as quendra3 places its window), and writes "shown"
// and ends once the window has been painted in full, as quendra3 does when
// QUENDRA3_QUIT_WHEN_SHOWN is set. Both programs pay for loading the font.
//
// Given a window written by the benchmark (startup_bare WIDTH HEIGHT FILE), it
// shows that window instead, every widget as the plain Qt widget of its kind
// with its place, text, icon, palette and font: the floor of quendra3's start.
#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFile>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QLabel>
#include <QLineEdit>
#include <QMainWindow>
#include <QMenuBar>
#include <QPushButton>
#include <QRadioButton>
#include <QScreen>
#include <QScrollBar>
#include <QSizeGrip>
#include <QStatusBar>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdio>
#include <memory>

namespace {

// The same watch as quendra3's: a call queued at the window's first paint runs
// once the window and its children are painted and flushed.
class QuitAfterFirstFullPaint : public QObject {
public:
    explicit QuitAfterFirstFullPaint(QWidget* window) { window->installEventFilter(this); }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QMetaObject::invokeMethod(
                this,
                [] {
                    std::fputs("shown\n", stdout);
                    std::fflush(stdout);
                    QCoreApplication::quit();
                },
                Qt::QueuedConnection);
        }
        return false;
    }
};

QTreeWidgetItem* item(const QJsonObject& o, QTreeWidget* tree, QTreeWidgetItem* parent)
{
    auto* i = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    i->setText(0, o[QStringLiteral("text")].toString());
    if (const QString icon = o[QStringLiteral("icon")].toString(); !icon.isEmpty())
        i->setIcon(0, QIcon(icon));
    for (const QJsonValue child : o[QStringLiteral("items")].toArray())
        item(child.toObject(), tree, i);
    i->setExpanded(o[QStringLiteral("expanded")].toBool());
    if (o[QStringLiteral("current")].toBool())
        tree->setCurrentItem(i);
    return i;
}

// A widget written by the benchmark, and its children.
QWidget* build(const QJsonObject& o, QWidget* parent)
{
    const auto value = [&o](const char* key) { return o[QLatin1String(key)]; };
    const QString kind = value("kind").toString();
    const QString text = value("text").toString();
    QWidget* w = nullptr;
    if (kind == QLatin1String("label")) {
        auto* label = new QLabel(text, parent);
        label->setAlignment(Qt::Alignment(value("align").toInt()));
        label->setWordWrap(value("wrap").toBool());
        w = label;
    } else if (kind == QLatin1String("edit")) {
        auto* edit = new QLineEdit(text, parent);
        edit->setAlignment(Qt::Alignment(value("align").toInt()));
        edit->setFrame(value("hasFrame").toBool());
        edit->setReadOnly(value("readOnly").toBool());
        w = edit;
    } else if (kind == QLatin1String("combo")) {
        auto* combo = new QComboBox(parent);
        combo->setEditable(value("editable").toBool());
        if (combo->isEditable())
            combo->setEditText(text);
        else
            combo->addItem(text);
        w = combo;
    } else if (kind == QLatin1String("tool")) {
        auto* tool = new QToolButton(parent);
        tool->setIcon(QIcon(value("icon").toString()));
        tool->setIconSize(QSize(value("iconSize").toInt(), value("iconSize").toInt()));
        tool->setAutoRaise(value("autoRaise").toBool());
        w = tool;
    } else if (kind == QLatin1String("push") || kind == QLatin1String("check") || kind == QLatin1String("radio")) {
        QAbstractButton* button = kind == QLatin1String("push")
            ? static_cast<QAbstractButton*>(new QPushButton(text, parent))
            : kind == QLatin1String("check") ? static_cast<QAbstractButton*>(new QCheckBox(text, parent))
                                             : new QRadioButton(text, parent);
        button->setChecked(value("checked").toBool());
        w = button;
    } else if (kind == QLatin1String("scrollbar")) {
        auto* bar = new QScrollBar(Qt::Orientation(value("orientation").toInt()), parent);
        bar->setRange(value("min").toInt(), value("max").toInt());
        bar->setPageStep(value("page").toInt());
        bar->setValue(value("value").toInt());
        w = bar;
    } else if (kind == QLatin1String("grip")) {
        w = new QSizeGrip(parent);
    } else if (kind == QLatin1String("tree")) {
        auto* tree = new QTreeWidget(parent);
        tree->setHeaderHidden(value("headerHidden").toBool());
        tree->setIndentation(value("indentation").toInt());
        tree->setRootIsDecorated(value("rootDecorated").toBool());
        for (const QJsonValue i : value("items").toArray())
            item(i.toObject(), tree, nullptr);
        w = tree;
    } else if (kind == QLatin1String("menubar")) {
        auto* bar = new QMenuBar(parent);
        for (const QJsonValue title : value("menus").toArray())
            bar->addMenu(title.toString());
        w = bar;
    } else if (kind == QLatin1String("statusbar")) {
        auto* bar = new QStatusBar(parent);
        bar->setSizeGripEnabled(false); // the grip is a child of its own
        w = bar;
    } else {
        w = new QWidget(parent);
    }
    if (auto* frame = qobject_cast<QFrame*>(w); frame && o.contains(QLatin1String("frame")))
        frame->setFrameStyle(value("frame").toInt());
    if (o.contains(QLatin1String("fill"))) {
        w->setBackgroundRole(QPalette::ColorRole(value("fill").toInt()));
        w->setAutoFillBackground(true);
    }
    if (o.contains(QLatin1String("palette"))) {
        QPalette p = w->palette();
        const QJsonObject colors = value("palette").toObject();
        for (auto c = colors.begin(); c != colors.end(); ++c)
            p.setColor(QPalette::ColorRole(c.key().toInt()), QColor(c.value().toString()));
        w->setPalette(p);
    }
    w->setEnabled(!value("disabled").toBool());
    if (value("focus").toBool())
        w->setFocus();
    if (o.contains(QLatin1String("font"))) {
        QFont font;
        font.fromString(value("font").toString());
        w->setFont(font);
    }
    w->setGeometry(value("x").toInt(), value("y").toInt(), value("w").toInt(), value("h").toInt());
    for (const QJsonValue child : value("children").toArray())
        build(child.toObject(), w);
    return w;
}

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    const QStringList arguments = QApplication::arguments();
    if (arguments.size() >= 4) {
        QFile file(arguments.at(3));
        if (!file.open(QIODevice::ReadOnly))
            return 1;
        const QJsonObject window = QJsonDocument::fromJson(file.readAll()).object();
        QFont font;
        font.fromString(window[QStringLiteral("appFont")].toString());
        QApplication::setFont(font);
        const std::unique_ptr<QWidget> w(build(window, nullptr));
        const QuitAfterFirstFullPaint quitter(w.get());
        w->show();
        return app.exec();
    }
    QFont font = QApplication::font();
    font.setFamilies({QStringLiteral("Noto Sans CJK JP"), QStringLiteral("IPAexGothic")});
    QApplication::setFont(font);
    QMainWindow w;
    w.setCentralWidget(new QLabel(QStringLiteral("建築確認申請書")));
    w.statusBar()->showMessage(QStringLiteral("準備完了"));
    QSize size(740, 460);
    if (arguments.size() >= 3) {
        const double twipsPerPixelX = 1440.0 / w.logicalDpiX();
        const double twipsPerPixelY = 1440.0 / w.logicalDpiY();
        size = QSize(
            qRound(arguments.at(1).toDouble() / twipsPerPixelX), qRound(arguments.at(2).toDouble() / twipsPerPixelY));
    }
    if (const QScreen* screen = QGuiApplication::primaryScreen())
        size = size.boundedTo(screen->availableGeometry().size());
    w.resize(size);
    const QuitAfterFirstFullPaint quitter(&w);
    w.show();
    return app.exec();
}
