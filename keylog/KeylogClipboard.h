// Copies the selected part of the key log to the clipboard in three forms at once: plain text,
// in which every key glyph is replaced by the key's readable text; the "HTML Format" document
// (Version 1.0 header with byte offsets); and a "Rich Text Format" document. HTML and RTF keep the
// key-log font and size, so a program that has the font shows the keys as glyphs. For Linux
// programs the HTML (without its header) is also offered as text/html and the RTF as text/rtf.
#pragma once

#include <QByteArray>
#include <optional>

class QTextEdit;
class QWidget;

// The clipboard formats, by the names the documents have always been offered under.
namespace clipformat {
inline constexpr const char* kRtf = "Rich Text Format";
inline constexpr const char* kHtml = "HTML Format";
inline constexpr const char* kMimeHtml = "text/html";
inline constexpr const char* kMimeRtf = "text/rtf";
}  // namespace clipformat

// One copy: made on the caller's stack.
struct ClipboardContext {
    QWidget* owner = nullptr;   // the log control: parent of any message shown
    QTextEdit* edit = nullptr;  // the log whose selection is copied; set by the copy
};

// The three documents; a document that could not be made is left out.
struct ClipboardDocuments {
    std::optional<QByteArray> html;  // the whole "HTML Format" document
    std::optional<QByteArray> text;  // UTF-8
    std::optional<QByteArray> rtf;   // Windows-1252
};

// The copy. An empty selection leaves the clipboard alone; a build that runs out of memory
// shows "Clipboard ERROR" and leaves the clipboard alone too.
void CopySelectionToClipboard(QTextEdit* edit, ClipboardContext& context);
// The documents of context.edit's selection. Throws std::bad_alloc when memory runs out. The
// log's selection and scroll position are not touched.
ClipboardDocuments BuildClipboardData(ClipboardContext& context);
// The CF_HTML document around a UTF-8 fragment.
QByteArray MakeHtmlClipboardData(const QByteArray& fragment);
// The HTML part of such a document (from StartHTML to EndHTML), what Linux programs take.
QByteArray HtmlDocumentBody(const QByteArray& document);
// HTML font size of a character height in twips: '1', '4' or '7'.
char HtmlFontSizeDigit(int twips);

// Where the readable text of a key-log character comes from (GetKeyLogCharText's contract).
// Tests give characters texts the model has not; null restores the model library.
using KeyTextSource = int (*)(unsigned short c, wchar_t* buffer, int capacity);
void SetKeyTextSource(KeyTextSource source);
