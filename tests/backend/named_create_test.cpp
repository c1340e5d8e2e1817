// A new record the client names itself, as a create that must land once is sent: made under the
// name, refused as a duplicate once the name is taken, and refused before anything is written
// when the name is not one a record may have.
#include "EmbeddedRun.h"

namespace lockstep::test {
namespace {

CloudObject NamedLevel(const std::string& id, const std::string& name) {
    CloudObject level = CloudObject::Named("LevelData", id);
    level.Set("levelName", name);
    return level;
}

size_t Named(EmbeddedFixture& store, const std::string& name) {
    return store.Wait(store.backend->Find(Query("LevelData", {{"levelName", name}}))).size();
}

TEST_F(EmbeddedFixture, ANewRecordIsMadeUnderTheNameItsClientGaveIt) {
    CloudObject first = NamedLevel("Copy0123456789", "first");
    Wait(backend->Save(first));
    EXPECT_EQ(first.ObjectId(), "Copy0123456789");
    CloudObject read = CloudObject::Reference("LevelData", "Copy0123456789");
    Wait(backend->Fetch(read));
    EXPECT_EQ(read.Get("levelName"), "first");

    // Sent again after it landed: the record stays as the first attempt made it.
    CloudObject again = NamedLevel("Copy0123456789", "again");
    EXPECT_EQ(CodeOf([&] { Wait(backend->Save(again)); }), BackendCode::DuplicateValue);
    EXPECT_TRUE(again.IsNew());
    Wait(backend->Fetch(read));
    EXPECT_EQ(read.Get("levelName"), "first");
    EXPECT_EQ(Named(*this, "again"), 0u);
}

TEST_F(EmbeddedFixture, ANameNoRecordMayHaveIsRefused) {
    const std::vector<std::string> bad{"short", "has-a-dash-01", "spaced name 01",
                                       std::string(33, 'a')};
    for (const std::string& id : bad) {
        SCOPED_TRACE(id);
        CloudObject level = NamedLevel(id, "badly named");
        EXPECT_EQ(CodeOf([&] { Wait(backend->Save(level)); }), BackendCode::InvalidValue);
    }
    EXPECT_EQ(Named(*this, "badly named"), 0u);
    // The longest and the shortest name a record may have.
    for (const std::string& id : {std::string(32, 'z'), std::string("A123456789")})
        Wait(backend->Save(NamedLevel(id, "well named")));
    EXPECT_EQ(Named(*this, "well named"), 2u);
}

}  // namespace
}  // namespace lockstep::test
