// The Parts section of the Simulation window: the resistor series, the two tolerances and the
// spread's sample count, distribution, seed and acceptance band, "Standard parts" (the simulated
// pair, which Apply stores in the design), "Spread" (a progress bar and Cancel while it runs, then
// the histogram in place of the waveform), "Save parts list…" (CSV, or a board house's BOM) and
// "Save KiCad schematic…" with its footprints, with the circuit as built that the spread, the list
// and the schematic take. The panel forwards its events to the window's session and shows its view.
#pragma once

#include <QGroupBox>
#include <QWidget>
#include <functional>
#include <optional>

#include "sim/Spread.h"
#include "sim/StandardParts.h"
#include "window/SimulationSession.h"

class QComboBox;
class QDoubleSpinBox;
class QLabel;
class QLineEdit;
class QProgressBar;
class QPushButton;

namespace t555 {

class SimulationWindow;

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
  PartsPanel(SimulationWindow& window, QWidget* parent = nullptr);

  // Shows the session's view.
  void Show(const window::SimulationView& view);

  // The file a save goes to, asked with the dialog's title, the suggested name and the filter;
  // empty when the user cancels. A file dialog unless a test replaces it.
  using PathAsker =
      std::function<QString(const QString& title, const QString& name, const QString& filter)>;
  void SetPathAsker(PathAsker ask) { ask_path_ = std::move(ask); }
  // Writes the parts list of the circuit as built; false (and the reason shown or reported) on
  // failure.
  bool SavePartsList(const QString& path);
  // Writes the KiCad schematic of the circuit as built; false (and the reason shown and reported)
  // on failure.
  bool SaveSchematic(const QString& path);

  QComboBox* SeriesBox() const { return series_box_; }
  QDoubleSpinBox* RToleranceBox() const { return r_tolerance_box_; }
  QDoubleSpinBox* CToleranceBox() const { return c_tolerance_box_; }
  QDoubleSpinBox* SamplesBox() const { return samples_box_; }
  QComboBox* DistributionBox() const { return distribution_box_; }
  QLineEdit* SeedEdit() const { return seed_edit_; }
  QDoubleSpinBox* AcceptBox() const { return accept_box_; }
  QDoubleSpinBox* SupplyRangeBox() const { return supply_range_box_; }
  QDoubleSpinBox* ColdestBox() const { return coldest_box_; }
  QDoubleSpinBox* HottestBox() const { return hottest_box_; }
  QPushButton* StandardButton() const { return standard_button_; }
  QPushButton* ApplyButton() const { return apply_button_; }
  QPushButton* SpreadButton() const { return spread_button_; }
  QPushButton* CancelButton() const { return cancel_button_; }
  QPushButton* SaveButton() const { return save_button_; }
  QPushButton* SchematicButton() const { return schematic_button_; }
  QPushButton* FilmButton() const { return film_button_; }
  QComboBox* FootprintsBox() const { return footprints_box_; }
  QComboBox* BomFormatBox() const { return bom_format_box_; }
  QProgressBar* Progress() const { return progress_; }
  QLabel* ResultText() const { return result_text_; }
  // "Spread of R1 = 3 K, R2 = 9.1 K, C1 = 100 nF": the circuit as built.
  QLabel* BuiltText() const { return built_text_; }
  const std::optional<sim::StandardParts>& Standard() const;
  const std::optional<sim::SpreadResult>& Spread() const;

 signals:
  void StandardPartsShown();
  // A spread finished (shown) or failed.
  void SpreadShown(const t555::sim::SpreadResult& spread);

 private:
  void AskAndSave();
  void AskAndSaveSchematic();
  QString Ask(const QString& title, const QString& name, const QString& filter);
  // Writes `text` (none: refused, the reason in the parts text) whole to `path`; reports the
  // failure's sentence, or tells the session it was saved.
  bool Write(const QString& path, const std::optional<std::string>& text,
             const std::function<std::string(const std::string& why)>& failure,
             const std::function<void()>& saved);
  // A field's new text for the session.
  void Choose(window::SimField field, const QString& text);

  SimulationWindow& window_;
  PathAsker ask_path_;
  QComboBox* series_box_ = nullptr;
  QDoubleSpinBox* r_tolerance_box_ = nullptr;
  QDoubleSpinBox* c_tolerance_box_ = nullptr;
  QDoubleSpinBox* samples_box_ = nullptr;
  QComboBox* distribution_box_ = nullptr;
  QLineEdit* seed_edit_ = nullptr;
  QDoubleSpinBox* accept_box_ = nullptr;
  QDoubleSpinBox* supply_range_box_ = nullptr;
  QDoubleSpinBox* coldest_box_ = nullptr;
  QDoubleSpinBox* hottest_box_ = nullptr;
  QPushButton* standard_button_ = nullptr;
  QPushButton* apply_button_ = nullptr;
  QPushButton* spread_button_ = nullptr;
  QPushButton* cancel_button_ = nullptr;
  QPushButton* save_button_ = nullptr;
  QPushButton* schematic_button_ = nullptr;
  QPushButton* film_button_ = nullptr;
  QComboBox* footprints_box_ = nullptr;
  QComboBox* bom_format_box_ = nullptr;
  QProgressBar* progress_ = nullptr;
  QLabel* result_text_ = nullptr;
  QLabel* built_text_ = nullptr;
};

// The window's own: a list field's names and choice, and a number field's range, step and value,
// set without announcing a change.
void ShowChoices(QComboBox* box, const window::SimListField& field);
void SetUpNumber(QDoubleSpinBox* box, const window::SimNumberField& field);
// A number as a choice's text for the session, with a decimal point.
QString ChoiceText(double value);

}  // namespace t555
