// The group box of the input panel, drawn the way its layout was made for: the frame's top line
// runs through the middle of the caption, and the caption sits on the line on the group's own
// (white) background. The controls inside are placed for that frame, so none of them touches a
// frame line.
#pragma once

#include <QGroupBox>
#include <QRect>
#include <QRgb>

namespace t555 {

// The etched frame: a grey line with a white one inside it, one pixel lower and to the right.
inline constexpr QRgb kGroupFrameShadow = 0xff808080;
inline constexpr QRgb kGroupFrameLight = 0xffffffff;

class TGroupBox : public QGroupBox {
  Q_OBJECT

 public:
  TGroupBox(const QString& caption, QWidget* parent);

  // The frame in the box's own pixels: its top edge lies at half the caption's height. The grey
  // line runs along the rectangle's left and top edges and one pixel inside its right and bottom
  // edges; the white line one pixel inside the grey one.
  QRect FrameRect() const;
  // The caption's text cell; the frame's top line is left out beneath it and a little either side.
  QRect CaptionRect() const;

 protected:
  void paintEvent(QPaintEvent* event) override;
};

}  // namespace t555
