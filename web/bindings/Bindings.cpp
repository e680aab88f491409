// What the page calls in the WebAssembly module: the window itself, a Page over the same session
// the desktop window forwards to, and its Simulation view.
#include <emscripten/bind.h>

#include <array>
#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <string_view>
#include <vector>

#include "SimPage.h"
#include "WebCanvas.h"
#include "core/Scale.h"
#include "core/Timing.h"
#include "draw/Design.h"
#include "draw/Pages.h"
#include "raster/Faces.h"
#include "window/DesignLink.h"
#include "window/NumEditKeys.h"
#include "window/PageText.h"
#include "window/PanelLayout.h"
#include "window/Places.h"
#include "window/Session.h"
#include "window/Terms.h"

namespace t555::web {
namespace {

using emscripten::val;

const char* DialogName(window::Dialog dialog) {
  switch (dialog) {
    case window::Dialog::Terms:
      return "terms";
    case window::Dialog::ComponentValue:
      return "componentValue";
    case window::Dialog::None:
      break;
  }
  return "none";
}

// An object for the page written as JSON, its members in the order added: handed over as one
// text that the page's own JSON reads, it crosses from the module once instead of once for each
// property.
class JsonObject {
 public:
  JsonObject& Add(std::string_view key, bool value) { return Raw(key, value ? "true" : "false"); }
  JsonObject& Add(std::string_view key, int value) { return Raw(key, std::to_string(value)); }
  JsonObject& Add(std::string_view key, std::string_view value) {
    Key(key);
    String(value);
    return *this;
  }
  JsonObject& Add(std::string_view key, const char* value) {
    return Add(key, std::string_view(value));
  }
  JsonObject& Add(std::string_view key, const std::vector<std::string>& values) {
    Key(key);
    text_ += '[';
    for (std::size_t i = 0; i < values.size(); ++i) {
      if (i > 0) text_ += ',';
      String(values[i]);
    }
    text_ += ']';
    return *this;
  }
  JsonObject& Add(std::string_view key, const JsonObject& object) {
    return Raw(key, object.Text());
  }
  std::string Text() const { return text_ + '}'; }
  val ToJs() const {
    static const val json = val::global("JSON");
    return json.call<val>("parse", Text());
  }

 private:
  JsonObject& Raw(std::string_view key, std::string_view value) {
    Key(key);
    text_ += value;
    return *this;
  }
  void Key(std::string_view key) {
    if (text_.size() > 1) text_ += ',';
    String(key);
    text_ += ':';
  }
  // The bytes as they are but for the quote, the backslash and the control characters; bytes
  // that are not UTF-8 become U+FFFD on the way into the page.
  void String(std::string_view value) {
    text_ += '"';
    for (const char c : value) {
      if (c == '"' || c == '\\') {
        text_ += '\\';
        text_ += c;
      } else if (static_cast<unsigned char>(c) < 0x20) {
        constexpr char kHex[] = "0123456789abcdef";
        text_ += "\\u00";
        text_ += kHex[(c >> 4) & 0xF];
        text_ += kHex[c & 0xF];
      } else {
        text_ += c;
      }
    }
    text_ += '"';
  }

  std::string text_ = "{";
};

JsonObject ToJson(const window::View& view) {
  JsonObject panel;
  panel.Add("visible", view.panel.visible)
      .Add("label1", view.panel.label1)
      .Add("unitLabel", view.panel.unit_label)
      .Add("dutyEnabled", view.panel.duty_enabled)
      .Add("dutyLabelsEnabled", view.panel.duty_labels_enabled);
  JsonObject out;
  out.Add("caption", view.caption)
      .Add("panel", panel)
      .Add("field1", view.field1)
      .Add("field2", view.field2)
      .Add("stepC1", view.step_c1)
      .Add("pointer", static_cast<int>(view.pointer));
  return out;
}

val ToJs(const window::View& view) {
  return ToJson(view).ToJs();
}

// What an event did.
JsonObject ToJson(const window::Effects& effects) {
  JsonObject out;
  out.Add("messages", effects.messages)
      .Add("repaintBar", effects.repaint_bar)
      .Add("repaintContent", effects.repaint_content)
      .Add("repaintVout", effects.repaint_vout)
      .Add("open", DialogName(effects.open))
      .Add("close", effects.close)
      .Add("designChanged", effects.design_changed)
      .Add("designOk", effects.design_ok);
  return out;
}

val ToJs(const std::vector<TextBox>& texts) {
  val array = val::array();
  for (const TextBox& t : texts) {
    val box = val::object();
    box.set("left", t.box.Left);
    box.set("top", t.box.Top);
    box.set("right", t.box.Right);
    box.set("bottom", t.box.Bottom);
    box.set("text", t.text);
    array.call<void>("push", box);
  }
  return array;
}

std::vector<std::string> Strings(const std::vector<TextBox>& texts) {
  std::vector<std::string> out;
  out.reserve(texts.size());
  for (const TextBox& t : texts) out.push_back(t.text);
  return out;
}

val StringsJs(const std::vector<std::string>& strings) {
  val array = val::array();
  for (const std::string& s : strings) array.call<void>("push", s);
  return array;
}

val ChoicesJs(const std::vector<window::Choice>& choices) {
  val array = val::array();
  for (const window::Choice& c : choices) {
    val choice = val::object();
    choice.set("name", c.name);
    choice.set("left", c.rect.Left);
    choice.set("top", c.rect.Top);
    choice.set("width", c.rect.Right - c.rect.Left);
    choice.set("height", c.rect.Bottom - c.rect.Top);
    choice.set("x", c.press.x);
    choice.set("y", c.press.y);
    array.call<void>("push", choice);
  }
  return array;
}

// The page keeps the terms marker (in its local storage): `marker` is a JS object with
// present() -> bool and keep() -> "" when kept, else the reason it was not.
class PageTermsMarker : public window::TermsMarker {
 public:
  explicit PageTermsMarker(val marker) : marker_(std::move(marker)) {}
  bool Present() const override { return marker_.call<bool>("present"); }
  window::MarkerKept Keep() override {
    const std::string reason = marker_.call<std::string>("keep");
    return {reason.empty(), reason};
  }

 private:
  val marker_;
};

// The window's canvases as the page shows them: the bar, the content area and the Vout panel
// (the session's), the Calculate face, the arrow picture and the terms' text panel.
val PlaceJs(const Rect& r);

class Page : private window::Surfaces {
 public:
  // `ratio` device pixels per canvas pixel for the content area, `panel_ratio` for the input
  // panel's images and the terms, `bar_ratio` for the bar (a narrow screen shows each at its own
  // scale).
  Page(val glyphs, double ratio, double panel_ratio, double bar_ratio)
      : glyphs_(std::move(glyphs)),
        bar_(glyphs_, bar_ratio),
        content_(glyphs_, ratio),
        vout_(glyphs_, panel_ratio),
        face_(glyphs_, panel_ratio),
        arrows_(glyphs_, panel_ratio),
        terms_(glyphs_, panel_ratio),
        sim_(glyphs_, ratio) {}

  // The creation step, on the window's sizes.
  val Create(int client_width, int client_height, int vout_width, int vout_height) {
    const int bar_h = window::BarHeight(client_height);
    bar_.Resize(client_width, bar_h);
    content_.Resize(client_width, client_height - bar_h);
    vout_.Resize(vout_width, vout_height);
    for (Canvas* canvas : {static_cast<Canvas*>(&bar_), static_cast<Canvas*>(&content_),
                           static_cast<Canvas*>(&vout_), static_cast<Canvas*>(&face_)}) {
      canvas->SetFontName("Comic Sans MS");
    }
    return Report(session_.Create());
  }

  // The Calculate face, `width` x `height` before its height is scaled.
  void PaintCalculateFace(int width, int height) {
    face_.Resize(width, ScaleTrunc(height));
    DrawCalculateFace(face_, session_.State());
  }
  void PaintArrows(int width, int height) {
    arrows_.Resize(width, height);
    DrawArrowPicture(arrows_);
  }
  void PaintTerms(int width, int height) {
    terms_.Resize(width, height);
    window::DrawTerms(terms_);
  }

  val View() const { return ToJs(session_.CurrentView()); }
  val BarMouseDown(int x) { return Report(session_.BarMouseDown(x)); }
  val ContentMouseMove(int x, int y) { return Report(session_.ContentMouseMove(x, y)); }
  // A press where the pointer has just arrived (a touch comes without a hover before it): the
  // arrival changes nothing that the press does not show again, so the press's effects are the
  // two's.
  val ContentPress(int x, int y) {
    Note(session_.ContentMouseMove(x, y));
    return Report(session_.ContentMouseDown(x, y));
  }
  val CalculateClick() { return Report(session_.CalculateClick()); }
  val ArrowsMouseDown(int x, int width) { return Report(session_.ArrowsMouseDown(x, width)); }
  // The page's own controls changed what the view shows: the next report gives the view again.
  void ChooseStep(bool step_c1) {
    session_.ChooseStep(step_c1);
    shown_view_.clear();
  }
  void FieldChanged(int field, const std::string& text) {
    session_.FieldChanged(field, text);
    shown_view_.clear();
  }

  val ComponentValueView() const {
    const AdjustView& view = session_.ComponentValueView();
    val out = val::object();
    out.set("name", view.name);
    out.set("valueText", view.value_text);
    out.set("unit", view.unit);
    return out;
  }
  // Only the messages count while the dialog is up: the page shows the rest once it is closed.
  val ComponentValueOk(const std::string& typed) {
    const window::Effects effects = session_.ComponentValueOk(typed);
    Note(effects);
    return ToJson(effects).ToJs();
  }
  val ComponentValueClosed() { return Report(session_.ComponentValueClosed()); }

  val StartTerms(val marker) {
    return Report(session_.StartTerms(PageTermsMarker(std::move(marker))));
  }
  val AnswerTerms(bool agreed, val marker) {
    PageTermsMarker kept(std::move(marker));
    return Report(session_.AnswerTerms(agreed, kept));
  }

  // --- the page's own duties: the pages as text, the keyboard's choices, a new resolution ---

  // What the window shows as text, with the choices of the content area and of the bar, each
  // with its rectangle and the point a press on it stands for, in the canvas's pixels.
  val PageText() const {
    const window::View view = session_.CurrentView();
    const window::PageText text = window::DescribePage(
        session_.State(), {session_.Shown(), view.caption, content_.Width(), content_.Height(),
                           Strings(content_.Texts()), Strings(vout_.Texts())});
    val out = val::object();
    out.set("heading", text.heading);
    out.set("lines", StringsJs(text.lines));
    val table = val::array();
    for (const std::vector<std::string>& row : text.table) table.call<void>("push", StringsJs(row));
    out.set("table", table);
    out.set("values", text.values);
    out.set("choices", ChoicesJs(text.choices));
    out.set("bar", ChoicesJs(window::BarChoices(session_.State(), bar_.Height())));
    return out;
  }
  val TermsText() const { return StringsJs(window::TermsLines()); }
  // A step of the arrows by key or button, as a press in the middle of the up or down arrow.
  val ArrowsStep(bool up) {
    const int width = arrows_.Width();
    return Report(session_.ArrowsMouseDown(window::ArrowPressX(up, width), width));
  }
  // The window's images painted again as they stand, at new device pixels per canvas pixel, as
  // for the constructor.
  val SetRatios(double content, double panel, double bar) {
    content_.SetRatio(content);
    for (WebCanvas* canvas : {&vout_, &face_, &arrows_, &terms_}) canvas->SetRatio(panel);
    bar_.SetRatio(bar);
    DrawCalculateFace(face_, session_.State());
    DrawArrowPicture(arrows_);
    if (terms_.Width() > 0) window::DrawTerms(terms_);
    return Report(session_.RepaintAll());
  }

  // --- the Simulation view ---

  // A calculated design is shown: the Vout panel opens the Simulation view.
  bool Simulable() const {
    const DesignState& state = session_.State();
    return design_ok_ && state.DesignShown && state.DesignCalculated;
  }
  SimPage* Simulation() { return &sim_; }
  // Hands the design of this moment to the Simulation view (none when there is none to simulate).
  void SimulateDesign() { sim_.SetDesign(SimDesign(), session_.State().TimerKind); }

  // Apply: stores R1 and R2 (R2 unused by the one-shot), the Simulation view's own values, as the
  // value dialog's OK stores a value but without its +/- 20 % test; then the recomputation that
  // follows the dialog.
  val ApplyResistors(double r1, double r2) {
    window::Effects refused;
    const ErrorFn report = [&refused](const std::string& message) {
      refused.messages.push_back(message);
    };
    if (!t555::ApplyResistors(session_.State(), r1, r2, report)) return Report(refused);
    return Report(session_.ComponentsStored());
  }

  // --- design links ---

  // The link of the design shown, with the Simulation view's choices while the view is open.
  std::string DesignLink(bool simulation_open) const {
    std::optional<window::LinkSimulation> simulation;
    if (simulation_open) simulation = window::LinkSimulation{sim_.Model(), sim_.Vcc()};
    return window::EncodeDesignLink(session_.CurrentLink(simulation));
  }
  // The design of link `text` set up, or its refusal and the title page: what that did, with the
  // Simulation view's choices ({ model, vcc }) when the link opens the view, else null.
  val OpenLink(const std::string& text) {
    const window::DecodedLink decoded = window::DecodeDesignLink(text);
    val effects = Report(decoded.ok() ? session_.OpenLink(decoded.link) : session_.OpenLink(text));
    val simulation = val::null();
    if (decoded.ok() && decoded.link.simulation && Simulable()) {
      simulation = val::object();
      simulation.set("model", std::string(sim::ModelName(decoded.link.simulation->model)));
      simulation.set("vcc", decoded.link.simulation->vcc);
    }
    effects.set("simulation", simulation);
    return effects;
  }
  // The design's values as the session holds them (for the tests).
  val DesignFigures() const {
    const DesignState& state = session_.State();
    val out = val::object();
    out.set("mode", state.DesignMode);
    out.set("c1", state.C1);
    out.set("r1", state.R1);
    out.set("r2", state.R2);
    out.set("highTime", state.HighTime);
    out.set("lowTime", state.LowTime);
    out.set("capStepIndex", state.CapStepIndex);
    out.set("capDecade", state.CapDecade);
    out.set("timerKind", static_cast<int>(state.TimerKind));
    out.set("field1", state.InputText1);
    out.set("field2", state.InputText2);
    out.set("calculated", state.DesignShown && state.DesignCalculated);
    return out;
  }

  // A canvas by the name the page gives it.
  WebCanvas* Surface(const std::string& name) {
    if (name == "bar") return &bar_;
    if (name == "content") return &content_;
    if (name == "vout") return &vout_;
    if (name == "calculate") return &face_;
    if (name == "arrows") return &arrows_;
    if (name == "terms") return &terms_;
    if (name == "plot") return &sim_.Plot();
    return nullptr;
  }
  // Canvas `name` made ready to show, in one call: its sizes, the device pixels changed since it
  // was last shown and where its RGBA bytes lie in the module's memory, as [width, height,
  // deviceWidth, deviceHeight, left, top, width, height, bytesAt, byteCount] (a view on the
  // module's memory, good until the next call).
  val Frame(const std::string& name) {
    WebCanvas* canvas = Surface(name);
    if (canvas == nullptr) return val::null();
    const Rect changed = canvas->UpdateRgba();
    frame_ = {canvas->Width(),
              canvas->Height(),
              canvas->DeviceWidth(),
              canvas->DeviceHeight(),
              changed.Left,
              changed.Top,
              changed.Right - changed.Left,
              changed.Bottom - changed.Top,
              static_cast<int>(reinterpret_cast<std::uintptr_t>(canvas->RgbaData())),
              static_cast<int>(canvas->RgbaSize())};
    return val(emscripten::typed_memory_view(frame_.size(), frame_.data()));
  }
  val Size(const std::string& name) {
    const WebCanvas* canvas = Surface(name);
    if (canvas == nullptr) return val::null();
    val out = val::object();
    out.set("width", canvas->Width());
    out.set("height", canvas->Height());
    out.set("deviceWidth", canvas->DeviceWidth());
    out.set("deviceHeight", canvas->DeviceHeight());
    out.set("ratio", canvas->Ratio());
    return out;
  }
  // Where C1, R1 or R2 lies on the schematic, as the pointer test finds it (null for another
  // name).
  val HitRect(const std::string& part) const {
    const std::optional<window::Part> which = window::ParsePart(part);
    if (!which) return val::null();
    const Rect& r = window::HitRect(session_.State(), *which);
    val out = val::object();
    out.set("left", r.Left);
    out.set("top", r.Top);
    out.set("right", r.Right);
    out.set("bottom", r.Bottom);
    return out;
  }
  // Where on the menu a user clicks to open design mode n ("design") or application n
  // ("application"), in the content area's own pixels; null for another kind.
  val MenuPoint(const std::string& kind, int n) {
    window::Route route;
    if (kind == "design") {
      route = {window::PageId::Design, n};
    } else if (kind == "application") {
      route = {window::PageId::Application, 1, n};
    } else {
      return val::null();
    }
    const window::RouteClicks clicks =
        window::ClicksFor(route, session_.State(), content_.Width(), content_.Height());
    val out = val::object();
    out.set("x", clicks.content->x);
    out.set("y", clicks.content->y);
    return out;
  }
  val TextBoxes(const std::string& name) {
    const WebCanvas* canvas = Surface(name);
    return canvas != nullptr ? ToJs(canvas->Texts()) : val::array();
  }

 private:
  // Keeps whether the last action that may have changed the design left one. Report also hands
  // the effects to the page, with whether the Vout panel opens the Simulation view and, when it
  // changed since the page was last given it, the view: one text across for all.
  void Note(const window::Effects& effects) {
    if (effects.design_changed) design_ok_ = effects.design_ok;
  }
  val Report(const window::Effects& effects) {
    Note(effects);
    JsonObject out = ToJson(effects);
    out.Add("simulable", Simulable());
    const JsonObject view = ToJson(session_.CurrentView());
    if (view.Text() != shown_view_) {
      shown_view_ = view.Text();
      out.Add("view", view);
    }
    return out.ToJs();
  }

  // The design as the Simulation view gets it, when there is one.
  std::optional<sim::SimRequest> SimDesign() const {
    if (!Simulable()) return std::nullopt;
    return sim::SimulationRequestOf(session_.State());
  }

  Canvas& Bar() override { return bar_; }
  Canvas& Content() override { return content_; }
  Canvas& Vout() override { return vout_; }

  BrowserGlyphSource glyphs_;
  WebCanvas bar_;
  WebCanvas content_;
  WebCanvas vout_;
  WebCanvas face_;
  WebCanvas arrows_;
  WebCanvas terms_;
  window::Session session_{*this};
  SimPage sim_;
  bool design_ok_ = false;
  std::string shown_view_;  // the view as the page was last given it, as JSON
  std::array<int, 10> frame_{};
};

// The key filter of the numeric edits: kind "enter", "erase" or "other" with the typed text;
// the answer "focusNext", "edit" or "refuse".
std::string NumEditKey(const std::string& kind, const std::string& text) {
  const window::FieldKey key = kind == "enter"   ? window::FieldKey::Enter
                               : kind == "erase" ? window::FieldKey::Erase
                                                 : window::FieldKey::Other;
  switch (window::NumEditKey(key, text)) {
    case window::FieldKeyAction::FocusNext:
      return "focusNext";
    case window::FieldKeyAction::Edit:
      return "edit";
    case window::FieldKeyAction::Refuse:
      break;
  }
  return "refuse";
}

val PlaceJs(const Rect& r) {
  val place = val::object();
  place.set("left", r.Left);
  place.set("top", r.Top);
  place.set("width", r.Right - r.Left);
  place.set("height", r.Bottom - r.Top);
  return place;
}

// The window's size and its input panel's places, as the desktop window lays them out: each
// control relative to its group box, named by the page's element.
val PanelLayoutJs() {
  using namespace window;
  val layout = val::object();
  layout.set("client",
             PlaceJs(Rect{0, 0, Scale120(kDesignClientWidth), Scale120(kDesignClientHeight)}));
  const struct {
    const char* name;
    Rect place;
  } places[] = {
      {"gb1", kGB1.Scaled()},        {"gb2", kGB2.Scaled()},          {"gb3", kGB3.Scaled()},
      {"label1", kLabel1.Scaled()},  {"label2", kLabel2.Scaled()},    {"label3", kLabel3.Scaled()},
      {"label4", kLabel4.Scaled()},  {"calculate", kImage3.Scaled()}, {"edit1", ScaledEdit(kEdit1)},
      {"edit2", ScaledEdit(kEdit2)}, {"arrows", kImage4.Scaled()},    {"stepC1", kRB1.Scaled()},
      {"stepTimer", kRB2.Scaled()},  {"vout", kImage5.Scaled()}};
  for (const auto& [name, place] : places) layout.set(name, PlaceJs(place));
  return layout;
}

val FaceSubstitutesJs() {
  val array = val::array();
  for (const FaceSubstitute& s : FaceSubstitutes()) {
    val entry = val::object();
    entry.set("face", std::string(s.face));
    entry.set("fallback", std::string(s.fallback));
    entry.set("stretch", s.stretch);
    array.call<void>("push", entry);
  }
  return array;
}

}  // namespace
}  // namespace t555::web

EMSCRIPTEN_BINDINGS(timer555) {
  using t555::web::Page;
  emscripten::function("numEditKey", &t555::web::NumEditKey);
  emscripten::function("faceSubstitutes", &t555::web::FaceSubstitutesJs);
  emscripten::function("panelLayout", &t555::web::PanelLayoutJs);
  emscripten::constant("field1MaxLength", t555::window::kField1MaxLength);
  emscripten::function(
      "simulateTooltip", +[] { return std::string(t555::window::kSimulateTooltip); });
  emscripten::class_<Page>("Page")
      .constructor<emscripten::val, double, double, double>()
      .function("create", &Page::Create)
      .function("paintCalculateFace", &Page::PaintCalculateFace)
      .function("paintArrows", &Page::PaintArrows)
      .function("paintTerms", &Page::PaintTerms)
      .function("view", &Page::View)
      .function("barMouseDown", &Page::BarMouseDown)
      .function("contentMouseMove", &Page::ContentMouseMove)
      .function("contentPress", &Page::ContentPress)
      .function("calculateClick", &Page::CalculateClick)
      .function("arrowsMouseDown", &Page::ArrowsMouseDown)
      .function("chooseStep", &Page::ChooseStep)
      .function("fieldChanged", &Page::FieldChanged)
      .function("componentValueView", &Page::ComponentValueView)
      .function("componentValueOk", &Page::ComponentValueOk)
      .function("componentValueClosed", &Page::ComponentValueClosed)
      .function("startTerms", &Page::StartTerms)
      .function("answerTerms", &Page::AnswerTerms)
      .function("frame", &Page::Frame)
      .function("size", &Page::Size)
      .function("hitRect", &Page::HitRect)
      .function("menuPoint", &Page::MenuPoint)
      .function("textBoxes", &Page::TextBoxes)
      .function("simulable", &Page::Simulable)
      .function("simulation", &Page::Simulation, emscripten::allow_raw_pointers())
      .function("simulateDesign", &Page::SimulateDesign)
      .function("applyResistors", &Page::ApplyResistors)
      .function("designLink", &Page::DesignLink)
      .function("openLink", &Page::OpenLink)
      .function("designFigures", &Page::DesignFigures)
      .function("pageText", &Page::PageText)
      .function("termsText", &Page::TermsText)
      .function("arrowsStep", &Page::ArrowsStep)
      .function("setRatios", &Page::SetRatios);
}
