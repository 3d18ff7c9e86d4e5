// The Rudoze Vizo's book (order, ids, prices, its file) and the potion mixing that makes a
// bought pet, tested in-process.

#include <gtest/gtest.h>

#include <unistd.h>

#include <cmath>
#include <cstring>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <vector>

#include "model/item_slot.h"
#include "base/debug_output.h"
#include "base/data_folder.h"
#include "server/potion_mixing.h"
#include "server/rudoze_vizo_store.h"
#include "tests/support/whole_file.h"

namespace {
constexpr int32_t kMaxInt = std::numeric_limits<int32_t>::max();

// Runs each test in a fresh folder, where the counter file and the book file are made.
class VizoFolder : public ::testing::Test {
protected:
    void SetUp() override {
        SetDebugOutput(DebugTarget::Off);
            // Each test gets its own folder, named after the process id and the test. Parallel
            // runs and tests therefore never share counter or book files.
            folder_ = std::filesystem::path(WENLOW_BINARY_DIR) / "test-vizo-store" /
                  (std::to_string(getpid()) + "-" + ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Anything left by an earlier failed run is removed first, so every test starts empty.
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        data_ = DataFolder(folder_.string());
    }
    void TearDown() override { std::filesystem::remove_all(folder_); }
    std::string Read(const std::string& name) const { return ReadWholeFile(data_.Path(name)); }
    void Write(const std::string& name, const std::string& text) const { WriteWholeFile(data_.Path(name), text); }
    // A book drawing its ids from the folder's counter.
    RudozeVizoStore Book() const {
        // Without SetCounterName the book would not take its ids from this folder's counter file.
        RudozeVizoStore book;
        book.SetCounterName(data_.Path(kVizoCounterName));
        return book;
    }

    std::filesystem::path folder_;
    DataFolder data_;
};

// The body part's x can be set, so designs built from the same fields can still differ; parts 0
// and 1 are filled and the rest are cleared.
PetDesign Design(int32_t owner, const char* name, int16_t x = 10) {
    PetDesign design;
    ClearDesign(design);
    design.owner_ = owner;
    SetDesignName(design, name);
    design.slotMarker_ = 3;
    design.valueA_ = 2.5f;
    design.offsetValue_ = -40;
    design.parts_[0] = PetDesignPart{kPartBody, 0, 0, 0, x, -20, 1.25f, 0.5f, 0.75f};
    design.parts_[1] = PetDesignPart{kPartEye, 0, 1, 0, 3, 4, 0.5f, 0.0f, 1.0f};
    return design;
}

// Only the day varies, which lets the tests check which date an entry kept.
StoredTime Date(uint16_t day) { return StoredTime{2026, 12, 2, day, 13, 45, 30, 250}; }

// The ids come in the order Entries iterates, which is the book's order with the front first.
std::vector<int32_t> Ids(const RudozeVizoStore& book) {
    std::vector<int32_t> ids;
    for (const auto& [id, entry] : book.Entries()) ids.push_back(id);
    return ids;
}

// One entry block as the file holds it.
std::string EntryText(int id, const std::string& name, int sales = 0, int flag = 0) {
    // Only the id, name, sales and flag vary; every other line is a fixed value that loads as a
    // valid entry.
    return std::to_string(id) + "\n7\n-1 1.000000 1.000000 1.000000 0\n" + name +
           "\n7 0 0 0 1.000000 0.000000 1.000000 0\n0\n" + std::to_string(sales) + " " + std::to_string(flag) +
           "\n2026 1 2 5 10 11 12 13\n";
}

// --- Potion mixing ---------------------------------------------------------------------

struct MixCase {
    const char* what;
    std::vector<ItemSlot> ground;
    PotionMix expected;
};

ItemSlot Potion(int kind, int grade) {
    ItemSlot item;
    item.kind_ = static_cast<int8_t>(kind);
    item.grade_ = grade;
    return item;
}

PotionMix Mix(int red, int green, int blue, int pattern, float q1 = 0.0f, float q2 = 0.0f, float q3 = 0.0f) {
    return PotionMix{red, green, blue, pattern, q1, q2, q3};
}

// The cases pin the mixing rules: S is the sum of grade + 1 over the draughts (for example,
// draughts 7 and 4 give 8 + 5 = 13). Each tonic shifts one channel by four per grade, wrapping
// modulo 256. The last brew sets all three channels, and any tonic shift is added after it. Each
// cordial, elixir or philter adds grade + 1 to its own quality. Every expected colour starts from
// 128 on each channel.
TEST(PotionMixing, Table) {
    // Brew colours come from the library itself, so these cases follow whatever BrewColourOfGrade
    // returns rather than fixed numbers.
    const BrewColour brew3 = BrewColourOfGrade(3);
    const BrewColour brew6 = BrewColourOfGrade(6);
    // A default ItemSlot stands for an empty ground slot, and it must change nothing in the mix.
    const ItemSlot none;
    const auto Draught = [](int grade) { return Potion(kPotionDraught, grade); };
    const std::vector<MixCase> cases = {
        {"nothing on the ground", {none, none, none, none, none}, Mix(128, 128, 128, 0)},
        {"five grade-0 draughts: S = 5", std::vector<ItemSlot>(5, Potion(kPotionDraught, 0)), Mix(128, 128, 128, 0)},
        {"draughts 7 and 4: S = 13", {Draught(7), none, Draught(4)}, Mix(128, 128, 128, 3)},
        {"draughts 5 and 4: S = 11", {Draught(5), Draught(4)}, Mix(128, 128, 128, 1)},
        {"S = 14 is limited to pattern 3", {Draught(6), Draught(6)}, Mix(128, 128, 128, 3)},
        {"S = 16 wraps to pattern 0", {Draught(7), Draught(7)}, Mix(128, 128, 128, 0)},
        {"tonic 5 shifts the third channel by 20", {Potion(kPotionTonic, 5)}, Mix(128, 128, 148, 0)},
        {"tonic 4 shifts the second channel by 16", {Potion(kPotionTonic, 4)}, Mix(128, 144, 128, 0)},
        {"a brew after a tonic: the brew's colour, shifted at the end",
         {Potion(kPotionTonic, 5), Potion(kPotionBrew, 3)},
         Mix(brew3.red_, brew3.green_, (brew3.blue_ + 20) % 256, 0)},
        {"the last brew wins", {Potion(kPotionBrew, 3), Potion(kPotionBrew, 6)},
         Mix(brew6.red_, brew6.green_, brew6.blue_, 0)},
        {"five grade-7 tonics wrap the second channel past 255",
         std::vector<ItemSlot>(5, Potion(kPotionTonic, 7)), Mix(128, (128 + 140) - 256, 128, 0)},
        {"qualities add grade + 1", {Potion(kPotionCordial, 3), Potion(kPotionElixir, 0), Potion(kPotionPhilter, 7)},
         Mix(128, 128, 128, 0, 4.0f, 1.0f, 8.0f)},
        {"S = 1 halves each quality added after it",
         {Potion(kPotionCordial, 1), Potion(kPotionDraught, 0), Potion(kPotionCordial, 1), Potion(kPotionElixir, 3),
          Potion(kPotionPhilter, 3)},
         Mix(128, 128, 128, 0, 2.0f, 2.0f, 2.0f)},
        {"S = 8 halves only the cordial (8 mod 7 = 1)",
         {Potion(kPotionDraught, 7), Potion(kPotionCordial, 1), Potion(kPotionElixir, 1), Potion(kPotionPhilter, 1)},
         Mix(128, 128, 128, 0, 1.0f, 2.0f, 2.0f)},
        {"grades outside 0-7 count as 0 or 7, unknown kinds nothing",
         {Potion(kPotionDraught, 40), Potion(kPotionTonic, -9), Potion(9, 3), Potion(kPotionDraught, 4)},
         Mix(128, 128, 128, 3)},
    };
    // SCOPED_TRACE tags each failure with the case's text, since all cases share these assertions.
    for (const MixCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The count passed matters: cases with fewer than five slots check that MixPotions reads
        // only the given number of slots.
        const PotionMix mix = MixPotions(c.ground.data(), static_cast<int>(c.ground.size()));
        EXPECT_EQ(mix.red_, c.expected.red_);
        EXPECT_EQ(mix.green_, c.expected.green_);
        EXPECT_EQ(mix.blue_, c.expected.blue_);
        EXPECT_EQ(mix.pattern_, c.expected.pattern_);
        // Qualities are floats built by halving, so they are compared with EXPECT_FLOAT_EQ rather
        // than exact equality.
        EXPECT_FLOAT_EQ(mix.quality1_, c.expected.quality1_);
        EXPECT_FLOAT_EQ(mix.quality2_, c.expected.quality2_);
        EXPECT_FLOAT_EQ(mix.quality3_, c.expected.quality3_);
    }
}

// --- Prices and the book's order ----------------------------------------------------------

TEST(VizoPrice, SalesPlusTenAndNothingForTheDesigner) {
    VizoEntry entry;
    entry.design_.owner_ = 10;
    entry.sales_ = 3;
    // The price is sales + 10 for a buyer, so 3 sales cost 13, and the design's owner (10) pays 0.
    EXPECT_EQ(VizoPrice(entry, 11), 13);
    EXPECT_EQ(VizoPrice(entry, 10), 0);
    // kMaxInt - 5 + 10 would overflow int32, so the price must stop at kMaxInt instead of wrapping
    // negative.
    entry.sales_ = kMaxInt - 5;
    EXPECT_EQ(VizoPrice(entry, 11), kMaxInt);
    entry.sales_ = -7;  // from a damaged source: never cheaper than the base price
    EXPECT_EQ(VizoPrice(entry, 11), 10);
}

// The counter remembers within the process what it handed out, so each test starts its
// counter file above what earlier tests used.
TEST_F(VizoFolder, AddedAndSoldDesignsMoveToTheFront) {
    // The counter file says 500, so the first Add gets id 500 and three Adds leave 503 in the
    // file.
    Write("UNIQUE_PETLIB_ID.dat", "500\n");
    RudozeVizoStore book = Book();
    const int32_t a = book.Add(Design(1, "A"), Date(1));
    const int32_t b = book.Add(Design(2, "B"), Date(2));
    const int32_t c = book.Add(Design(3, "C"), Date(3));
    EXPECT_EQ(a, 500);
    // Add puts each new design at the front, so the newest id comes first.
    EXPECT_EQ(Ids(book), (std::vector<int32_t>{c, b, a}));
    EXPECT_EQ(Read("UNIQUE_PETLIB_ID.dat"), "503\n");

    // A sale moves the entry to the front, adds one sale and replaces its date with the sale's
    // date. It leaves the design untouched.
    book.RecordSale(a, Date(9));
    EXPECT_EQ(Ids(book), (std::vector<int32_t>{a, c, b}));
    EXPECT_EQ(book.Find(a)->sales_, 1);
    EXPECT_EQ(book.Find(a)->date_.day_, 9);
    EXPECT_EQ(std::string(book.Find(a)->design_.name_), "A");

    // Recording a sale at kMaxInt must leave the count at kMaxInt rather than overflow.
    book.Find(b)->sales_ = kMaxInt;
    book.RecordSale(b, Date(9));
    EXPECT_EQ(book.Find(b)->sales_, kMaxInt);

    // Remove reports whether the id was held, so a second Remove of the same id returns false.
    EXPECT_TRUE(book.Remove(c));
    EXPECT_FALSE(book.Remove(c));
    EXPECT_EQ(book.Find(c), nullptr);
    EXPECT_EQ(Ids(book), (std::vector<int32_t>{b, a}));
}

TEST_F(VizoFolder, NewIdsSkipIdsTheBookHolds) {
    // A counter file lost or reset must not give a new design the id of an old one.
    Write("UNIQUE_PETLIB_ID.dat", "1000\n");
    RudozeVizoStore book = Book();
    // Append adds to the back. It refuses a repeated id, as well as 0 and any negative id.
    ASSERT_TRUE(book.Append(1000, VizoEntry{}));
    ASSERT_TRUE(book.Append(1001, VizoEntry{}));
    EXPECT_FALSE(book.Append(1001, VizoEntry{}));
    EXPECT_FALSE(book.Append(0, VizoEntry{}));
    EXPECT_FALSE(book.Append(-1, VizoEntry{}));
    // The counter says 1000, but the book holds 1000 and 1001, so Add skips both and hands out
    // 1002, which goes to the front.
    EXPECT_EQ(book.Add(Design(1, "A"), Date(1)), 1002);
    EXPECT_EQ(Ids(book), (std::vector<int32_t>{1002, 1000, 1001}));
}

// --- The file ---------------------------------------------------------------------------

TEST_F(VizoFolder, FileKeepsIdsOrderAndEveryField) {
    // This book has no counter name set, so the test checks only that each Add returns a positive
    // id.
    RudozeVizoStore book;
    PetDesign odd = Design(7, "Odd Name 12", -30);
    // Infinity and NaN in the third part check that values which are not numbers survive the text
    // format.
    odd.parts_[2] = PetDesignPart{kPartTail, 0, 0, 0, 1, 1, std::numeric_limits<float>::infinity(),
                                  std::numeric_limits<float>::quiet_NaN(), 0.0f};
    ASSERT_GT(book.Add(Design(5, "First"), Date(1)), 0);
    ASSERT_GT(book.Add(odd, Date(2)), 0);
    ASSERT_GT(book.Add(Design(9, "Third"), Date(3)), 0);
    // Ids(book)[1] is the middle entry, "Odd Name 12", because Add puts each new entry in front.
    book.Find(Ids(book)[1])->sales_ = 41;
    book.Find(Ids(book)[1])->objectionFlag_ = 1;
    // Ids(book)[2] is the oldest entry, "First", and the sale moves it to the front before the
    // text is taken.
    book.RecordSale(Ids(book)[2], Date(4));

    const std::string text = book.FileText();
    EXPECT_EQ(text.rfind("0.340000\n", 0), 0u);
    EXPECT_EQ(text.substr(text.size() - 3), "\n0\n");

    RudozeVizoStore loaded;
    ASSERT_EQ(loaded.LoadText(text), RudozeVizoStore::LoadResult::Whole);
    // A book just loaded counts as unchanged, so it has nothing to save.
    EXPECT_FALSE(loaded.Changed());
    ASSERT_EQ(Ids(loaded), Ids(book));
    auto it = book.Entries().begin();
    for (const auto& [id, entry] : loaded.Entries()) {
        SCOPED_TRACE(id);
        const VizoEntry& original = (it++)->second;
        EXPECT_EQ(entry.sales_, original.sales_);
        EXPECT_EQ(entry.objectionFlag_, original.objectionFlag_);
        // The date is compared byte for byte, so every field of StoredTime, milliseconds included,
        // must survive the text.
        EXPECT_EQ(std::memcmp(&entry.date_, &original.date_, sizeof entry.date_), 0);
        EXPECT_EQ(entry.design_.owner_, original.design_.owner_);
        EXPECT_STREQ(entry.design_.name_, original.design_.name_);
        EXPECT_EQ(CountDesignParts(entry.design_), CountDesignParts(original.design_));
        EXPECT_EQ(entry.design_.parts_[0].x_, original.design_.parts_[0].x_);
        EXPECT_FLOAT_EQ(entry.design_.parts_[0].scale_, original.design_.parts_[0].scale_);
    }
    // Values that are not numbers travel through the file too, and what loads writes back alike.
    bool oddFound = false;
    for (const auto& [id, entry] : loaded.Entries()) {
        if (std::strcmp(entry.design_.name_, "Odd Name 12") != 0) continue;
        oddFound = true;
        EXPECT_TRUE(std::isinf(entry.design_.parts_[2].scale_));
        EXPECT_TRUE(std::isnan(entry.design_.parts_[2].rotation_));
    }
    EXPECT_TRUE(oddFound);
    // Writing the loaded book again must give the same text, which includes the NaN and infinity
    // fields.
    EXPECT_EQ(loaded.FileText(), text);
}

TEST_F(VizoFolder, DamagedAndOlderFiles) {
    // The two entries are 8 ("Eight", 3 sales) and 5 ("Five", flag 1); the checks after the loop
    // read these values back.
    const std::string two = "0.340000\n" + EntryText(8, "Eight", 3) + EntryText(5, "Five", 0, 1);
    struct Case {
        const char* what;
        std::string text;
        RudozeVizoStore::LoadResult result;
        std::vector<int32_t> ids;
    };
    // A Damaged result keeps the entries read before the fault; for example, a cut inside entry 5
    // still leaves 8. An older version line loads nothing. A repeated or negative id is skipped
    // without marking the file damaged.
    const std::vector<Case> cases = {
        {"whole", two + "0\n", RudozeVizoStore::LoadResult::Whole, {8, 5}},
        {"no end marker after a whole entry", two, RudozeVizoStore::LoadResult::Whole, {8, 5}},
        {"reading stops at id 0", "0.340000\n" + EntryText(8, "E") + "0\n" + EntryText(5, "F") + "0\n",
         RudozeVizoStore::LoadResult::Whole, {8}},
        {"older version", "0.330000\n" + EntryText(8, "E") + "0\n", RudozeVizoStore::LoadResult::OlderVersion, {}},
        {"no version", "hello\n" + EntryText(8, "E"), RudozeVizoStore::LoadResult::Damaged, {}},
        {"binary garbage", std::string("\x01\x02\xff\0zz\n\n", 8), RudozeVizoStore::LoadResult::Damaged, {}},
        {"cut inside the second entry", two.substr(0, two.size() - 30), RudozeVizoStore::LoadResult::Damaged, {8}},
        {"bad id line", "0.340000\n" + EntryText(8, "E") + "x9\n", RudozeVizoStore::LoadResult::Damaged, {8}},
        {"a repeated id is dropped", "0.340000\n" + EntryText(8, "E") + EntryText(8, "Again") + "0\n",
         RudozeVizoStore::LoadResult::Whole, {8}},
        {"a negative id is dropped", "0.340000\n" + EntryText(-1, "E") + EntryText(4, "F") + "0\n",
         RudozeVizoStore::LoadResult::Whole, {4}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        RudozeVizoStore book;
        EXPECT_EQ(book.LoadText(c.text), c.result);
        EXPECT_EQ(Ids(book), c.ids);
    }
    // EntryText writes 7 as the owner, and the date line as the loaded fields show it: year first,
    // day of week 5 and milliseconds 13.
    RudozeVizoStore book;
    ASSERT_EQ(book.LoadText(two), RudozeVizoStore::LoadResult::Whole);
    EXPECT_EQ(book.Find(8)->sales_, 3);
    EXPECT_EQ(book.Find(5)->objectionFlag_, 1);
    EXPECT_EQ(book.Find(8)->design_.owner_, 7);
    EXPECT_EQ(book.Find(8)->date_.year_, 2026);
    EXPECT_EQ(book.Find(8)->date_.dayOfWeek_, 5);
    EXPECT_EQ(book.Find(8)->date_.millisecond_, 13);
}

TEST_F(VizoFolder, LoadingMovesALostCounterPastTheBooksIds) {
    // Nothing writes the counter file here, so it starts missing. Loading a book whose highest id
    // is 7000 must set the counter to 7001.
    Write(kVizoFileName, "0.340000\n" + EntryText(7000, "A") + EntryText(5000, "B") + "0\n");
    StoredRudozeVizo vizo(data_);
    EXPECT_EQ(Read("UNIQUE_PETLIB_ID.dat"), "7001\n");
    EXPECT_EQ(vizo.Book()->Add(Design(1, "New"), Date(1)), 7001);
    // A counter already past the book's highest id is left as it is, not lowered to 7001.
    Write("UNIQUE_PETLIB_ID.dat", "9000\n");  // a counter ahead of the book is left alone
    StoredRudozeVizo again(data_);
    EXPECT_EQ(Read("UNIQUE_PETLIB_ID.dat"), "9000\n");
}

TEST_F(VizoFolder, TheServersBookWritesOnlyChangesAndKeepsADamagedFile) {
    int32_t id = 0;
    {
        StoredRudozeVizo vizo(data_);
        EXPECT_EQ(vizo.Book()->Count(), 0u);
        // A fresh, unchanged book makes Save write nothing, so the book file still does not exist.
        vizo.Save();
        EXPECT_FALSE(std::filesystem::exists(data_.Path(kVizoFileName)));  // nothing to write yet
        id = vizo.Book()->Add(Design(3, "Kept"), Date(1));
        vizo.Save();
    }
    const std::string saved = Read(kVizoFileName);
    EXPECT_NE(saved.find("Kept"), std::string::npos);
    {
        StoredRudozeVizo vizo(data_);
        ASSERT_EQ(vizo.Book()->Count(), 1u);
        EXPECT_EQ(vizo.Book()->Entries().front().first, id);
    }

    // The saved text is cut and ends in a bad id line, so loading reports the file as damaged.
    const std::string damaged = saved.substr(0, saved.size() - 20) + "\nnot a number\n";
    Write(kVizoFileName, damaged);
    // On a damaged file the server's book starts empty, and the damaged text is copied to the
    // ".damaged" file.
    StoredRudozeVizo vizo(data_);
    EXPECT_EQ(vizo.Book()->Count(), 0u);
    EXPECT_EQ(Read(std::string(kVizoFileName) + ".damaged"), damaged);
    vizo.Book()->Add(Design(4, "New"), Date(1));
    vizo.Save();
    // Flush waits for the writer, so the file is complete before it is read back.
    vizo.Flush();
    RudozeVizoStore reread;
    EXPECT_EQ(reread.LoadText(Read(kVizoFileName)), RudozeVizoStore::LoadResult::Whole);
    EXPECT_EQ(reread.Count(), 1u);
    // No file with ".tmp" in its name may remain in the folder once the save has finished.
    for (const auto& entry : std::filesystem::directory_iterator(folder_)) {
        EXPECT_EQ(entry.path().filename().string().find(".tmp"), std::string::npos) << entry.path();
    }
}

// A book file that is there but cannot be read (a loop of links stands for any read error;
// a damaged file whose copy cannot be made is the other way) stays as it is at shutdown;
// once the book holds a design, the file is moved aside before the first write.
TEST_F(VizoFolder, AFileThatCouldNotBeReadIsNeverReplacedByAnEmptyBook) {
    // The path is taken before each case wipes the folder, and the folder is made again inside the
    // loop.
    const std::string path = data_.Path(kVizoFileName);
    const std::string damaged = "0.340000\nnot a book id\n" + EntryText(5, "Lost");
    struct Case {
        const char* what;
        bool loop;
    };
    for (const Case& c : {Case{"loop of links", true}, Case{"damaged, no room for its copy", false}}) {
        SCOPED_TRACE(c.what);
        std::filesystem::remove_all(folder_);
        std::filesystem::create_directories(folder_);
        if (c.loop) {
            // The link is named after the book file and points at that same name, so following it
            // loops and reading fails.
            std::filesystem::create_symlink(kVizoFileName, path);
        } else {
            Write(kVizoFileName, damaged);
            // A directory at the ".damaged" path stops the damaged file's copy from being written.
            std::filesystem::create_directories(path + ".damaged");  // the copy cannot be written
        }
        {
            StoredRudozeVizo vizo(data_);
            EXPECT_TRUE(vizo.HoldsUnreadFile());
            // With the file unread and the book unchanged, neither Save nor SaveAtShutdown may
            // overwrite the file.
            vizo.Save();
            vizo.SaveAtShutdown();
        }
        if (c.loop) {
            EXPECT_TRUE(std::filesystem::is_symlink(path));
        } else {
            EXPECT_EQ(Read(kVizoFileName), damaged);
        }

        // Once a design has been added, SaveAtShutdown must first move the unread file to
        // ".unread" and then write the book in its place.
        StoredRudozeVizo vizo(data_);
        const int32_t id = vizo.Book()->Add(Design(3, "New"), Date(1));
        vizo.SaveAtShutdown();
        RudozeVizoStore written;
        ASSERT_EQ(written.LoadText(Read(kVizoFileName)), RudozeVizoStore::LoadResult::Whole);
        EXPECT_EQ(Ids(written), std::vector<int32_t>{id});
        if (c.loop) {
            // In the loop case the link itself is moved aside, so ".unread" is still a symbolic
            // link.
            EXPECT_TRUE(std::filesystem::is_symlink(path + ".unread"));
        } else {
            EXPECT_EQ(Read(std::string(kVizoFileName) + ".unread"), damaged);
        }
    }
}
}  // namespace

namespace {
// The save hands a copy of the book to its writer thread; the tick goes on changing the book
// meanwhile. The file must hold the book as it was at the save, and the changes the next one.
TEST_F(VizoFolder, TheBookChangesWhileItsSaveIsBeingWritten) {
    std::string text = "0.340000\n";
    // Two thousand entries make the write take long enough for the changes below to happen while
    // the save is still in progress.
    for (int id = 1; id <= 2000; ++id) text += EntryText(id, "Old" + std::to_string(id));
    Write(kVizoFileName, text + "0\n");
    StoredRudozeVizo vizo(data_);
    ASSERT_EQ(vizo.Book()->Count(), 2000u);
    const int32_t saved = vizo.Book()->Add(Design(3, "Saved"), Date(1));
    vizo.Save();
    // These three changes happen after Save has taken its copy, so none of them may appear in the
    // first file.
    const int32_t late = vizo.Book()->Add(Design(4, "Late"), Date(2));
    vizo.Book()->RecordSale(1000, Date(3));
    vizo.Book()->Remove(1500);
    vizo.Flush();

    RudozeVizoStore written;
    ASSERT_EQ(written.LoadText(Read(kVizoFileName)), RudozeVizoStore::LoadResult::Whole);
    // The file holds the 2000 old entries plus "Saved". "Late" is missing and 1500 is still
    // present, which shows the writer used the copy taken at Save.
    EXPECT_EQ(written.Count(), 2001u);
    EXPECT_NE(written.Find(saved), nullptr);
    EXPECT_EQ(written.Find(late), nullptr);
    EXPECT_NE(written.Find(1500), nullptr);
    EXPECT_EQ(written.Entries().front().first, saved);

    // The changes made after the save keep the book marked as changed, so the next Save writes
    // them out.
    ASSERT_TRUE(vizo.Book()->Changed());
    vizo.Save();
    vizo.Flush();
    RudozeVizoStore rewritten;
    ASSERT_EQ(rewritten.LoadText(Read(kVizoFileName)), RudozeVizoStore::LoadResult::Whole);
    // The second file must match the live book's order, with "Late" present and 1500 gone.
    EXPECT_EQ(Ids(rewritten), Ids(*vizo.Book()));
}
}  // namespace
