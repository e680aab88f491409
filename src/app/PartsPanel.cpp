#include "app/PartsPanel.h"

#include <QComboBox>
#include <QDoubleSpinBox>
#include <QFile>
#include <QFileDialog>
#include <QGridLayout>
#include <QHBoxLayout>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QPainter>
#include <QProgressBar>
#include <QPushButton>
#include <string>

#include "app/ErrorReport.h"
#include "app/SimulationWindow.h"
#include "core/FileWrite.h"
#include "render/ImageCanvas.h"
#include "report/HandOffText.h"
#include "sim/Histogram.h"
#include "sim/SimulationTexts.h"

namespace t555 {
namespace {

QString Text(const std::string& text) {
  return QString::fromStdString(text);
}

QDoubleSpinBox* NumberBox(const window::SimNumberField& field, const char* suffix,
                          QWidget* parent) {
  auto* box = new QDoubleSpinBox(parent);
  box->setSuffix(QString::fromUtf8(suffix));
  SetUpNumber(box, field);
  return box;
}

QComboBox* ListBox(const window::SimListField& field, QWidget* parent) {
  auto* box = new QComboBox(parent);
  ShowChoices(box, field);
  return box;
}

void ShowButton(QPushButton* button, const window::SimButton& view) {
  button->setEnabled(view.enabled);
  button->setToolTip(Text(view.tooltip));
}

// The file the session's job asks for; none when it refused (the parts text says why).
std::optional<std::string> TextOf(const std::optional<report::HandOffJob>& job) {
  if (!job) return std::nullopt;
  return report::HandOffText(*job);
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

PartsPanel::PartsPanel(SimulationWindow& window, QWidget* parent)
    : QGroupBox(QStringLiteral("Parts"), parent), window_(window) {
  const window::SimulationView view = window_.Session().View();
  series_box_ = ListBox(view.series, this);
  r_tolerance_box_ = NumberBox(view.r_tolerance, " %", this);
  r_tolerance_box_->setToolTip(QStringLiteral("Tolerance of R1 and R2"));
  c_tolerance_box_ = NumberBox(view.c_tolerance, " %", this);
  c_tolerance_box_->setToolTip(QStringLiteral("Tolerance of C1"));
  samples_box_ = NumberBox(view.samples, "", this);
  samples_box_->setToolTip(QStringLiteral("Samples of the spread"));
  distribution_box_ = ListBox(view.distribution, this);
  distribution_box_->setToolTip(QStringLiteral(
      "Uniform within the tolerance, or normal with the tolerance as three standard deviations"));
  seed_edit_ = new QLineEdit(Text(view.seed.text), this);
  seed_edit_->setToolTip(QStringLiteral("The same seed draws the same values"));
  seed_edit_->setMinimumWidth(seed_edit_->fontMetrics().horizontalAdvance(QStringLiteral("0")) *
                              10);
  accept_box_ = NumberBox(view.accept, " %", this);
  accept_box_->setToolTip(QStringLiteral("The band around the request that counts as accepted"));
  supply_range_box_ = NumberBox(view.supply_range, " %", this);
  supply_range_box_->setToolTip(QStringLiteral("Each sample's supply within +/- this share"));
  coldest_box_ = NumberBox(view.coldest, " \u00b0C", this);
  hottest_box_ = NumberBox(view.hottest, " \u00b0C", this);
  coldest_box_->setToolTip(QStringLiteral(
      "Each sample's temperature between these two (the same two: the data sheets' 25 \u00b0C)"));
  hottest_box_->setToolTip(coldest_box_->toolTip());
  standard_button_ = new QPushButton(QStringLiteral("Standard parts"), this);
  apply_button_ = new QPushButton(QStringLiteral("Apply"), this);
  spread_button_ = new QPushButton(QStringLiteral("Spread"), this);
  cancel_button_ = new QPushButton(QStringLiteral("Cancel"), this);
  save_button_ = new QPushButton(QStringLiteral("Save parts list\u2026"), this);
  schematic_button_ = new QPushButton(QStringLiteral("Save KiCad schematic\u2026"), this);
  film_button_ = new QPushButton(QStringLiteral("Film capacitor"), this);
  footprints_box_ = ListBox(view.footprints, this);
  footprints_box_->setToolTip(QStringLiteral("The footprints the schematic names"));
  bom_format_box_ = ListBox(view.bom_format, this);
  bom_format_box_->setToolTip(QStringLiteral("What Save parts list writes"));
  progress_ = new QProgressBar(this);
  progress_->setTextVisible(true);
  built_text_ = new QLabel(this);
  built_text_->setWordWrap(true);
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
  auto* spread_choices = new QHBoxLayout;
  spread_choices->addWidget(new QLabel(QStringLiteral("Samples:"), this));
  spread_choices->addWidget(samples_box_);
  spread_choices->addWidget(distribution_box_);
  spread_choices->addWidget(new QLabel(QStringLiteral("Seed:"), this));
  spread_choices->addWidget(seed_edit_);
  spread_choices->addWidget(new QLabel(QStringLiteral("Band:"), this));
  spread_choices->addWidget(accept_box_);
  layout->addLayout(spread_choices, 1, 0, 1, 3);
  auto* corners = new QHBoxLayout;
  corners->addWidget(new QLabel(QStringLiteral("Supply \u00b1"), this));
  corners->addWidget(supply_range_box_);
  corners->addWidget(new QLabel(QStringLiteral("Temperature:"), this));
  corners->addWidget(coldest_box_);
  corners->addWidget(new QLabel(QStringLiteral("to"), this));
  corners->addWidget(hottest_box_);
  corners->addStretch(1);
  layout->addLayout(corners, 2, 0, 1, 3);
  layout->addWidget(standard_button_, 3, 0);
  layout->addWidget(apply_button_, 3, 1);
  layout->addWidget(save_button_, 3, 2);
  layout->addWidget(spread_button_, 4, 0);
  layout->addWidget(cancel_button_, 4, 1);
  layout->addWidget(progress_, 4, 2);
  layout->addWidget(film_button_, 6, 0);
  layout->addWidget(schematic_button_, 5, 0);
  layout->addWidget(footprints_box_, 5, 1);
  layout->addWidget(bom_format_box_, 5, 2);
  layout->addWidget(built_text_, 7, 0, 1, 3);
  layout->addWidget(result_text_, 8, 0, 1, 3);
  layout->setRowStretch(8, 1);

  ask_path_ = [this](const QString& title, const QString& name, const QString& filter) {
    return QFileDialog::getSaveFileName(this, title, name, filter);
  };

  window::SimulationSession& session = window_.Session();
  connect(standard_button_, &QPushButton::clicked, this,
          [this, &session] { window_.Forward(session.StandardParts()); });
  connect(apply_button_, &QPushButton::clicked, this,
          [this, &session] { window_.Forward(session.ApplyStandard()); });
  connect(spread_button_, &QPushButton::clicked, this,
          [this, &session] { window_.Forward(session.Spread()); });
  connect(cancel_button_, &QPushButton::clicked, this,
          [this, &session] { window_.Forward(session.CancelSpread()); });
  connect(film_button_, &QPushButton::clicked, this,
          [this, &session] { window_.Forward(session.FilmAlternative()); });
  connect(save_button_, &QPushButton::clicked, this, &PartsPanel::AskAndSave);
  connect(schematic_button_, &QPushButton::clicked, this, &PartsPanel::AskAndSaveSchematic);
  connect(footprints_box_, &QComboBox::currentTextChanged, this,
          [this](const QString& name) { Choose(window::SimField::Footprints, name); });
  connect(bom_format_box_, &QComboBox::currentTextChanged, this,
          [this](const QString& name) { Choose(window::SimField::BomFormat, name); });
  connect(series_box_, &QComboBox::currentTextChanged, this,
          [this](const QString& name) { Choose(window::SimField::Series, name); });
  connect(distribution_box_, &QComboBox::currentTextChanged, this,
          [this](const QString& name) { Choose(window::SimField::Distribution, name); });
  connect(seed_edit_, &QLineEdit::textChanged, this,
          [this](const QString& text) { Choose(window::SimField::Seed, text); });
  const std::pair<QDoubleSpinBox*, window::SimField> numbers[] = {
      {r_tolerance_box_, window::SimField::RTolerance},
      {c_tolerance_box_, window::SimField::CTolerance},
      {samples_box_, window::SimField::Samples},
      {accept_box_, window::SimField::Accept},
      {supply_range_box_, window::SimField::SupplyRange},
      {coldest_box_, window::SimField::ColdestCelsius},
      {hottest_box_, window::SimField::HottestCelsius}};
  for (const auto& [box, field] : numbers) {
    connect(box, &QDoubleSpinBox::valueChanged, this,
            [this, field](double value) { Choose(field, ChoiceText(value)); });
  }
}

const std::optional<sim::StandardParts>& PartsPanel::Standard() const {
  return window_.Session().Standard();
}

const std::optional<sim::SpreadResult>& PartsPanel::Spread() const {
  return window_.Session().SpreadOutcome();
}

void PartsPanel::Choose(window::SimField field, const QString& text) {
  window_.Forward(window_.Session().Choose(field, text.toStdString()));
}

void PartsPanel::Show(const window::SimulationView& view) {
  ShowChoices(series_box_, view.series);
  ShowButton(standard_button_, view.standard);
  ShowButton(apply_button_, view.apply_standard);
  ShowButton(spread_button_, view.spread);
  ShowButton(cancel_button_, view.cancel_spread);
  ShowButton(save_button_, view.save_parts);
  ShowButton(schematic_button_, view.save_schematic);
  ShowButton(film_button_, view.film);
  ShowChoices(footprints_box_, view.footprints);
  ShowChoices(bom_format_box_, view.bom_format);
  progress_->setRange(0, static_cast<int>(view.total > 0 ? view.total : 1));
  progress_->setValue(static_cast<int>(view.done));
  progress_->setVisible(view.progress_visible);
  built_text_->setText(Text(view.built_text));
  result_text_->setText(Text(view.parts_text));
}

bool PartsPanel::SavePartsList(const QString& path) {
  window::SimulationSession& session = window_.Session();
  return Write(
      path, TextOf(session.PartsListJob()),
      [&](const std::string& why) {
        return "The parts list could not be written to " + path.toStdString() + ": " + why + ".";
      },
      [&] { session.PartsListSaved(path.toStdString()); });
}

bool PartsPanel::SaveSchematic(const QString& path) {
  window::SimulationSession& session = window_.Session();
  return Write(
      path, TextOf(session.SchematicJob()),
      [&](const std::string& why) { return session.SchematicNotSaved(path.toStdString(), why); },
      [&] { session.SchematicSaved(path.toStdString()); });
}

bool PartsPanel::Write(const QString& path, const std::optional<std::string>& text,
                       const std::function<std::string(const std::string& why)>& failure,
                       const std::function<void()>& saved) {
  bool written = false;
  if (!text) {
    // The refusal shows in the parts text.
  } else if (const std::string why = WriteFileWhole(path.toStdString(), *text); !why.empty()) {
    ReportError(failure(why));
  } else {
    saved();
    written = true;
  }
  window_.Forward({});
  return written;
}

QString PartsPanel::Ask(const QString& title, const QString& name, const QString& filter) {
  return ask_path_ ? ask_path_(title, name, filter) : QString();
}

void PartsPanel::AskAndSave() {
  const QString path =
      Ask(QStringLiteral("Save parts list"), Text(window_.Session().View().parts_name),
          QStringLiteral("CSV files (*.csv)"));
  if (!path.isEmpty()) SavePartsList(path);
}

void PartsPanel::AskAndSaveSchematic() {
  const QString path =
      Ask(QStringLiteral("Save KiCad schematic"), Text(window_.Session().View().schematic_name),
          QStringLiteral("KiCad schematics (*.kicad_sch)"));
  if (!path.isEmpty()) SaveSchematic(path);
}

}  // namespace t555
