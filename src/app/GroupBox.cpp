#include "app/GroupBox.h"

#include <QFontMetrics>
#include <QPainter>

namespace t555 {
namespace {

// The caption starts this far from the frame's left edge, with a gap in the line either side.
constexpr int kCaptionIndent = 8;
constexpr int kCaptionGap = 2;

}  // namespace

TGroupBox::TGroupBox(const QString& caption, QWidget* parent) : QGroupBox(caption, parent) {}

QRect TGroupBox::FrameRect() const {
  const int top = QFontMetrics(font()).height() / 2;
  return QRect(0, top, width(), height() - top);
}

QRect TGroupBox::CaptionRect() const {
  const QFontMetrics metrics(font());
  return QRect(kCaptionIndent, 0, metrics.horizontalAdvance(title()), metrics.height());
}

void TGroupBox::paintEvent(QPaintEvent* /*event*/) {
  QPainter painter(this);
  const QRect frame = FrameRect();
  const auto outline = [&painter](const QRect& r, QRgb rgb) {
    painter.setPen(QColor::fromRgb(rgb));
    painter.setBrush(Qt::NoBrush);
    painter.drawRect(r.adjusted(0, 0, -1, -1));  // covers r's pixels, edges included
  };
  outline(frame.adjusted(1, 1, 0, 0), kGroupFrameLight);
  outline(frame.adjusted(0, 0, -1, -1), kGroupFrameShadow);

  const QRect caption = CaptionRect();
  painter.fillRect(caption.adjusted(-kCaptionGap, 0, kCaptionGap, 0),
                   palette().color(QPalette::Window));
  painter.setPen(palette().color(QPalette::WindowText));
  painter.setFont(font());
  painter.drawText(caption, Qt::AlignLeft | Qt::AlignVCenter | Qt::TextSingleLine, title());
}

}  // namespace t555
