/*
 * Tests what the engine offers around its tables: the block cipher, compression, the cutting of
 * text into words, and the sharing of a database within a session. Where the engine manager has a
 * hook for a service, the test also puts in a function of its own and checks that it takes effect.
 */
#include "engine/storage/text_words.h"
#include "tests/support/engine/storage_fixture.h"

namespace dovudu {
namespace {

using EngineServicesTest = StorageTest;

TEST_F(EngineServicesTest, TheCipherWorksOnWholeBlocksAndCanBeReplaced) {
    // Twenty equal bytes make two blocks of 8 and 4 bytes over. The two blocks must come out
    // different although they went in the same, and the 4 bytes stay as they are.
    const Bytes plain(20, 7);
    Bytes buffer = plain;
    TDOVUDUPassword("key").Encrypt(buffer);
    EXPECT_NE(Bytes(&buffer[0], &buffer[8]), Bytes(&buffer[8], &buffer[16]));
    EXPECT_EQ(Bytes(buffer.begin() + 16, buffer.end()), Bytes(4, 7));
    TDOVUDUPassword("key").Decrypt(buffer);
    EXPECT_EQ(buffer, plain);

    EngineHooks& hooks = EngineManager().hooks;
    hooks.onCryptoInit = [](ConstByteSpan) { return Bytes{1}; };
    // Adds a counter to the first byte of each block. It starts at 1 and is reset for each buffer,
    // so both runs add 1 to the first block and 2 to the second: 7 + 1 + 1 = 9 and 7 + 2 + 2 = 11.
    hooks.onEncryptBlock = [](void* context, Byte* block) { block[0] += (*static_cast<Byte*>(context))++; };
    hooks.onCryptoReset = [](void* context) { *static_cast<Byte*>(context) = 1; };
    TDOVUDUPassword replaced("key");
    replaced.Encrypt(buffer);
    replaced.Encrypt(buffer);
    EXPECT_EQ((Values{buffer[0], buffer[8], buffer[16]}), (Values{9, 11, 7}));
}

TEST_F(EngineServicesTest, DecompressionRefusesDamagedAndOversizedInput) {
    const Bytes plain(100'000, 'x');
    const Bytes packed = EngineManager().Compress(plain, 6);
    EXPECT_EQ(EngineManager().Decompress(packed, plain.size()), plain);
    // The second argument is the largest size allowed: the exact size passes and one byte less is
    // refused. Input cut short, input that was never packed and a level of 10 fail as well.
    EXPECT_EQ(ErrorOf([&] { EngineManager().Decompress(packed, plain.size() - 1); }), DOVUDU_UNCOMPRESS);
    EXPECT_EQ(ErrorOf([&] { EngineManager().Decompress(ConstByteSpan(packed).first(20)); }), DOVUDU_UNCOMPRESS);
    EXPECT_EQ(ErrorOf([&] { EngineManager().Decompress(plain); }), DOVUDU_UNCOMPRESS);
    EXPECT_EQ(ErrorOf([&] { EngineManager().Compress(plain, 10); }), DOVUDU_COMPRESS);
}

TEST_F(EngineServicesTest, TextIsCutIntoWords) {
    using Words = std::vector<TextWord>;
    const auto cut = [](std::string_view text, bool partial = false) {
        return BuildWordList("T", "F", text, GetDefaultTextIndexParams(), partial);
    };
    // The number is where the word starts in the text. An apostrophe is left out without ending
    // the word, while a hyphen ends it. Case and repeated words are kept.
    EXPECT_EQ(cut("The cat's-pyjamas, the CAT!"),
              (Words{{"The", 0}, {"cats", 4}, {"pyjamas", 10}, {"the", 19}, {"CAT", 23}}));
    // A word is cut at 60 characters, and the other 10 do not become a word of their own.
    EXPECT_EQ(cut(std::string(70, 'a')), (Words{{std::string(60, 'a'), 0}}));
    // An asterisk divides words like other punctuation, unless partial words are asked for, when
    // it stays at the end of its word.
    EXPECT_EQ(cut("tile*s"), (Words{{"tile", 0}, {"s", 5}}));
    EXPECT_EQ(cut("tile*", true), (Words{{"tile*", 0}}));
    EngineManager().hooks.onTextIndexTokenFilter = [](auto&, auto&, auto& word, bool& include) {
        include = word != "b";
    };
    // Leaving out b does not move c, which still starts at 4.
    EXPECT_EQ(cut("a b c"), (Words{{"a", 0}, {"c", 4}}));
}

TEST_F(EngineServicesTest, ADatabaseIsSharedWithinItsSessionAndEndsWithItsLastHolder) {
    Workstation one(folder.Path(), "Test", {.keepTablesOpen = true});
    // Within a session the folder decides, not the name, and a slash at its end makes no
    // difference. With compareNames the other name gives another database.
    EXPECT_EQ(one.session.OpenDatabase("Other", folder.Path() + '/'), one.database);
    EXPECT_NE(one.session.OpenDatabase("Other", folder.Path(), {.compareNames = true}), one.database);
    one.Create("T");
    one.Read("T");
    // The earlier Read left T open, since tables are kept open here, and so another session cannot
    // delete it. The same session can still open it exclusively.
    EXPECT_EQ(ErrorOf([&] { Workstation(folder.Path()).database->DeleteTable("T"); }), DOVUDU_OSEACCES);
    one.database->CloseTable(one.Open("T", {.exclusive = true}));
    one.database->StartTransaction();
    Append(one.Open("T"), 1);
    // Gives up the last hold on the database in the middle of a transaction, so the appended row
    // must not be in the table afterwards.
    one.database.reset();
    EXPECT_TRUE(one.session.Databases().empty());
    EXPECT_EQ(Workstation(folder.Path()).Read("T"), Values{});
}

}  // namespace
}  // namespace dovudu
