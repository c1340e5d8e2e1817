// A query for what changed since a time: the time goes to the server as a date, so it compares
// with the records' own update times, and the keys asked for limit what comes back.
#include "platform/backend/remote/RecordCodec.h"
#include "remote/Remote.h"

namespace lockstep::test {
namespace {

TEST(ChangeQuery, TheTimeIsADateAndTheKeysAListOfTheirOwn) {
    CloudQuery query;
    query.ClassName = "LevelData";
    query.EqualTo.emplace_back("public", true);
    query.UpdatedAfter = "2026-01-02T03:04:05.678Z";
    query.Keys = {"public", "checked"};
    EXPECT_EQ(
        rest::QueryString(query),
        "where=" +
            http::Escape(
                R"({"public":true,"updatedAt":{"$gt":{"__type":"Date","iso":"2026-01-02T03:04:05.678Z"}}})") +
            "&keys=" + http::Escape("public,checked") + "&limit=100&skip=0");

    query.Keys = {"bad key"};
    EXPECT_EQ(CodeOf([&] { rest::QueryString(query); }), BackendCode::InvalidQuery);
}

}  // namespace
}  // namespace lockstep::test
