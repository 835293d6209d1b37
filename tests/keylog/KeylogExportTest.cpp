// The key log's clipboard export and its pieces: the byte string, the code page, the HTML
// document's header, and the three documents of a selection in the log control, copied with the
// keys a user presses in the log.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QKeyEvent>
#include <QMenu>
#include <QMimeData>
#include <QScrollBar>
#include <QTest>
#include <QTimer>
#include <map>
#include <string>

#include "keylog/CChars.h"
#include "keylog/CmRichEdit.h"
#include "keylog/Cp1252.h"
#include "keylog/KeylogClipboard.h"
#include "model/ModelLibrary.h"

namespace {

// ---------------------------------------------------------------- CChars and the code page

TEST(CChars, GrowsInStepsAndStaysTerminated) {
    CChars none(nullptr);
    EXPECT_FALSE(none.HasBlock());
    EXPECT_STREQ(none.Data(), "");
    CChars empty("");
    EXPECT_EQ(empty.Capacity(), 4096u) << "an empty initial string still gets its block";
    EXPECT_EQ(empty.Length(), 0u);

    CChars s(nullptr);
    const std::string chunk(1000, 'x');
    // 9000 bytes and the terminator do not fit two steps of 4096 (8192), so the capacity goes to
    // three, 12288.
    for (int i = 0; i < 9; ++i) s.AppendString(chunk.c_str());
    EXPECT_EQ(s.Length(), 9000u);
    EXPECT_EQ(s.Capacity(), 12288u);
    EXPECT_EQ(s.Data()[9000], 0);
    // Exactly at a step boundary: length must stay below the capacity for the terminator.
    CChars edge(std::string(4095, 'y').c_str());
    EXPECT_EQ(edge.Capacity(), 4096u);
    // 4095 characters and the terminator fill the first 4096 bytes exactly; the 4096th character
    // needs 4097 and so takes the second step.
    edge.AppendChar('z');
    EXPECT_EQ(edge.Capacity(), 8192u);
    EXPECT_EQ(edge.Length(), 4096u);
    EXPECT_EQ(edge.Data()[4096], 0);
    edge.Append("ab\0c", 4);
    EXPECT_EQ(edge.Length(), 4100u) << "Append copies embedded zero bytes too";
    EXPECT_EQ(s.AppendString(nullptr).Length(), 9000u);
}

TEST(CChars, ARequestNoBlockCanHoldThrowsAndFreesTheBlock) {
    CChars s("abc");
    const char byte = 'x';
    // The source is a single byte, so the impossible length has to be refused before anything is
    // copied from it. The failed request also drops the old content: "abc" is gone and the length
    // is 0 again.
    EXPECT_THROW(s.Append(&byte, 0xFFFFFFFFu), std::bad_alloc);
    EXPECT_FALSE(s.HasBlock());
    EXPECT_EQ(s.Length(), 0u);
    s.AppendString("again");
    EXPECT_STREQ(s.Data(), "again") << "the buffer is usable after the failure";
}

TEST(CChars, ToUtf8ConvertsFromTheCodePage) {
    CChars s(nullptr);
    QByteArray out = "unchanged";
    // Without a block the result is 0 and the output is left alone, so a caller must look at the
    // result before using the output.
    EXPECT_EQ(s.ToUtf8(out), 0);
    EXPECT_EQ(out, "unchanged");
    // Byte 0xC0 is U+00C0, in UTF-8 C3 80; byte 0x80 is the euro sign U+20AC, in UTF-8 E2 82 AC;
    // an ASCII character stays one byte.
    s.AppendString("\xC0\x80<");
    ASSERT_EQ(s.ToUtf8(out), 1);
    EXPECT_EQ(out, QByteArray("\xC3\x80\xE2\x82\xAC<"));
}

TEST(Cp1252, EncodesWhatTheCodePageHasAndRoundTripsEveryByte) {
    // U+20AC and U+0178 sit at 0x80 and 0x9F, where Windows-1252 departs from Latin-1. Byte 0x81
    // has no character in that code page, so it stands for U+0081, without which the round trip
    // below would stop at 129. U+0100 is the first unit past Latin-1 and has no byte.
    const struct {
        char16_t unit;
        bool ok;
        unsigned char byte;
    } cases[] = {{u'A', true, 'A'},    {0x00C0, true, 0xC0}, {0x00FF, true, 0xFF},
                 {0x20AC, true, 0x80}, {0x0178, true, 0x9F}, {0x0081, true, 0x81},
                 {0x03C0, false, 0},   {0x2029, false, 0},   {0x0100, false, 0}};
    for (const auto& c : cases) {
        char b = 0;
        EXPECT_EQ(cp1252::Encode(c.unit, &b), c.ok) << int(c.unit);
        if (c.ok) {
            EXPECT_EQ(static_cast<unsigned char>(b), c.byte) << int(c.unit);
        }
    }
    for (int b = 0; b < 256; ++b) {
        const char byte = static_cast<char>(b);
        // The length is passed along because byte 0 is among the inputs and must decode to one
        // character, not end the string.
        const QString u = cp1252::Decode(&byte, 1);
        ASSERT_EQ(u.size(), 1);
        char back = 0;
        ASSERT_TRUE(cp1252::Encode(u[0].unicode(), &back)) << b;
        EXPECT_EQ(back, byte) << b;
    }
}

// ---------------------------------------------------------------- the HTML document

int HeaderValue(const QByteArray& doc, const char* name) {
    // Takes the first "name:" in the document and the eight digits behind it; the leading zeros do
    // not matter, as toInt reads base 10 (00000281 is 281). A missing name gives -1, which no real
    // offset can equal.
    const int at = doc.indexOf(QByteArray(name) + ':');
    return at < 0 ? -1 : doc.mid(at + int(qstrlen(name)) + 1, 8).toInt();
}

TEST(HtmlClipboard, HeaderOffsetsAndDigits) {
    for (int b : {0, 1, 100, 4097}) {
        const QByteArray fragment(b, 'f');
        const QByteArray doc = MakeHtmlClipboardData(fragment);
        SCOPED_TRACE(b);
        // The 328 fixed bytes are 211 of header, 70 up to the fragment, 11 for the div tags and 36
        // of tail. The fragment that the offsets name includes the div, so for b = 100 it runs
        // from 281 to 392, while the bytes passed in start at 286.
        ASSERT_EQ(doc.size(), 328 + b);
        EXPECT_EQ(HeaderValue(doc, "StartHTML"), 211);
        EXPECT_EQ(HeaderValue(doc, "StartFragment"), 281);
        EXPECT_EQ(HeaderValue(doc, "EndFragment"), 292 + b);
        EXPECT_EQ(HeaderValue(doc, "EndHTML"), 328 + b);
        EXPECT_EQ(HeaderValue(doc, "StartSelection"), 281);
        EXPECT_EQ(HeaderValue(doc, "EndSelection"), 292 + b);
        // The offsets point where they say.
        EXPECT_TRUE(doc.mid(211).startsWith("<HTML><HEAD><TITLE>KeyLog</TITLE></HEAD>\r\n"));
        EXPECT_EQ(doc.mid(281, 5), "<div>");
        EXPECT_EQ(doc.mid(286, b), fragment);
        EXPECT_EQ(doc.mid(292 + b), "<!--EndFragment--></BODY>\r\n</HTML>\r\n");
    }
    // The whole document for a fragment of 100 bytes, byte for byte.
    const QByteArray expected =
        "Version:1.0\r\nStartHTML:00000211\r\nEndHTML:00000428\r\nStartFragment:00000281\r\n"
        "EndFragment:00000392\r\nStartSelection:00000281\r\nEndSelection:00000392\r\n"
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n\r\n"
        "<HTML><HEAD><TITLE>KeyLog</TITLE></HEAD>\r\n\r\n<BODY><!--StartFragment--><div>" +
        QByteArray(100, 'f') + "</div><!--EndFragment--></BODY>\r\n</HTML>\r\n";
    EXPECT_EQ(MakeHtmlClipboardData(QByteArray(100, 'f')), expected);
    EXPECT_EQ(HtmlDocumentBody(expected), expected.mid(211));
}

TEST(HtmlClipboard, FontSizeDigit) {
    // Twips are twentieths of a point, so the digit changes at 24 points (480) and 48 points
    // (960); 479 still gets the smallest. Zero and negative sizes fall to the smallest digit too.
    const struct {
        int twips;
        char digit;
    } cases[] = {{0, '1'},   {120, '1'}, {240, '1'}, {479, '1'},  {480, '4'},
                 {940, '4'}, {959, '4'}, {960, '7'}, {1440, '7'}, {-20, '1'}};
    for (const auto& c : cases) EXPECT_EQ(HtmlFontSizeDigit(c.twips), c.digit) << c.twips;
}

// ---------------------------------------------------------------- documents of a selection

// Key texts for the test's characters: a stands in for the model library, which gives texts to
// key glyphs only.
std::map<unsigned short, std::wstring>& Texts() {
    static std::map<unsigned short, std::wstring> texts;
    return texts;
}
// With no buffer or no room the full length is returned; otherwise at most capacity - 1 units are
// copied, terminated and counted. A text of 64 units given a capacity of 64 reports 63, so
// truncation does not show in the result. An unlisted character gives 0.
int FakeKeyText(unsigned short c, wchar_t* buffer, int capacity) {
    const auto it = Texts().find(c);
    const std::wstring text = it == Texts().end() ? std::wstring() : it->second;
    if (!buffer || capacity <= 0) return static_cast<int>(text.size());
    const int n = std::min(static_cast<int>(text.size()), capacity - 1);
    std::copy_n(text.data(), n, buffer);
    buffer[n] = 0;
    return n;
}

std::string Face() {
    char name[32] = {};
    GetKeyLogFontNameA(name, 32);
    return name;
}

// Builds the three documents from a log control with a fake table of key texts. A test fills the
// log first and selects afterwards, because replacing the text resets the cursor; Build works on
// the control as it stands at the call.
class ExportTest : public ::testing::Test {
  protected:
    CmRichEdit edit;
    void SetUp() override {
        // The codes 0xFFC0 and 0xFFE9 go with the log characters U+00C0 and U+00E9: the code-page
        // byte 0xC0 taken as signed is -64, which is 0xFFC0 in 16 bits. 'K' and 'L' lie on either
        // side of the longest accepted text, 63 units.
        Texts() = {{'A', L"a"},
                   {'B', L"b"},
                   {'<', L"lt"},
                   {'>', L"gt"},
                   {'"', L"quote"},
                   {'&', L"amp"},
                   {'{', L"open"},
                   {'}', L"close"},
                   {'\\', L"backslash"},
                   {0xFFC0, L"SHIFT"},
                   {0xFFE9, L"x⁻¹"},
                   {'L', std::wstring(64, L'l')},
                   {'K', std::wstring(63, L'k')}};
        SetKeyTextSource(&FakeKeyText);
        QFont font = edit.document()->defaultFont();
        font.setPointSize(24);
        edit.document()->setDefaultFont(font);
        edit.resize(300, 100);
    }
    void TearDown() override { SetKeyTextSource(nullptr); }

    void Log(const QString& text) { edit.setPlainText(text); }
    void Select(int start, int end) {
        QTextCursor c = edit.textCursor();
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        edit.setTextCursor(c);
    }
    void SetSize(int start, int end, int points) {
        QTextCursor c(edit.document());
        c.setPosition(start);
        c.setPosition(end, QTextCursor::KeepAnchor);
        QTextCharFormat f;
        f.setFontPointSize(points);
        c.mergeCharFormat(f);
    }
    ClipboardDocuments Build() {
        ClipboardContext context;
        context.owner = &edit;
        context.edit = &edit;
        return BuildClipboardData(context);
    }
    QByteArray Fragment(const ClipboardDocuments& d) {
        // The offsets include the div, so five bytes of opening and six of closing tag come off,
        // which leaves 286 to 286 + b.
        const int start = HeaderValue(*d.html, "StartFragment") + 5;
        const int end = HeaderValue(*d.html, "EndFragment") - 6;
        return d.html->mid(start, end - start);
    }
    QByteArray RtfHeader() const {
        return QByteArray("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fbidi\\fcharset0 ") + Face().c_str() + "}}";
    }
    QByteArray FontTag(char digit, bool first = true) const {
        return QByteArray(first ? "<font face=\"" : "</font><font face=\"") + Face().c_str() +
               "\", size=" + digit + ">";
    }
};

TEST_F(ExportTest, TwoKeysInAllThreeDocuments) {
    // The characters on both sides show that the selection bounds the export. The HTML opens one
    // font tag for the run, while the RTF repeats font and size for every character.
    Log("xABy");
    Select(1, 3);
    const ClipboardDocuments d = Build();
    ASSERT_TRUE(d.text && d.html && d.rtf);
    EXPECT_EQ(*d.text, "ab");
    EXPECT_EQ(Fragment(d), FontTag('4') + "AB</font>");
    EXPECT_EQ(*d.rtf, RtfHeader() + "\\f0\\fs48 A\\f0\\fs48 B}");
    EXPECT_EQ(d.html->size(), 328 + Fragment(d).size());
}

TEST_F(ExportTest, MarkupCharactersAreEscaped) {
    Log("<>\"&{}\\");
    Select(0, 7);
    const ClipboardDocuments d = Build();
    EXPECT_EQ(*d.text, "ltgtquoteampopenclosebackslash") << "the text holds the key texts";
    EXPECT_EQ(Fragment(d), FontTag('4') + "&lt;&gt;&quot;&amp;{}\\</font>");
    EXPECT_EQ(*d.rtf, RtfHeader() +
                          "\\f0\\fs48 <\\f0\\fs48 >\\f0\\fs48 \"\\f0\\fs48 &"
                          "\\f0\\fs48 \\{\\f0\\fs48 \\}\\f0\\fs48 \\\\}");
}

TEST_F(ExportTest, KeyGlyphsKeepTheirByteAndTextsTheirCharacters) {
    Log(QString(QChar(0x00C0)) + QChar(0x00E9));
    Select(0, 2);
    const ClipboardDocuments d = Build();
    // The superscript minus has no byte in Windows-1252, so this comparison shows that the key
    // texts do not pass through that code page.
    EXPECT_EQ(QString::fromUtf8(*d.text), QString::fromWCharArray(L"SHIFTx⁻¹"));
    EXPECT_EQ(Fragment(d), FontTag('4') + "\xC3\x80\xC3\xA9</font>") << "the fragment is UTF-8";
    EXPECT_EQ(*d.rtf, RtfHeader() + "\\f0\\fs48 \xC0\\f0\\fs48 \xE9}") << "the RTF is Windows-1252";
}

TEST_F(ExportTest, CharactersWithoutTextOrWithTooLongAText) {
    // A character with no text, or with no byte in the code page, is exported as a space. If the
    // space has no text either, or a text has 64 units, the character itself goes into the text in
    // brackets.
    const struct {
        const char* what;
        QString log;
        bool spaceHasText;
        QByteArray text, fragmentChars, rtfChars;
    } cases[] = {
        {"no text: a space, itself without text", "x", false, "[ ]", " ", " "},
        {"no text: the space's own text", "x", true, "SPACE", " ", " "},
        {"not in the code page", QString(QChar(0x03C0)), false, "[ ]", " ", " "},
        {"text of 64 units", "L", false, "[L]", "L", "L"},
        {"text of 63 units", "K", false, QByteArray(63, 'k'), "K", "K"},
    };
    for (const auto& c : cases) {
        // The entry is erased again, otherwise the cases after the second would find the text
        // SPACE and not the brackets.
        if (c.spaceHasText)
            Texts()[' '] = L"SPACE";
        else
            Texts().erase(' ');
        Log(c.log);
        Select(0, 1);
        const ClipboardDocuments d = Build();
        EXPECT_EQ(*d.text, c.text) << c.what;
        EXPECT_EQ(Fragment(d), FontTag('4') + c.fragmentChars + "</font>") << c.what;
        EXPECT_EQ(*d.rtf, RtfHeader() + "\\f0\\fs48 " + c.rtfChars + "}") << c.what;
    }
}

TEST_F(ExportTest, TabsGoToTheTextAndInsideTheSelectionToTheHtml) {
    Texts()['\t'] = L"TAB";
    // A tab at the end of the selection is left out of the HTML, and the RTF carries none of them.
    const struct {
        const char* what;
        int start, end;
        QByteArray text, fragment, rtfBody;
    } cases[] = {
        {"inside", 0, 3, "a\tb", "<font face=%>A&#9;B</font>", "\\f0\\fs48 A\\f0\\fs48 B"},
        {"last", 0, 2, "a\t", "<font face=%>A</font>", "\\f0\\fs48 A"},
        {"first", 1, 3, "\tb", "&#9;</font><font face=%>B</font>", "\\f0\\fs48 B"},
    };
    Log("A\tB");
    for (const auto& c : cases) {
        Select(c.start, c.end);
        const ClipboardDocuments d = Build();
        QByteArray fragment = c.fragment;
        fragment.replace("%", QByteArray("\"") + Face().c_str() + "\", size=4");
        EXPECT_EQ(*d.text, c.text) << c.what;
        EXPECT_EQ(Fragment(d), fragment) << c.what;
        EXPECT_EQ(*d.rtf, RtfHeader() + c.rtfBody + "}") << c.what;
    }
    Texts().erase('\t');
    Select(0, 3);
    EXPECT_EQ(*Build().text, "a[ ]b") << "a tab without a text is a space like any other";
}

TEST_F(ExportTest, SizesOpenNewFontTags) {
    Log("AAAB");
    SetSize(0, 1, 12);
    SetSize(3, 4, 48);
    Select(0, 4);
    const ClipboardDocuments d = Build();
    // 12, 24 and 48 points give the digits 1, 4 and 7. The second and third A share one tag
    // because their size is equal; in RTF the numbers are 24, 48 and 96, twice the points.
    EXPECT_EQ(Fragment(d),
              FontTag('1') + "A" + FontTag('4', false) + "AA" + FontTag('7', false) + "B</font>");
    EXPECT_EQ(*d.rtf, RtfHeader() + "\\f0\\fs24 A\\f0\\fs48 A\\f0\\fs48 A\\f0\\fs96 B}");
}

// ---------------------------------------------------------------- the copy, as the user makes it

void PressIn(QWidget* w, int key, Qt::KeyboardModifiers mods = Qt::NoModifier, const QString& text = {}) {
    // sendEvent delivers at once and straight to the widget, so the handler has run on return,
    // whatever has the focus.
    QKeyEvent press(QEvent::KeyPress, key, mods, text);
    QApplication::sendEvent(w, &press);
    QKeyEvent release(QEvent::KeyRelease, key, mods, text);
    QApplication::sendEvent(w, &release);
}

TEST_F(ExportTest, CtrlCAndCtrlInsertOfferEveryFormat) {
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    Log("xAB");
    Select(1, 3);
    const ClipboardDocuments expected = Build();
    for (int key : {Qt::Key_C, Qt::Key_Insert}) {
        // Overwritten before each key, so the second cannot pass on what the first one copied.
        QApplication::clipboard()->setText(QStringLiteral("before"));
        PressIn(&edit, key, Qt::ControlModifier);
        const QMimeData* mime = QApplication::clipboard()->mimeData();
        ASSERT_NE(mime, nullptr);
        EXPECT_EQ(mime->text(), "ab") << key;
        EXPECT_EQ(mime->data("HTML Format"), *expected.html) << key;
        EXPECT_EQ(mime->data("text/html"), expected.html->mid(211)) << key;
        EXPECT_EQ(mime->data("Rich Text Format"), *expected.rtf) << key;
        EXPECT_EQ(mime->data("text/rtf"), *expected.rtf) << key;
    }
}

TEST_F(ExportTest, EmptySelectionLeavesTheClipboardAlone) {
    Log("AB");
    Select(1, 1);
    QApplication::clipboard()->setText(QStringLiteral("before"));
    PressIn(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(QApplication::clipboard()->text(), "before");
    EXPECT_FALSE(QApplication::clipboard()->mimeData()->hasFormat("HTML Format"));
}

TEST_F(ExportTest, CopyKeepsSelectionAndScrollPosition) {
    edit.resize(120, 80);
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    Log(QString(1500, QChar('A')));
    QCoreApplication::processEvents();
    QScrollBar* bar = edit.verticalScrollBar();
    ASSERT_GT(bar->maximum(), 0) << "the log must be long enough to scroll";
    Select(700, 703);
    // Set after the selection, since moving the caret can scroll the view.
    bar->setValue(bar->maximum() / 3);
    const int scrolled = bar->value();
    PressIn(&edit, Qt::Key_C, Qt::ControlModifier);
    EXPECT_EQ(edit.textCursor().selectionStart(), 700);
    EXPECT_EQ(edit.textCursor().selectionEnd(), 703);
    // The start and end alone would not show a selection that was turned round; the caret must
    // still be at its end.
    EXPECT_EQ(edit.textCursor().position(), 703);
    EXPECT_EQ(bar->value(), scrolled);
    EXPECT_EQ(QApplication::clipboard()->text(), "aaa");
}

TEST_F(ExportTest, OnlyCaretKeysAndCtrlShortcutsActInTheLog) {
    edit.show();
    ASSERT_TRUE(QTest::qWaitForWindowExposed(&edit));
    Log("ABAB");
    Select(4, 4);
    // The cases form one sequence: each starts from the anchor and caret the last one left. From
    // Shift+End on the whole text is selected, so an editing key that got through would delete or
    // replace it; Right then collapses the selection to its end.
    const struct {
        const char* what;
        int key;
        Qt::KeyboardModifiers mods;
        QString text;
        int anchor, position;
    } cases[] = {
        {"Left", Qt::Key_Left, Qt::NoModifier, {}, 3, 3},
        {"Shift+Left", Qt::Key_Left, Qt::ShiftModifier, {}, 3, 2},
        {"Home", Qt::Key_Home, Qt::NoModifier, {}, 0, 0},
        {"Shift+End", Qt::Key_End, Qt::ShiftModifier, {}, 0, 4},
        {"letter", Qt::Key_Q, Qt::NoModifier, "q", 0, 4},
        {"Delete", Qt::Key_Delete, Qt::NoModifier, {}, 0, 4},
        {"Backspace", Qt::Key_Backspace, Qt::NoModifier, "\b", 0, 4},
        {"Ctrl+X", Qt::Key_X, Qt::ControlModifier, {}, 0, 4},
        {"Ctrl+V", Qt::Key_V, Qt::ControlModifier, {}, 0, 4},
        {"Alt+Left", Qt::Key_Left, Qt::AltModifier, {}, 0, 4},
        {"Right", Qt::Key_Right, Qt::NoModifier, {}, 4, 4},
        {"Ctrl+A", Qt::Key_A, Qt::ControlModifier, {}, 0, 4},
    };
    for (const auto& c : cases) {
        PressIn(&edit, c.key, c.mods, c.text);
        EXPECT_EQ(edit.toPlainText(), "ABAB") << c.what;
        EXPECT_EQ(edit.textCursor().anchor(), c.anchor) << c.what;
        EXPECT_EQ(edit.textCursor().position(), c.position) << c.what;
    }
}

TEST_F(ExportTest, MenuKeyOpensTheContextMenuAtTheLogsCorner) {
    edit.show();
    edit.activateWindow();
    ASSERT_TRUE(QTest::qWaitForWindowActive(&edit));
    edit.setFocus();
    QPoint shownAt(-1, -1);
    QStringList items;
    bool looked = false;
    // The menu runs its own loop (QMenu::exec): this look comes inside it.
    QTimer::singleShot(0, &edit, [&] {
        // Set even when no menu is up, so a missing menu fails the comparisons below and not the
        // wait.
        looked = true;
        if (auto* menu = qobject_cast<QMenu*>(QApplication::activePopupWidget())) {
            shownAt = menu->pos();
            for (QAction* a : menu->actions()) items << a->text();
            // PressIn does not return while the menu is open, so the look has to close it.
            menu->close();
        }
    });
    PressIn(&edit, Qt::Key_Menu);
    ASSERT_TRUE(QTest::qWaitFor([&] { return looked; }, 10000));
    EXPECT_EQ(items, (QStringList{"&Copy", "&Select All", "", "Clear &All"}));
    EXPECT_EQ(shownAt, edit.mapToGlobal(QPoint(0, 0)));
}

}  // namespace
