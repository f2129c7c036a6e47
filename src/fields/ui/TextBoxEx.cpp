#include "fields/ui/TextBoxEx.h"

#include "fields/NumberFormat.h"
#include "fields/ui/FieldContext.h"

#include <QFile>
#include <QFileInfo>
#include <QImageReader>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QPixmap>

#include <filesystem>
#include <system_error>

namespace q3 {

namespace {

bool isCalcTag(const QString& tag)
{
    return tag.startsWith(QLatin1String("calc"));
}

bool typableInNumber(QChar ch, bool point)
{
    return (ch >= QLatin1Char('0') && ch <= QLatin1Char('9')) || ch == QLatin1Char('\b')
        || (point && ch == QLatin1Char('.'));
}

// Whether a key reaches a numeric box. Keys that type nothing (arrows, Home,
// Delete) and the keys of the page (Enter, Tab) pass; the copy, cut and paste
// shortcuts do not, nor does any character other than a digit, Backspace and,
// where the format has one, ".".
bool passesNumericFilter(const QKeyEvent* key, bool point)
{
    switch (key->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_Tab:
    case Qt::Key_Backtab:
    case Qt::Key_Backspace:
    case Qt::Key_Delete:
    case Qt::Key_Escape:
        return true;
    default:
        break;
    }
    if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::Cut) || key->matches(QKeySequence::Paste))
        return false;
    const QString text = key->text();
    for (const QChar ch : text) {
        if (!typableInNumber(ch, point))
            return false;
    }
    return true;
}

QString numericPart(const QString& text, bool point)
{
    QString kept;
    for (const QChar ch : text) {
        if (typableInNumber(ch, point) && ch != QLatin1Char('\b'))
            kept += ch;
    }
    return kept;
}

} // namespace

TextBoxEx::TextBoxEx(QObject* parent)
    : FieldWrapper(parent)
{
}

TextBoxEx::~TextBoxEx() = default;

bool TextBoxEx::accepts(const QWidget* c) const
{
    return qobject_cast<const QLineEdit*>(c);
}

void TextBoxEx::bind(QWidget* c)
{
    auto* box = static_cast<QLineEdit*>(c);
    guardEntry(box, layout().maxLength, [this, box](const QString& text) { Change(box, text); });
}

QVariant TextBoxEx::value() const
{
    const auto* box = static_cast<const QLineEdit*>(control());
    return box ? QVariant(box->text()) : QVariant();
}

bool TextBoxEx::setValue(const QVariant& value)
{
    auto* box = static_cast<QLineEdit*>(control());
    const QString text = value.toString();
    if (box && box->text() != text)
        box->setText(text);
    return true;
}

void TextBoxEx::load(const FieldValue* stored)
{
    // A text longer than its box shows from its beginning.
    auto* box = static_cast<QLineEdit*>(control());
    const QString text = stored ? stored->toText() : QString();
    if (box && box->text() != text) {
        box->setText(text);
        box->setCursorPosition(0);
    }
}

bool TextBoxEx::isNumeric() const
{
    return IsNumericFormat(layout().dataFormat.type);
}

bool TextBoxEx::controlEvent(QWidget* c, QEvent* event)
{
    auto* box = static_cast<QLineEdit*>(c);
    const QEvent::Type type = event->type();
    if ((type != QEvent::KeyPress && type != QEvent::InputMethod) || !isNumeric())
        return false;
    const bool point = FormatTakesPoint(layout().dataFormat.text);
    if (type == QEvent::KeyPress)
        return !passesNumericFilter(static_cast<QKeyEvent*>(event), point);
    // A commit passes only its digits (and points), as if typed one by one.
    auto* ime = static_cast<QInputMethodEvent*>(event);
    const QString kept = numericPart(ime->commitString(), point);
    if (kept == ime->commitString())
        return false;
    QInputMethodEvent filtered(ime->preeditString(), ime->attributes());
    filtered.setCommitString(kept, ime->replacementStart(), ime->replacementLength());
    QCoreApplication::sendEvent(box, &filtered);
    return true;
}

void TextBoxEx::FinishEntry(QWidget* c)
{
    if (auto* box = qobject_cast<QLineEdit*>(c))
        Validate(box);
}

void TextBoxEx::Change(QLineEdit* box, const QString& text)
{
    const FieldContext& fields = context();
    fields.report(box, FieldValue::text(text));
    const QString& tag = layout().tag;
    if (isCalcTag(tag) && !box->isEnabled()) {
        if (fields.derivedFieldChain)
            fields.derivedFieldChain(box, fields);
        return;
    }
    if (tag == QLatin1String("PICTURE"))
        ShowPicture(box, text);
}

void TextBoxEx::Validate(QLineEdit* box)
{
    // Without a document there are no options to round by.
    const FieldContext& fields = context();
    const std::optional<RoundingOptions> rounding = fields.rounding();
    if (!rounding)
        return;
    Recalc(box, layout().dataFormat, rounding->roundLength, rounding->roundArea);
    if (isCalcTag(layout().tag) && fields.calculation)
        fields.calculation(box, fields);
}

QString TextBoxEx::Recalc(QLineEdit* c, const DataFormat& format, int fRoundLength, AreaRounding fRoundArea)
{
    if (!c)
        return QString();
    const QString text = c->text();
    const QString formatted = RecalcText(c->objectName(), text, format.type, format.text, fRoundLength, fRoundArea);
    if (formatted != text)
        c->setText(formatted);
    return c->text();
}

TextBoxEx::Picture TextBoxEx::ReadPicture(const QString& path)
{
    if (path.isEmpty())
        return {};
    // Devices, pipes and folders are never opened.
    std::error_code error;
    const auto status = std::filesystem::status(std::filesystem::path(QFile::encodeName(path).toStdString()), error);
    if (!std::filesystem::exists(status))
        return {QImage(), QStringLiteral("ファイルが見つかりません")};
    if (!std::filesystem::is_regular_file(status))
        return {QImage(), QStringLiteral("通常のファイルではありません")};
    QImageReader reader(path);
    reader.setDecideFormatFromContent(true);
    // The size from the file's header, asked before the read, which may leave
    // the reader unable to tell it.
    const QSize size = reader.size();
    const QImage image = reader.read();
    if (!image.isNull() && image.width() > 0 && image.height() > 0)
        return {image, QString()};
    // The reader refuses a picture whose pixels, four bytes each, would pass
    // its allocation limit (in megabytes; 0 for none).
    const qint64 limit = qint64(QImageReader::allocationLimit()) * 1024 * 1024;
    if (size.isValid() && limit > 0 && qint64(size.width()) * size.height() * 4 > limit)
        return {QImage(), QStringLiteral("画像が大きすぎます（%1×%2 ピクセル）").arg(size.width()).arg(size.height())};
    switch (reader.error()) {
    case QImageReader::UnsupportedFormatError:
        return {QImage(), QStringLiteral("画像の形式に対応していません")};
    case QImageReader::InvalidDataError:
        return {QImage(), QStringLiteral("画像のデータが壊れているか、途中で切れています")};
    case QImageReader::FileNotFoundError:
        return {QImage(), QStringLiteral("ファイルが見つかりません")};
    default:
        return {QImage(), QStringLiteral("ファイルを読み込めません")};
    }
}

void TextBoxEx::ShowPicture(QLineEdit* box, const QString& path)
{
    QWidget* page = box->parentWidget();
    const QString id = box->objectName();
    if (!page || id.isEmpty())
        return;
    auto* image = page->findChild<QLabel*>(QLatin1Char('P') + id.mid(1), Qt::FindDirectChildrenOnly);
    if (!image)
        return;
    const Picture picture = ReadPicture(path);
    if (!picture.image.isNull()) {
        image->setPixmap(QPixmap::fromImage(picture.image));
        return;
    }
    image->clear();
    // A picture that cannot be drawn is named in its frame.
    if (!picture.problem.isEmpty()) {
        image->setAlignment(Qt::AlignCenter);
        image->setWordWrap(true);
        image->setText(QStringLiteral("画像を表示できません\n%1\n%2").arg(QFileInfo(path).fileName(), picture.problem));
    }
}

} // namespace q3
