// Design links: the design a session shows, written as the fragment of the page's address and read
// back, so that a reload, a bookmark, the browser's history or the command line shows it again.
//
// A link is a list of key=value parts joined by '&', the version first:
//
//   v=1&mode=1&f1=1000&f2=75&step=0,9&timer=555&c1=1e-07&r1=6800&r2=3606.7&model=bipolar&vcc=9
//
// `mode` is the design page (1..4); `f1` and `f2` the two input fields as they were when the design
// was last calculated (as typed, percent-encoded, while it is not); `step` C1's step index and
// decade as that calculation left them, present once the design is calculated; `timer` the timer
// drawn (555, 556a, 556b); `c1`, `r1`, `r2` the components in farads and ohms once the value dialog
// has stored values since; `snapshot=1` when a Timer arrow (or a click between the arrows) took the
// design's snapshot after that, keeping the fields as they were; `model` and `vcc` the Simulation
// view's choices while it is open.
//
// A link is set up through the session's own events, in this order: the design page, the fields,
// Calculate, the C1 arrow, the value dialog's OK for each value given, its closing, and for a
// snapshot the fields typed again and a click between the arrows. Version 1 takes
// exactly these keys; a later version adds keys (a later Simulation view's choices among them) and
// raises the number, which this version refuses rather than half-reads.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>
#include <string_view>

#include "core/DesignState.h"
#include "sim/Model.h"

namespace t555::window {

inline constexpr int kDesignLinkVersion = 1;
// A link longer than this is refused unread; a field's text longer than this is not written.
inline constexpr std::size_t kMaxLinkLength = 512;
inline constexpr std::size_t kMaxLinkFieldLength = 64;
// The supply the Simulation view's field takes, in volts.
inline constexpr double kMaxLinkSupply = 40.0;

// The Simulation view's choices.
struct LinkSimulation {
  sim::TimerModel model = sim::TimerModel::Bipolar;
  double vcc = sim::kDefaultSupply;
  bool operator==(const LinkSimulation&) const = default;
};

struct LinkCapStep {
  int index = 0;   // 0..11, the line of the standard values
  int decade = 0;  // C1 = value / 10^decade
  bool operator==(const LinkCapStep&) const = default;
};

struct DesignLink {
  int mode = 0;  // 0: no design page, the title page
  std::string field1;
  std::string field2;
  std::optional<LinkCapStep> step;  // the design was calculated
  std::uint8_t timer = 0;           // TimerKind: 0, 2 or 3
  std::optional<double> c1;         // stored through the value dialog, farads
  std::optional<double> r1;         // ohms
  std::optional<double> r2;
  bool snapshot = false;                     // taken after the values were stored
  std::optional<LinkSimulation> simulation;  // the Simulation view is open
  bool operator==(const DesignLink&) const = default;
};

// The fragment, without the '#'; empty for a link without a design page.
std::string EncodeDesignLink(const DesignLink& link);

// A whole address (the part after its '#' counts), a fragment with its '#' or the fragment alone.
// An empty fragment is the title page's link. Otherwise either the link or one sentence that says
// why it cannot be used.
struct DecodedLink {
  DesignLink link;
  std::string error;
  bool ok() const { return error.empty(); }
};
DecodedLink DecodeDesignLink(std::string_view text);

// What a session keeps between its events so that its design can be written as a link: the fields
// of the last calculation, C1's step, and whether the value dialog (or the Simulation view's Apply)
// stored components since.
class LinkRecord {
 public:
  void DesignPageOpened(int mode);
  // Another page, or the title page.
  void Left() { *this = LinkRecord{}; }
  // Calculate or a C1 arrow went through.
  void Calculated(const DesignState& state);
  // A Timer arrow or a click between the arrows went through: the design takes a new snapshot of
  // what it shows.
  void Snapshot(const DesignState& state);
  // Components were stored and the timing recomputed from them.
  void ComponentsStored() {
    stored_ = calculated_;
    snapshot_ = false;
  }

  // The link of `state` as these events left it; `simulation` while the Simulation view is open.
  DesignLink Link(const DesignState& state,
                  const std::optional<LinkSimulation>& simulation = std::nullopt) const;

 private:
  int mode_ = 0;
  bool calculated_ = false;
  bool stored_ = false;
  bool snapshot_ = false;
  std::string field1_;
  std::string field2_;
  LinkCapStep step_;
};

}  // namespace t555::window
