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
#include "core/CNumber.h"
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

void ShowChoices(QComboBox* box, const window::SimListField& field) {
  const QSignalBlocker quiet(box);
  if (box->count() != static_cast<int>(field.names.size())) {
    box->clear();
    for (const std::string& name : field.names) box->addItem(Text(name));
  }
  box->setCurrentIndex(box->findText(Text(field.chosen)));
}

void SetUpNumber(QDoubleSpinBox* box, const window::SimNumberField& field) {
  const QSignalBlocker quiet(box);
  box->setDecimals(field.decimals);
  box->setRange(field.min, field.max);
  box->setSingleStep(field.step);
  box->setValue(QString::fromStdString(field.text).toDouble());
}

QString ChoiceText(double value) {
  return Text(CNumber(value, 10));
}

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
  const window::SimulationView view = session_.View();

  model_box_ = new QComboBox(this);
  ShowChoices(model_box_, view.model);
  supply_box_ = new QDoubleSpinBox(this);
  supply_box_->setSuffix(QStringLiteral(" V"));
  SetUpNumber(supply_box_, view.supply);
  supply_box_->setKeyboardTracking(false);  // one run per finished entry, not per keystroke
  capacitor_box_ = new QComboBox(this);
  ShowChoices(capacitor_box_, view.capacitor);
  capacitor_box_->setToolTip(QStringLiteral(
      "C1's technology, with its leakage, its loss under DC bias and its drift; ideal: the "
      "formulas' capacitor"));

  waveform_button_ = new QPushButton(QStringLiteral("Show waveform"), this);
  waveform_button_->setVisible(false);
  auto* choices = new QHBoxLayout;
  choices->addWidget(new QLabel(QStringLiteral("Timer model:"), this));
  choices->addWidget(model_box_);
  choices->addSpacing(16);
  choices->addWidget(new QLabel(QStringLiteral("Supply:"), this));
  choices->addWidget(supply_box_);
  choices->addSpacing(16);
  choices->addWidget(new QLabel(QStringLiteral("C1:"), this));
  choices->addWidget(capacitor_box_);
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

  parts_ = new PartsPanel(*this, this);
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

  connect(model_box_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    Forward(session_.Choose(window::SimField::Model, name.toStdString()));
  });
  connect(capacitor_box_, &QComboBox::currentTextChanged, this, [this](const QString& name) {
    Forward(session_.Choose(window::SimField::Capacitor, name.toStdString()));
  });
  connect(supply_box_, &QDoubleSpinBox::valueChanged, this, [this](double volts) {
    Forward(session_.Choose(window::SimField::Supply, ChoiceText(volts).toStdString()));
  });
  connect(compensate_button_, &QPushButton::clicked, this,
          [this] { Forward(session_.Compensate()); });
  connect(apply_button_, &QPushButton::clicked, this, [this] { Forward(session_.Apply()); });
  connect(waveform_button_, &QPushButton::clicked, this, [this] {
    session_.ShowWaveform();
    ShowView();
  });
  connect(&job_, &SimulationJob::SimulationFinished, this, [this](const sim::SimResult& result) {
    Forward(session_.SimulationFinished(result));
    emit SimulationShown();
  });
  connect(&job_, &SimulationJob::CompensationFinished, this,
          [this](const sim::Compensation& compensation) {
            Forward(session_.CompensationFinished(compensation));
            emit CompensationShown();
          });
  connect(&job_, &SimulationJob::StandardPartsFinished, this,
          [this](const sim::StandardParts& parts) {
            Forward(session_.StandardPartsFinished(parts));
            emit parts_->StandardPartsShown();
          });
  connect(&job_, &SimulationJob::SpreadProgress, this, [this](std::size_t done, std::size_t total) {
    session_.SpreadProgress(done, total);
    ShowView();
  });
  connect(&job_, &SimulationJob::SpreadFinished, this, [this](const sim::SpreadResult& spread) {
    Forward(session_.SpreadFinished(spread));
    emit parts_->SpreadShown(spread);
  });
  ShowView();
}

const char* SimulationWindow::NoDesignText() {
  return sim::kNoDesignText;
}

void SimulationWindow::SetDesign(const std::optional<sim::SimRequest>& design) {
  Forward(session_.SetDesign(design, timer_kind_));
}

void SimulationWindow::SetTimerKind(int timer_kind) {
  timer_kind_ = timer_kind;
}

void SimulationWindow::Forward(const window::SimEffects& effects) {
  if (effects.cancel) job_.CancelAll();
  if (effects.start) Start(*effects.start);
  ShowView();
  // Last: the design change the values cause comes back through SetDesign.
  if (effects.apply) emit ApplyRequested(effects.r1, effects.r2);
}

void SimulationWindow::Start(const window::SimRun& run) {
  switch (run.kind) {
    case window::SimRun::Kind::Simulation:
      job_.StartSimulation(run.request);
      break;
    case window::SimRun::Kind::Compensation:
      job_.StartCompensation(run.request, run.first);
      break;
    case window::SimRun::Kind::StandardParts:
      job_.StartStandardParts(run.request, run.series);
      break;
    case window::SimRun::Kind::Spread:
      job_.StartSpread(run.request, run.settings);
      break;
  }
}

void SimulationWindow::ShowView() {
  const window::SimulationView view = session_.View();
  const std::optional<sim::SimResult>& shown = session_.Shown();
  const std::optional<sim::Compensation>& compensation = session_.Compensated();
  compensated_.reset();
  if (compensation && compensation->ok() && compensation->met) compensated_ = compensation;

  ShowChoices(model_box_, view.model);
  ShowChoices(capacitor_box_, view.capacitor);
  table_->setRowCount(static_cast<int>(view.rows.size()));
  for (int i = 0; i < static_cast<int>(view.rows.size()); ++i) {
    const sim::FigureRow& row = view.rows[static_cast<std::size_t>(i)];
    table_->setVerticalHeaderItem(i, Cell(Text(row.name), false));
    table_->setItem(i, kIdealColumn, Cell(Text(row.ideal), true));
    table_->setItem(i, kSimulatedColumn, Cell(Text(row.simulated), true));
    table_->setItem(i, kErrorColumn, Cell(Text(row.error), true));
  }
  plot_->SetWave(shown ? shown->wave : sim::Waveform{},
                 shown ? shown->request.vcc : session_.PlotSupply());
  if (const std::optional<sim::SpreadResult>& spread = session_.SpreadOutcome();
      spread && spread->ok()) {
    spread_view_->SetSummary(spread->summary);
  }
  view_->setCurrentWidget(view.histogram ? static_cast<QWidget*>(spread_view_) : plot_);
  waveform_button_->setVisible(view.histogram);
  request_line_->setText(Text(view.request_line));
  status_->setText(Text(view.status));
  compensation_text_->setText(Text(view.compensation_text));
  compensate_button_->setEnabled(view.compensate.enabled);
  compensate_button_->setToolTip(Text(view.compensate.tooltip));
  apply_button_->setEnabled(view.apply.enabled);
  apply_button_->setToolTip(Text(view.apply.tooltip));
  parts_->Show(view);
}

void SimulationWindow::closeEvent(QCloseEvent* event) {
  // Nothing runs for a closed window; opening it again simulates the design of that moment.
  Forward(session_.Close());
  QWidget::closeEvent(event);
}

}  // namespace t555
