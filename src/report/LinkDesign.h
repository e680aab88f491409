// A design link on the command line: the design set up by a session as the page sets it up, so
// `design --link` and `simulate --link` give the numbers the page shows for the same link.
#pragma once

#include "report/DesignRun.h"
#include "window/DesignLink.h"
#include "window/Session.h"

namespace t555::cli {

inline constexpr const char* kLinkNotCalculated = "This link's design is not calculated.";

// Leaves the design in `session`, which has not been created yet; the run's error is the first
// message the session gave, or kLinkNotCalculated for a link of a design page alone.
DesignRun RunLinkDesign(window::Session& session, const window::DesignLink& link);

}  // namespace t555::cli
