#include "app/DocumentSet.h"
#include "fields/ui/FieldWiring.h"
#include "fields/ui/PictureFiles.h"
#include "fields/ui/TextBoxEx.h"
#include "pages/LayoutLoader.h"
#include "pages/ui/SubForm.h"
#include "platform/ui/MessageBox.h"

#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QFileInfo>
#include <QImage>
#include <QInputMethodEvent>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMouseEvent>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

#include <memory>

using namespace q3;

namespace {

const QString Plain = QStringLiteral("S998001001");
const QString Area = QStringLiteral("S998001002");
const QString Length = QStringLiteral("S998001003");
const QString Ratio = QStringLiteral("S998001004");
const QString Whole = QStringLiteral("S998001005");
const QString Picture = QStringLiteral("S998001008");

// Types text key by key, as a keyboard does (characters beyond ASCII carry no key code).
void typeText(QWidget* w, const QString& text)
{
    for (const QChar ch : text) {
        const int key = ch.unicode() < 0x80 ? ch.toUpper().unicode() : int(Qt::Key_unknown);
        QKeyEvent press(QEvent::KeyPress, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &press);
        QKeyEvent release(QEvent::KeyRelease, key, Qt::NoModifier, QString(ch));
        QApplication::sendEvent(w, &release);
    }
}

} // namespace

class TestTextBoxEx : public QObject {
    Q_OBJECT
private:
    std::unique_ptr<DocumentSet> set_;
    FieldContextPtr context_;
    QString status_;
    QStringList messages_;
    std::unique_ptr<SubForm> page_;

    QLineEdit* box(const QString& name) const { return qobject_cast<QLineEdit*>(page_->Controls()[name]); }
    const DataFormat& format(const QString& name) const { return page_->Controls().find(name)->layout->dataFormat; }
    QString stored(const QString& name) const { return set_->data().value(name).toText(); }

    // Focuses the box as Tab does, which selects its text.
    void enter(QLineEdit* edit)
    {
        edit->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY(edit->hasFocus());
    }
    void leave(QLineEdit* edit)
    {
        QTest::keyClick(edit, Qt::Key_Tab);
        QVERIFY(!edit->hasFocus());
    }
    void paste(QLineEdit* edit, const QString& text)
    {
        QApplication::clipboard()->setText(text);
        edit->paste(); // as the context menu and the Edit menu do, past the key filter
    }

private Q_SLOTS:
    void initTestCase()
    {
        QStringList errors;
        QVERIFY(PageLayouts::instance().loadFile(QStringLiteral(Q3_TEST_DATA_DIR "/fields/fields.json"), &errors));
        QCOMPARE(errors, QStringList());
    }
    void init()
    {
        set_ = std::make_unique<DocumentSet>();
        context_ = CreatePageContext(set_.get());
        status_.clear();
        messages_.clear();
        MessageBox::setResponderForTests([this](const MessageBox::Request& r) {
            messages_ << r.text;
            return MessageBox::Answer::Ok;
        });
        context_->showStatus = [this](const QString& text) { status_ = text; };
        page_.reset(PageFactory::create(QStringLiteral("Sub998001"), context_));
        QVERIFY(page_);
        page_->show();
        QApplication::setActiveWindow(page_.get());
        QVERIFY(QTest::qWaitForWindowActive(page_.get()));
    }
    void cleanup()
    {
        MessageBox::setResponderForTests({});
        page_.reset();
        context_.reset();
        set_.reset();
    }

    void firstKeyMarksTheSetChanged()
    {
        QLineEdit* edit = box(Plain);
        enter(edit);
        QVERIFY(!set_->Dirty());
        QTest::keyClick(edit, Qt::Key_A);
        QVERIFY(set_->Dirty());
        QVERIFY(set_->rootText().endsWith(QLatin1Char('*')));
        QCOMPARE(stored(Plain), QStringLiteral("a"));
        QTest::keyClick(edit, Qt::Key_B);
        QCOMPARE(stored(Plain), QStringLiteral("ab"));
    }

    void valueSetByCodeIsStoredOnlyWhenItChanges()
    {
        QLineEdit* edit = box(Plain);
        edit->setText(QStringLiteral("東京"));
        QCOMPARE(stored(Plain), QStringLiteral("東京"));
        QVERIFY(set_->Dirty());
        set_->setDirty(false);
        edit->setText(QStringLiteral("東京"));
        QVERIFY(!set_->Dirty());
        // A value set from code is never cut to MaxLength (5).
        edit->setText(QStringLiteral("共有の長い値をそのまま"));
        QCOMPARE(edit->text(), QStringLiteral("共有の長い値をそのまま"));
        QCOMPARE(stored(Plain), QStringLiteral("共有の長い値をそのまま"));
    }

    void roundsOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("roundLength");
        QTest::addColumn<AreaRounding>("roundArea");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("area up") << Area << 3 << AreaRounding::Up << "12.341"
                                 << "12.35";
        QTest::newRow("area cut") << Area << 3 << AreaRounding::Truncate << "12.341"
                                  << "12.34";
        QTest::newRow("area half up") << Area << 3 << AreaRounding::HalfUp << "12.341"
                                      << "12.34";
        QTest::newRow("area half up at half") << Area << 3 << AreaRounding::HalfUp << "12.345"
                                              << "12.35";
        QTest::newRow("length three decimals") << Length << 3 << AreaRounding::Up << "12.3456"
                                               << "12.345";
        QTest::newRow("length two decimals") << Length << 2 << AreaRounding::Up << "12.3456"
                                             << "12.34";
        QTest::newRow("length whole") << Length << 2 << AreaRounding::Up << "5"
                                      << "5.00";
        QTest::newRow("ratio two decimals cut") << Ratio << 3 << AreaRounding::Up << "33.339"
                                                << "33.33";
        QTest::newRow("whole leading zeros") << Whole << 3 << AreaRounding::Up << "007"
                                             << "7";
        QTest::newRow("two points emptied") << Length << 3 << AreaRounding::Up << "1.2.3"
                                            << "";
    }
    void roundsOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(int, roundLength);
        QFETCH(AreaRounding, roundArea);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        set_->options().RoundLength = roundLength;
        set_->options().RoundArea = roundArea;
        QLineEdit* edit = box(field);
        enter(edit);
        typeText(edit, typed);
        QCOMPARE(edit->text(), typed); // nothing is rounded while typing
        QCOMPARE(stored(field), typed);
        leave(edit);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(stored(field), shown);
    }

    void pastedTextRoundsOnLeaving_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("pasted");
        QTest::addColumn<QString>("shown");
        QTest::newRow("letters in a number") << Area << "abc"
                                             << "";
        QTest::newRow("whole cut") << Whole << "3.9"
                                   << "3";
        QTest::newRow("negative whole toward zero") << Whole << "-3.7"
                                                    << "-3";
        QTest::newRow("negative length") << Length << "-1.239"
                                         << "-1.239";
        QTest::newRow("negative area up") << Area << "-1.231"
                                          << "-1.24";
        QTest::newRow("plain keeps letters") << Plain << "abc"
                                             << "abc";
    }
    void pastedTextRoundsOnLeaving()
    {
        QFETCH(QString, field);
        QFETCH(QString, pasted);
        QFETCH(QString, shown);
        QLineEdit* edit = box(field);
        enter(edit);
        paste(edit, pasted);
        QCOMPARE(edit->text(), pasted);
        leave(edit);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(stored(field), shown);
    }

    void keyFilter_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::newRow("minus") << Area << "-"
                               << "";
        QTest::newRow("letters and signs") << Area << "1a-,+ 2"
                                           << "12";
        QTest::newRow("full-width digit") << Area << "1２"
                                          << "1";
        QTest::newRow("point in a number") << Ratio << "1.5"
                                           << "1.5";
        QTest::newRow("no point in a whole number") << Whole << "1.5"
                                                    << "15";
        QTest::newRow("plain takes all") << Plain << "-a.,b"
                                         << "-a.,b";
    }
    void keyFilter()
    {
        QFETCH(QString, field);
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QLineEdit* edit = box(field);
        enter(edit);
        typeText(edit, typed);
        QCOMPARE(edit->text(), shown);
        QTest::keyClick(edit, Qt::Key_Backspace);
        QCOMPARE(edit->text(), shown.isEmpty() ? shown : shown.chopped(1));
    }

    void shortcutsDoNothingInNumericBox_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("shown");
        QTest::newRow("numeric") << Area << "12";
        QTest::newRow("plain") << Plain << "1289";
    }
    void shortcutsDoNothingInNumericBox()
    {
        QFETCH(QString, field);
        QFETCH(QString, shown);
        QLineEdit* edit = box(field);
        enter(edit);
        typeText(edit, QStringLiteral("12"));
        QApplication::clipboard()->setText(QStringLiteral("89"));
        QTest::keyClick(edit, Qt::Key_V, Qt::ControlModifier);
        QCOMPARE(edit->text(), shown);
    }

    void inputMethodCommitIsFiltered_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<QString>("commit");
        QTest::addColumn<QString>("shown");
        QTest::newRow("numeric keeps digits") << Length << "1２.a3"
                                              << "1.3";
        QTest::newRow("whole drops point") << Whole << "4.5"
                                           << "45";
        QTest::newRow("plain takes all") << Plain << "建築"
                                         << "建築";
    }
    void inputMethodCommitIsFiltered()
    {
        QFETCH(QString, field);
        QFETCH(QString, commit);
        QFETCH(QString, shown);
        QLineEdit* edit = box(field);
        enter(edit);
        QInputMethodEvent event;
        event.setCommitString(commit);
        QApplication::sendEvent(edit, &event);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(stored(field), shown);
    }

    void maxLengthLimitsTheUsersEdits()
    {
        QLineEdit* edit = box(Plain);
        enter(edit);
        typeText(edit, QStringLiteral("abcdefg"));
        QCOMPARE(edit->text(), QStringLiteral("abcde"));
        edit->setText(QStringLiteral("ab"));
        edit->setCursorPosition(1);
        paste(edit, QStringLiteral("123456"));
        QCOMPARE(edit->text(), QStringLiteral("a123b"));
        QCOMPARE(edit->cursorPosition(), 4);
        QInputMethodEvent event;
        event.setCommitString(QStringLiteral("建"));
        QApplication::sendEvent(edit, &event);
        QCOMPARE(edit->text(), QStringLiteral("a123b"));
        QCOMPARE(stored(Plain), QStringLiteral("a123b"));
    }

    void limitInsertion_data()
    {
        QTest::addColumn<QString>("before");
        QTest::addColumn<QString>("after");
        QTest::addColumn<int>("maxLength");
        QTest::addColumn<QString>("result");
        QTest::addColumn<int>("cursor");
        QTest::newRow("fits part") << "ab"
                                   << "a1234b" << 4 << "a12b" << 3;
        QTest::newRow("full") << "abcd"
                              << "abcxd" << 4 << "abcd" << 3;
        QTest::newRow("over-long kept") << "abcdef"
                                        << "abcdefg" << 4 << "abcdef" << 6;
        QTest::newRow("replaces selection") << "abcd"
                                            << "aXYZd" << 4 << "aXYd" << 3;
        QTest::newRow("surrogate pair not split") << "a"
                                                  << "a😀😀" << 4 << "a😀" << 3;
    }
    void limitInsertion()
    {
        QFETCH(QString, before);
        QFETCH(QString, after);
        QFETCH(int, maxLength);
        QFETCH(QString, result);
        QFETCH(int, cursor);
        int at = -1;
        QCOMPARE(TextEntry::limitInsertion(before, after, maxLength, &at), result);
        QCOMPARE(at, cursor);
    }

    void charactersOutsideCodePage932_data()
    {
        QTest::addColumn<QString>("entered");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QStringList>("messages");
        QTest::newRow("wave dash mapped") << "1〜2"
                                          << "1～2" << QStringList();
        QTest::newRow("minus sign mapped") << "−"
                                           << "－" << QStringList();
        QTest::newRow("hangul refused") << "한"
                                        << "ab" << QStringList{QStringLiteral("文字 \"한\" は保存できません。")};
        QTest::newRow("emoji refused") << "x😀"
                                       << "ab" << QStringList{QStringLiteral("文字 \"😀\" は保存できません。")};
    }
    void charactersOutsideCodePage932()
    {
        QFETCH(QString, entered);
        QFETCH(QString, shown);
        QLineEdit* edit = box(Plain);
        edit->setText(QStringLiteral("ab"));
        enter(edit);
        edit->selectAll();
        paste(edit, entered);
        QCOMPARE(edit->text(), shown);
        QCOMPARE(stored(Plain), shown);
        QTEST(messages_, "messages");
    }

    void lineBreaksBecomeSpaces()
    {
        QLineEdit* edit = box(Picture);
        edit->setText(QStringLiteral("a\r\nb"));
        QCOMPARE(edit->text(), QStringLiteral("a b"));
        QCOMPARE(stored(Picture), QStringLiteral("a b"));
    }

    void recalcWritesOnlyAChange()
    {
        QLineEdit* edit = box(Length);
        edit->setText(QStringLiteral("5.00"));
        QSignalSpy changes(edit, &QLineEdit::textChanged);
        QCOMPARE(TextBoxEx::Recalc(edit, format(Length), 2, AreaRounding::Up), QStringLiteral("5.00"));
        QCOMPARE(changes.size(), 0);
        QCOMPARE(TextBoxEx::Recalc(edit, format(Length), 3, AreaRounding::Up), QStringLiteral("5.000"));
        QCOMPARE(changes.size(), 1);
        QCOMPARE(stored(Length), QStringLiteral("5.000"));
        box(Whole)->clear();
        QCOMPARE(TextBoxEx::Recalc(box(Whole), format(Whole), 3, AreaRounding::Up), QString());
        QVERIFY(!set_->data().contains(Whole));
    }

    void leavingForAnotherWindowIsNoLeaving_data()
    {
        QTest::addColumn<int>("reason");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("status");
        QTest::newRow("other window") << int(Qt::ActiveWindowFocusReason) << "abc"
                                      << "elsewhere";
        QTest::newRow("popup menu") << int(Qt::PopupFocusReason) << "abc"
                                    << "elsewhere";
        QTest::newRow("tab") << int(Qt::TabFocusReason) << ""
                             << "面積を記入";
        QTest::newRow("mouse") << int(Qt::MouseFocusReason) << ""
                               << "面積を記入";
    }
    void leavingForAnotherWindowIsNoLeaving()
    {
        QFETCH(int, reason);
        QFETCH(QString, shown);
        QFETCH(QString, status);
        QLineEdit* edit = box(Area);
        enter(edit);
        paste(edit, QStringLiteral("abc"));
        QFocusEvent out(QEvent::FocusOut, Qt::FocusReason(reason));
        QApplication::sendEvent(edit, &out);
        QCOMPARE(edit->text(), shown);
        status_ = QStringLiteral("elsewhere");
        QFocusEvent in(QEvent::FocusIn, Qt::FocusReason(reason));
        QApplication::sendEvent(edit, &in);
        QCOMPARE(status_, status); // entered again only after leaving
    }

    void nothingIsStoredOrRoundedWithoutServices()
    {
        context_->useDocument(nullptr);
        QLineEdit* edit = box(Area);
        enter(edit);
        typeText(edit, QStringLiteral("1.2.3"));
        leave(edit);
        QCOMPARE(edit->text(), QStringLiteral("1.2.3"));
        QVERIFY(set_->data().isEmpty());
        QVERIFY(!set_->Dirty());
    }

    void detachedBoxesReportNothing()
    {
        page_->Detach();
        QLineEdit* edit = box(Area);
        enter(edit);
        typeText(edit, QStringLiteral("a1.2.3"));
        leave(edit);
        QCOMPARE(edit->text(), QStringLiteral("a1.2.3"));
        QVERIFY(set_->data().isEmpty());
    }

    void calculationsHaveTheirCallPoints()
    {
        QStringList calculated;
        QStringList chained;
        context_->calculation
            = [&](QLineEdit* b, const FieldContext&) { calculated << b->objectName() + QLatin1Char('=') + b->text(); };
        context_->derivedFieldChain
            = [&](QLineEdit* b, const FieldContext&) { chained << b->objectName() + QLatin1Char('=') + b->text(); };
        set_->options().RoundLength = 3;
        QLineEdit* edit = box(Length);
        enter(edit);
        typeText(edit, QStringLiteral("1.23456"));
        QVERIFY(calculated.isEmpty());
        leave(edit);
        // After the box's own rounding.
        QCOMPARE(calculated, QStringList{QStringLiteral("S998001003=1.234")});
        enter(box(Area));
        leave(box(Area)); // no "calc" tag
        QCOMPARE(calculated.size(), 1);
        // A disabled total runs the chain on every change, set by code.
        box(QStringLiteral("S998001010"))->setText(QStringLiteral("7"));
        QCOMPARE(chained, QStringList{QStringLiteral("S998001010=7")});
        QCOMPARE(stored(QStringLiteral("S998001010")), QStringLiteral("7"));
    }

    void destroyingAPageWithAFocusedBox()
    {
        QLineEdit* edit = box(Area);
        enter(edit);
        paste(edit, QStringLiteral("abc"));
        page_.reset();
        QCOMPARE(stored(Area), QStringLiteral("abc"));
    }

    void focusSelectsAllAndShowsTheHelpLine()
    {
        QLineEdit* edit = box(Area);
        edit->setText(QStringLiteral("12.50"));
        edit->setFocus(Qt::OtherFocusReason);
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("12.50"));
        QCOMPARE(status_, QStringLiteral("面積を記入"));
        typeText(edit, QStringLiteral("7"));
        QCOMPARE(edit->text(), QStringLiteral("7"));
        leave(edit);
        QCOMPARE(status_, QString());
    }

    // The box's text edit: the box itself, or a combo box's edit.
    QLineEdit* textOf(const QString& name) const
    {
        QWidget* w = page_->Controls()[name];
        if (auto* combo = qobject_cast<QComboBox*>(w))
            return combo->lineEdit();
        return qobject_cast<QLineEdit*>(w);
    }

    void clickSelectsTheWholeValue_data()
    {
        QTest::addColumn<QString>("name");
        QTest::newRow("number box") << Area;
        QTest::newRow("combo box") << QStringLiteral("S998001006");
    }
    // A click into a box entered from another selects its value, as Tab does:
    // typing replaces it. A second click places the caret.
    void clickSelectsTheWholeValue()
    {
        QFETCH(QString, name);
        QLineEdit* edit = textOf(name);
        QVERIFY(edit);
        edit->setText(QStringLiteral("452.30"));
        enter(box(Plain));
        const QPoint left(4, edit->height() / 2);
        QTest::mouseClick(edit, Qt::LeftButton, {}, left);
        QTRY_VERIFY(edit->hasFocus());
        QCOMPARE(edit->selectedText(), QStringLiteral("452.30"));
        typeText(edit, QStringLiteral("5"));
        QCOMPARE(edit->text(), QStringLiteral("5"));
        QCOMPARE(stored(name), QStringLiteral("5"));

        edit->setText(QStringLiteral("452.30"));
        edit->setCursorPosition(edit->text().size());
        QTest::mouseClick(edit, Qt::LeftButton, {}, left);
        QVERIFY(!edit->hasSelectedText());
        QVERIFY(edit->cursorPosition() < edit->text().size());
    }

    void clickThatDragsKeepsItsSelection()
    {
        QLineEdit* edit = box(Plain);
        edit->setText(QStringLiteral("abcde"));
        enter(box(Area));
        const int y = edit->height() / 2;
        QTest::mousePress(edit, Qt::LeftButton, {}, QPoint(2, y));
        QMouseEvent move(QEvent::MouseMove, QPointF(edit->width() / 2, y), edit->mapToGlobal(QPointF(edit->width() / 2, y)),
            Qt::NoButton, Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(edit, &move);
        QTest::mouseRelease(edit, Qt::LeftButton, {}, QPoint(edit->width() / 2, y));
        QVERIFY(edit->hasFocus());
        QVERIFY(edit->hasSelectedText());
        QVERIFY(edit->selectedText() != edit->text());
    }

    void pictureFieldShowsItsFile()
    {
        QTemporaryDir dir;
        QVERIFY(dir.isValid());
        const QString png = dir.filePath(QStringLiteral("plan.png"));
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(png, "PNG"));
        const QString fake = dir.filePath(QStringLiteral("fake.png"));
        QFile f(fake);
        QVERIFY(f.open(QIODevice::WriteOnly));
        f.write("not a picture");
        f.close();
        const QString fifo = dir.filePath(QStringLiteral("pipe.png"));
        QCOMPARE(::mkfifo(QFile::encodeName(fifo).constData(), 0600), 0);

        auto* shown = page_->findChild<QLabel*>(QStringLiteral("P998001008"));
        QVERIFY(shown);
        QLineEdit* edit = box(Picture);
        const auto hasPicture = [&] { return !shown->pixmap().isNull(); };
        edit->setText(png);
        QVERIFY(hasPicture());
        QCOMPARE(shown->pixmap().size(), QSize(8, 6));
        for (const QString& bad : {fake, fifo, dir.path(), QStringLiteral("/dev/zero"), dir.filePath("none.png")}) {
            edit->setText(png);
            QVERIFY(hasPicture());
            edit->setText(bad);
            QVERIFY2(!hasPicture(), qPrintable(bad));
        }
        edit->setText(png);
        edit->clear();
        QVERIFY(!hasPicture());
        QCOMPARE(stored(Picture), QString());
    }

    // A picture that cannot be drawn is named in its frame, with why.
    void undrawablePictureIsNamed_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("why");
        QTest::newRow("larger than the reader takes") << "oversized" << "画像が大きすぎます";
        QTest::newRow("cut short") << "truncated" << "画像のデータが壊れているか、途中で切れています";
        QTest::newRow("missing") << "missing" << "ファイルが見つかりません";
        QTest::newRow("a pipe") << "pipe" << "通常のファイルではありません";
        QTest::newRow("no picture") << "text" << "画像の形式に対応していません";
    }
    void undrawablePictureIsNamed()
    {
        QFETCH(QString, kind);
        QFETCH(QString, why);
        QTemporaryDir dir;
        QString path = dir.filePath(kind + QStringLiteral(".png"));
        if (kind == QLatin1String("oversized"))
            path = test::oversizedPicture(dir.path());
        else if (kind == QLatin1String("truncated"))
            path = test::truncatedPicture(dir.path());
        else if (kind == QLatin1String("pipe"))
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else if (kind == QLatin1String("text"))
            QVERIFY(QFile(path).open(QIODevice::WriteOnly));
        QVERIFY(!path.isEmpty());
        const QString good = dir.filePath(QStringLiteral("good.png"));
        QImage image(8, 6, QImage::Format_RGB32);
        image.fill(Qt::blue);
        QVERIFY(image.save(good, "PNG"));

        auto* frame = page_->findChild<QLabel*>(QStringLiteral("P998001008"));
        QVERIFY(frame);
        QLineEdit* edit = box(Picture);
        edit->setText(path);
        QVERIFY(frame->pixmap().isNull());
        QVERIFY2(frame->text().contains(QFileInfo(path).fileName()), qPrintable(frame->text()));
        QVERIFY2(frame->text().contains(why), qPrintable(frame->text()));
        edit->setText(good);
        QCOMPARE(frame->pixmap().size(), QSize(8, 6));
        QCOMPARE(frame->text(), QString());
        edit->setText(path);
        edit->clear();
        QVERIFY(frame->pixmap().isNull());
        QCOMPARE(frame->text(), QString());
    }
};

QTEST_MAIN(TestTextBoxEx)
#include "tst_textboxex.moc"
