// The main window: a fixed 650 x 350 client area holding the navigation bar (Image1), the content
// area every page is painted on (Image2) and, on the design pages, the input panel: "Enter:" with
// the two numeric edits and the Calculate face, "Adjust:" with the C1/Timer choice and the arrows,
// and "Vout" with the output waveform.
#pragma once

#include <QCursor>
#include <QString>
#include <QWidget>
#include <functional>
#include <memory>
#include <optional>

#include "app/ImageControl.h"
#include "app/NumEdit.h"
#include "app/SimulationLink.h"
#include "core/DesignState.h"
#include "draw/DrawState.h"
#include "draw/Workspace.h"
#include "window/Session.h"

class QGroupBox;
class QLabel;
class QRadioButton;

namespace t555 {

// How the first-run terms are asked: true when the user agreed. The window passes the program's
// directory, where the marker is kept when it can be written.
using TermsCheck = std::function<bool(const QString& app_dir)>;

struct MainWindowOptions {
  // The program's directory (with a trailing separator); empty: where the executable lies.
  QString app_dir;
  // Where the marker is kept when app_dir cannot be written; empty: the user's configuration
  // directory for the program.
  QString config_dir;
  // Empty: the terms dialog, shown until the marker is kept in app_dir or config_dir.
  TermsCheck terms_check;
  // Screen pixels per window pixel the images are painted at; 0 takes the screen's.
  double image_ratio = 0;
};

// The Qt shell of the window: it forwards every event to its session and shows what the session
// says; the session paints on the images' canvases.
class TfmMain : public QWidget, private window::Surfaces {
  Q_OBJECT

 public:
  explicit TfmMain(MainWindowOptions options = {});
  ~TfmMain() override;

  DesignState& State() { return session_.State(); }
  DrawState& Draw() { return session_.Draw(); }

  // --- the event handlers, in the content's own pixels ---
  void Image1MouseDown(int x, int y);
  void Image2MouseDown(int x, int y);
  void Image2MouseMove(int x, int y);
  void Image3Click();
  void Image4MouseDown(int x, int y);

  // --- the controls, for the shell's own use and for tests; the input panel's controls are built
  // (hidden) by the first call that asks for one ---
  ImageControl* Image1() const { return image1_; }
  ImageControl* Image2() const { return image2_; }
  ImageControl* Image3() { return Panel(image3_); }
  ImageControl* Image4() { return Panel(image4_); }
  ImageControl* Image5() { return Panel(image5_); }
  TNumEdit* NumEdit1() { return Panel(num_edit1_); }
  TNumEdit* NumEdit2() { return Panel(num_edit2_); }
  QGroupBox* GB1() { return Panel(gb1_); }
  QGroupBox* GB2() { return Panel(gb2_); }
  QGroupBox* GB3() { return Panel(gb3_); }
  QLabel* Label1() { return Panel(label1_); }
  QLabel* Label2() { return Panel(label2_); }
  QLabel* Label3() { return Panel(label3_); }
  QLabel* Label4() { return Panel(label4_); }
  QRadioButton* RB1() { return Panel(rb1_); }
  QRadioButton* RB2() { return Panel(rb2_); }

  // The pointer shape the content area shows: 0 the arrow, 22 the capacitor, 23 the resistor.
  int ContentPointer() const { return static_cast<int>(session_.ContentPointer()); }

  // The Vout panel's link to the Simulation window.
  SimulationLink& Simulation() {
    EnsureInputPanel();
    return *simulation_;
  }

 protected:
  void showEvent(QShowEvent* event) override;
  void closeEvent(QCloseEvent* event) override;

 private:
  void FormCreate();
  void FormShow();
  void FormDestroy();
  QString ConfigDir() const;
  void BuildControls();
  void EnsureInputPanel();
  // Takes the member itself, read once the panel exists.
  template <typename Control>
  Control* Panel(Control* const& control) {
    EnsureInputPanel();
    return control;
  }
  // The session's images.
  Canvas& Bar() override { return image1_->Canvas(); }
  Canvas& Content() override { return image2_->Canvas(); }
  Canvas& Vout() override { return Image5()->Canvas(); }
  // Shows what an event did: its messages, the view, the repainted images, a dialog, the close.
  void Apply(const window::Effects& effects);
  void ShowView(const window::View& view);
  void ShowPanel(const window::PanelView& panel);
  void SetContentPointer(window::Pointer pointer);
  void RunAdjustDialog();

  MainWindowOptions options_;
  window::Session session_{*this};
  ImageControl* image1_ = nullptr;
  ImageControl* image2_ = nullptr;
  ImageControl* image3_ = nullptr;
  ImageControl* image4_ = nullptr;
  ImageControl* image5_ = nullptr;
  TNumEdit* num_edit1_ = nullptr;
  TNumEdit* num_edit2_ = nullptr;
  QGroupBox* gb1_ = nullptr;
  QGroupBox* gb2_ = nullptr;
  QGroupBox* gb3_ = nullptr;
  QLabel* label1_ = nullptr;
  QLabel* label2_ = nullptr;
  QLabel* label3_ = nullptr;
  QLabel* label4_ = nullptr;
  QRadioButton* rb1_ = nullptr;
  QRadioButton* rb2_ = nullptr;
  bool shown_once_ = false;
  bool destroyed_ = false;
  window::Pointer content_pointer_ = window::Pointer::Arrow;  // the shape set on the content area
  std::optional<QCursor> capacitor_cursor_;
  std::optional<QCursor> resistor_cursor_;
  std::unique_ptr<SimulationLink> simulation_;  // destroyed first: it closes its window
};

// The file the destruction step removes from the working directory.
inline constexpr const char* kPrivateFontFile = "TECHNCLN.TTF";

}  // namespace t555
