/*
 * Turns the answer to the terms into a result, with a message if the marker could not be kept, and
 * paints the legal lines in a font scaled to the canvas.
 */
#include "window/Terms.h"

#include "data/Texts.h"

namespace t555::window {

TermsAnswer AnswerTerms(bool agreed, TermsMarker& marker) {
  TermsAnswer answer;
  answer.accepted = agreed;
  if (!agreed) return answer;
  const MarkerKept kept = marker.Keep();
  if (!kept.kept) {
    answer.messages.push_back("Cannot write " + std::string(kTermsMarkerName) + " " + kept.reason +
                              ".");
  }
  return answer;
}

void DrawTerms(Canvas& canvas) {
  const int w = canvas.Width();
  canvas.SetFontName("Comic Sans MS");
  canvas.SetFontHeight(canvas.Height() / 12);
  canvas.SetFontColor(kBlack);
  canvas.SetBrushColor(kWhite);
  // The sample has both an ascender and a descender, so rows spaced by its height do not overlap.
  const int line_h = canvas.TextHeight("Ably");
  const TextLines& lines = SHLegal();
  for (std::size_t i = 0; i < lines.size(); ++i) {
    canvas.TextOut(w / 20, line_h / 2 + static_cast<int>(i) * line_h, lines[i]);
  }
}

}  // namespace t555::window
