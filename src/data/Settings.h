// The maker's own lines on the title page and the help page.
#pragma once

namespace t555 {

inline constexpr const char* kOwnerNotice = "(c) 2026 The Timer555 authors";
inline constexpr const char* kWebAddress = "timer555.example.org";
inline constexpr const char* kContactHeading = "Questions, comments, bug reports:";
inline constexpr const char* kSupportEmail = "support@timer555.example.org";

}  // namespace t555
