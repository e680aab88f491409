#include <QApplication>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QTimer>
#include <functional>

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
  void Adjust(const Rect& hit, const char* typed, std::string* shown = nullptr) {
    const QPoint p((hit.Left + hit.Right) / 2, (hit.Top + hit.Bottom) / 2);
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
  Adjust(S().ResistorHitRects[1], "6.8", &shown);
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
  Adjust(S().ResistorHitRects[1], "8.7");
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
    Adjust(S().C1HitRect, c.typed, &shown);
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
  Adjust(S().ResistorHitRects[2], r2_text.c_str());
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
  QString Marker() const { return dir_.filePath(QString::fromLatin1(kTermsMarkerName)); }
  bool Answer(const char* button) {
    WhenModal([button](QWidget* modal) {
      auto* dialog = qobject_cast<TfmLegal*>(modal);
      ASSERT_NE(dialog, nullptr);
      QPushButton* b = QString::fromLatin1(button) == QStringLiteral("I Agree") ? dialog->BitBtn1()
                                                                                : dialog->BitBtn2();
      QTest::mouseClick(b, Qt::LeftButton);
    });
    return RunTermsCheck(dir_.path() + QLatin1Char('/'));
  }
  QTemporaryDir dir_;
  std::vector<std::string> errors_;
  ErrorFn previous_;
};

TEST_F(TermsTest, AgreeingWritesTheMarkerAndTheNextStartAsksNothing) {
  EXPECT_TRUE(Answer("I Agree"));
  EXPECT_TRUE(QFile::exists(Marker()));
  // A second start finds the marker: no dialog (none is answered, so one would block).
  EXPECT_TRUE(RunTermsCheck(dir_.path() + QLatin1Char('/')));
  EXPECT_TRUE(errors_.empty());
}

TEST_F(TermsTest, CancelDeclinesAndWritesNothing) {
  EXPECT_FALSE(Answer("Cancel"));
  EXPECT_FALSE(QFile::exists(Marker()));
}

TEST_F(TermsTest, AMarkerThatCannotBeWrittenIsReportedAndTheProgramGoesOn) {
  // A directory path that runs through a plain file cannot hold the marker, even for root.
  QFile plain(dir_.filePath(QStringLiteral("plain")));
  ASSERT_TRUE(plain.open(QIODevice::WriteOnly));
  plain.close();
  WhenModal([](QWidget* modal) {
    QTest::mouseClick(qobject_cast<TfmLegal*>(modal)->BitBtn1(), Qt::LeftButton);
  });
  EXPECT_TRUE(RunTermsCheck(dir_.filePath(QStringLiteral("plain/"))));
  ASSERT_EQ(errors_.size(), 1u);
  EXPECT_NE(errors_[0].find(kTermsMarkerName), std::string::npos);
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
