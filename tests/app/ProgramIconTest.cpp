#include <QIcon>
#include <QImage>
#include <QSet>

#include "app/MainWindowFixture.h"

namespace t555::test {
namespace {

constexpr int kIconSizes[] = {16, 32, 48, 64, 128, 256};

QString IconPath(int size) {
  return QStringLiteral(":/icons/hicolor/%1x%1/apps/org.timer555.Timer555.png").arg(size);
}

QImage Rgb(const QImage& image) {
  return image.convertToFormat(QImage::Format_ARGB32);
}

TEST_F(MainWindowTest, TheWindowIconOffersEverySizeOfThePicture) {
  const QIcon icon = W().windowIcon();
  const QList<QSize> available = icon.availableSizes();
  for (const int size : kIconSizes) {
    SCOPED_TRACE(size);
    EXPECT_TRUE(available.contains(QSize(size, size)));
    const QImage image = Rgb(icon.pixmap(QSize(size, size), 1.0).toImage());
    ASSERT_EQ(image.size(), QSize(size, size));
    EXPECT_EQ(image, Rgb(QImage(IconPath(size))));
  }
}

TEST_F(MainWindowTest, TheIconAtRatioTwoIsTheLargerPictureNotAMagnifiedOne) {
  const QPixmap pixmap = W().windowIcon().pixmap(QSize(16, 16), 2.0);
  EXPECT_EQ(pixmap.deviceIndependentSize(), QSizeF(16, 16));
  EXPECT_EQ(Rgb(pixmap.toImage()), Rgb(QImage(IconPath(32))));
}

// Every edge of the picture lies on a pixel boundary at each size, so no pixel is a blend:
// the upper band, the digits, the lower band and the wave are the only colours.
TEST(ProgramIcon, EverySizeIsDrawnInTheFourColoursOnly) {
  const QSet<QRgb> colours = {qRgb(128, 0, 0), qRgb(255, 0, 0), qRgb(0, 100, 0), qRgb(0, 255, 0)};
  for (const int size : kIconSizes) {
    SCOPED_TRACE(size);
    const QImage image = Rgb(QImage(IconPath(size)));
    ASSERT_EQ(image.size(), QSize(size, size));
    QSet<QRgb> seen;
    for (int y = 0; y < size; ++y) {
      for (int x = 0; x < size; ++x) seen.insert(image.pixel(x, y));
    }
    EXPECT_EQ(seen, colours);
    EXPECT_EQ(image.pixel(0, 0), qRgb(128, 0, 0));
    EXPECT_EQ(image.pixel(0, size - 1), qRgb(0, 100, 0));
  }
}

}  // namespace
}  // namespace t555::test
