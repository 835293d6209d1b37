// u8docgen: the program's documents, made at build time with Qt alone (no TeX, no office suite).
//   u8docgen pdf GUIDE.md PICTURE_DIR OUT.pdf   the user's guide: Markdown laid out by
//                                              QTextDocument and written by QPdfWriter; the
//                                              pictures it names are read from PICTURE_DIR;
//                                              headings are kept with their text
//   u8docgen rtf LICENSE OUT.rtf                the licence, a plain text, as an RTF document
#include <QAbstractTextDocumentLayout>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextLayout>
#include <QTextList>
#include <QTextObjectInterface>
#include <QUrl>
#include <cmath>
#include <cstdio>

namespace {

bool ReadText(const QString& path, QString& out) {
    QFile f(path);
    if (!f.open(QIODevice::ReadOnly)) {
        std::fprintf(stderr, "u8docgen: cannot read %s\n", qPrintable(path));
        return false;
    }
    out = QString::fromUtf8(f.readAll());
    return true;
}

bool WriteBytes(const QString& path, const QByteArray& bytes) {
    QFile f(path);
    if (!f.open(QIODevice::WriteOnly | QIODevice::Truncate) || f.write(bytes) != bytes.size()) {
        std::fprintf(stderr, "u8docgen: cannot write %s\n", qPrintable(path));
        return false;
    }
    return true;
}

// The guide's pictures, drawn only on the page they stand on (the layout offers a floating
// picture to every page).
class PictureHandler : public QObject, public QTextObjectInterface {
    Q_OBJECT
    Q_INTERFACES(QTextObjectInterface)
  public:
    QSizeF intrinsicSize(QTextDocument*, int, const QTextFormat& format) override {
        const QTextImageFormat image = format.toImageFormat();
        return {image.width(), image.height()};
    }
    void drawObject(QPainter* painter, const QRectF& rect, QTextDocument* doc, int,
                    const QTextFormat& format) override {
        if (painter->hasClipping() && !painter->clipBoundingRect().intersects(rect)) return;
        const QVariant picture =
            doc->resource(QTextDocument::ImageResource, QUrl(format.toImageFormat().name()));
        painter->drawImage(rect, picture.value<QImage>());
    }
};

// Every picture the guide names must be there: a guide with a hole in it is a build error. The
// pictures are kept pixel for pixel; each is shown at the size it has on a screen of 96 dots per
// inch (smaller only when that is more than the given part of the page), at the right of the
// text that follows it, so that the text runs on beside it.
bool AddPictures(QTextDocument& doc, const QString& pictureDir, QSizeF largest) {
    struct Found {
        int position;
        QTextImageFormat format;
        bool aloneInBlock;
    };
    QList<Found> found;
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextFragment fragment = it.fragment();
            if (!fragment.charFormat().isImageFormat()) continue;
            found.append({fragment.position(), fragment.charFormat().toImageFormat(),
                          fragment.length() == 1 && block.length() == 2 && block.next().isValid()});
        }
    }
    // From the end, so the positions found before stay right.
    for (auto it = found.crbegin(); it != found.crend(); ++it) {
        const QString name = it->format.name();
        const QImage picture(pictureDir + '/' + name);
        if (picture.isNull()) {
            std::fprintf(stderr, "u8docgen: the guide's picture %s is missing\n", qPrintable(name));
            return false;
        }
        doc.addResource(QTextDocument::ImageResource, QUrl(name), picture);
        QSizeF shown = QSizeF(picture.size()) * (72.0 / 96.0);
        if (shown.width() > largest.width() || shown.height() > largest.height())
            shown.scale(largest, Qt::KeepAspectRatio);
        QTextImageFormat format = it->format;
        format.setWidth(shown.width());
        format.setHeight(shown.height());
        QTextCursor cursor(&doc);
        cursor.setPosition(it->position);
        // A picture that is a paragraph of its own leaves no empty paragraph behind.
        cursor.setPosition(it->position + (it->aloneInBlock ? 2 : 1), QTextCursor::KeepAnchor);
        cursor.removeSelectedText();
        cursor.insertImage(format, QTextFrameFormat::FloatRight);
    }
    return true;
}

// The layout does not carry a floating picture over to the next page: one that would cross a
// page's end is drawn across it, under the text. Such a guide is a build error (move the picture
// up in the text).
bool PicturesWithinPages(const QTextDocument& doc) {
    const qreal page = doc.pageSize().height();
    for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
        if (frame->frameFormat().position() == QTextFrameFormat::InFlow) continue;
        const QRectF r = doc.documentLayout()->frameBoundingRect(frame);
        if (std::floor(r.top() / page) != std::floor((r.bottom() - 1) / page)) {
            std::fprintf(stderr, "u8docgen: a picture crosses the end of page %d\n",
                         static_cast<int>(r.top() / page) + 1);
            return false;
        }
    }
    return true;
}

// A line of the laid-out text, with its place in the document.
struct LaidLine {
    QTextBlock block;
    int line;
    QRectF rect;
};

// Every line of text (table cells too) in reading order.
QList<LaidLine> LinesInReadingOrder(const QTextDocument& doc) {
    QList<LaidLine> lines;
    doc.documentLayout()->documentSize();  // the layout is made only as far as asked for: all of it
    for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
        const QTextLayout* layout = block.layout();
        // An empty paragraph (as after a table) shows nothing wherever it falls.
        if (!block.isVisible() || !layout || block.length() <= 1) continue;
        // The lines are placed relative to the layout, whose place is the top left of the block's
        // rectangle.
        const QPointF origin = doc.documentLayout()->blockBoundingRect(block).topLeft();
        for (int i = 0; i < layout->lineCount(); ++i)
            lines.append({block, i, layout->lineAt(i).rect().translated(origin)});
    }
    return lines;
}

int PageOf(const QTextDocument& doc, const LaidLine& line) {
    return static_cast<int>(std::floor(line.rect.top() / doc.pageSize().height()));
}

// Moves the lines of block from the given one on into a paragraph of their own that lays them out
// as they were: no room above it, no first-line indent, no list bullet (but the list's indent).
void SplitBlockAt(const QTextBlock& block, int line) {
    QTextBlockFormat rest = block.blockFormat();
    if (const QTextList* list = block.textList()) {
        rest.setObjectIndex(-1);
        rest.setIndent(rest.indent() + list->format().indent());
    }
    rest.setTopMargin(0);
    rest.setTextIndent(0);
    rest.setPageBreakPolicy(QTextFormat::PageBreak_Auto);
    QTextCursor cursor(block);
    cursor.setPosition(block.position() + block.layout()->lineAt(line).textStart());
    cursor.insertBlock(rest, block.charFormat());
}

// A heading keeps at least this many lines of what follows it on its page.
constexpr int kLinesKeptWithHeading = 2;

// The layout breaks pages between lines only, but a heading may end a page or be cut in two, and
// a paragraph goes on over the break. Each page is drawn through a window on the whole layout,
// and a paragraph that reaches into the window from the page before has its line before the
// window drawn too (out of sight, but in the page's text). So each break is mended in turn, from
// the first, and the text laid out again: a heading too close above a break starts the next page;
// a paragraph that a break cuts becomes two, one on each page.
bool MendPageBreaks(QTextDocument& doc) {
    for (int round = 0; round < 1000; ++round) {
        const QList<LaidLine> lines = LinesInReadingOrder(doc);
        bool mended = false;
        for (qsizetype next = 1; next < lines.size() && !mended; ++next) {
            const int page = PageOf(doc, lines[next - 1]);
            if (page == PageOf(doc, lines[next])) continue;
            // The lines above the break, nearest first, as far as the heading rule reaches.
            for (qsizetype i = next - 1; i >= 0 && i >= next - kLinesKeptWithHeading && !mended; --i) {
                if (PageOf(doc, lines[i]) != page) break;
                QTextBlock heading = lines[i].block;
                if (heading.blockFormat().headingLevel() == 0) continue;
                // Not when the heading begins its page already: there is no better place for it.
                const qsizetype first = i - lines[i].line;
                if (first == 0 || PageOf(doc, lines[first - 1]) != page) break;
                QTextCursor cursor(heading);
                QTextBlockFormat format = heading.blockFormat();
                format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
                cursor.setBlockFormat(format);
                mended = true;
            }
            if (!mended && lines[next - 1].block == lines[next].block) {
                SplitBlockAt(lines[next].block, lines[next].line);
                mended = true;
            }
        }
        if (!mended) return true;
    }
    std::fprintf(stderr, "u8docgen: the page breaks do not settle\n");
    return false;
}

// QTextDocument::print would let the PDF writer store the pictures as JPEG: the pages are drawn
// here the same way, with lossless pictures.
void PrintLossless(const QTextDocument& doc, QPdfWriter& writer) {
    QPainter painter(&writer);
    painter.setRenderHint(QPainter::LosslessImageRendering);
    const QSizeF page = doc.pageSize();
    painter.scale(writer.width() / page.width(), writer.height() / page.height());
    QAbstractTextDocumentLayout::PaintContext context;
    context.palette.setColor(QPalette::Text, Qt::black);
    for (int i = 0; i < doc.pageCount(); ++i) {
        if (i > 0) writer.newPage();
        const QRectF view(0, i * page.height(), page.width(), page.height());
        painter.save();
        painter.translate(0, -view.top());
        painter.setClipRect(view);
        context.clip = view;
        doc.documentLayout()->draw(&painter, context);
        painter.restore();
    }
}

int MakePdf(const QString& guidePath, const QString& pictureDir, const QString& outPath) {
    QString markdown;
    if (!ReadText(guidePath, markdown)) return 1;

    QPdfWriter writer(outPath);
    writer.setTitle(QStringLiteral("Tavrolin Emulator User's Guide"));
    writer.setCreator(QStringLiteral("u8docgen"));
    writer.setPageLayout(QPageLayout(QPageSize(QPageSize::A4), QPageLayout::Portrait,
                                     QMarginsF(20, 20, 20, 20), QPageLayout::Millimeter));
    writer.setResolution(72);

    QTextDocument doc;
    QFont body(QStringLiteral("DejaVu Sans"), 10);
    body.setStyleHint(QFont::SansSerif);
    doc.setDefaultFont(body);
    doc.setDefaultStyleSheet(QStringLiteral("table { border-collapse: collapse; }"));
    const QSize text = writer.pageLayout().paintRectPixels(writer.resolution()).size();
    // Setting the text clears the document's resources: the pictures come after it.
    doc.setMarkdown(markdown, QTextDocument::MarkdownDialectGitHub);
    PictureHandler pictures;
    doc.documentLayout()->registerHandler(QTextFormat::ImageObject, &pictures);
    if (!AddPictures(doc, pictureDir, QSizeF(text.width() * 0.6, text.height() * 0.8))) return 1;
    doc.setPageSize(text);
    if (!MendPageBreaks(doc) || !PicturesWithinPages(doc)) return 1;
    PrintLossless(doc, writer);
    return QFileInfo(outPath).size() > 0 ? 0 : 1;
}

// Paragraphs are separated by blank lines; the lines of one paragraph are joined.
QByteArray PlainTextToRtf(const QString& text) {
    QByteArray rtf = "{\\rtf1\\ansi\\ansicpg1252\\deff0{\\fonttbl{\\f0\\fswiss Arial;}}\n\\f0\\fs20\n";
    const QStringList paragraphs =
        text.split(QRegularExpression(QStringLiteral("\\n\\s*\\n")), Qt::SkipEmptyParts);
    for (const QString& paragraph : paragraphs) {
        const QString joined = paragraph.simplified();
        for (QChar c : joined) {
            const char16_t u = c.unicode();
            if (u == '\\' || u == '{' || u == '}') {
                rtf += '\\';
                rtf += static_cast<char>(u);
            } else if (u < 0x80) {
                rtf += static_cast<char>(u);
            } else {
                rtf += "\\u" + QByteArray::number(static_cast<int16_t>(u)) + '?';
            }
        }
        rtf += "\\par\\par\n";
    }
    rtf += "}\n";
    return rtf;
}

int MakeRtf(const QString& licencePath, const QString& outPath) {
    QString text;
    if (!ReadText(licencePath, text)) return 1;
    return WriteBytes(outPath, PlainTextToRtf(text)) ? 0 : 1;
}

}  // namespace

int main(int argc, char** argv) {
    if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = QGuiApplication::arguments();
    if (args.size() == 5 && args[1] == QLatin1String("pdf")) return MakePdf(args[2], args[3], args[4]);
    if (args.size() == 4 && args[1] == QLatin1String("rtf")) return MakeRtf(args[2], args[3]);
    std::fprintf(stderr,
                 "usage: u8docgen pdf GUIDE.md PICTURE_DIR OUT.pdf\n"
                 "       u8docgen rtf LICENSE OUT.rtf\n");
    return 2;
}

#include "DocGenMain.moc"
