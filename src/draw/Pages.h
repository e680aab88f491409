// The painters of every page of the content area and of the window's fixed images. Each paints its
// whole image; nothing is redrawn from a model.
#pragma once

#include <array>
#include <string>
#include <vector>

#include "draw/Workspace.h"

namespace t555 {

// --- the window's fixed images ---

// The navigation bar: its bottom edge, the five words, and the five hit spans in state.
void DrawNavigationBar(Canvas& bar, DesignState& state);
// The title page drawn once when the window is created.
void DrawTitlePage(Canvas& content, const DesignState& state);
// The face of the Calculate button.
void DrawCalculateFace(Canvas& face, const DesignState& state);
// The adjust arrows: two grey buttons with a black border, the left one with a triangle pointing
// up and the right one with a triangle pointing down, designed on 57 x 21 pixels and stretched
// to the canvas. The same picture as the stored bitmap, for screens that have more pixels.
void DrawArrowPicture(Canvas& arrows);

// --- menu and help pages (each sets CurrentPage and paints the whole content area) ---
void ShowDesignMenu(Canvas& content, DesignState& state);
void ShowApplicationsMenu(Canvas& content, DesignState& state);
void ShowDataMenu(Canvas& content, DesignState& state);
void ShowHelpPage(Canvas& content, DesignState& state);

// --- application and data pages ---

// Application state.AppNumber (1..14): title, notes, extras, then the circuit drawn last.
// Applications 1 and 12 write their example values into the state.
void ShowApplicationPage(Workspace& ws);
void ShowComponentNotesPage(Canvas& content, DesignState& state);
void ShowSpecificationsPage(Canvas& content, DesignState& state, DrawState& draw);

// --- the pages' words, for a shell that also gives them as text ---

// The bar's words from left to right, each with its hit span as last drawn.
struct NavigationEntry {
  const char* word;
  Rect span;
};
std::vector<NavigationEntry> NavigationEntries(const DesignState& state);
// The data menu's two choices: the component notes (left), the specifications (right).
inline constexpr std::array<const char*, 2> kDataMenuChoices = {"Selecting components",
                                                                "Typical Timer specifications"};
// Application `number`'s notes and labels in drawing order (none outside 1..14).
std::vector<std::string> ApplicationNotes(int number);

}  // namespace t555
