// Prints the user guide: Markdown, with the pictures it names beside it, laid out by Qt's text
// document and written as PDF into every file named after it. A build step, so it needs no
// display. Usage: varnu_user_guide_pdf <guide.md> <output.pdf>...

#include <QBuffer>
#include <QColor>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QFont>
#include <QGuiApplication>
#include <QImage>
#include <QPageSize>
#include <QPdfWriter>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextFrame>
#include <QTextImageFormat>
#include <QTextList>
#include <QTextTable>
#include <QUrl>
#include <algorithm>
#include <cstdio>
#include <optional>
#include <span>
#include <string>
#include <vector>

#include "platform/atomic_file_writer.h"

namespace {

// Widest picture on an A4 page inside the printer's 2 cm margins, in the document's 96-dpi
// pixels.
constexpr double kMaxPictureWidth = 600.0;
constexpr int kBodyPointSize = 10;

struct Picture {
  int position = 0;
  int length = 0;
  QTextImageFormat format;
};

std::vector<Picture> FindPictures(const QTextDocument& doc) {
  std::vector<Picture> pictures;
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    for (auto it = block.begin(); !it.atEnd(); ++it) {
      const QTextFragment fragment = it.fragment();
      if (fragment.isValid() && fragment.charFormat().isImageFormat())
        pictures.push_back(
            {fragment.position(), fragment.length(), fragment.charFormat().toImageFormat()});
    }
  }
  return pictures;
}

// Puts every picture into the document's resources (the printed copy takes them along) and
// narrows the wide ones to the page. False, with the name on standard error, for a picture
// that cannot be read.
bool LoadPictures(QTextDocument& doc, const QDir& folder) {
  for (Picture& picture : FindPictures(doc)) {
    const QString name = picture.format.name();
    const QImage image(folder.filePath(name));
    if (image.isNull()) {
      std::fprintf(stderr, "varnu_user_guide_pdf: cannot read the picture '%s'\n",
                   qPrintable(folder.filePath(name)));
      return false;
    }
    doc.addResource(QTextDocument::ImageResource, QUrl(name), image);
    const double scale = std::min(1.0, kMaxPictureWidth / image.width());
    picture.format.setWidth(image.width() * scale);
    picture.format.setHeight(image.height() * scale);
    QTextCursor cursor(&doc);
    cursor.setPosition(picture.position);
    cursor.setPosition(picture.position + picture.length, QTextCursor::KeepAnchor);
    cursor.setCharFormat(picture.format);
  }
  return true;
}

// Each chapter starts on a page of its own; headings, paragraphs, code and tables get room.
void Style(QTextDocument& doc) {
  for (QTextBlock block = doc.begin(); block.isValid(); block = block.next()) {
    QTextBlockFormat format = block.blockFormat();
    const int level = format.headingLevel();
    if (level == 2) format.setPageBreakPolicy(QTextFormat::PageBreak_AlwaysBefore);
    if (level == 3) format.setTopMargin(12);
    if (level > 0) format.setBottomMargin(6);
    if (level == 0 && !block.textList()) format.setBottomMargin(6);
    if (format.hasProperty(QTextFormat::BlockCodeLanguage)) {  // code
      format.setBackground(QColor(0xee, 0xee, 0xee));
      format.setLeftMargin(12);
    }
    QTextCursor(block).setBlockFormat(format);
  }
  for (QTextFrame* frame : doc.rootFrame()->childFrames()) {
    auto* table = qobject_cast<QTextTable*>(frame);
    if (!table) continue;
    QTextTableFormat format = table->format();
    format.setCellPadding(4);
    format.setCellSpacing(0);
    format.setBorderCollapse(true);
    format.setBottomMargin(8);
    table->setFormat(format);
  }
}

std::optional<QByteArray> PrintPdf(const QTextDocument& doc, const QString& title) {
  QBuffer buffer;
  if (!buffer.open(QIODevice::WriteOnly)) return std::nullopt;
  {
    QPdfWriter pdf(&buffer);
    pdf.setPageSize(QPageSize(QPageSize::A4));
    pdf.setResolution(300);
    pdf.setTitle(title);
    pdf.setCreator("Varnu");
    doc.print(&pdf);
  }
  return buffer.data();
}

bool WritePdf(const std::string& path, const QByteArray& bytes) {
  AtomicFileWriter writer;
  const std::span<const unsigned char> data(reinterpret_cast<const unsigned char*>(bytes.data()),
                                            static_cast<std::size_t>(bytes.size()));
  if (writer.Open(path, std::nullopt, AtomicFileWriter::Flush::kWhenReplacing) &&
      writer.Write(data) && writer.Commit())
    return true;
  std::fprintf(stderr, "varnu_user_guide_pdf: cannot write '%s'\n", path.c_str());
  return false;
}

}  // namespace

int main(int argc, char** argv) {
  if (argc < 3) {
    std::fprintf(stderr, "usage: varnu_user_guide_pdf <guide.md> <output.pdf>...\n");
    return 2;
  }
  qputenv("QT_QPA_PLATFORM", "offscreen");
  QGuiApplication app(argc, argv);

  QFile source(QString::fromLocal8Bit(argv[1]));
  if (!source.open(QIODevice::ReadOnly)) {
    std::fprintf(stderr, "varnu_user_guide_pdf: cannot read '%s'\n", argv[1]);
    return 1;
  }
  QTextDocument doc;
  doc.setDefaultFont(QFont("DejaVu Sans", kBodyPointSize));
  doc.setMarkdown(QString::fromUtf8(source.readAll()), QTextDocument::MarkdownDialectGitHub);
  if (!LoadPictures(doc, QFileInfo(source).absoluteDir())) return 1;
  Style(doc);

  const QString title = doc.begin().text();
  const std::optional<QByteArray> pdf = PrintPdf(doc, title);
  if (!pdf || pdf->isEmpty()) {
    std::fprintf(stderr, "varnu_user_guide_pdf: the PDF could not be printed\n");
    return 1;
  }
  for (int i = 2; i < argc; ++i) {
    if (!WritePdf(argv[i], *pdf)) return 1;
  }
  return 0;
}
