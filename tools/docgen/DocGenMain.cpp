// u8docgen: the program's documents, made at build time with Qt alone (no TeX, no office suite).
//   u8docgen pdf GUIDE.md PICTURE_DIR OUT.pdf   the user's guide: Markdown laid out by
//                                              QTextDocument and written by QPdfWriter; the
//                                              pictures it names are read from PICTURE_DIR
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
    if (!PicturesWithinPages(doc)) return 1;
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
