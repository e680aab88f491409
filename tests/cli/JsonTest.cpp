#include <gtest/gtest.h>

#include <QJsonArray>
#include <QJsonDocument>
#include <QJsonObject>
#include <cmath>
#include <limits>
#include <string>

#include "cli/Json.h"

namespace t555::cli {
namespace {

QJsonObject ParseObject(const std::string& text) {
  QJsonParseError error;
  const QJsonDocument doc = QJsonDocument::fromJson(QByteArray::fromStdString(text), &error);
  EXPECT_EQ(error.error, QJsonParseError::NoError) << error.errorString().toStdString() << text;
  EXPECT_TRUE(doc.isObject());
  return doc.object();
}

TEST(JsonTest, WritesADocumentThatReadsBackExactly) {
  const double third = 1.0 / 3.0;
  const double r1 = 7213.475204444818;
  JsonWriter json;
  json.BeginObject()
      .Key("third")
      .Number(third)
      .Key("r1")
      .Number(r1)
      .Key("tiny")
      .Number(1e-11)
      .Key("count")
      .Integer(-13)
      .Key("flag")
      .Bool(true)
      .Key("nothing")
      .NumberOrNull(std::nullopt)
      .Key("text")
      .StringOrNull(std::string("tH = 750.0us"))
      .Key("empty")
      .BeginArray()
      .EndArray()
      .Key("list")
      .BeginArray()
      .BeginObject()
      .Key("a")
      .Null()
      .EndObject()
      .String("x")
      .EndArray()
      .EndObject();
  const std::string text = json.Text();
  EXPECT_EQ(text.back(), '\n');
  const QJsonObject o = ParseObject(text);
  EXPECT_EQ(o.value("third").toDouble(), third);  // bit for bit
  EXPECT_EQ(o.value("r1").toDouble(), r1);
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
}

TEST(JsonTest, NumbersThatAreNotFiniteBecomeNull) {
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::quiet_NaN()), "null");
  EXPECT_EQ(JsonNumber(std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(JsonNumber(-std::numeric_limits<double>::infinity()), "null");
  EXPECT_EQ(JsonNumber(0.0), "0");
  EXPECT_EQ(JsonNumber(6800.0), "6800");
}

TEST(JsonTest, StringsAreEscapedIntoPlainAscii) {
  const std::string raw = "a\"b\\c\nd\te\x01 \xb5";
  const std::string quoted = JsonQuote(raw);
  for (const char c : quoted) EXPECT_LT(static_cast<unsigned char>(c), 0x80);
  JsonWriter json;
  json.BeginObject().Key(raw).String(raw).EndObject();
  const QJsonObject o = ParseObject(json.Text());
  const QString expected = QString::fromLatin1(raw.data(), static_cast<qsizetype>(raw.size()));
  EXPECT_EQ(o.value(expected).toString(), expected);
}

}  // namespace
}  // namespace t555::cli
