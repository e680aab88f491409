// Paints application pages on a recording canvas of a chosen size, gathering reported faults.
#pragma once

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "core/DesignState.h"
#include "draw/DrawState.h"
#include "draw/Pages.h"
#include "support/RecordingCanvas.h"

namespace t555::test {

class ApplicationPageFixture : public ::testing::Test {
 protected:
  ApplicationPageFixture(int width, int height) : content(width, height) {}

  void Show(int number) {
    content.Clear();
    errors.clear();
    state.AppNumber = number;
    ShowApplicationPage(ws);
  }

  RecordingCanvas content;
  RecordingCanvas vout{203, 58};
  DesignState state;
  DrawState draw;
  std::vector<std::string> errors;
  Workspace ws{state, draw, content, vout,
               [this](const std::string& message) { errors.push_back(message); }};
};

}  // namespace t555::test
