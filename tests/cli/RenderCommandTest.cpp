#include <gtest/gtest.h>

#include <QDir>
#include <QFile>
#include <QImage>
#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <QTemporaryDir>
#include <QXmlStreamReader>
#include <string>
#include <vector>

#include "cli/RunCli.h"

namespace t555::cli::test {
namespace {

struct PageCase {
  const char* name;  // for the file names
  QStringList args;  // the page and its options
};

std::vector<PageCase> AllPages() {
  std::vector<PageCase> pages = {
      {"title", {"title"}},
      {"design-menu", {"design-menu"}},
      {"applications-menu", {"applications-menu"}},
      {"data-menu", {"data-menu"}},
      {"help", {"help"}},
      {"design-bare", {"design", "--mode", "3"}},
      {"design-calculated",
       {"design", "--mode", "1", "--frequency", "1000", "--duty", "75", "--timer", "556a"}},
      {"design-monostable", {"design", "--mode", "4", "--pulse", "1", "--set", "r1=8.2"}},
      {"component-notes", {"component-notes"}},
      {"specifications", {"specifications"}},
  };
  for (int n = 1; n <= 14; ++n) {
    pages.push_back({"application", {"application", QString::number(n)}});
  }
  return pages;
}

// The number of text elements, or -1 when the document is not well-formed.
int CountSvgTexts(const QString& path) {
  QFile file(path);
  if (!file.open(QIODevice::ReadOnly)) return -1;
  QXmlStreamReader xml(&file);
  int texts = 0;
  while (!xml.atEnd()) {
    if (xml.readNext() == QXmlStreamReader::StartElement && xml.name() == QLatin1String("text")) {
      ++texts;
    }
  }
  return xml.hasError() ? -1 : texts;
}

class RenderCommandTest : public ::testing::Test {
 protected:
  QString Path(const QString& name) const { return dir_.filePath(name); }
  QTemporaryDir dir_;
};

TEST_F(RenderCommandTest, EveryPageRendersAsPngAndSvg) {
  for (const PageCase& page : AllPages()) {
    const QString base = QString::fromLatin1(page.name) + page.args.last();
    const QString png = Path(base + ".png");
    const QString svg = Path(base + ".svg");
    for (const QString& out : {png, svg}) {
      const CliResult r = RunCli(QStringList{"render"} + page.args + QStringList{"--out", out});
      EXPECT_EQ(r.status, 0) << page.name << ": " << r.err;
      EXPECT_EQ(r.out, "");
      EXPECT_GT(QFile(out).size(), 0) << out.toStdString();
    }
    const QImage image(png);
    EXPECT_EQ(image.size(), QSize(650, 308)) << page.name;
    EXPECT_GT(CountSvgTexts(svg), 0) << page.name;
  }
}

TEST_F(RenderCommandTest, TheCalculatedDesignShowsItsValuesInBothForms) {
  const QStringList design = {"render", "design", "--mode", "1",    "--frequency",
                              "1000",   "--duty", "75",     "--out"};
  ASSERT_EQ(RunCli(design + QStringList{Path("d.svg")}).status, 0);
  ASSERT_EQ(RunCli(design + QStringList{Path("d.png")}).status, 0);
  ASSERT_EQ(RunCli({"render", "design", "--mode", "1", "--out", Path("bare.png")}).status, 0);
  QFile svg(Path("d.svg"));
  ASSERT_TRUE(svg.open(QIODevice::ReadOnly));
  const QByteArray doc = svg.readAll();
  for (const char* value : {">7.214K<", ">3.607K<", ">100nF<"}) {
    EXPECT_TRUE(doc.contains(value)) << value;
  }
  // The values are printed in red beside the red chip name: far more red than on the bare page.
  const auto red_pixels = [](const QImage& image) {
    int n = 0;
    for (int y = 0; y < image.height(); ++y) {
      for (int x = 0; x < image.width(); ++x) {
        const QColor c = image.pixelColor(x, y);
        n += c.red() > 200 && c.green() < 120 && c.blue() < 120;
      }
    }
    return n;
  };
  EXPECT_GT(red_pixels(QImage(Path("d.png"))), 3 * red_pixels(QImage(Path("bare.png"))));
}

TEST_F(RenderCommandTest, RefusalsWriteNoFile) {
  struct Refusal {
    QStringList args;
    const char* err;  // how standard error begins
  };
  const Refusal refusals[] = {
      {{"design", "--mode", "1", "--frequency", "0.001", "--duty", "75", "--out", Path("r1.png")},
       "Frequency not realistic.\n"},
      {{"design", "--mode", "1", "--c1", "5u", "--out", Path("r2.svg")},
       "C1 must be a standard value"},
      {{"application", "15", "--out", Path("r3.png")}, "timer555-cli: application number"},
      {{"help", "--out", Path("missing/dir/r4.png")}, "timer555-cli: cannot write"},
      {{"help", "--out", Path("missing/dir/r5.svg")}, "timer555-cli: cannot write"},
  };
  for (const Refusal& refusal : refusals) {
    const CliResult r = RunCli(QStringList{"render"} + refusal.args);
    EXPECT_EQ(r.status, 2) << refusal.err;
    EXPECT_EQ(r.err.rfind(refusal.err, 0), 0u) << r.err;
    EXPECT_EQ(r.err.find('\n'), r.err.size() - 1) << r.err;
  }
  EXPECT_TRUE(QDir(dir_.path()).entryList(QDir::Files).isEmpty());
}

TEST_F(RenderCommandTest, TheWindowIsTakenWholeWithTheDesignTypedIn) {
  const QString out = Path("window.png");
  const CliResult r = RunCli({"render", "design", "--mode", "1", "--frequency", "1000", "--duty",
                              "75", "--set", "r1=6.8", "--window", "--out", out});
  ASSERT_EQ(r.status, 0) << r.err;
  const QImage window(out);
  EXPECT_EQ(window.size(), QSize(650, 350));
  // Left of the input panel, its content area is the page the image canvas paints.
  ASSERT_EQ(RunCli({"render", "design", "--mode", "1", "--frequency", "1000", "--duty", "75",
                    "--set", "r1=6.8", "--out", Path("content.png")})
                .status,
            0);
  const QImage content(Path("content.png"));
  EXPECT_EQ(window.copy(0, 42, 380, 308).convertToFormat(QImage::Format_RGB32),
            content.copy(0, 0, 380, 308).convertToFormat(QImage::Format_RGB32));

  const CliResult refused = RunCli({"render", "design", "--mode", "1", "--frequency", "1000",
                                    "--duty", "75", "--set", "r1=9", "--window", "--out", out});
  EXPECT_EQ(refused.status, 2);
  EXPECT_EQ(refused.err, "Maximum adjustment is +/- 20%.\n");
}

// Whether the box holds a pixel of another colour than its top-left one (the text background).
bool HoldsInk(const QImage& window, const QJsonObject& surface, const QJsonObject& box) {
  const int x0 = surface["left"].toInt() + box["left"].toInt();
  const int y0 = surface["top"].toInt() + box["top"].toInt();
  const int x1 = surface["left"].toInt() + box["right"].toInt();
  const int y1 = surface["top"].toInt() + box["bottom"].toInt();
  for (int y = y0; y < y1; ++y) {
    for (int x = x0; x < x1; ++x) {
      if (window.pixel(x, y) != window.pixel(x0, y0)) return true;
    }
  }
  return false;
}

TEST_F(RenderCommandTest, TheWindowsTextBoxesLieWhereItsSurfacesShowTheirTexts) {
  const QString out = Path("window.png");
  const QString boxes = Path("boxes.json");
  ASSERT_EQ(RunCli({"render", "design", "--mode", "1", "--frequency", "1000", "--duty", "75",
                    "--window", "--out", out, "--text-boxes", boxes})
                .status,
            0);
  QFile file(boxes);
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  const QJsonObject surfaces = QJsonDocument::fromJson(file.readAll()).object();
  const QImage window = QImage(out).convertToFormat(QImage::Format_RGB32);
  const QJsonObject bar = surfaces["bar"].toObject();
  const QJsonObject content = surfaces["content"].toObject();
  EXPECT_EQ(
      QRect(bar["left"].toInt(), bar["top"].toInt(), bar["width"].toInt(), bar["height"].toInt()),
      QRect(0, 0, 650, 42));
  EXPECT_EQ(QRect(content["left"].toInt(), content["top"].toInt(), content["width"].toInt(),
                  content["height"].toInt()),
            QRect(0, 42, 650, 308));
  // The bar's five words, the values beside the parts, the two times of the Vout panel.
  EXPECT_EQ(bar["texts"].toArray().size(), 5);
  EXPECT_GE(content["texts"].toArray().size(), 3);
  const QJsonObject vout = surfaces["vout"].toObject();
  EXPECT_EQ(vout["texts"].toArray().size(), 2);
  // The input panel's three group boxes lie over the content area's right part.
  const QJsonArray covered = content["covered"].toArray();
  ASSERT_EQ(covered.size(), 3);
  for (const QJsonValue& part : covered) EXPECT_GT(part.toObject()["left"].toInt(), 380);
  EXPECT_TRUE(bar["covered"].toArray().isEmpty());
  EXPECT_TRUE(vout["covered"].toArray().isEmpty());
  for (const QJsonObject& surface : {bar, content, vout}) {
    for (const QJsonValue& box : surface["texts"].toArray()) {
      EXPECT_TRUE(HoldsInk(window, surface, box.toObject()))
          << QJsonDocument(box.toObject()).toJson().toStdString();
    }
  }

  // Without the input panel there is no Vout panel.
  ASSERT_EQ(RunCli({"render", "title", "--window", "--out", out, "--text-boxes", boxes}).status, 0);
  file.close();
  ASSERT_TRUE(file.open(QIODevice::ReadOnly));
  EXPECT_TRUE(QJsonDocument::fromJson(file.readAll()).object()["vout"].isNull());
}

}  // namespace
}  // namespace t555::cli::test
