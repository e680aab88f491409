#include "app/MainWindow.h"

#include <QCloseEvent>
#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QGroupBox>
#include <QIcon>
#include <QImageReader>
#include <QLabel>
#include <QPixmap>
#include <QRadioButton>
#include <QStandardPaths>

#include "app/AdjustDialog.h"
#include "app/ErrorReport.h"
#include "app/GroupBox.h"
#include "app/LegalDialog.h"
#include "core/Scale.h"
#include "draw/Design.h"
#include "draw/Pages.h"
#include "render/Fonts.h"
#include "window/PanelLayout.h"
#include "window/Places.h"

namespace t555 {
namespace {

using window::DesignPlace;
using window::kDesignClientHeight;
using window::kDesignClientWidth;
using window::Scale120;

QRect ToQRect(const Rect& r) {
  return QRect(r.Left, r.Top, r.Right - r.Left, r.Bottom - r.Top);
}

// Fonts: the window's own face at 10 points, the group captions at 12 points bold, all scaled.
constexpr const char* kWindowFace = "Technical";
constexpr const char* kCaptionFace = "Comic Sans MS";
const int kWindowPoints = Scale120(10);   // 12
const int kCaptionPoints = Scale120(12);  // 14

QLabel* MakeLabel(QWidget* parent, const char* text, const DesignPlace& place) {
  auto* label = new QLabel(QString::fromLatin1(text), parent);
  label->setFont(WidgetFont(kWindowFace, kWindowPoints));
  label->move(ToQRect(place.Scaled()).topLeft());
  label->adjustSize();
  return label;
}

QGroupBox* MakeGroup(QWidget* parent, const char* caption, const DesignPlace& place) {
  auto* group = new TGroupBox(QString::fromLatin1(caption), parent);
  group->setFont(WidgetFont(kCaptionFace, kCaptionPoints, true));
  group->setGeometry(ToQRect(place.Scaled()));
  return group;
}

TNumEdit* MakeEdit(QWidget* parent, const DesignPlace& place) {
  auto* edit = new TNumEdit(parent);
  edit->setFont(WidgetFont(kWindowFace, kWindowPoints));
  edit->setGeometry(ToQRect(window::ScaledEdit(place)));
  return edit;
}

QRadioButton* MakeRadio(QWidget* parent, const char* text, const DesignPlace& place) {
  auto* radio = new QRadioButton(QString::fromLatin1(text), parent);
  radio->setFont(WidgetFont(kWindowFace, kWindowPoints));
  radio->setGeometry(ToQRect(place.Scaled()));
  return radio;
}

ImageControl* MakeImage(QWidget* parent, const DesignPlace& place, qreal ratio) {
  const QRect r = ToQRect(place.Scaled());
  auto* image = new ImageControl(parent, r.width(), r.height(), ratio);
  image->move(r.topLeft());
  return image;
}

// The pointer pictures come at 32 x 32 and at 64 x 64 ("@2x") for high-density screens; the icon
// hands out the one that suits `ratio`, and the hot spot stays in the small picture's pixels.
QCursor LoadCursor(const char* name, qreal ratio) {
  const QString base = QStringLiteral(":/cursors/") + QLatin1String(name);
  QIcon picture(base + QStringLiteral(".png"));
  picture.addFile(base + QStringLiteral("@2x.png"));
  return QCursor(picture.pixmap(QSize(32, 32), ratio), 15, 15);
}

// Every size of the icon is drawn from the same picture; the title bar and the task switcher pick
// the one that fits their device pixels.
QIcon ProgramIcon() {
  QIcon icon;
  for (const int size : {16, 32, 48, 64, 128, 256}) {
    icon.addFile(QStringLiteral(":/icons/hicolor/%1x%1/apps/org.timer555.Timer555.png").arg(size),
                 QSize(size, size));
  }
  return icon;
}

// The program's pictures are PNG files: read as such, without asking every image-format plug-in
// (each one loaded for the question) whether it knows the file.
QImage ReadPng(const char* resource) {
  QImageReader reader(QString::fromLatin1(resource), "png");
  reader.setAutoDetectImageFormat(false);
  return reader.read();
}

}  // namespace

TfmMain::TfmMain(MainWindowOptions options) : options_(std::move(options)) {
  setWindowFlags(Qt::Window | Qt::CustomizeWindowHint | Qt::WindowTitleHint |
                 Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
                 Qt::WindowCloseButtonHint);
  setWindowIcon(ProgramIcon());
  QPalette pal = palette();
  pal.setColor(QPalette::Window, Qt::white);
  setPalette(pal);
  setAutoFillBackground(true);
  setFont(WidgetFont(kWindowFace, kWindowPoints));
  BuildControls();
  FormCreate();
}

TfmMain::~TfmMain() = default;

void TfmMain::BuildControls() {
  const int client_w = Scale120(kDesignClientWidth);   // 650
  const int client_h = Scale120(kDesignClientHeight);  // 350
  setFixedSize(client_w, client_h);

  // Sized by the creation step (see window::BarHeight).
  image1_ = new ImageControl(this, client_w, 0, options_.image_ratio);
  image2_ = new ImageControl(this, client_w, 0, options_.image_ratio);
  connect(image1_, &ImageControl::MouseDown, this, &TfmMain::Image1MouseDown);
  connect(image2_, &ImageControl::MouseDown, this, &TfmMain::Image2MouseDown);
  connect(image2_, &ImageControl::MouseMove, this, &TfmMain::Image2MouseMove);
}

// The input panel is hidden until the first design page, so it is built when first needed: the
// window's first frame then waits neither for its widgets nor for the labels' face.
void TfmMain::EnsureInputPanel() {
  if (gb1_ != nullptr) return;
  gb1_ = MakeGroup(this, "Enter:", window::kGB1);
  label1_ = MakeLabel(gb1_, "Frequency", window::kLabel1);
  label2_ = MakeLabel(gb1_, "Duty Cycle", window::kLabel2);
  label3_ = MakeLabel(gb1_, "%", window::kLabel3);
  label4_ = MakeLabel(gb1_, "Hz", window::kLabel4);
  image3_ = MakeImage(gb1_, window::kImage3, options_.image_ratio);
  num_edit1_ = MakeEdit(gb1_, window::kEdit1);
  num_edit1_->setMaxLength(window::kField1MaxLength);
  num_edit2_ = MakeEdit(gb1_, window::kEdit2);

  gb2_ = MakeGroup(this, "Adjust:", window::kGB2);
  rb1_ = MakeRadio(gb2_, "C1", window::kRB1);
  rb2_ = MakeRadio(gb2_, "Timer", window::kRB2);
  rb1_->setChecked(true);
  image4_ = MakeImage(gb2_, window::kImage4, options_.image_ratio);
  image4_->SetPicture(ReadPng(":/images/arrows.png"), DrawArrowPicture);

  gb3_ = MakeGroup(this, "Vout", window::kGB3);
  image5_ = MakeImage(gb3_, window::kImage5, options_.image_ratio);
  for (QGroupBox* group : {gb1_, gb2_, gb3_}) group->hide();
  simulation_ = std::make_unique<SimulationLink>(this, State(),
                                                 [this] { Apply(session_.ComponentsStored()); });
  simulation_->AttachVout(image5_);

  setTabOrder(num_edit1_, num_edit2_);
  setTabOrder(num_edit2_, rb1_);
  setTabOrder(rb1_, rb2_);

  for (ImageControl* image : {image3_, image5_}) image->Canvas().SetFontName(State().UiFontName);
  image3_->SetImageSize(image3_->width(), ScaleTrunc(image3_->height()));
  DrawCalculateFace(image3_->Canvas(), State());

  connect(image3_, &ImageControl::Clicked, this, &TfmMain::Image3Click);
  connect(image4_, &ImageControl::MouseDown, this, &TfmMain::Image4MouseDown);
  // The session holds the fields' texts and the arrows' choice; every change reaches it.
  connect(num_edit1_, &QLineEdit::textChanged, this,
          [this](const QString& text) { session_.FieldChanged(1, text.toStdString()); });
  connect(num_edit2_, &QLineEdit::textChanged, this,
          [this](const QString& text) { session_.FieldChanged(2, text.toStdString()); });
  connect(rb1_, &QRadioButton::toggled, this, [this](bool on) { session_.ChooseStep(on); });
}

void TfmMain::FormCreate() {
  const int bar_h = window::BarHeight(height());
  image1_->SetImageSize(width(), bar_h);
  image2_->SetImageSize(width(), height() - bar_h);
  image2_->move(0, bar_h);
  for (ImageControl* image : {image1_, image2_}) image->Canvas().SetFontName(State().UiFontName);
  Apply(session_.Create());
}

void TfmMain::showEvent(QShowEvent* event) {
  QWidget::showEvent(event);
  if (!shown_once_) {
    shown_once_ = true;
    FormShow();
  }
}

void TfmMain::FormShow() {
  // The input panel does not exist yet: it is built hidden, its Calculate face drawn, on first use.
  QString dir = options_.app_dir;
  if (dir.isEmpty()) dir = QCoreApplication::applicationDirPath();
  if (!dir.endsWith(QLatin1Char('/'))) dir += QLatin1Char('/');
  State().AppDir = dir.toStdString();

  const bool accepted =
      options_.terms_check ? options_.terms_check(dir) : RunTermsCheck(dir, ConfigDir());
  window::Effects effects = session_.TermsSettled(accepted);
  if (effects.close) {
    // Declined: the window closes once it has been shown, which ends the program.
    QMetaObject::invokeMethod(this, &QWidget::close, Qt::QueuedConnection);
    effects.close = false;
  }
  Apply(effects);
}

QString TfmMain::ConfigDir() const {
  if (!options_.config_dir.isEmpty()) return options_.config_dir;
  return QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
}

void TfmMain::closeEvent(QCloseEvent* event) {
  // The link comes with the input panel: closed before a design page, there is none.
  if (simulation_) simulation_->Shutdown();
  FormDestroy();
  event->accept();
}

void TfmMain::FormDestroy() {
  if (destroyed_) return;
  destroyed_ = true;
  // No system-wide font table to withdraw the private face from: only its file is removed.
  const QString font_file = QDir::current().filePath(QString::fromLatin1(kPrivateFontFile));
  if (QFile::exists(font_file)) QFile::remove(font_file);
}

void TfmMain::Apply(const window::Effects& effects) {
  for (const std::string& message : effects.messages) ReportError(message);
  ShowView(session_.CurrentView());
  if (effects.repaint_bar) image1_->Refresh();
  if (effects.repaint_content) image2_->Refresh();
  if (effects.repaint_vout && image5_ != nullptr) image5_->Refresh();
  if (effects.design_changed && simulation_) simulation_->DesignChanged(effects.design_ok);
  if (effects.open == window::Dialog::ComponentValue) RunAdjustDialog();
  if (effects.close) close();
}

void TfmMain::ShowView(const window::View& view) {
  const QString caption = QString::fromStdString(view.caption);
  if (windowTitle() != caption) setWindowTitle(caption);
  ShowPanel(view.panel);
  if (num_edit1_ != nullptr) {
    const QString t1 = QString::fromStdString(view.field1);
    const QString t2 = QString::fromStdString(view.field2);
    if (num_edit1_->text() != t1) num_edit1_->setText(t1);
    if (num_edit2_->text() != t2) num_edit2_->setText(t2);
  }
  SetContentPointer(view.pointer);
}

void TfmMain::ShowPanel(const window::PanelView& panel) {
  if (!panel.visible && gb1_ == nullptr) return;  // built hidden, with these captions, when needed
  EnsureInputPanel();
  for (QGroupBox* group : {gb1_, gb2_, gb3_}) group->setVisible(panel.visible);
  label2_->setEnabled(panel.duty_labels_enabled);
  label3_->setEnabled(panel.duty_labels_enabled);
  num_edit2_->setEnabled(panel.duty_enabled);
  const auto set_label = [](QLabel* label, const std::string& text) {
    const QString shown = QString::fromStdString(text);
    if (label->text() == shown) return;
    label->setText(shown);
    label->adjustSize();
  };
  set_label(label1_, panel.label1);
  set_label(label4_, panel.unit_label);
}

void TfmMain::SetContentPointer(window::Pointer pointer) {
  if (pointer == content_pointer_) return;
  content_pointer_ = pointer;
  // The two shapes are loaded from the resources the first time they are needed.
  if (pointer == window::Pointer::Capacitor) {
    if (!capacitor_cursor_) capacitor_cursor_ = LoadCursor("capacitor", devicePixelRatioF());
    image2_->setCursor(*capacitor_cursor_);
  } else if (pointer == window::Pointer::Resistor) {
    if (!resistor_cursor_) resistor_cursor_ = LoadCursor("resistor", devicePixelRatioF());
    image2_->setCursor(*resistor_cursor_);
  } else {
    image2_->unsetCursor();
  }
}

void TfmMain::Image1MouseDown(int x, int /*y*/) {
  Apply(session_.BarMouseDown(x));
}

void TfmMain::Image2MouseDown(int x, int y) {
  Apply(session_.ContentMouseDown(x, y));
}

void TfmMain::Image2MouseMove(int x, int y) {
  Apply(session_.ContentMouseMove(x, y));
}

void TfmMain::Image3Click() {
  Apply(session_.CalculateClick());
}

void TfmMain::Image4MouseDown(int x, int /*y*/) {
  Apply(session_.ArrowsMouseDown(x, image4_->width()));
}

void TfmMain::RunAdjustDialog() {
  {
    TfmAdjust dialog(session_, this);
    dialog.exec();
  }
  Apply(session_.ComponentValueClosed());
}

}  // namespace t555
