#include "engine/data/Value.h"

#include <gtest/gtest.h>

using engine::Value;

TEST(ValueTest, MissingAndMistypedReadAsZeroValues) {
    Value v;
    v["i"] = 7;
    v["d"] = 1.5;
    v["s"] = "text";
    v["b"] = true;
    v["o"]["inner"] = 1;
    const Value& c = v;

    EXPECT_EQ(c["i"].asInt(), 7);
    EXPECT_EQ(c["i"].asDouble(), 0.0);  // an integer is not a double
    EXPECT_EQ(c["d"].asInt(), 0);       // nor a double an integer
    EXPECT_EQ(c["d"].asDouble(), 1.5);
    EXPECT_EQ(c["i"].asString(), "");
    EXPECT_FALSE(c["i"].asBool());
    EXPECT_EQ(c["s"].asInt(), 0);
    EXPECT_TRUE(c["b"].asBool());
    EXPECT_EQ(c["missing"].asInt(), 0);
    EXPECT_TRUE(c["missing"]["deeper"].isNull());
    EXPECT_TRUE(c["s"]["x"].isNull());
    EXPECT_TRUE(c["o"].at(0).isNull());
    EXPECT_EQ(c["o"]["inner"].asInt(), 1);
    EXPECT_FALSE(c.hasMember("missing"));  // reading never inserts
    EXPECT_EQ(c.size(), 5u);
    EXPECT_EQ(Value(int64_t{1} << 40).asInt32(), 0);
    EXPECT_EQ(Value(-5).asInt32(), -5);
}

TEST(ValueTest, MembersStayInByteOrderOfKeys) {
    Value v = Value::object();
    for (const char* k : {"z", "\xC3\xA9", "B", "a", "", "aa"}) v[k] = k;
    std::vector<std::string> keys;
    for (const auto& m : v.asObject()) keys.push_back(m.key);
    EXPECT_EQ(keys, (std::vector<std::string>{"", "B", "a", "aa", "z", "\xC3\xA9"}));
    v["a"] = 2;  // replacing keeps one member
    EXPECT_EQ(v.size(), 6u);
    EXPECT_TRUE(v.removeMember("a"));
    EXPECT_FALSE(v.removeMember("a"));
    EXPECT_EQ(v.size(), 5u);

    Value built = Value::object({{"b", 1}, {"a", 2}, {"b", 3}});
    EXPECT_EQ(built.size(), 2u);
    EXPECT_EQ(built["b"].asInt(), 3);  // the last of equal keys stays
    EXPECT_EQ(built.asObject()[0].key, "a");
}

TEST(ValueTest, CopiesAreDeepAndAssignmentFromOwnChildIsSafe) {
    Value v;
    v["list"].append(1);
    v["list"].append("two");
    v["list"].append(Value::object());
    Value copy = v;
    copy["list"].append(4);
    EXPECT_EQ(v["list"].size(), 3u);
    EXPECT_EQ(copy["list"].size(), 4u);
    EXPECT_NE(v, copy);

    v = v["list"];  // the source lives inside the target
    ASSERT_TRUE(v.isArray());
    EXPECT_EQ(v.at(1).asString(), "two");
    v = std::move(v.mutableArray()[1]);
    EXPECT_EQ(v.asString(), "two");

    Value s = "x";
    s["k"] = 1;  // a non-object written as an object becomes one
    EXPECT_TRUE(s.isObject());
    s.append(2);  // and a non-array appended to becomes an array
    EXPECT_EQ(s, Value(Value::Array{2}));
}
