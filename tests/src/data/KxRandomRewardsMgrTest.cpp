/*
 * Checks the lucky-box draw, which turns power, advertisement state, a configured weight table,
 * the pet catalogue and the owned characters into one reward. Most tests call the draw directly
 * with scripted random numbers. The first number is for the configured table and is consumed even
 * if no such table applies; if no row takes it, the next one goes to the built-in table, and a
 * prize of one or two power points uses one more. The last fixture runs the shared getReward on
 * the singletons and compares it with a scripted replay.
 */
#include "src/data/KxRandomRewardsMgr.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/Random.h"
#include "engine/data/Json.h"
#include "src/data/KxAdsConfig.h"
#include "src/data/KxModuleLinks.h"
#include "tests/src/data/PlayerDataFixture.h"

namespace {

// Hands out the given numbers in order; running out is a test failure.
class Script {
public:
    explicit Script(std::vector<std::uint32_t> numbers) : numbers_(std::move(numbers)) {}
    // The returned function keeps a pointer to this script, so the script must outlive it.
    std::function<std::uint32_t()> source() {
        return [this]() -> std::uint32_t {
            if (next_ >= numbers_.size()) {
                ADD_FAILURE() << "more random numbers drawn than scripted";
                return 0;
            }
            return numbers_[next_++];
        };
    }
    // How many numbers have been drawn, which lets tests catch a draw that takes too many or too
    // few.
    std::size_t used() const { return next_; }

private:
    std::vector<std::uint32_t> numbers_;
    std::size_t next_ = 0;
};

struct Expect {
    int kind;
    int amount;
    // Whether the reward comes with the offer to watch an advertisement.
    bool adOffer;
};

// The number of the configured table's draw, which is drawn even when no table
// applies; without a table no row takes it.
constexpr std::uint32_t kNoTable = 0;

// The character prize is the second entry from the end, here id 7 with price 900, so the last
// entry must differ from it.
const std::vector<KxUserPet> kPets = {{1, 0, ""}, {2, 300, ""}, {7, 900, ""}, {8, 1200, ""}};

// Runs one draw on explicit inputs. The inputs hold pointers to the arguments, which is fine
// because the draw finishes before this function returns. A null box means no configured table,
// and used, if given, receives the count of numbers taken.
KxReward drawWith(int power, bool adReady, const KxLuckyBoxConfig* box, std::vector<std::uint32_t> numbers,
                  const std::vector<std::int32_t>& owned = {}, const std::vector<KxUserPet>& pets = kPets,
                  std::size_t* used = nullptr) {
    KxRandomRewardsMgr::Inputs in;
    in.power = power;
    in.adReady = adReady;
    in.luckyBox = box;
    in.pets = &pets;
    in.ownedRoles = &owned;
    Script script(std::move(numbers));
    KxReward r = KxRandomRewardsMgr::draw(in, script.source());
    if (used) *used = script.used();
    return r;
}

void expectReward(const KxReward& r, const Expect& e, const std::string& what) {
    EXPECT_EQ(r.kind, e.kind) << what;
    EXPECT_EQ(r.amount, e.amount) << what;
    EXPECT_EQ(r.adOffer, e.adOffer) << what;
}

// The cases sit on both edges of the bands. With power 5 and an advertisement ready, 499 still
// gives 1 coin, 500 to 519 give 3 power points with an offer, and 520 starts the 5-coin band.
TEST(KxRandomRewardsMgrTest, BuiltInTableBands) {
    struct Case {
        int power;
        bool ad;
        std::uint32_t r;
        Expect e;
    } cases[] = {
        // Power 3 or more, advertisement ready.
        {5, true, 0, {0, 1, false}},     {5, true, 499, {0, 1, false}},   {5, true, 500, {1, 3, true}},
        {5, true, 519, {1, 3, true}},    {5, true, 520, {0, 5, false}},   {5, true, 938, {0, 5, false}},
        {5, true, 939, {1, 1, false}},   {5, true, 988, {1, 1, false}},   {5, true, 989, {2, 1, true}},
        {3, true, 999, {2, 1, true}},    {5, true, 1989, {2, 1, true}},   // modulo 1000
        // Power 3 or more, not ready.
        {5, false, 0, {0, 1, false}},    {5, false, 799, {0, 1, false}},  {5, false, 800, {0, 5, false}},
        {5, false, 939, {0, 5, false}},  {5, false, 940, {1, 1, false}},  {5, false, 989, {1, 1, false}},
        {5, false, 990, {0, 50, false}}, {3, false, 999, {0, 50, false}},
        // Power below 3, ready.
        {2, true, 0, {1, 3, true}},      {2, true, 99, {1, 3, true}},     {2, true, 400, {0, 1, false}},
        {2, true, 789, {0, 1, false}},   {2, true, 790, {0, 5, false}},   {0, true, 999, {0, 5, false}},
        // Power below 3, not ready.
        {2, false, 400, {0, 1, false}},  {2, false, 789, {0, 1, false}},  {2, false, 790, {0, 5, false}},
        {-4, false, 999, {0, 5, false}},
    };
    for (const Case& c : cases) {
        std::string what = "P " + std::to_string(c.power) + " A " + std::to_string(c.ad) + " r " +
                           std::to_string(c.r);
        std::size_t used = 0;
        KxReward r = drawWith(c.power, c.ad, nullptr, {kNoTable, c.r}, {}, kPets, &used);
        expectReward(r, c.e, what);
        // One number for the configured table and one for the built-in table.
        EXPECT_EQ(used, 2u) << what;
        if (c.e.kind == kRewardPet) {
            EXPECT_EQ(r.pet.id, 7) << what;  // second from the end
            EXPECT_EQ(r.pet.price, 900) << what;
        } else {
            EXPECT_EQ(r.pet.id, 0) << what;
        }
    }
}

TEST(KxRandomRewardsMgrTest, OneOrTwoPowerPointsByASecondNumber) {
    // The band is 100 to 399 with an advertisement ready and 0 to 399 without. Inside it the
    // second number decides by parity: 6 gives 1 point and 7 gives 2.
    struct Case {
        bool ad;
        std::uint32_t r, bit;
        int amount;
    } cases[] = {{true, 100, 0, 1}, {true, 399, 1, 2}, {false, 0, 6, 1}, {false, 399, 7, 2}};
    for (const Case& c : cases) {
        std::size_t used = 0;
        KxReward r = drawWith(1, c.ad, nullptr, {kNoTable, c.r, c.bit}, {}, kPets, &used);
        expectReward(r, {kRewardPower, c.amount, false}, std::to_string(c.r));
        // This is the band that needs a third number; the others stop at two.
        EXPECT_EQ(used, 3u);
    }
}

TEST(KxRandomRewardsMgrTest, CharacterPrizeOwnedOrMissing) {
    // Owned: 100 coins, and the offer stays with a ready advertisement.
    KxReward owned = drawWith(5, true, nullptr, {kNoTable, 995}, {3, 7});
    expectReward(owned, {kRewardCoins, 100, true}, "owned");
    // The coins replace the character, so no pet data may remain in the reward.
    EXPECT_EQ(owned.pet.id, 0);

    // Fewer than two catalogue entries: treated as owned, nothing read outside.
    for (const std::vector<KxUserPet>& pets : {std::vector<KxUserPet>{}, std::vector<KxUserPet>{{4, 10, ""}}}) {
        // The number 995 lands in the character band, yet a catalogue of none or one has no second
        // entry from the end.
        KxReward r = drawWith(5, true, nullptr, {kNoTable, 995}, {}, pets);
        expectReward(r, {kRewardCoins, 100, true}, "short catalogue");
    }
    // Two entries are the smallest catalogue that works: the second from the end is then the
    // first, id 4.
    KxReward two = drawWith(5, true, nullptr, {kNoTable, 995}, {}, {{4, 10, ""}, {5, 20, ""}});
    EXPECT_EQ(two.kind, kRewardPet);
    EXPECT_EQ(two.pet.id, 4);
}

// Builds a loaded configuration from the JSON of the chance table alone; text that does not parse
// fails the calling test.
KxLuckyBoxConfig boxOf(const std::string& chance) {
    KxLuckyBoxConfig box;
    box.loaded = true;
    EXPECT_TRUE(engine::Json::parse(chance, box.luckyChance)) << chance;
    return box;
}

TEST(KxRandomRewardsMgrTest, ConfiguredWeightsInRowOrder) {
    // With "hp_count" 4, power 4 and above use "hp_large" and power 3 and below use "hp_less". The
    // JSON order of the keys differs from the row order on purpose in places, since the draw must
    // follow its own order. Keys that a set does not read carry weight too, so reading one would
    // shift the results.
    const KxLuckyBoxConfig box = boxOf(R"({"hp_count":4,
        "hp_large":{"ad_ready":{"coin_1":100,"coin_5":100,"coin_50":100,"flower_1":100,"flower_3_5":100,"role":100,
                                "flower_1_2":300},
                    "ad_no_ready":{"coin_1":100,"coin_5":100,"coin_50":100,"flower_1":300,"role":300}},
        "hp_less":{"ad_ready":{"coin_1":100,"coin_5":100,"flower_1_2":100,"flower_3_5":100,"coin_50":300},
                   "ad_no_ready":{"coin_1":200,"coin_5":200,"flower_1_2":200,"flower_3_5":300}}})");
    // A row wins when the number is below the sum of the weights up to and including it. With
    // weights of 100 each, 199 is below 200 and takes the second row, while 200 goes to the third.
    // A second entry in numbers feeds the built-in table or the choice between one and two power
    // points.
    struct Case {
        int power;
        bool ad;
        std::vector<std::uint32_t> numbers;
        Expect e;
    } cases[] = {
        // hp_large "ad_ready": coin_1, coin_5, coin_50, flower_1, flower_3_5, role (flower_1_2 not read).
        {4, true, {0}, {0, 1, false}},
        {4, true, {199}, {0, 5, false}},
        {4, true, {200}, {0, 50, true}},
        {4, true, {300}, {1, 1, false}},
        {4, true, {400}, {1, 3, true}},
        {4, true, {599}, {2, 1, true}},
        {4, true, {600, 0}, {0, 1, false}},  // the weights sum to 600: the built-in table decides
        // hp_large "ad_no_ready": "role" is not read.
        {9, false, {350}, {1, 1, false}},
        {9, false, {600, 995}, {0, 50, false}},
        // hp_less "ad_ready": coin_1, coin_5, flower_1_2, flower_3_5 in that order; coin_50 not read.
        {3, true, {50}, {0, 1, false}},
        {3, true, {150}, {0, 5, false}},
        {3, true, {250, 1}, {1, 2, false}},
        {3, true, {350}, {1, 3, true}},
        {3, true, {400, 50}, {0, 1, false}},
        // hp_less "ad_no_ready": coin_1, coin_5, flower_1_2; flower_3_5 not read.
        {3, false, {599, 1}, {1, 2, false}},
        {3, false, {600, 100}, {0, 1, false}},
    };
    for (const Case& c : cases) {
        std::string what = "P " + std::to_string(c.power) + " A " + std::to_string(c.ad) + " r " +
                           std::to_string(c.numbers[0]);
        expectReward(drawWith(c.power, c.ad, &box, c.numbers), c.e, what);
    }
}

TEST(KxRandomRewardsMgrTest, TableFormsThatFallThrough) {
    // Each table is unusable or too light for the number 700. In the one with -500 and 800, the
    // sum ends at 300, so 700 passes it.
    struct Case {
        const char* chance;
        bool loaded;
    } cases[] = {
        {R"({"hp_large":{"ad_no_ready":{"coin_50":1000}}})", false},     // not loaded
        {R"([{"hp_large":{"ad_no_ready":{"coin_50":1000}}}])", true},    // not an object
        {R"({"hp_large":{"ad_no_ready":{"coin_50":"1000"}}})", true},    // a text weight
        {R"({"hp_large":{"ad_ready":{"coin_50":1000}}})", true},         // another set
        {R"({"hp_large":{"ad_no_ready":{"coin_1":-500,"coin_5":800}}})", true},
        {R"({"hp_large":{"ad_no_ready":{"coin_50":100}}})", true},
    };
    for (const Case& c : cases) {
        KxLuckyBoxConfig box = boxOf(c.chance);
        box.loaded = c.loaded;
        std::size_t used = 0;
        // 700 misses every configured row; the built-in table then gives 1 coin for 10.
        KxReward r = drawWith(5, false, &box, {700, 10}, {}, kPets, &used);
        expectReward(r, {kRewardCoins, 1, false}, c.chance);
        // The count stays at two even for a table that was not loaded, so the same random sequence
        // gives the built-in table the same number in either case.
        EXPECT_EQ(used, 2u) << c.chance << ": the table's number is drawn whatever the table";
    }
}

TEST(KxRandomRewardsMgrTest, MissingPowerThresholdUsesTheLargeSet) {
    // Without "hp_count" even power 0 goes to "hp_large": 50 coins come out, not the 5 of
    // "hp_less".
    const KxLuckyBoxConfig box = boxOf(R"({"hp_less":{"ad_no_ready":{"coin_5":1000}},
                                           "hp_large":{"ad_no_ready":{"coin_50":1000}}})");
    expectReward(drawWith(0, false, &box, {10}), {kRewardCoins, 50, false}, "power 0");
    // A "role" weight in "hp_less" has no effect; "flower_3_5" is always 3.
    const KxLuckyBoxConfig less = boxOf(R"({"hp_count":10,"hp_less":{"ad_ready":{"role":500,"flower_3_5":500}}})");
    // If "role" counted, 10 would fall into its 500 and never reach "flower_3_5".
    expectReward(drawWith(5, true, &less, {10}), {kRewardPower, 3, true}, "flower_3_5");
    // Only 500 of the weight counts, so 990 passes the table and 10 then gives 1 coin from the
    // built-in one.
    expectReward(drawWith(5, true, &less, {990, 10}), {kRewardCoins, 1, false}, "role ignored");
    // A negative weight lowers the running sum.
    const KxLuckyBoxConfig neg = boxOf(R"({"hp_large":{"ad_no_ready":{"coin_1":-100,"coin_5":200}}})");
    // The sum goes to -100 and then to 100, so 99 is the last number that "coin_5" takes.
    expectReward(drawWith(5, false, &neg, {99}), {kRewardCoins, 5, false}, "negative");
    expectReward(drawWith(5, false, &neg, {100, 995}), {kRewardCoins, 50, false}, "negative, past the sum");
}

// Weights from the server are any 64-bit integers; the running sum must not wrap.
TEST(KxRandomRewardsMgrTest, ExtremeWeightsDoNotWrapTheRunningSum) {
    // A wrapping sum would jump from the lowest value to the highest at the -1 of "coin_5", and
    // 700 would win 5 coins. Held at the lowest value, the sum reaches only -1 even after the huge
    // last weight.
    const KxLuckyBoxConfig box = boxOf(
        R"({"hp_large":{"ad_no_ready":{"coin_1":-9223372036854775808,"coin_5":-1,"coin_50":-9223372036854775808,
                                       "flower_1":9223372036854775807}}})");
    // Makes sure the parser kept the extreme value; otherwise the draw below would prove nothing.
    ASSERT_EQ(box.luckyChance["hp_large"]["ad_no_ready"]["coin_1"].asInt(), INT64_MIN);
    // The sum stays at its lowest, so no row applies and the built-in table gives 1 coin for 10.
    std::size_t used = 0;
    expectReward(drawWith(5, false, &box, {700, 10}, {}, kPets, &used), {kRewardCoins, 1, false}, "extreme");
    EXPECT_EQ(used, 2u);
}

class KxRandomRewardsMgrSharedTest : public playertest::LocalStoreTest {
protected:
    void TearDown() override {
        *KxAdsConfig::getInstance() = KxAdsConfig();
        // These singletons last for the whole process, so pets and characters left here would
        // change the rewards of later tests.
        KxUserData::getInstance()->userPets.clear();
        KxUserData::getInstance()->getUserInfo().roles.clear();
        // The hook refers to a local variable of the test body, which is gone by now, so it must
        // not be called again.
        KxModuleLinks::get().adIsReady = nullptr;
        LocalStoreTest::TearDown();
    }
};

// The shared draw reads the singletons and takes arc4random modulo 1000.
TEST_F(KxRandomRewardsMgrSharedTest, GetRewardUsesTheProcessState) {
    int askedType = -1;
    // Records the advertisement type that the shared draw asks about, and reports it as ready.
    KxModuleLinks::get().adIsReady = [&](int type) {
        askedType = type;
        return true;
    };
    KxClearData::instance()->setPower(6);
    KxUserData::getInstance()->userPets = kPets;
    KxUserData::getInstance()->getUserInfo().roles = {7};
    // A weight of 1000 covers all numbers after the modulo, so the character row wins whatever is
    // drawn. As id 7 is already owned, the result is 100 coins with the offer.
    KxAdsConfig::getInstance()->applyConfig(
        engine::Json::parse(R"({"lucky_box_config":{"lucky_chance":{"hp_large":{"ad_ready":{"role":1000}}}}})"));
    KxReward r = KxRandomRewardsMgr::getReward();
    EXPECT_EQ(askedType, 2);
    expectReward(r, {kRewardCoins, 100, true}, "owned character");

    // A chance table that is a plain 0 is not an object, so from here on the built-in table
    // decides.
    KxAdsConfig::getInstance()->applyConfig(engine::Json::parse(R"({"lucky_box_config":{"lucky_chance":0}})"));
    for (std::uint64_t seed : {1u, 2u, 3u, 99u}) {
        engine::Random::instance().seed(seed);
        std::uint32_t first = engine::arc4random();
        std::uint32_t second = engine::arc4random();
        // Seeding again makes getReward draw the same two numbers that were just noted. Two are
        // enough, because power 6 never reaches the band with the extra number.
        engine::Random::instance().seed(seed);
        KxReward shared = KxRandomRewardsMgr::getReward();
        // The replay passes the values set up above by hand, so a difference means that getReward
        // read other state or drew in another order.
        KxReward replay = drawWith(6, true, &KxAdsConfig::getInstance()->getLuckyBoxConfig(), {first, second}, {7});
        EXPECT_EQ(shared.kind, replay.kind) << seed;
        EXPECT_EQ(shared.amount, replay.amount) << seed;
        EXPECT_EQ(shared.adOffer, replay.adOffer) << seed;
    }
}

TEST(KxRewardTest, NewRewardIsEmptyAndMovable) {
    KxReward r;
    EXPECT_EQ(r.kind, kRewardNone);
    EXPECT_EQ(r.pet.id, 0);
    KxReward other;
    other.kind = kRewardPet;
    other.amount = 1;
    other.pet = {7, 900, ""};
    other.adOffer = true;
    // Moving must carry over the pet data as well as the plain numbers.
    r = std::move(other);
    EXPECT_EQ(r.kind, kRewardPet);
    EXPECT_EQ(r.pet.id, 7);
    EXPECT_TRUE(r.adOffer);
}

}  // namespace
