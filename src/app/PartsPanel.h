// The Parts section of the Simulation window: the resistor series and the two tolerances,
// "Standard parts" (the simulated pair, which Apply stores in the design), "Spread" (a progress
// bar and Cancel while it runs, then the histogram in place of the waveform) and "Save parts
// list…" (CSV). The runs go through the window's SimulationJob; the panel only starts them and
// shows what comes back.
#pragma once

#include <QGroupBox>
#include <QWidget>
#include <functional>
#include <optional>

#include "app/SimulationJob.h"
#include "sim/PartsList.h"
#include "sim/Spread.h"
#include "sim/StandardParts.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QProgressBar;
class QPushButton;

namespace t555 {

// The histogram of a spread painted by the library's painter at the widget's size.
class SpreadView : public QWidget {
  Q_OBJECT

 public:
  explicit SpreadView(QWidget* parent = nullptr);
  void SetSummary(const sim::SpreadSummary& summary);
  const sim::SpreadSummary& Summary() const { return summary_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  sim::SpreadSummary summary_;
};

class PartsPanel : public QGroupBox {
  Q_OBJECT

 public:
  PartsPanel(SimulationJob& job, QWidget* parent = nullptr);

  // The request the runs start from (none: nothing can run) and the timer the page draws.
  void SetRequest(const std::optional<sim::SimRequest>& request);
  void SetTimerKind(int timer_kind) { timer_kind_ = timer_kind; }
  // Compensated R1 and R2 of the request: the search for standard parts starts from them.
  void SetCompensated(double r1, double r2);
  // Forgets every result (the design or the window's choices changed).
  void Clear();

  // The file the parts list goes to, or empty when the user cancels; a file dialog unless a test
  // replaces it.
  void SetPathAsker(std::function<QString()> ask) { ask_path_ = std::move(ask); }
  // Writes the parts list of the current request; false (and the reason reported) on failure.
  bool SavePartsList(const QString& path);

  QComboBox* SeriesBox() const { return series_box_; }
  QDoubleSpinBox* RToleranceBox() const { return r_tolerance_box_; }
  QDoubleSpinBox* CToleranceBox() const { return c_tolerance_box_; }
  QPushButton* StandardButton() const { return standard_button_; }
  QPushButton* ApplyButton() const { return apply_button_; }
  QPushButton* SpreadButton() const { return spread_button_; }
  QPushButton* CancelButton() const { return cancel_button_; }
  QPushButton* SaveButton() const { return save_button_; }
  QProgressBar* Progress() const { return progress_; }
  QLabel* ResultText() const { return result_text_; }
  const std::optional<sim::StandardParts>& Standard() const { return standard_; }
  const std::optional<sim::SpreadResult>& Spread() const { return spread_; }
  sim::SpreadSettings Settings() const;

 signals:
  void StandardPartsShown();
  // A spread finished (shown) or failed; the window puts the histogram in place of the waveform.
  void SpreadShown(const t555::sim::SpreadResult& spread);
  // Apply: the standard pair for the main window to store (R2 unused by the one-shot).
  void ApplyRequested(double r1, double r2);

 private:
  void StartStandard();
  void StartSpread();
  void CancelSpread();
  void ShowStandard(const sim::StandardParts& parts);
  void ShowSpread(const sim::SpreadResult& spread);
  void AskAndSave();
  void UpdateActions();
  // The request with the standard pair in place of its resistors, when one was found.
  sim::SimRequest Built() const;

  SimulationJob& job_;
  std::optional<sim::SimRequest> request_;
  std::optional<sim::SimRequest> compensated_;
  std::optional<sim::StandardParts> standard_;
  std::optional<sim::SpreadResult> spread_;
  int timer_kind_ = 0;
  std::function<QString()> ask_path_;
  QComboBox* series_box_ = nullptr;
  QDoubleSpinBox* r_tolerance_box_ = nullptr;
  QDoubleSpinBox* c_tolerance_box_ = nullptr;
  QPushButton* standard_button_ = nullptr;
  QPushButton* apply_button_ = nullptr;
  QPushButton* spread_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* result_text_ = nullptr;
};

}  // namespace t555
