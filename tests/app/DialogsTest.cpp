#include <QApplication>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QStandardPaths>
#include <QTimer>
#include <functional>
#include <memory>

#include "app/AdjustDialog.h"
#include "app/LegalDialog.h"
#include "app/MainWindowFixture.h"

namespace t555::test {
namespace {

// Runs `action` on the modal dialog as soon as the event loop shows it.
void WhenModal(std::function<void(QWidget*)> action) {
  QTimer::singleShot(0, [action = std::move(action)] {
    QWidget* modal = QApplication::activeModalWidget();
    ASSERT_NE(modal, nullptr);
    action(modal);
  });
}

class AdjustTest : public MainWindowTest {
 protected:
  void CalculatedDesign() {
    TypicalRequest();
    ASSERT_TRUE(errors_.empty());
  }
  // Points at the component and clicks it; the dialog gets `typed` and OK.
  void Adjust(window::Part part, const char* typed, std::string* shown = nullptr) {
    const QPoint p = PartPoint(part);
    MoveOverContent(p.x(), p.y());
    WhenModal([typed, shown](QWidget* modal) {
      auto* dialog = qobject_cast<TfmAdjust*>(modal);
      ASSERT_NE(dialog, nullptr);
      if (shown != nullptr) {
        *shown = (dialog->Label1()->text() + "|" + dialog->NumEdit1()->text() + "|" +
                  dialog->Label2()->text())
                     .toStdString();
      }
      dialog->NumEdit1()->setText(QString::fromLatin1(typed));
      QTest::mouseClick(dialog->BitBtn1(), Qt::LeftButton);
    });
    ClickContent(p.x(), p.y());
  }
};

TEST_F(AdjustTest, ATypedResistorIsStoredAndTheTimingRecomputed) {
  CalculatedDesign();
  std::string shown;
  Adjust(window::Part::R1, "6.8", &shown);
  EXPECT_EQ(shown, "R1|7.214|K");
  EXPECT_TRUE(errors_.empty());
  EXPECT_DOUBLE_EQ(S().R1, 6800.0);
  // 1 / (ln 2 (R1 + 2 R2) C1) with R2 unchanged; the fields keep the typed decimals plus 3 / 1.
  const double f = 1.0 / (0.6931471805599453 * (6800.0 + 2 * S().R2) * 1e-7);
  EXPECT_NEAR(S().Frequency, f, 1e-9);
  EXPECT_EQ(W().NumEdit1()->text(), QString::number(f, 'f', 3));
  EXPECT_TRUE(W().NumEdit2()->text().contains(QLatin1Char('.')));
  EXPECT_EQ(W().NumEdit2()->text().section(QLatin1Char('.'), 1).size(), 1);
}

TEST_F(AdjustTest, AValueBeyondTwentyPercentIsRefusedAndChangesNothing) {
  CalculatedDesign();
  const double r1 = S().R1;
  const QString field = W().NumEdit1()->text();
  Adjust(window::Part::R1, "8.7");
  EXPECT_EQ(errors_, std::vector<std::string>{"Maximum adjustment is +/- 20%."});
  EXPECT_EQ(S().R1, r1);
  EXPECT_EQ(S().Frequency, 1000.0);
  EXPECT_TRUE(W().NumEdit1()->text().startsWith(field));
}

TEST_F(AdjustTest, TheCapacitorRangeIncludesBothLimits) {
  CalculatedDesign();
  struct Case {
    const char* typed;
    bool accepted;
  };
  // clang-format off
  const Case cases[] = {{"120", true}, {"121", false}, {"83.34", true}, {"83.33", false}};
  // clang-format on
  for (const Case& c : cases) {
    errors_.clear();
    std::string shown;
    Adjust(window::Part::C1, c.typed, &shown);
    EXPECT_EQ(shown, "C1|100|nF") << c.typed;
    EXPECT_EQ(errors_.empty(), c.accepted) << c.typed;
  }
}

TEST_F(AdjustTest, ModeTwoRefusesAnR2ThatGivesNoTiming) {
  OpenDesign(2);
  Type(W().NumEdit1(), "1000");
  ClickCalculate();
  ASSERT_TRUE(errors_.empty());
  const double r2 = S().R2;
  const std::string r2_text = std::to_string(S().R2 * 1.2 / 1000.0);
  Adjust(window::Part::R2, r2_text.c_str());
  EXPECT_EQ(errors_, std::vector<std::string>{"These values give no valid timing."});
  EXPECT_EQ(S().R2, r2);
  EXPECT_TRUE(std::isfinite(S().Frequency));
}

TEST(LegalDialog, DrawsElevenLinesAndAgreeingIsRemembered) {
  TfmLegal dialog;
  EXPECT_EQ(dialog.size(), QSize(416, 299));
  EXPECT_EQ(dialog.BitBtn1()->text(), QStringLiteral("I Agree"));
  EXPECT_EQ(dialog.BitBtn2()->text(), QStringLiteral("Cancel"));
  const QImage& text = dialog.Image1()->Image();
  int black = 0;
  for (int y = 0; y < text.height(); ++y) {
    for (int x = 0; x < text.width(); ++x) black += text.pixel(x, y) == qRgb(0, 0, 0);
  }
  EXPECT_GT(black, 200);
  EXPECT_FALSE(dialog.TermsAccepted());
  QTest::mouseClick(dialog.BitBtn1(), Qt::LeftButton);
  EXPECT_TRUE(dialog.TermsAccepted());
  EXPECT_EQ(dialog.result(), QDialog::Accepted);
}

class TermsTest : public ::testing::Test {
 protected:
  void SetUp() override {
    previous_ = SetErrorReporter([this](const std::string& m) { errors_.push_back(m); });
  }
  void TearDown() override { SetErrorReporter(previous_); }
  QString Dir(const char* name) const { return dir_.filePath(QString::fromLatin1(name)) + '/'; }
  static QString Marker(const QString& dir) {
    return QDir(dir).filePath(QString::fromLatin1(kTermsMarkerName));
  }
  // The program's directory and the configuration directory (not made yet) of the tests.
  QString App() const { return dir_.path() + '/'; }
  QString Config() const { return Dir("config/timer555"); }
  // A directory that cannot be written, not even by root: its path runs through a plain file.
  QString Unwritable() {
    QFile plain(dir_.filePath(QStringLiteral("plain")));
    EXPECT_TRUE(plain.open(QIODevice::WriteOnly));
    return Dir("plain/sub");
  }
  bool Answer(const char* button, const QString& app_dir) {
    WhenModal([button](QWidget* modal) {
      auto* dialog = qobject_cast<TfmLegal*>(modal);
      ASSERT_NE(dialog, nullptr);
      QPushButton* b = QString::fromLatin1(button) == QStringLiteral("I Agree") ? dialog->BitBtn1()
                                                                                : dialog->BitBtn2();
      QTest::mouseClick(b, Qt::LeftButton);
    });
    return RunTermsCheck(app_dir, Config());
  }
  // Agrees to every terms dialog that comes up from now on, and counts them.
  void AgreeToEveryDialog() {
    QObject::connect(&agree_, &QTimer::timeout, [this] {
      auto* dialog = qobject_cast<TfmLegal*>(QApplication::activeModalWidget());
      if (dialog == nullptr || !dialog->isVisible()) return;
      ++dialogs_;
      QTest::mouseClick(dialog->BitBtn1(), Qt::LeftButton);
    });
    agree_.start(0);
  }
  // Starts the window with the real terms check in these two directories.
  std::unique_ptr<TfmMain> Start(const QString& app_dir, const QString& config_dir) {
    MainWindowOptions options;
    options.app_dir = app_dir;
    options.config_dir = config_dir;
    auto window = std::make_unique<TfmMain>(options);
    window->show();
    QCoreApplication::processEvents();
    return window;
  }

  QTemporaryDir dir_;
  std::vector<std::string> errors_;
  ErrorFn previous_;
  QTimer agree_;
  int dialogs_ = 0;
};

TEST_F(TermsTest, AgreeingWritesTheMarkerAndTheNextStartAsksNothing) {
  EXPECT_TRUE(Answer("I Agree", App()));
  // A writable program directory keeps the marker; the configuration directory is left alone.
  EXPECT_TRUE(QFile::exists(Marker(App())));
  EXPECT_FALSE(QDir(Config()).exists());
  AgreeToEveryDialog();
  EXPECT_TRUE(RunTermsCheck(App(), Config()));
  EXPECT_EQ(dialogs_, 0);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TermsTest, CancelDeclinesAndWritesNothing) {
  EXPECT_FALSE(Answer("Cancel", App()));
  EXPECT_FALSE(QFile::exists(Marker(App())));
  EXPECT_FALSE(QDir(Config()).exists());
}

TEST_F(TermsTest, AnUnwritableProgramDirectoryKeepsTheMarkerInTheConfigurationDirectory) {
  const QString app_dir = Unwritable();
  AgreeToEveryDialog();
  {
    const auto first = Start(app_dir, Config());
    EXPECT_EQ(dialogs_, 1);
    EXPECT_TRUE(first->State().TermsAccepted);
    EXPECT_TRUE(first->isVisible());
  }
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(QFile::exists(Marker(Config())));
  // The second start finds it there: no dialog, no error.
  const auto second = Start(app_dir, Config());
  EXPECT_EQ(dialogs_, 1);
  EXPECT_TRUE(second->State().TermsAccepted);
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TermsTest, WhenNeitherPlaceCanBeWrittenTheErrorIsReportedOnceAndTheWindowWorks) {
  const QString app_dir = Unwritable();
  const QString config_dir = Dir("plain/config");
  AgreeToEveryDialog();
  const auto window = Start(app_dir, config_dir);
  EXPECT_EQ(dialogs_, 1);
  ASSERT_EQ(errors_.size(), 1u);
  for (const QString& part : {QString::fromLatin1(kTermsMarkerName), app_dir, config_dir}) {
    EXPECT_TRUE(QString::fromStdString(errors_[0]).contains(part)) << errors_[0];
  }
  EXPECT_TRUE(errors_[0].ends_with('.'));
  EXPECT_TRUE(window->isVisible());
  const Rect& design = window->State().NavDesignRect;
  QTest::mouseClick(window->Image1(), Qt::LeftButton, {},
                    QPoint((design.Left + design.Right) / 2, 10));
  EXPECT_EQ(window->State().CurrentPage, PageDesignMenu);
  EXPECT_EQ(errors_.size(), 1u);
}

TEST_F(TermsTest, TheWindowsOwnConfigurationDirectoryIsTheUsersOneForTheProgram) {
  // Qt's test mode keeps the user's own configuration out of reach.
  struct TestPaths {
    TestPaths() { QStandardPaths::setTestModeEnabled(true); }
    ~TestPaths() { QStandardPaths::setTestModeEnabled(false); }
  } test_paths;
  const QString config_dir = QStandardPaths::writableLocation(QStandardPaths::AppConfigLocation);
  QFile::remove(Marker(config_dir));
  AgreeToEveryDialog();
  const auto window = Start(Unwritable(), QString());
  EXPECT_EQ(dialogs_, 1);
  EXPECT_TRUE(errors_.empty());
  EXPECT_TRUE(QFile::remove(Marker(config_dir)));
}

TEST(MainWindowTerms, DecliningClosesTheWindow) {
  QTemporaryDir dir;
  MainWindowOptions options;
  options.app_dir = dir.path();
  QString asked_in;
  options.terms_check = [&asked_in](const QString& app_dir) {
    asked_in = app_dir;
    return false;
  };
  TfmMain window(options);
  window.show();
  EXPECT_EQ(asked_in, dir.path() + QLatin1Char('/'));
  QCoreApplication::processEvents();
  EXPECT_FALSE(window.isVisible());
  EXPECT_FALSE(window.State().TermsAccepted);
}

}  // namespace
}  // namespace t555::test
