#include "cli/WindowCapture.h"

#include <QApplication>
#include <QImage>
#include <QPixmap>
#include <QTemporaryDir>
#include <QTimer>
#include <fstream>
#include <ostream>
#include <string>
#include <vector>

#include "app/AdjustDialog.h"
#include "app/ErrorReport.h"
#include "app/MainWindow.h"
#include "app/NumEdit.h"
#include "cli/OutputFile.h"
#include "report/DesignRun.h"
#include "report/Json.h"
#include "window/Places.h"

namespace t555::cli {
namespace {

// Collects the window's error messages instead of showing boxes, for as long as it lives.
class CollectedErrors {
 public:
  CollectedErrors()
      : previous_(SetErrorReporter([this](const std::string& m) { messages_.push_back(m); })) {}
  ~CollectedErrors() { SetErrorReporter(previous_); }
  CollectedErrors(const CollectedErrors&) = delete;
  CollectedErrors& operator=(const CollectedErrors&) = delete;

  bool Empty() const { return messages_.empty(); }
  const std::string& First() const { return messages_.front(); }

 private:
  std::vector<std::string> messages_;
  ErrorFn previous_;
};

// Answers the value dialog with `typed` and OK as soon as it is shown.
void AnswerValueDialog(const std::string& typed) {
  QTimer::singleShot(0, [typed] {
    QWidget* modal = QApplication::activeModalWidget();
    auto* dialog = qobject_cast<TfmAdjust*>(modal);
    if (dialog == nullptr) {
      if (modal != nullptr) modal->close();
      return;
    }
    dialog->NumEdit1()->setText(QString::fromStdString(typed));
    dialog->BitBtn1Click();
  });
}

// Types the inputs, presses Calculate and answers the value dialog for each setting.
std::string EnterDesign(TfmMain& window, const DesignOptions& design,
                        const CollectedErrors& errors) {
  DesignState& state = window.State();
  const std::string& first =
      design.mode == 4 ? design.pulse.value_or("") : design.frequency.value_or("");
  window.NumEdit1()->setText(QString::fromStdString(first));
  if (window.NumEdit2()->isEnabled()) {
    window.NumEdit2()->setText(QString::fromStdString(design.duty.value_or("")));
  }
  if (!design.HasInputs()) return {};
  window.Image3Click();
  if (!errors.Empty()) return errors.First();
  for (const ComponentSetting& setting : design.settings) {
    if (std::string why = CheckDrawn(state, setting); !why.empty()) return why;
    const Point p = *window::PointOnPart(state, *window::ParsePart(setting.name));
    window.Image2MouseMove(p.x, p.y);
    AnswerValueDialog(setting.text);
    window.Image2MouseDown(p.x, p.y);
    if (!errors.Empty()) return errors.First();
  }
  return {};
}

Json RectJson(const Rect& r) {
  return Json{{"left", r.Left}, {"top", r.Top}, {"right", r.Right}, {"bottom", r.Bottom}};
}

// The parts of `image` that the controls stacked above it hide, in its own pixels.
Json CoveredJson(const TfmMain& window, const ImageControl& image) {
  Json covered = Json::array();
  const QObjectList& siblings = image.parentWidget()->children();
  for (qsizetype i = siblings.indexOf(&image) + 1; i < siblings.size(); ++i) {
    const auto* above = qobject_cast<const QWidget*>(siblings[i]);
    if (above == nullptr || !above->isVisibleTo(&window)) continue;
    const QRect hidden = above->geometry().intersected(image.geometry());
    if (hidden.isEmpty()) continue;
    const QRect r = hidden.translated(-image.pos());
    covered.push_back(RectJson(Rect{r.left(), r.top(), r.right() + 1, r.bottom() + 1}));
  }
  return covered;
}

// Where `image` lies in the window, what of it the controls above it hide, and the boxes of the
// texts painted on it since it was last cleared, in its own pixels; null when it is not shown.
Json SurfaceJson(const TfmMain& window, ImageControl& image) {
  if (!image.isVisibleTo(&window)) return nullptr;
  const QPoint at = image.mapTo(&window, QPoint(0, 0));
  Json texts = Json::array();
  for (const TextBox& text : image.Canvas().Texts()) texts.push_back(RectJson(text.box));
  return Json{{"left", at.x()},
              {"top", at.y()},
              {"width", image.width()},
              {"height", image.height()},
              {"covered", CoveredJson(window, image)},
              {"texts", std::move(texts)}};
}

int WriteTextBoxes(TfmMain& window, const std::string& path, std::ostream& err) {
  const Json surfaces{{"bar", SurfaceJson(window, *window.Image1())},
                      {"content", SurfaceJson(window, *window.Image2())},
                      {"vout", SurfaceJson(window, *window.Image5())}};
  return WriteOutputFile(path, JsonText(surfaces), err);
}

}  // namespace

std::unique_ptr<QGuiApplication> WidgetsApplication(int& argc, char** argv) {
  return std::make_unique<QApplication>(argc, argv);
}

int CaptureWindow(const CommandLine& line, std::ostream& err) {
  std::optional<CapStep> step;
  if (line.design.c1) {
    step = StandardCapStep(*line.design.c1);
    if (!step) {
      err << kNotStandardC1 << '\n';
      return 2;
    }
  }
  CollectedErrors errors;
  QTemporaryDir dir;
  MainWindowOptions options;
  options.app_dir = dir.path();
  options.terms_check = [](const QString&) { return true; };
  TfmMain window(options);
  window.setAttribute(Qt::WA_DontShowOnScreen);
  window.show();

  DesignState& state = window.State();
  if (line.render.timer_kind) state.TimerKind = static_cast<std::uint8_t>(*line.render.timer_kind);
  const window::Route route{line.render.page, line.design.mode, line.render.app_number};
  const window::RouteClicks clicks =
      window::ClicksFor(route, state, window.Image2()->width(), window.Image2()->height());
  if (clicks.bar_x) window.Image1MouseDown(*clicks.bar_x, 1);
  if (clicks.content) window.Image2MouseDown(clicks.content->x, clicks.content->y);
  if (line.render.page == PageId::Design) {
    if (step) StartFromCapacitor(state, *step);
    if (const std::string error = EnterDesign(window, line.design, errors); !error.empty()) {
      err << error << '\n';
      return 2;
    }
  }
  if (const int status = WritePngFile(line.render.out, window.grab().toImage(), err); status != 0)
    return status;
  const std::string& boxes = line.render.text_boxes;
  return boxes.empty() ? 0 : WriteTextBoxes(window, boxes, err);
}

}  // namespace t555::cli
