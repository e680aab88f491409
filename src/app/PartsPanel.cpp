#include "app/PartsPanel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <string>

#include "app/ErrorReport.h"
#include "core/FileWrite.h"
#include "render/ImageCanvas.h"
#include "sim/Histogram.h"
#include "sim/SimulationTexts.h"

namespace t555 {
namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

QDoubleSpinBox* PercentBox(double value, QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setRange(0.0, 50.0);
  box->setDecimals(1);
  box->setSingleStep(1.0);
  box->setSuffix(QStringLiteral(" %"));
  box->setValue(value);
  return box;
}

}  // namespace

SpreadView::SpreadView(QWidget* parent) : QWidget(parent) {
  setAttribute(Qt::WA_OpaquePaintEvent);
  setMinimumSize(360, 200);
  setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Expanding);
}

void SpreadView::SetSummary(const sim::SpreadSummary& summary) {
  summary_ = summary;
  update();
}

void SpreadView::paintEvent(QPaintEvent*) {
  QImage image(size(), QImage::Format_RGB32);
  ImageCanvas canvas(image);
  sim::PaintSpreadHistogram(canvas, Rect{0, 0, width(), height()}, summary_);
  QPainter painter(this);
  painter.drawImage(0, 0, image);
}

PartsPanel::PartsPanel(SimulationJob& job, QWidget* parent)
    : QGroupBox(QStringLiteral("Parts"), parent), job_(job) {
  series_box_ = new QComboBox(this);
  for (Series series : kAllSeries) {
    series_box_->addItem(Text(std::string(SeriesName(series))), static_cast<int>(series));
  }
  series_box_->setCurrentIndex(series_box_->findData(static_cast<int>(Series::E24)));
  r_tolerance_box_ = PercentBox(5.0, this);
  r_tolerance_box_->setToolTip(QStringLiteral("Tolerance of R1 and R2"));
  c_tolerance_box_ = PercentBox(10.0, this);
  c_tolerance_box_->setToolTip(QStringLiteral("Tolerance of C1"));
  standard_button_ = new QPushButton(QStringLiteral("Standard parts"), this);
  standard_button_->setToolTip(
      QStringLiteral("Simulate the nearest resistors of the series and show the best pair"));
  apply_button_ = new QPushButton(QStringLiteral("Apply"), this);
  apply_button_->setToolTip(QStringLiteral("Store the standard pair in the design"));
  spread_button_ = new QPushButton(QStringLiteral("Spread"), this);
  spread_button_->setToolTip(
      QStringLiteral("Simulate 200 samples with the parts drawn within their tolerances"));
  cancel_button_ = new QPushButton(QStringLiteral("Cancel"), this);
  save_button_ = new QPushButton(QStringLiteral("Save parts list\u2026"), this);
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(true);
  result_text_ = new QLabel(this);
  result_text_->setWordWrap(true);
  result_text_->setAlignment(Qt::AlignTop | Qt::AlignLeft);
  result_text_->setTextInteractionFlags(Qt::TextSelectableByMouse);

  auto* layout = new QGridLayout(this);
  auto* choices = new QHBoxLayout;
  choices->addWidget(new QLabel(QStringLiteral("Series:"), this));
  choices->addWidget(series_box_);
  choices->addWidget(new QLabel(QStringLiteral("R:"), this));
  choices->addWidget(r_tolerance_box_);
  choices->addWidget(new QLabel(QStringLiteral("C:"), this));
  choices->addWidget(c_tolerance_box_);
  layout->addLayout(choices, 0, 0, 1, 3);
  layout->addWidget(standard_button_, 1, 0);
  layout->addWidget(apply_button_, 1, 1);
  layout->addWidget(save_button_, 1, 2);
  layout->addWidget(spread_button_, 2, 0);
  layout->addWidget(cancel_button_, 2, 1);
  layout->addWidget(progress_, 2, 2);
  layout->addWidget(result_text_, 3, 0, 1, 3);
  layout->setRowStretch(3, 1);

  ask_path_ = [this] {
    return QFileDialog::getSaveFileName(this, QStringLiteral("Save parts list"),
                                        QStringLiteral("parts.csv"),
                                        QStringLiteral("CSV files (*.csv)"));
  };

  connect(standard_button_, &QPushButton::clicked, this, &PartsPanel::StartStandard);
  connect(spread_button_, &QPushButton::clicked, this, &PartsPanel::StartSpread);
  connect(cancel_button_, &QPushButton::clicked, this, &PartsPanel::CancelSpread);
  connect(save_button_, &QPushButton::clicked, this, &PartsPanel::AskAndSave);
  connect(apply_button_, &QPushButton::clicked, this, [this] {
    if (!standard_ || !standard_->found) return;
    const sim::StandardParts applied = *standard_;  // the design change clears standard_
    emit ApplyRequested(applied.r1, applied.r2.value_or(0.0));
  });
  // A changed choice makes the results so far stale.
  for (QDoubleSpinBox* box : {r_tolerance_box_, c_tolerance_box_}) {
    connect(box, &QDoubleSpinBox::valueChanged, this, [this] { UpdateActions(); });
  }
  connect(series_box_, &QComboBox::currentIndexChanged, this, [this] {
    standard_.reset();
    UpdateActions();
  });
  connect(&job_, &SimulationJob::StandardPartsFinished, this, &PartsPanel::ShowStandard);
  connect(&job_, &SimulationJob::SpreadFinished, this, &PartsPanel::ShowSpread);
  connect(&job_, &SimulationJob::SpreadProgress, this, [this](std::size_t done, std::size_t total) {
    progress_->setRange(0, static_cast<int>(total));
    progress_->setValue(static_cast<int>(done));
  });
  Clear();
}

sim::SpreadSettings PartsPanel::Settings() const {
  sim::SpreadSettings settings;
  settings.r_tolerance_percent = r_tolerance_box_->value();
  settings.c_tolerance_percent = c_tolerance_box_->value();
  return settings;
}

void PartsPanel::SetRequest(const std::optional<sim::SimRequest>& request) {
  request_ = request;
  Clear();
}

void PartsPanel::SetCompensated(double r1, double r2) {
  if (!request_) return;
  compensated_ = request_;
  compensated_->r1 = r1;
  compensated_->r2 = r2;
}

void PartsPanel::Clear() {
  compensated_.reset();
  standard_.reset();
  spread_.reset();
  progress_->setRange(0, 1);
  progress_->setValue(0);
  result_text_->setText(Text(sim::kPartsIntroText));
  UpdateActions();
}

sim::SimRequest PartsPanel::Built() const {
  sim::SimRequest built = *request_;
  if (standard_ && standard_->found) {
    built.r1 = standard_->r1;
    built.r2 = standard_->r2.value_or(built.r2);
  }
  return built;
}

void PartsPanel::StartStandard() {
  if (!request_ || !sim::CheckRequest(*request_).empty()) return;
  standard_.reset();
  result_text_->setText(QString::fromUtf8(sim::kStandardSearchingText));
  // From the compensated values when there are some, else from the design's.
  job_.StartStandardParts(compensated_.value_or(*request_),
                          static_cast<Series>(series_box_->currentData().toInt()));
  UpdateActions();
}

void PartsPanel::StartSpread() {
  if (!request_ || !sim::CheckRequest(*request_).empty()) return;
  spread_.reset();
  const sim::SpreadSettings settings = Settings();
  progress_->setRange(0, static_cast<int>(settings.samples));
  progress_->setValue(0);
  result_text_->setText(Text(sim::SpreadingText(settings.samples)));
  job_.StartSpread(Built(), settings);
  UpdateActions();
}

void PartsPanel::CancelSpread() {
  job_.CancelSpread();
  progress_->setValue(0);
  result_text_->setText(Text(sim::kSpreadCancelledText));
  UpdateActions();
}

void PartsPanel::ShowStandard(const sim::StandardParts& parts) {
  standard_ = parts;
  result_text_->setText(Text(sim::StandardPartsText(parts)));
  UpdateActions();
  emit StandardPartsShown();
}

void PartsPanel::ShowSpread(const sim::SpreadResult& spread) {
  spread_ = spread;
  result_text_->setText(Text(sim::SpreadText(spread)));
  if (spread.ok()) progress_->setValue(progress_->maximum());
  UpdateActions();
  emit SpreadShown(spread);
}

bool PartsPanel::SavePartsList(const QString& path) {
  if (!request_) return false;
  const std::string csv = sim::PartsListCsv(sim::BuildPartsList(sim::PartsListInputOf(
      Built(), timer_kind_, r_tolerance_box_->value(), c_tolerance_box_->value())));
  if (const std::string why = WriteFileWhole(path.toStdString(), csv); !why.empty()) {
    ReportError("The parts list could not be written to " + path.toStdString() + ": " + why + ".");
    return false;
  }
  result_text_->setText(Text(sim::PartsListSavedText(path.toStdString())));
  return true;
}

void PartsPanel::AskAndSave() {
  const QString path = ask_path_ ? ask_path_() : QString();
  if (!path.isEmpty()) SavePartsList(path);
}

void PartsPanel::UpdateActions() {
  const bool simulable = request_ && sim::CheckRequest(*request_).empty();
  const bool spreading = job_.SpreadPending();
  standard_button_->setEnabled(simulable && !job_.StandardPartsPending());
  apply_button_->setEnabled(simulable && standard_ && standard_->found);
  spread_button_->setEnabled(simulable && !spreading);
  cancel_button_->setEnabled(spreading);
  progress_->setVisible(spreading || (spread_ && spread_->ok()));
  save_button_->setEnabled(request_.has_value() && sim::CheckRequest(*request_).empty());
}

}  // namespace t555
