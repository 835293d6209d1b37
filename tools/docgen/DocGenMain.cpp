// u8docgen: the program's documents, made at build time with Qt alone (no TeX, no office suite).
//   u8docgen pdf GUIDE.md PICTURE_DIR OUT.pdf   the user's guide: Markdown laid out by
//                                              QTextDocument and written by QPdfWriter; the
//                                              pictures it names are read from PICTURE_DIR
//   u8docgen rtf LICENSE OUT.rtf                the licence, a plain text, as an RTF document
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>
#include <QPageLayout>
#include <QPageSize>
#include <QPdfWriter>
#include <QRegularExpression>
#include <QTextDocument>
#include <QUrl>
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

// Every picture the guide names must be there: a guide with a hole in it is a build error.
bool AddPictures(QTextDocument& doc, const QString& markdown, const QString& pictureDir, QSize largest) {
    static const QRegularExpression image(QStringLiteral(R"(!\[[^\]]*\]\(([^)\s]+)\))"));
    for (auto it = image.globalMatch(markdown); it.hasNext();) {
        const QString name = it.next().captured(1);
        const QImage picture(pictureDir + '/' + name);
        if (picture.isNull()) {
            std::fprintf(stderr, "u8docgen: the guide's picture %s is missing\n", qPrintable(name));
            return false;
        }
        // Pictures keep their proportions and take at most the given part of the page.
        const QImage shown = picture.width() > largest.width() || picture.height() > largest.height()
                                 ? picture.scaled(largest, Qt::KeepAspectRatio, Qt::SmoothTransformation)
                                 : picture;
        doc.addResource(QTextDocument::ImageResource, QUrl(name), shown);
    }
    return true;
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
    if (!AddPictures(doc, markdown, pictureDir, QSize(text.width() * 3 / 4, text.height() / 2))) return 1;
    doc.setPageSize(text);
    doc.print(&writer);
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
