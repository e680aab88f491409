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
#include <QTableWidget>
#include <QVBoxLayout>
#include <string>

#include "app/PartsPanel.h"
#include "core/Timing.h"
#include "render/ImageCanvas.h"
#include "sim/Plot.h"
#include "sim/SimulationTexts.h"

namespace t555 {
namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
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
  status_->setText(QString::fromLatin1(sim::kNoDesignText));
  UpdateActions();
}

const char* SimulationWindow::NoDesignText() {
  return sim::kNoDesignText;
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
    status_->setText(QString::fromLatin1(sim::kNoDesignText));
  } else if (const std::string refusal = sim::CheckRequest(*request); !refusal.empty()) {
    status_->setText(QString::fromStdString(refusal));
  } else {
    status_->setText(QString::fromUtf8(sim::kSimulatingText));
    job_.StartSimulation(*request);
  }
  UpdateActions();
}

void SimulationWindow::StartCompensation() {
  const std::optional<sim::SimRequest> request = CurrentRequest();
  if (!request || !sim::CheckRequest(*request).empty()) return;
  ClearCompensation();
  compensation_text_->setText(QString::fromUtf8(sim::kCompensatingText));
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
  const sim::CompensationIntro intro =
      sim::CompensationIntroTexts(design_ ? design_->mode : ModeAstableAbove50);
  compensation_text_->setText(Text(intro.text));
  compensate_button_->setToolTip(Text(intro.compensate_tooltip));
  apply_button_->setToolTip(Text(intro.apply_tooltip));
}

void SimulationWindow::ShowResult(const sim::SimResult& result) {
  shown_ = result;
  const std::vector<sim::FigureRow> rows = sim::FigureRows(result);
  table_->setRowCount(static_cast<int>(rows.size()));
  for (int i = 0; i < static_cast<int>(rows.size()); ++i) {
    const sim::FigureRow& row = rows[static_cast<std::size_t>(i)];
    table_->setVerticalHeaderItem(i, Cell(Text(row.name), false));
    table_->setItem(i, kIdealColumn, Cell(Text(row.ideal), true));
    table_->setItem(i, kSimulatedColumn, Cell(Text(row.simulated), true));
    table_->setItem(i, kErrorColumn, Cell(Text(row.error), true));
  }
  plot_->SetWave(result.wave, result.request.vcc);
  request_line_->setText(Text(sim::RequestLine(result)));
  status_->setText(Text(sim::StatusText(result)));
  UpdateActions();
  emit SimulationShown();
}

void SimulationWindow::ShowCompensation(const sim::Compensation& compensation) {
  compensated_.reset();
  if (compensation.ok() && compensation.met) {
    compensated_ = compensation;
    parts_->SetCompensated(compensation.r1, compensation.r2);
  }
  const QString text = Text(sim::CompensationText(compensation));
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
