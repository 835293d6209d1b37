/*
 * Turns the selected part of the key log into three clipboard documents: plain text, HTML and RTF.
 * One pass over the selection fills three byte buffers side by side, looking up key texts through
 * a replaceable source. The HTML fragment is then converted to UTF-8 and wrapped in a header of
 * byte offsets. The clipboard is touched only after all documents are built, so a failed build
 * leaves its old content in place.
 */
#include "KeylogClipboard.h"

#include <QApplication>
#include <QClipboard>
#include <QMessageBox>
#include <QMimeData>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextEdit>
#include <algorithm>
#include <cstdio>
#include <new>
#include <string>

#include "CChars.h"
#include "Cp1252.h"
#include "model/ModelLibrary.h"

namespace {

// Returned by reference so that SetKeyTextSource can assign through it; until then the model
// library's function answers.
KeyTextSource& TextSource() {
    static KeyTextSource source = &GetKeyLogCharText;
    return source;
}

// Key texts longer than this are not used; the character itself stands in brackets.
constexpr int kLongestKeyText = 64;

// The wait cursor for the length of a build, also when it throws.
class WaitCursor {
  public:
    WaitCursor() {
        // The override cursor needs a QApplication. Without one nothing is set, and active keeps
        // the destructor from restoring a cursor that was never pushed.
        if (qobject_cast<QApplication*>(QCoreApplication::instance()))
            QApplication::setOverrideCursor(Qt::WaitCursor);
        else
            active = false;
    }
    ~WaitCursor() {
        if (active) QApplication::restoreOverrideCursor();
    }
    WaitCursor(const WaitCursor&) = delete;
    WaitCursor& operator=(const WaitCursor&) = delete;

  private:
    bool active = true;
};

// The model library takes a one-byte character sign-extended to 16 bits.
unsigned short SignExtended(char c) {
    // The step through signed char gives the same result where plain char is unsigned: 0x41 stays
    // 0x0041, 0xC0 becomes 0xFFC0.
    return static_cast<unsigned short>(static_cast<short>(static_cast<signed char>(c)));
}

// The character's height in twips: its own size, else the log's default size; 0 when neither
// is known.
int HeightTwips(const QTextCharFormat& format, const QTextDocument& doc) {
    double points = format.hasProperty(QTextFormat::FontPointSize) ? format.fontPointSize() : 0.0;
    // A default font sized in pixels reports -1 points, which ends as height 0. A twip is a
    // twentieth of a point, so 10.5 points give 210.
    if (points <= 0) points = doc.defaultFont().pointSizeF();
    return points > 0 ? static_cast<int>(points * 20 + 0.5) : 0;
}

void AppendText(CChars& t, char c) {
    const unsigned short code = SignExtended(c);
    // Called with no buffer, the source reports the length; the second call fills a buffer with
    // one more place for the terminating zero, which the resize then drops.
    const int n = TextSource()(code, nullptr, 0);
    if (n > 0 && n < kLongestKeyText) {
        std::wstring text(static_cast<size_t>(n) + 1, L'\0');
        TextSource()(code, text.data(), n + 1);
        text.resize(static_cast<size_t>(n));
        // The plain text is UTF-8 here, so the key texts keep every character they have.
        QString unicode;
        for (wchar_t w : text) unicode.append(QChar(static_cast<char16_t>(w)));
        t.AppendString(unicode.toUtf8().constData());
        return;
    }
    t.AppendChar('[');
    // Decoded first because the plain text is UTF-8: byte 0xC0 becomes the two bytes C3 80 between
    // the brackets.
    t.AppendString(cp1252::Decode(&c, 1).toUtf8().constData());
    t.AppendChar(']');
}

void AppendHtmlChar(CChars& h, char c) {
    switch (c) {
        case '>':
            h.AppendString("&gt;");
            break;
        case '<':
            h.AppendString("&lt;");
            break;
        case '"':
            h.AppendString("&quot;");
            break;
        case '&':
            h.AppendString("&amp;");
            break;
        default:
            h.AppendChar(c);
            break;
    }
}

void ShowClipboardError(QWidget* owner, const QString& text, QMessageBox::Icon icon) {
    QMessageBox box(icon, QApplication::applicationName(), text, QMessageBox::Ok, owner);
    box.exec();
}

}  // namespace

// Null brings back the model library's function.
void SetKeyTextSource(KeyTextSource source) { TextSource() = source ? source : &GetKeyLogCharText; }

char HtmlFontSizeDigit(int twips) {
    // 480 twips are 24 points: sizes below 24 points give '1', from 24 to under 48 '4', and from
    // 48 on '7'.
    const int q = twips / 480;
    if (q <= 0) return '1';
    return q == 1 ? '4' : '7';
}

QByteArray MakeHtmlClipboardData(const QByteArray& fragment) {
    // The parts after the header; StartHTML counts the document type line and the blank line
    // after it, and points at <HTML>.
    static constexpr char kDoctype[] =
        "<!DOCTYPE HTML PUBLIC \"-//W3C//DTD HTML 4.0 Transitional//EN\">\r\n\r\n";
    static constexpr char kHead[] =
        "<HTML><HEAD><TITLE>KeyLog</TITLE></HEAD>\r\n\r\n<BODY><!--StartFragment-->";
    static constexpr char kFragmentStart[] = "<div>";
    static constexpr char kFragmentEnd[] = "</div>";
    static constexpr char kTail[] = "<!--EndFragment--></BODY>\r\n</HTML>\r\n";
    // Every number is written with 8 digits, so the header's length is fixed.
    constexpr int kHeader = 13 + 20 + 18 + 24 + 22 + 25 + 23;
    constexpr auto len = [](const char* s) { return static_cast<int>(std::char_traits<char>::length(s)); };
    const int b = static_cast<int>(fragment.size());
    // The offsets count bytes from the start of the document. The header takes 145 and the
    // document type 66, so StartHTML is 211 and StartFragment 281; a fragment of 10 bytes gives
    // EndFragment 302 and EndHTML 338.
    const int startHtml = kHeader + len(kDoctype);
    const int startFragment = startHtml + len(kHead);
    const int endFragment = startFragment + len(kFragmentStart) + b + len(kFragmentEnd);
    const int endHtml = endFragment + len(kTail);
    char header[256];
    const int written =
        std::snprintf(header, sizeof header,
                      "Version:1.0\r\nStartHTML:%08d\r\nEndHTML:%08d\r\nStartFragment:%08d\r\n"
                      "EndFragment:%08d\r\nStartSelection:%08d\r\nEndSelection:%08d\r\n",
                      startHtml, endHtml, startFragment, endFragment, startFragment, endFragment);
    QByteArray doc;
    doc.reserve(endHtml);
    // The parts must be appended in the order in which the offsets were summed, and a changed part
    // must be changed in both.
    doc.append(header, std::min(written, kHeader)).append(kDoctype).append(kHead).append(kFragmentStart);
    doc.append(fragment).append(kFragmentEnd).append(kTail);
    return doc;
}

QByteArray HtmlDocumentBody(const QByteArray& document) {
    const auto field = [&](const char* name) {
        const int at = document.indexOf(name);
        // Finds the first occurrence, which is the header's as it comes before the content, and
        // reads the 8 digits after the name.
        return at < 0 ? -1 : document.mid(at + static_cast<int>(qstrlen(name)), 8).toInt();
    };
    const int start = field("StartHTML:");
    const int end = field("EndHTML:");
    // A missing field reads as -1 and gives an empty result, as do offsets that are reversed or
    // run past the document.
    if (start < 0 || end < start || end > document.size()) return {};
    return document.mid(start, end - start);
}

ClipboardDocuments BuildClipboardData(ClipboardContext& context) {
    WaitCursor wait;
    ClipboardDocuments out;
    QTextEdit* edit = context.edit;
    if (!edit) return out;
    const QTextDocument& doc = *edit->document();
    const QTextCursor selection = edit->textCursor();
    const int start = selection.selectionStart();
    const int end = selection.selectionEnd();

    CChars t("");
    CChars h(nullptr);
    CChars r("{\\rtf1\\ansi\\deff0{\\fonttbl{\\f0\\fbidi");
    char face[32] = {};
    GetKeyLogFontNameA(face, sizeof face);
    // Guarantees an end to the name even if it fills the whole buffer.
    face[sizeof face - 1] = 0;
    r.AppendString("\\fcharset0 ").AppendString(face).AppendString("}}");

    // No accepted character has height 0, so the first one written always opens a font element.
    int lastHeight = 0;
    std::string lastFace;
    // A cursor of its own walks the log, so the view keeps its selection and scroll position.
    QTextCursor walker(edit->document());
    for (int i = start; i < end; ++i) {
        walker.setPosition(i);
        // charFormat describes the character before the cursor position, so the cursor has to
        // stand at i + 1 to give the format of character i.
        walker.setPosition(i + 1, QTextCursor::KeepAnchor);
        const QChar unit = doc.characterAt(i);
        char c = ' ';
        // What the code page lacks becomes a space, including the U+2029 that Qt reports at the
        // end of a paragraph.
        if (!cp1252::Encode(unit.unicode(), &c)) c = ' ';
        // A character with an empty key text is also written as a space. Zero is left alone here
        // and skipped below.
        if (c != 0 && TextSource()(SignExtended(c), nullptr, 0) == 0) c = ' ';
        const int height = HeightTwips(walker.charFormat(), doc);
        if (height <= 0 || c == 0) continue;
        // Handled before AppendText, so the plain text gets a real tab and not a key text or
        // brackets.
        if (c == '\t') {
            t.AppendChar('\t');
            if (i != end - 1) h.AppendString("&#9;");
            continue;
        }
        AppendText(t, c);
        // The face is the same for the whole run, so after the first character only a change of
        // height starts a new font element.
        if (height != lastHeight || lastFace != face) {
            h.AppendString(i == start ? "<font face=" : "</font><font face=");
            h.AppendChar('"');
            h.AppendString(face).AppendChar('"');
            h.AppendString(", size=").AppendChar(HtmlFontSizeDigit(height));
            h.AppendChar('>');
        }
        AppendHtmlChar(h, c);
        lastHeight = height;
        lastFace = face;
        // RTF counts font size in half points: 210 twips give 10 whole points and \fs20. The space
        // ends the control word, so the character after it isn't read as part of the number.
        r.AppendString("\\f0\\fs").AppendString(std::to_string(height / 20 * 2).c_str()).AppendChar(' ');
        // Braces and backslashes are RTF syntax and need a backslash in front to stand as text.
        if (c == '{' || c == '}' || c == '\\') r.AppendChar('\\');
        r.AppendChar(c);
    }
    h.AppendString("</font>");
    out.text = t.Bytes();
    QByteArray fragment;
    // Converted before wrapping because the header's offsets count UTF-8 bytes: a character such
    // as U+00C0 grows from one byte to two.
    h.ToUtf8(fragment);
    out.html = MakeHtmlClipboardData(fragment);
    r.AppendChar('}');
    out.rtf = r.Bytes();
    return out;
}

void CopySelectionToClipboard(QTextEdit* edit, ClipboardContext& context) {
    context.edit = edit;
    // Without a selection the clipboard keeps what it has.
    if (!edit || !edit->textCursor().hasSelection()) return;
    ClipboardDocuments docs;
    try {
        docs = BuildClipboardData(context);
    } catch (const std::bad_alloc&) {
        // This handler has to stand before the std::exception one, which would otherwise catch
        // bad_alloc as well.
        ShowClipboardError(context.owner, QStringLiteral("Clipboard ERROR"), QMessageBox::NoIcon);
        return;
    } catch (const std::exception& e) {
        ShowClipboardError(context.owner, QString::fromLocal8Bit(e.what()), QMessageBox::Warning);
        return;
    }
    auto* mime = new QMimeData;
    if (docs.text) mime->setText(QString::fromUtf8(*docs.text));
    if (docs.html) {
        mime->setData(QLatin1String(clipformat::kHtml), *docs.html);
        // The offset header belongs to the "HTML Format" form only; the MIME form gets the part
        // from <HTML> on.
        mime->setData(QLatin1String(clipformat::kMimeHtml), HtmlDocumentBody(*docs.html));
    }
    if (docs.rtf) {
        mime->setData(QLatin1String(clipformat::kRtf), *docs.rtf);
        mime->setData(QLatin1String(clipformat::kMimeRtf), *docs.rtf);
    }
    // The clipboard takes ownership of mime, so it must not be deleted here.
    QApplication::clipboard()->setMimeData(mime);
}
