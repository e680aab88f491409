#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <string>

#include "report/Json.h"

namespace t555::cli {
namespace {

QJsonObject ParseObject(const std::string& text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << text;
  EXPECT_TRUE(doc.isObject());
  return doc.object();
}

Json Sample() {
  Json o = Json::object();
  AddMember(o, "third", 1.0 / 3.0);
  AddMember(o, "r1", 7213.475204444818);
  AddMember(o, "tiny", 1e-11);
  AddMember(o, "count", -13);
  AddMember(o, "flag", true);
  AddMember(o, "nothing", NumberOrNull(std::nullopt));
  AddMember(o, "text", StringOrNull(std::string("tH = 750.0us")));
  AddMember(o, "empty", Json::array());
  Json inner = Json::object();
  AddMember(inner, "a", nullptr);
  AddMember(o, "list", Json::array({inner, "x"}));
  return o;
}

TEST(JsonTest, WritesADocumentThatReadsBackExactlyInBothLayouts) {
  for (const bool one_line : {false, true}) {
    const std::string text = JsonText(Sample(), one_line);
    EXPECT_EQ(text.back() == '\n', !one_line);
    EXPECT_EQ(text.find('\n') == std::string::npos, one_line) << text;
    const QJsonObject o = ParseObject(text);
    EXPECT_EQ(o.value("third").toDouble(), 1.0 / 3.0);  // bit for bit
    EXPECT_EQ(o.value("r1").toDouble(), 7213.475204444818);
    EXPECT_EQ(o.value("tiny").toDouble(), 1e-11);
    EXPECT_EQ(o.value("count").toInt(), -13);
    EXPECT_TRUE(o.value("flag").toBool());
    EXPECT_TRUE(o.value("nothing").isNull());
    EXPECT_EQ(o.value("text").toString(), "tH = 750.0us");
    EXPECT_TRUE(o.value("empty").toArray().isEmpty());
    const QJsonArray list = o.value("list").toArray();
    ASSERT_EQ(list.size(), 2);
    EXPECT_TRUE(list[0].toObject().value("a").isNull());
    EXPECT_EQ(list[1].toString(), "x");
    // Members stay in the order they were added in.
    EXPECT_LT(text.find("\"third\""), text.find("\"r1\"")) << text;
    EXPECT_LT(text.find("\"text\""), text.find("\"empty\"")) << text;
  }
}

TEST(JsonTest, NumbersKeepSeventeenSignificantDigits) {
  const std::string text = JsonText(Sample(), true);
  EXPECT_NE(text.find("\"third\": 0.33333333333333331,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"tiny\": 9.9999999999999994e-12,"), std::string::npos) << text;
  EXPECT_NE(text.find("\"count\": -13,"), std::string::npos) << text;
  EXPECT_EQ(JsonNumber(0.0), "0");
  EXPECT_EQ(JsonNumber(6800.0), "6800");
  EXPECT_EQ(JsonNumber(0.1), "0.10000000000000001");
}

TEST(JsonTest, NumbersThatAreNotFiniteBecomeNull) {
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(JsonNumber(-std::numeric_limits<double>::infinity()), "null");
  Json o = Json::object();
  AddMember(o, "nan", std::numeric_limits<double>::quiet_NaN());
  EXPECT_EQ(JsonText(o, true), "{\"nan\": null}");
}

TEST(JsonTest, StringsAreEscapedIntoPlainAscii) {
  const std::string raw = "a\"b\\c\nd\te\x01 \xb5";
  Json o = Json::object();
  AddMember(o, JsonString(raw).get<std::string>(), JsonString(raw));
  const std::string text = JsonText(o);
  for (const char c : text) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  const QString expected = QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
  EXPECT_EQ(ParseObject(text).value(expected).toString(), expected);
}

}  // namespace
}  // namespace t555::cli
