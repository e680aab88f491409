// The terms shown on the first start, and the marker that remembers the user agreed. Where the
// marker is kept is the shell's: files on the desktop, the page's local storage in a browser.
#pragma once

#include <string>
#include <vector>

#include "draw/Canvas.h"

namespace t555::window {

// The marker's name where it is kept.
inline constexpr const char* kTermsMarkerName = "timer555-terms-accepted.txt";

struct MarkerKept {
  bool kept = false;
  std::string reason;  // when not kept: where and why, as in "in /opt/x (Permission denied)"
};

class TermsMarker {
 public:
  virtual ~TermsMarker() = default;
  // True when an earlier run kept the marker.
  virtual bool Present() const = 0;
  virtual MarkerKept Keep() = 0;
};

struct TermsAnswer {
  bool accepted = false;
  std::vector<std::string> messages;
};

// "I Agree" keeps the marker (a failure to keep it is reported, and the program goes on); the
// other answer declines and keeps nothing.
TermsAnswer AnswerTerms(bool agreed, TermsMarker& marker);

// The terms' lines on the dialog's text panel.
void DrawTerms(Canvas& canvas);

}  // namespace t555::window
