// The Simulation window: the calculated design simulated with a behavioural timer model. It shows
// the waveform, a table of the ideal and the simulated figures with their errors, the model and
// supply choices, a status line and the compensation of R1 and R2 with its Apply action. What it
// shows and may do is the SimulationSession's: the window forwards each event to it, starts the
// runs it names on a worker (SimulationJob) and shows its view.
#pragma once

#include <QWidget>
#include <optional>

#include "app/SimulationJob.h"
#include "sim/Compensation.h"
#include "sim/Simulation.h"
#include "window/SimulationSession.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QPushButton;
class QStackedWidget;
class QTableWidget;

namespace t555 {

class PartsPanel;
class SpreadView;

// The waveform painted by the library's plot painter at the widget's size.
class SimulationPlot : public QWidget {
  Q_OBJECT

 public:
  explicit SimulationPlot(QWidget* parent = nullptr);
  void SetWave(const sim::Waveform& wave, double vcc);
  const sim::Waveform& Wave() const { return wave_; }

 protected:
  void paintEvent(QPaintEvent* event) override;

 private:
  sim::Waveform wave_;
  double vcc_ = sim::kDefaultSupply;
};

class SimulationWindow : public QWidget {
  Q_OBJECT

 public:
  explicit SimulationWindow(QWidget* parent = nullptr);

  void SetRunOptions(const sim::RunOptions& options) { job_.SetRunOptions(options); }

  // The design to simulate (its mode, components and what was asked for; the model and the supply
  // are the window's), or none: then nothing runs and the window says so. A design re-runs the
  // simulation at once.
  void SetDesign(const std::optional<sim::SimRequest>& design);

  // The request the window's choices make of the design, if there is one.
  std::optional<sim::SimRequest> CurrentRequest() const { return session_.Request(); }

  // Does what an answer of the session asks (cancel, start a run, apply values) and shows its view.
  void Forward(const window::SimEffects& effects);
  const window::SimulationSession& Session() const { return session_; }
  window::SimulationSession& Session() { return session_; }

  // The table's rows and columns.
  enum Column { kIdealColumn = 0, kSimulatedColumn, kErrorColumn };

  QComboBox* ModelBox() const { return model_box_; }
  QDoubleSpinBox* SupplyBox() const { return supply_box_; }
  QComboBox* CapacitorBox() const { return capacitor_box_; }
  SimulationPlot* Plot() const { return plot_; }
  QTableWidget* Table() const { return table_; }
  QLabel* StatusLine() const { return status_; }
  QPushButton* CompensateButton() const { return compensate_button_; }
  QLabel* CompensationText() const { return compensation_text_; }
  QPushButton* ApplyButton() const { return apply_button_; }
  PartsPanel* Parts() const { return parts_; }
  SpreadView* Spread() const { return spread_view_; }
  // The waveform or, after a spread, its histogram, until "Show waveform".
  QStackedWidget* View() const { return view_; }
  QPushButton* WaveformButton() const { return waveform_button_; }
  // What was asked for, and the simulated figures' errors against it.
  QLabel* RequestLine() const { return request_line_; }
  // The timer the design page draws (for the parts list).
  void SetTimerKind(int timer_kind);
  SimulationJob& Job() { return job_; }
  // The last result shown (none while a run is pending or without a design).
  const std::optional<sim::SimResult>& Shown() const { return session_.Shown(); }
  // The compensation Apply would use (met, and for the current design and choices).
  const std::optional<sim::Compensation>& Compensated() const { return compensated_; }

  // What the status line says while no design can be simulated.
  static const char* NoDesignText();

 signals:
  // A result or a compensation has been shown (also when it reports a failure).
  void SimulationShown();
  void CompensationShown();
  // Apply: the compensated values or the standard pair, R1 and R2 (R2 unused by the one-shot), for
  // the main window to store.
  void ApplyRequested(double r1, double r2);

 protected:
  void closeEvent(QCloseEvent* event) override;

 private:
  void Start(const window::SimRun& run);
  void ShowView();

  window::SimulationSession session_;
  SimulationJob job_;
  int timer_kind_ = 0;
  std::optional<sim::Compensation> compensated_;
  QComboBox* model_box_ = nullptr;
  QDoubleSpinBox* supply_box_ = nullptr;
  QComboBox* capacitor_box_ = nullptr;
  SimulationPlot* plot_ = nullptr;
  QTableWidget* table_ = nullptr;
  QLabel* status_ = nullptr;
  QPushButton* compensate_button_ = nullptr;
  QLabel* compensation_text_ = nullptr;
  QPushButton* apply_button_ = nullptr;
  PartsPanel* parts_ = nullptr;
  SpreadView* spread_view_ = nullptr;
  QStackedWidget* view_ = nullptr;
  QPushButton* waveform_button_ = nullptr;
  QLabel* request_line_ = nullptr;
};

}  // namespace t555
