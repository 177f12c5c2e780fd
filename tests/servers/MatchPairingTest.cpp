#include "servers/MatchPairing.h"

#include <gtest/gtest.h>
#include <nlohmann/json.hpp>

#include <map>

namespace {

using standin::MatchPairing;
using standin::MatchSearch;
using namespace std::chrono_literals;

class MatchPairingTest : public ::testing::Test {
protected:
    MatchPairingTest()
        : pairing([this](const std::string& user, const std::string& text) { sent.emplace_back(user, text); },
                  [this](const std::string& user) -> std::optional<int> {
                      auto it = sexes.find(user);
                      if (it == sexes.end()) return std::nullopt;
                      return it->second;
                  }) {
        pairing.setClock([this] { return now; });
    }

    static MatchSearch search(const std::string& from, const std::string& seq, const std::string& word = "",
                              const std::string& condition = "") {
        MatchSearch s;
        s.from = from;
        s.fromSeq = seq;
        s.word = word;
        s.condition = condition;
        s.hasCondition = !condition.empty();
        return s;
    }

    std::map<std::string, int> sexes{{"1", 0}, {"2", 1}, {"3", 0}, {"4", 1}};
    std::vector<std::pair<std::string, std::string>> sent;
    std::chrono::steady_clock::time_point now{};
    MatchPairing pairing;
};

TEST_F(MatchPairingTest, TwoWaitingSearchesGetOneNoticeEach) {
    pairing.onSearch(search("1", "s1"));
    EXPECT_TRUE(sent.empty());
    pairing.onSearch(search("2", "s2"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, "1");
    EXPECT_EQ(sent[1].first, "2");
    EXPECT_EQ(sent[0].second, sent[1].second);
    auto notice = nlohmann::json::parse(sent[0].second);
    EXPECT_EQ(notice["type"], "game_random_match");
    EXPECT_EQ(notice["info"]["from"], "1");
    EXPECT_EQ(notice["info"]["from_seq"], "s1");
    EXPECT_EQ(notice["info"]["to"], "2");
    EXPECT_EQ(notice["info"]["to_seq"], "s2");
    EXPECT_EQ(pairing.waiting(), 0u);
}

TEST_F(MatchPairingTest, OnlySearchesThatAcceptEachOtherPair) {
    struct Case {
        const char* name;
        MatchSearch first;
        MatchSearch second;
        bool paired;
    } cases[] = {
        {"same friend code", search("1", "a", "4821"), search("3", "b", "4821"), true},
        {"other friend code", search("1", "a", "4821"), search("3", "b", "4822"), false},
        {"friend code and random", search("1", "a", "4821"), search("3", "b"), false},
        {"newcomer wants a woman and finds one", search("2", "a"), search("1", "b", "", "{\"sex\":1}"), true},
        {"newcomer wants a woman, finds a man", search("3", "a"), search("1", "b", "", "{\"sex\":1}"), false},
        {"the waiting one wants a man and gets one", search("2", "a", "", "{\"sex\":0}"), search("1", "b"), true},
        {"the waiting one wants a man, a woman comes", search("2", "a", "", "{\"sex\":0}"), search("4", "b"), false},
        {"a condition never accepts an unknown sex", search("9", "a"), search("1", "b", "", "{\"sex\":0}"), false},
        {"an unreadable condition asks nothing", search("9", "a"), search("1", "b", "", "{sex"), true},
        {"nobody pairs with themselves", search("1", "a"), search("1", "b"), false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        MatchPairing p([&](const std::string& user, const std::string&) { sent.emplace_back(user, ""); },
                       [this](const std::string& user) -> std::optional<int> {
                           auto it = sexes.find(user);
                           return it == sexes.end() ? std::nullopt : std::optional<int>(it->second);
                       });
        sent.clear();
        p.onSearch(c.first);
        p.onSearch(c.second);
        EXPECT_EQ(sent.size(), c.paired ? 2u : 0u);
        EXPECT_EQ(p.waiting(), c.paired ? 0u : (c.first.from == c.second.from ? 1u : 2u));
    }
}

TEST_F(MatchPairingTest, ANewerSearchOfThePlayerReplacesItsWaitingOne) {
    pairing.onSearch(search("1", "old"));
    pairing.onSearch(search("1", "new"));
    EXPECT_EQ(pairing.waiting(), 1u);
    pairing.onSearch(search("2", "s2"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(nlohmann::json::parse(sent[0].second)["info"]["from_seq"], "new");
}

TEST_F(MatchPairingTest, TheOldestFittingSearchWinsAndAStaleOneIsDropped) {
    pairing.onSearch(search("1", "s1"));
    now += 31s;  // the first phone gave up
    pairing.onSearch(search("3", "s3"));
    EXPECT_TRUE(sent.empty());
    now += 1s;
    pairing.onSearch(search("4", "s4"));
    pairing.onSearch(search("2", "s2"));
    ASSERT_EQ(sent.size(), 2u);
    EXPECT_EQ(sent[0].first, "3");
    EXPECT_EQ(sent[1].first, "4");
    EXPECT_EQ(pairing.waiting(), 1u);  // "2" waits for the next one
}

TEST(MatchPairingCondition, ReadsTheRequiredSex) {
    EXPECT_EQ(MatchPairing::requiredSex("{\"sex\":1}"), 1);
    EXPECT_EQ(MatchPairing::requiredSex("{\"sex\":0}"), 0);
    EXPECT_EQ(MatchPairing::requiredSex(""), std::nullopt);
    EXPECT_EQ(MatchPairing::requiredSex("{\"sex\":\"1\"}"), std::nullopt);
    EXPECT_EQ(MatchPairing::requiredSex("[1]"), std::nullopt);
    EXPECT_EQ(MatchPairing::requiredSex("{\"sex\""), std::nullopt);
}

}  // namespace
