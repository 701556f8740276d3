// The wallet: saturating gains, payments that check every balance, and charge and grant landing
// in the save file together, even when the process dies between the two writes.
#include "game/state/Wallet.h"

#include <gtest/gtest.h>
#include <sys/wait.h>
#include <unistd.h>

#include <climits>
#include <csignal>
#include <filesystem>
#include <string>

#include "engine/store/KeyValueStore.h"
#include "game/state/GameConfiguration.h"

namespace {

namespace fs = std::filesystem;
using game::GameConfiguration;
using game::Wallet;

// Runs the wallet against an in-memory store that each WalletTest case gets fresh and that stays
// bound to GameConfiguration until TearDown, so whatever Wallet writes can be read back through
// store. These tests walk tables of cases. The file test uses a database in a temporary directory
// instead, kills a forked child in the middle of a purchase, and reopens the file to see what was
// kept. The store has to be bound before Wallet is called and unbound before it is destroyed.
struct WalletTest : ::testing::Test {
  eng::KeyValueStore store{":memory:"};
  void SetUp() override { GameConfiguration::BindStore(&store); }
  void TearDown() override { GameConfiguration::BindStore(nullptr); }
};

TEST_F(WalletTest, AddSaturatesAtTheIntRange) {
  struct Case {
    int start, amount, expected;
  };
  // The two middle cases pass the end of the int range and must stop at it: INT_MAX - 10 plus 500
  // gives INT_MAX. The last case shows that zero is no floor, since 0 plus -30 stays -30.
  for (const Case& c : {Case{200, 500, 700}, Case{INT_MAX - 10, 500, INT_MAX},
                        Case{INT_MIN + 10, -500, INT_MIN}, Case{0, -30, -30}}) {
    Wallet::Set(c.start);
    Wallet::Add(c.amount);
    EXPECT_EQ(Wallet::Balance(), c.expected) << c.start << " + " << c.amount;
  }
  Wallet::Set(INT_MAX - 1);
  Wallet::Earn(500, {{"Unlocked", 2}});
  EXPECT_EQ(Wallet::Balance(), INT_MAX);
  EXPECT_EQ(store.GetInt("Unlocked"), 2);
}

TEST_F(WalletTest, SpendPaysInFullOrNotAtAll) {
  struct Case {
    const char* name;
    int coins, gold;
    std::vector<Wallet::Charge> charges;
    bool paid;
  };
  // In the last case each charge of 200 fits the 300 coins but their sum of 400 does not, so
  // charges in one currency must be added up before the check.
  const Case cases[] = {
      {"exact balance", 300, 0, {{"Coins", 300}}, true},
      {"one short", 299, 0, {{"Coins", 300}}, false},
      {"negative price", 300, 0, {{"Coins", -5}}, false},
      {"two currencies", 300, 40, {{"Coins", 100}, {"Gold", 40}}, true},
      {"second currency short", 300, 39, {{"Coins", 100}, {"Gold", 40}}, false},
      {"two charges in one currency", 300, 0, {{"Coins", 200}, {"Coins", 200}}, false},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    Wallet::Set(c.coins);
    Wallet::Set(c.gold, "Gold");
    store.SetInt("Item", 0);
    EXPECT_EQ(Wallet::Spend(c.charges, {{"Item", 1}}), c.paid);
    int coins = c.coins, gold = c.gold;
    if (c.paid)
      for (const auto& charge : c.charges)
        (charge.currency == "Coins" ? coins : gold) -= charge.amount;
    EXPECT_EQ(Wallet::Balance(), coins);
    EXPECT_EQ(Wallet::Balance("Gold"), gold);
    EXPECT_EQ(store.GetInt("Item"), c.paid ? 1 : 0);
  }
}

// A process killed right after the charge reached the wallet leaves the file with neither the
// charge nor the item; one that finishes the purchase leaves both.
TEST(WalletFileTest, PurchaseInterruptedBetweenChargeAndGrantLeavesNeither) {
  const fs::path dir = fs::temp_directory_path() / ("wallet-" + std::to_string(::getpid()));
  fs::remove_all(dir);
  fs::create_directories(dir);
  const std::string path = (dir / "prefs.db").string();
  { eng::KeyValueStore(path).SetInt("Coins", 1000); }

  for (const char* killAt : {"Coins", "Character3"}) {
    SCOPED_TRACE(killAt);
    pid_t pid = ::fork();
    if (pid == 0) {
      auto* store = new eng::KeyValueStore(path);  // never closed: the process is killed
      store->SetWriteObserver([killAt](const std::string& key) {
        // SIGKILL cannot be caught, so no handler or destructor in the child gets to finish or
        // undo the write.
        if (key == killAt) ::raise(SIGKILL);
      });
      GameConfiguration::BindStore(store);
      Wallet::Spend(600, "Character3");
      ::_exit(0);
    }
    int status = 0;
    ASSERT_EQ(::waitpid(pid, &status, 0), pid);
    // A child that reached _exit(0) never wrote the watched key, and the checks below would then
    // prove nothing about an interruption.
    ASSERT_TRUE(WIFSIGNALED(status));
    eng::KeyValueStore reopened(path);
    EXPECT_EQ(reopened.GetInt("Coins"), 1000);
    EXPECT_FALSE(reopened.HasKey("Character3"));
  }

  {
    eng::KeyValueStore store(path);
    GameConfiguration::BindStore(&store);
    EXPECT_TRUE(Wallet::Spend(600, "Character3"));
    GameConfiguration::BindStore(nullptr);
  }
  eng::KeyValueStore reopened(path);
  // 1000 - 600 = 400, which also shows that neither killed child left a charge behind.
  EXPECT_EQ(reopened.GetInt("Coins"), 400);
  EXPECT_EQ(reopened.GetInt("Character3"), 1);
  fs::remove_all(dir);
}

}  // namespace
