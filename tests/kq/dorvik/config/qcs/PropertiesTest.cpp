#include <bit>

#include "kq/dorvik/config/qcs/Fixture.h"
#include "kq/dorvik/config/qcs/PlainObject.h"
#include "kq/vel/Serialization.h"

namespace kq::dorvik::config::qcs {
namespace {

using Properties = BehindTheGate;

TEST_F(Properties, ThatWereNeverWrittenAreEmpty) {
  const Process process = Process::create(configuration);
  EXPECT_TRUE(process.getName().empty());
  EXPECT_EQ(process.getOption(), 0U);
  EXPECT_EQ(process.getTime(), 0.0);
  EXPECT_FALSE(process.isRunning());
  EXPECT_TRUE(process.getChildren().empty());
  EXPECT_TRUE(process.getAttributes().isNull());
  EXPECT_EQ(process.getACL(), security::ACL(false, true));
  EXPECT_THROW(process.getParent(), vel::NotFound);
  EXPECT_TRUE(Class::create(configuration).getFlags().empty());
}

TEST_F(Properties, ComeBackBitForBit) {
  Process process = Process::create(configuration);
  for (const WideString text :
       {u"x'); DROP TABLE objects; --", u"\xD800 lone", u"\xFEFFmark", u""}) {
    process.setName(text);
    EXPECT_EQ(process.getName().view(), text.view());
  }
  for (const uint64_t bits : {0x7FF8000000000123ULL, 0x8000000000000000ULL}) {
    process.setTime(std::bit_cast<double>(bits));
    EXPECT_EQ(std::bit_cast<uint64_t>(process.getTime()), bits);
  }

  Class plugIn = Class::create(configuration);
  for (const vel::Vector<WideString>& flags : {vel::Vector<WideString>{u"", u"a", u""}, {}}) {
    plugIn.setFlags(flags);
    EXPECT_EQ(plugIn.getFlags(), flags);
  }
}

TEST_F(Properties, OnlyOneIsTrue) {
  Process process = Process::create(configuration);
  process.setRunning(true);
  EXPECT_EQ(GetI32(process, 0x5AC0000F), 1);
  SetI32(process, 0x5AC0000F, 2);
  EXPECT_FALSE(process.isRunning());
}

TEST_F(Properties, AValueTooLargeToSerialiseLeavesTheStoredOne) {
  // The entries share one megabyte, which makes more than 4 GiB once written out.
  const std::vector<uint8_t> bytes(1 << 20);
  const VarData megabyte = VarData::newRaw(bytes.data(), static_cast<uint32_t>(bytes.size()));
  VarData huge = VarData::newDictionary();
  for (uint32_t key = 0; key < 4100; ++key) huge.insert(VarData(key), megabyte);

  Monad monad = Monad::create(configuration);
  monad.setAttributes(VarData(1.0));
  EXPECT_THROW(monad.setAttributes(huge), QCSException);
  EXPECT_EQ(monad.getAttributes(), VarData(1.0));
}

// Fails when asked for its size, or only when asked for its bytes.
class UnreadableBlob final : public ComObject<IqcsBlob> {
 public:
  explicit UnreadableBlob(bool tellsSize) : tellsSize_(tellsSize) {}

  HResult SetBytes(uint32_t, const uint8_t*) override { return hresult::kOk; }
  HResult GetBytes(uint32_t, uint8_t* bytes, uint32_t* size) override {
    *size = tellsSize_ ? 64 : 0;
    return tellsSize_ && !bytes ? hresult::kOk : hresult::kAborted;
  }

 private:
  bool tellsSize_;
};

TEST_F(Properties, ABlobThatCannotBeReadIsNotTakenForAnEmptyOne) {
  Monad target = Monad::create(configuration);
  const auto broken = MakeComObject<test::PlainObject>(target.getInterface());
  for (const bool tellsSize : {false, true}) {
    broken->blobs = MakeComObject<UnreadableBlob>(tellsSize);
    const Monad monad(broken.get());
    EXPECT_EQ(ResultOf([&] { monad.getACL(); }), hresult::kAborted);
    EXPECT_EQ(ResultOf([&] { monad.getAttributes(); }), hresult::kAborted);
    EXPECT_EQ(ResultOf([&] { CopyBlobData(monad, target, schema::Node::kACL); }),
              hresult::kAborted);
    EXPECT_TRUE(Process(monad).getAttributes().isNull());
  }

  SetVarData(target, schema::Node::kACL, VarData(true));
  EXPECT_THROW(target.getACL(), vel::DeserializationError);
}

template <class Interface>
using Counted = vel::RefCountedImplementation<Interface, vel::RefCountedThreadSafePolicy>;

struct Pin final : Counted<ICredentials> {
  explicit Pin(uint32_t digits) : value(digits) {}

  uint32_t serializedSize() const override { return sizeof value; }
  void serialize(uint8_t*& cursor, const uint8_t* end) const override {
    vel::Serialize(value, cursor, end);
  }
  void deserialize(const uint8_t*& cursor, const uint8_t* end) override {
    value = vel::Deserialize<uint32_t>(cursor, end);
  }

  uint32_t value;
};

struct PinCreator final : Counted<ICredentialsCreator> {
  static constexpr uint32_t kDefault = 9999;

  explicit PinCreator(uint32_t digits) : value(digits) {}

  void createCredentials(vel::RefPtr<ICredentials>& credentials) override {
    credentials = vel::RefPtr<ICredentials>(new Pin(value));
  }
  void defaultCreator(vel::RefPtr<ICredentialsCreator>& creator, uint32_t) override {
    creator = vel::RefPtr<ICredentialsCreator>(new PinCreator(kDefault));
  }

  uint32_t value;
};

TEST_F(Properties, CredentialsAreTheStoredOnesOrElseTheDefault) {
  const CredentialsFactory factory{vel::RefPtr<ICredentialsCreator>(new PinCreator(0))};
  const auto valueOf = [](const auto& pin) { return static_cast<Pin&>(*pin).value; };
  Project project = Project::create(configuration);
  project.setCredentials(Pin(1234));
  project.copyCredentials(Project::create(configuration));

  EXPECT_EQ(valueOf(project.getCredentials(factory)), 1234U);
  EXPECT_EQ(valueOf(project.getCredentials2(factory)), PinCreator::kDefault);
  EXPECT_THROW(project.getCredentials({}), vel::InvalidArgument);
}

}  // namespace
}  // namespace kq::dorvik::config::qcs
