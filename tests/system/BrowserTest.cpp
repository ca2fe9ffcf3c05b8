/*
 * Checks what browsing returns at each level, from the list of machines through processes and
 * folders down to variables with their values. Listing turns one path into a vector of Item, and
 * the tests compare these whole or search them. The fixture's constructor lays out the tree that
 * the expected listings describe, so a change there changes the numbers in the tests. Registered
 * machines outlast a browser and even QRBFinish, so the tests that register one also unregister
 * it.
 */
#include <optional>
#include <string>
#include <vector>

#include "system/Fixture.h"

namespace kq::test {
namespace {

// One row of a listing. An empty `value` means that browsing gave no data for the row, which
// differs from a value of 0 when rows are compared.
struct Item {
  std::string name;
  uint32_t isLeaf = 0;
  QRBItemType type = QRBItemUnknown;
  std::optional<double> value;

  bool operator==(const Item&) const = default;
};

// GoogleTest finds this through the namespace of Item and uses it in failure messages, so it has
// to stay beside the type.
void PrintTo(const Item& item, std::ostream* out) {
  *out << item.name << " leaf " << item.isLeaf << " type " << item.type;
  if (item.value) *out << " = " << *item.value;
}

// Points the browser at `path`, then draws items until a result other than QRBItemFound. A null
// path lists the machines. Since each call starts with QRBBrowse, one browser can serve several
// listings in turn.
std::vector<Item> Listing(const Browser& browser, const char* path) {
  Must(QRBBrowse(browser.get(), path));
  std::vector<Item> items;
  for (;;) {
    Item item;
    char* name = nullptr;
    QRBData data = nullptr;
    const QRBError result =
        QRBBrowseNextItem(browser.get(), &name, &item.isLeaf, &item.type, &data);
    // An error throws here, so it can't pass for the end of the list in the next line.
    Must(result);
    if (result != QRBItemFound) return items;
    // The name is allocated for the caller: copy it first, then free it.
    item.name = name;
    QRBFreeMemory(name);
    // The temporary Data takes over the handle and lives until the end of this statement, so the
    // number is read before the handle is released.
    if (data) item.value = NumberOf(Data(data).get());
    items.push_back(item);
  }
}

Browser NewBrowser() {
  return Make<Browser>([](QRBBrowser* out) { return QRBCreateBrowser(out); });
}

std::vector<std::string> RegisteredMachines() {
  QRBStringList list = nullptr;
  uint32_t count = 0;
  Must(QRBGetRegisteredMachines(&list, &count));
  std::vector<char*> names(count);
  // With no machines there is nothing to convert, and the handle call is left out. Otherwise it
  // fills one pointer per machine, and each text is freed separately below.
  if (count > 0) Must(QRBHandleToStrings(list, names.data(), count));
  std::vector<std::string> machines;
  for (char* name : names) {
    machines.emplace_back(name);
    QRBFreeMemory(name);
  }
  return machines;
}

class Browsing : public SystemTest {
 protected:
  // Leaves four cases to browse: `flow` in a folder without a value, `a.b` without a value,
  // `level` with 2.5, and the process `idle`, which is created but not started.
  Browsing() {
    Must(QRBNewFolder("plant", "tank"));
    Must(QRBNewVariable(R"(plant\tank)", "flow"));
    newVariable("a.b");
    Must(QRBNewProcess("idle"));
    Write(Writer(kLevel), 2.5);
  }
};

TEST_F(Browsing, WalksFromTheMachinesDownToTheVariablesWithTheirValues) {
  Must(QRBRegisterMachine("far.example"));
  const Browser browser = NewBrowser();
  const std::vector<Item> machines = Listing(browser, nullptr);
  // This machine comes first and the registered one second; the lines below index the vector,
  // hence the ASSERT.
  ASSERT_EQ(machines.size(), 2U);
  EXPECT_EQ(machines[1], (Item{"far.example", 0, QRBItemMachine, {}}));
  EXPECT_EQ(machines[0].type, QRBItemMachine);

  // Only running processes are listed.
  const std::string thisMachine = R"(\\)" + machines[0].name;
  EXPECT_EQ(Listing(browser, thisMachine.c_str()),
            (std::vector<Item>{{"plant", 0, QRBItemProcess, {}}}));

  const std::vector<Item> plant = Listing(browser, (thisMachine + R"(\plant)").c_str());
  // The order of the rows is left open: a size of 3 plus a search for each of the three expected
  // rows is enough. `flow` doesn't count, being one level deeper, and the name with a dot comes
  // back in quotes.
  EXPECT_EQ(plant.size(), 3U);
  for (const Item& item : std::vector<Item>{{"tank", 0, QRBItemFolder, {}},
                                            {"level", 1, QRBItemVariable, 2.5},
                                            {"'a.b'", 1, QRBItemVariable, {}}})
    EXPECT_NE(std::find(plant.begin(), plant.end(), item), plant.end()) << item.name;
  EXPECT_EQ(Listing(browser, R"(\\localhost\plant\tank)"),
            (std::vector<Item>{{"flow", 1, QRBItemVariable, {}}}));
  Must(QRBUnregisterMachine("far.example"));
}

TEST_F(Browsing, RegisteredMachinesAndBrowsersOutliveTheLibrary) {
  Must(QRBRegisterMachine("far.example"));
  const Browser browser = NewBrowser();
  // The browser stays open across this call and has to go on working afterwards, as does the list
  // of registered machines.
  QRBFinish();
  EXPECT_EQ(RegisteredMachines(), std::vector<std::string>{"far.example"});
  EXPECT_EQ(Listing(browser, R"(\\.\plant\tank)").size(), 1U);
  Must(QRBUnregisterMachine("far.example"));
  EXPECT_EQ(RegisteredMachines(), std::vector<std::string>{});
}

TEST_F(Browsing, NamesBeyondAsciiAndInAnotherCaseFindTheirVariable) {
  // In the code page of the library's narrow texts, whichever it is.
  const std::string name = "F\xC3\xBCllstand \xE6\xB0\xB4";
  const std::string url = newVariable(name);
  Recorder recorder;
  const Connection subscriber = Subscriber(url, &recorder);
  Write(Writer(url), 4);
  EXPECT_EQ(recorder.nextNumber(), 4);
  // The fixture created these names in lower case and wrote the 2.5.
  EXPECT_EQ(NumberOf(Read(Reader(R"(\\.\PLANT\LEVEL)")).get()), 2.5);

  const std::vector<Item> plant = Listing(NewBrowser(), R"(\\.\plant)");
  // The listing has to return the same bytes that named the variable, together with the 4 written
  // above.
  EXPECT_NE(std::find(plant.begin(), plant.end(), Item{name, 1, QRBItemVariable, 4}), plant.end());
}

// The codes are those of the network layer's results, not those of a connection's quality.
TEST_F(Browsing, FailsWithTheReasonAndTellsWhetherTheEngineRuns) {
  const Browser browser = NewBrowser();
  // A process that doesn't exist and one that isn't started give the same code, so a caller can't
  // tell them apart by it.
  EXPECT_EQ(QRBBrowse(browser.get(), R"(\\.\nowhere)"), QRBErrorProcessShutDown);
  EXPECT_EQ(QRBBrowse(browser.get(), R"(\\.\idle)"), QRBErrorProcessShutDown);
  EXPECT_EQ(QRBBrowse(browser.get(), R"(\\.\plant\nothing)"), QRBErrorItemDoesNotExist);
  EXPECT_EQ(QRBBrowse(browser.get(), R"(\\name.invalid)"), QRBErrorNameNotResolved);
  uint32_t running = 0;
  Must(QRBVariableEngineIsRunning(&running));
  EXPECT_EQ(running, 1U);

  engine_.stop();
  EXPECT_EQ(QRBBrowse(browser.get(), R"(\\.)"), QRBErrorServiceNotResolved);
  // With the engine stopped, the question itself still succeeds; the answer is in `running`, not
  // in the result.
  Must(QRBVariableEngineIsRunning(&running));
  EXPECT_EQ(running, 0U);
}

}  // namespace
}  // namespace kq::test
