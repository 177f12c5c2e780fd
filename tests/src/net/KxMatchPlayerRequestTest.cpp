/*
 * Checks how a match search request completes: it passes a result code to its callback and then
 * frees itself, so the callback has no release to do. One test empties the callback while the
 * search is in flight, another from inside the running callback. In each case the destruction
 * counter shows that the request was still freed.
 */
#include "src/net/KxMatchPlayerRequest.h"

#include "tests/src/net/NetTestSupport.h"

namespace {

class KxMatchPlayerRequestTest : public nettest::NetTest {};

TEST_F(KxMatchPlayerRequestTest, ReportsTheResultAndReleasesItself) {
    using Counted = nettest::Counted<KxMatchPlayerRequest>;
    int before = Counted::destroyed;
    int result = 99;
    (new Counted())->matchPlayer("10001", "seq1", "1234", "", [&](std::int32_t r, const std::string&) { result = r; });
    ASSERT_TRUE(runUntil([&] { return Counted::destroyed > before; }));
    EXPECT_EQ(result, 0);
    ASSERT_EQ(servers->match().searches().size(), 1u);
    EXPECT_EQ(servers->match().searches()[0].word, "1234");
    EXPECT_FALSE(servers->match().searches()[0].hasCondition);

    // A server error reaches the callback as its HTTP status, here 500, where a successful search
    // gives 0.
    match().script("POST", servers->match().matchPath(), standin::Script::reply(500, "busy"));
    (new Counted())->matchPlayer("10001", "seq2", "", "", [&](std::int32_t r, const std::string&) { result = r; });
    ASSERT_TRUE(runUntil([&] { return Counted::destroyed > before + 1; }));
    EXPECT_EQ(result, 500);
}

TEST_F(KxMatchPlayerRequestTest, ASupersededSearchCompletesSilently) {
    using Counted = nettest::Counted<KxMatchPlayerRequest>;
    int before = Counted::destroyed;
    // once() limits the delay to the first search, so the second one is answered straight away.
    match().script("POST", servers->match().matchPath(), standin::Script::delayed(std::chrono::minutes(5)).once());
    std::vector<std::string> heard;
    auto* first = new Counted();
    first->matchPlayer("10001", "old", "", "", [&](std::int32_t, const std::string&) { heard.push_back("old"); });
    ASSERT_TRUE(match().waitForRequests(1, std::chrono::seconds(10)));
    first->setCallbackEmpty();
    // The newer search is sent from inside a completion-free frame, then the old one is let go.
    (new Counted())->matchPlayer("10001", "new", "", "", [&](std::int32_t, const std::string&) { heard.push_back("new"); });
    ASSERT_TRUE(match().waitForRequests(2, std::chrono::seconds(10)));
    match().releaseDelayed();
    // Both requests must be gone before the list is checked. The silenced one frees itself too,
    // but only after its reply has been let through, so an early check could miss a wrong "old"
    // entry.
    ASSERT_TRUE(runUntil([&] { return Counted::destroyed == before + 2; }));
    EXPECT_EQ(heard, std::vector<std::string>{"new"});
}

TEST_F(KxMatchPlayerRequestTest, CallbackMaySilenceItsOwnRequest) {
    using Counted = nettest::Counted<KxMatchPlayerRequest>;
    int before = Counted::destroyed;
    auto* request = new Counted();
    int calls = 0;
    request->matchPlayer("10001", "s", "", "", [&](std::int32_t, const std::string&) {
        ++calls;
        request->setCallbackEmpty();  // the slot is already empty; must not free the running callback
    });
    ASSERT_TRUE(runUntil([&] { return Counted::destroyed > before; }));
    EXPECT_EQ(calls, 1);
}

}  // namespace
