#include "app/SimulationWindow.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDoubleSpinBox>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QImage>
#include <QLabel>
#include <QLocale>
#include <QPainter>
#include <QPushButton>
#include <QStackedWidget>
#include <QStringList>
#include <QTableWidget>
#include <QVBoxLayout>
#include <array>
#include <cmath>
#include <string>

#include "app/PartsPanel.h"
#include "core/Engineering.h"
#include "render/ImageCanvas.h"
#include "sim/Plot.h"

namespace t555 {
namespace {

constexpr const char* kNoDesign =
    "No design to simulate: calculate a design in the main window, then its simulation follows.";
constexpr const char* kSimulating = "Simulating\u2026";
constexpr const char* kCompensating = "Compensating\u2026";

// A value with an SI prefix and four or five significant digits: "999.24 Hz", "750.1 µs".
QString SiText(double value, const char* unit) {
  struct Prefix {
    double factor;
    const char* text;
  };
  static constexpr std::array<Prefix, 8> kPrefixes = {{{1e9, "G"},
                                                       {1e6, "M"},
                                                       {1e3, "k"},
                                                       {1.0, ""},
                                                       {1e-3, "m"},
                                                       {1e-6, "\u00b5"},
                                                       {1e-9, "n"},
                                                       {1e-12, "p"}}};
  const double magnitude = std::fabs(value);
  const Prefix* chosen = &kPrefixes.back();
  for (const Prefix& prefix : kPrefixes) {
    if (magnitude >= prefix.factor) {
      chosen = &prefix;
      break;
    }
  }
  return QStringLiteral("%1 %2%3").arg(QString::number(value / chosen->factor, 'g', 5),
                                       QString::fromUtf8(chosen->text), QString::fromLatin1(unit));
}

QString PercentText(double fraction) {
  return QString::number(fraction * 100.0, 'f', 2) + QStringLiteral(" %");
}

QString ErrorText(double percent) {
  if (std::fabs(percent) < 0.005) percent = 0.0;  // no "-0.00"
  return QString::asprintf("%+.2f %%", percent);
}

QString Ohms(double ohms) {
  return QString::fromStdString(TrimLeadingBlanks(FormatResistance(ohms)));
}

// One row of the table: its name, how its values read, and where each figure comes from.
struct Row {
  const char* name;
  QString (*text)(double);
  std::optional<double> ideal;
  std::optional<double> simulated;
  std::optional<double> error;
};

QString Seconds(double s) {
  return SiText(s, "s");
}
QString Hertz(double hz) {
  return SiText(hz, "Hz");
}

std::vector<Row> RowsOf(const sim::SimResult& result) {
  const sim::TimingFigures& ideal = result.ideal;
  const sim::TimingFigures& simulated = result.simulated;
  const sim::TimingFigures& error = result.error_percent;
  if (result.request.mode == 4) {
    return {
        {"Pulse length", Seconds, ideal.pulse_length, simulated.pulse_length, error.pulse_length}};
  }
  const std::optional<double> first_ideal = sim::IdealFirstHighTime(result.request);
  std::optional<double> first_error;
  if (first_ideal && result.first_high_time && *first_ideal > 0.0) {
    first_error = (*result.first_high_time / *first_ideal - 1.0) * 100.0;
  }
  return {
      {"Frequency", Hertz, ideal.frequency, simulated.frequency, error.frequency},
      {"Duty cycle", PercentText, ideal.duty_cycle, simulated.duty_cycle, error.duty_cycle},
      {"High time", Seconds, ideal.high_time, simulated.high_time, error.high_time},
      {"Low time", Seconds, ideal.low_time, simulated.low_time, error.low_time},
      {"First high time", Seconds, first_ideal, result.first_high_time, first_error},
  };
}

// "Request: 1 kHz, duty cycle 25 %; simulated +0.21 %, -0.40 %": what was asked for, beside the
// table's formulas of the present values.
QString RequestText(const sim::SimResult& result) {
  const sim::TimingFigures wanted = sim::RequestedFigures(result.request);
  const sim::TimingFigures& got = result.simulated;
  const auto error = [](const std::optional<double>& g, const std::optional<double>& w) {
    return g && w ? ErrorText((*g / *w - 1.0) * 100.0) : QStringLiteral("\u2013");
  };
  if (wanted.pulse_length) {
    return QStringLiteral("Request: pulse %1; simulated %2")
        .arg(Seconds(*wanted.pulse_length), error(got.pulse_length, wanted.pulse_length));
  }
  if (!wanted.frequency || !wanted.duty_cycle) return {};
  return QStringLiteral("Request: %1, duty cycle %2; simulated %3, %4")
      .arg(Hertz(*wanted.frequency), PercentText(*wanted.duty_cycle),
           error(got.frequency, wanted.frequency), error(got.duty_cycle, wanted.duty_cycle));
}

QTableWidgetItem* Cell(const QString& text, bool right_aligned) {
  auto* item = new QTableWidgetItem(text);
  item->setFlags(Qt::ItemIsEnabled);
  if (right_aligned) item->setTextAlignment(Qt::AlignRight | Qt::AlignVCenter);
  return item;
}

}  // namespace

SimulationPlot::SimulationPlot(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(360, 200);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SimulationPlot::SetWave(const sim::Waveform& wave, double vcc) {
  wave_ = wave;
  vcc_ = vcc;
  update();
}

void SimulationPlot::paintEvent(QPaintEvent*) {
  QImage image(size(), QImage::Format_RGB32);
  ImageCanvas canvas(image);
  sim::PaintSimulationPlot(canvas, Rect{0, 0, width(), height()}, wave_, vcc_);
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

SimulationWindow::SimulationWindow(QWidget* parent) : QWidget(parent, Qt::Window) {
  setWindowTitle(QStringLiteral("Simulation"));
  resize(980, 640);
  // The supply reads and shows a decimal point, as every number of the program does, whatever
  // the user's locale.
  setLocale(QLocale::c());

  model_box_ = new QComboBox(this);
  for (sim::TimerModel model : sim::kAllModels) {
    model_box_->addItem(QString::fromStdString(std::string(sim::ModelName(model))),
                        static_cast<int>(model));
  }
  model_box_->setCurrentIndex(model_box_->findData(static_cast<int>(sim::TimerModel::Bipolar)));
  supply_box_ = new QDoubleSpinBox(this);
  supply_box_->setRange(0.0, 40.0);
  supply_box_->setDecimals(2);
  supply_box_->setSingleStep(0.5);
  supply_box_->setSuffix(QStringLiteral(" V"));
  supply_box_->setValue(sim::kDefaultSupply);
  supply_box_->setKeyboardTracking(false);  // one run per finished entry, not per keystroke

  waveform_button_ = new QPushButton(QStringLiteral("Show waveform"), this);
  waveform_button_->setVisible(false);
  auto* choices = new QHBoxLayout;
  choices->addWidget(new QLabel(QStringLiteral("Timer model:"), this));
  choices->addWidget(model_box_);
  choices->addSpacing(16);
  choices->addWidget(new QLabel(QStringLiteral("Supply:"), this));
  choices->addWidget(supply_box_);
  choices->addStretch(1);
  choices->addWidget(waveform_button_);

  plot_ = new SimulationPlot(this);
  spread_view_ = new SpreadView(this);
  view_ = new QStackedWidget(this);
  view_->addWidget(plot_);
  view_->addWidget(spread_view_);
  request_line_ = new QLabel(this);

  table_ = new QTableWidget(0, 3, this);
  table_->setHorizontalHeaderLabels(
      {QStringLiteral("Ideal"), QStringLiteral("Simulated"), QStringLiteral("Error")});
  table_->horizontalHeader()->setSectionResizeMode(QHeaderView::Stretch);
  // Five rows at most, all in sight without scrolling.
  table_->verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
  table_->verticalHeader()->setDefaultSectionSize(table_->fontMetrics().height() + 8);
  table_->setSelectionMode(QAbstractItemView::NoSelection);
  table_->setFocusPolicy(Qt::NoFocus);
  table_->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
  table_->setMinimumWidth(380);
  table_->setFixedHeight(table_->horizontalHeader()->sizeHint().height() +
                         5 * table_->verticalHeader()->defaultSectionSize() +
                         2 * table_->frameWidth());

  compensate_button_ = new QPushButton(QStringLiteral("Compensate"), this);
  compensation_text_ = new QLabel(this);
  compensation_text_->setWordWrap(true);
  compensation_text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  compensation_text_->setTextInteractionFlags(Qt::TextSelectableByMouse);
  apply_button_ = new QPushButton(QStringLiteral("Apply"), this);
  auto* compensation_box = new QGroupBox(QStringLiteral("Compensation"), this);
  auto* compensation_layout = new QVBoxLayout(compensation_box);
  compensation_layout->addWidget(compensation_text_, 1);
  auto* buttons = new QHBoxLayout;
  buttons->addWidget(compensate_button_);
  buttons->addWidget(apply_button_);
  buttons->addStretch(1);
  compensation_layout->addLayout(buttons);

  parts_ = new PartsPanel(job_, this);
  auto* table_column = new QVBoxLayout;
  table_column->addWidget(table_);
  table_column->addWidget(request_line_);
  auto* figures = new QHBoxLayout;
  figures->addLayout(table_column, 3);
  figures->addWidget(compensation_box, 2);
  figures->addWidget(parts_, 3);

  status_ = new QLabel(this);
  status_->setWordWrap(true);
  status_->setFrameStyle(QFrame::StyledPanel | QFrame::Sunken);

  auto* layout = new QVBoxLayout(this);
  layout->addLayout(choices);
  layout->addWidget(view_, 1);
  layout->addLayout(figures);
  layout->addWidget(status_);

  connect(model_box_, &QComboBox::currentIndexChanged, this, &SimulationWindow::Rerun);
  connect(supply_box_, &QDoubleSpinBox::valueChanged, this, &SimulationWindow::Rerun);
  connect(compensate_button_, &QPushButton::clicked, this, &SimulationWindow::StartCompensation);
  connect(apply_button_, &QPushButton::clicked, this, [this] {
    // A copy: the design change the application causes clears compensated_ meanwhile.
    if (!compensated_) return;
    const sim::Compensation applied = *compensated_;
    emit ApplyRequested(applied);
  });
  connect(parts_, &PartsPanel::SpreadShown, this, &SimulationWindow::ShowSpread);
  connect(parts_, &PartsPanel::ApplyRequested, this, [this](double r1, double r2) {
    sim::Compensation chosen;
    chosen.status = sim::RunStatus::Ok;
    chosen.met = true;
    chosen.r1 = r1;
    chosen.r2 = r2;
    emit ApplyRequested(chosen);
  });
  connect(waveform_button_, &QPushButton::clicked, this, [this] {
    view_->setCurrentWidget(plot_);
    waveform_button_->setVisible(false);
  });
  connect(&job_, &SimulationJob::SimulationFinished, this, &SimulationWindow::ShowResult);
  connect(&job_, &SimulationJob::CompensationFinished, this, &SimulationWindow::ShowCompensation);

  ClearFigures();
  ClearCompensation();
  status_->setText(QString::fromLatin1(kNoDesign));
  UpdateActions();
}

const char* SimulationWindow::NoDesignText() {
  return kNoDesign;
}

std::optional<sim::SimRequest> SimulationWindow::CurrentRequest() const {
  if (!design_) return std::nullopt;
  sim::SimRequest request = *design_;
  request.model = static_cast<sim::TimerModel>(model_box_->currentData().toInt());
  request.vcc = supply_box_->value();
  return request;
}

void SimulationWindow::SetDesign(const std::optional<sim::SimRequest>& design) {
  design_ = design;
  Rerun();
}

void SimulationWindow::SetTimerKind(int timer_kind) {
  parts_->SetTimerKind(timer_kind);
}

void SimulationWindow::ShowSpread(const sim::SpreadResult& spread) {
  if (!spread.ok()) return;
  spread_view_->SetSummary(spread.summary);
  view_->setCurrentWidget(spread_view_);
  waveform_button_->setVisible(true);
}

void SimulationWindow::Rerun() {
  job_.CancelAll();
  ClearFigures();
  ClearCompensation();
  const std::optional<sim::SimRequest> request = CurrentRequest();
  parts_->SetRequest(request);
  if (!request) {
    status_->setText(QString::fromLatin1(kNoDesign));
  } else if (const std::string refusal = sim::CheckRequest(*request); !refusal.empty()) {
    status_->setText(QString::fromStdString(refusal));
  } else {
    status_->setText(QString::fromUtf8(kSimulating));
    job_.StartSimulation(*request);
  }
  UpdateActions();
}

void SimulationWindow::StartCompensation() {
  const std::optional<sim::SimRequest> request = CurrentRequest();
  if (!request || !sim::CheckRequest(*request).empty()) return;
  ClearCompensation();
  compensation_text_->setText(QString::fromUtf8(kCompensating));
  // The shown simulation is of the current request (a change of the request clears it), so the
  // compensation starts from it instead of running it again.
  job_.StartCompensation(*request, shown_ && shown_->ok() ? shown_ : std::nullopt);
  UpdateActions();
}

void SimulationWindow::ClearFigures() {
  shown_.reset();
  table_->setRowCount(0);
  request_line_->clear();
  plot_->SetWave({}, supply_box_->value());
  view_->setCurrentWidget(plot_);
  waveform_button_->setVisible(false);
}

void SimulationWindow::ClearCompensation() {
  compensated_.reset();
  // The one-shot times with R1 alone.
  const QString resistors =
      design_ && design_->mode == 4 ? QStringLiteral("R1") : QStringLiteral("R1 and R2");
  compensation_text_->setText(QStringLiteral("Compensate keeps C1 and adjusts %1 until the "
                                             "simulated circuit meets the request.")
                                  .arg(resistors));
  compensate_button_->setToolTip(QStringLiteral("Adjust %1, keeping C1, until the simulated "
                                                "circuit meets the request within 0.5 %")
                                     .arg(resistors));
  apply_button_->setToolTip(
      QStringLiteral("Store the compensated %1 in the design").arg(resistors));
}

void SimulationWindow::ShowResult(const sim::SimResult& result) {
  shown_ = result;
  const std::vector<Row> rows = RowsOf(result);
  table_->setRowCount(static_cast<int>(rows.size()));
  const QString none = QStringLiteral("\u2013");
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const Row& row = rows[static_cast<std::size_t>(i)];
    table_->setVerticalHeaderItem(i, Cell(QString::fromLatin1(row.name), false));
    table_->setItem(i, kIdealColumn, Cell(row.ideal ? row.text(*row.ideal) : none, true));
    table_->setItem(i, kSimulatedColumn,
                    Cell(row.simulated ? row.text(*row.simulated) : none, true));
    table_->setItem(i, kErrorColumn, Cell(row.error ? ErrorText(*row.error) : none, true));
  }
  plot_->SetWave(result.wave, result.request.vcc);
  request_line_->setText(result.ok() ? RequestText(result) : QString());

  QStringList lines;
  if (!result.ok() || result.no_oscillation) {
    lines << QString::fromStdString(result.message);
  } else {
    lines << QStringLiteral("Simulated with the %1 timer model at %2 V: %3 time points.")
                 .arg(QString::fromStdString(std::string(sim::ModelName(result.request.model))),
                      QString::number(result.request.vcc, 'g', 4))
                 .arg(result.time_points);
  }
  for (const std::string& warning : result.warnings) lines << QString::fromStdString(warning);
  status_->setText(lines.join(QLatin1Char('\n')));
  UpdateActions();
  emit SimulationShown();
}

void SimulationWindow::ShowCompensation(const sim::Compensation& compensation) {
  compensated_.reset();
  const bool astable = compensation.result.request.mode != 4;
  QString text;
  if (!compensation.ok()) {
    text = QString::fromStdString(compensation.message);
  } else if (!compensation.met) {
    text = compensation.impossible.empty()
               ? QStringLiteral("No resistance met the request within %1 % in %2 simulations.")
                     .arg(sim::kCompensationTolerancePercent)
                     .arg(compensation.runs)
               : QString::fromStdString(compensation.impossible);
    if (compensation.closest) {
      text += QStringLiteral("\nClosest: R1 = %1").arg(Ohms(compensation.r1));
      if (astable) text += QStringLiteral(", R2 = %1").arg(Ohms(compensation.r2));
    }
  } else {
    compensated_ = compensation;
    parts_->SetCompensated(compensation.r1, compensation.r2);
    text = QStringLiteral("Compensated: R1 = %1").arg(Ohms(compensation.r1));
    if (astable) text += QStringLiteral(", R2 = %1").arg(Ohms(compensation.r2));
    text += QStringLiteral(" (C1 = %1 kept; %2 simulations)")
                .arg(QString::fromStdString(FormatCapacitance(compensation.c1)))
                .arg(compensation.runs);
    for (const sim::StandardPair& pair : compensation.standard) {
      text += QStringLiteral("\nNearest %1: R1 = %2")
                  .arg(QString::fromStdString(std::string(SeriesName(pair.series))), Ohms(pair.r1));
      if (pair.r2) text += QStringLiteral(", R2 = %1").arg(Ohms(*pair.r2));
    }
  }
  compensation_text_->setText(text);
  UpdateActions();
  emit CompensationShown();
}

void SimulationWindow::UpdateActions() {
  const std::optional<sim::SimRequest> request = CurrentRequest();
  const bool simulable = request && sim::CheckRequest(*request).empty();
  compensate_button_->setEnabled(simulable && !job_.CompensationPending());
  apply_button_->setEnabled(simulable && compensated_.has_value());
}

void SimulationWindow::closeEvent(QCloseEvent* event) {
  // Nothing runs for a closed window; opening it again simulates the design of that moment.
  job_.CancelAll();
  ClearFigures();
  ClearCompensation();
  parts_->Clear();
  QWidget::closeEvent(event);
}

}  // namespace t555
