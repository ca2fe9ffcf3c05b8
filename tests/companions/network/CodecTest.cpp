#include "network/wire/Codec.h"

#include <gtest/gtest.h>

#include "support/Bytes.h"

namespace kq::wire {
namespace {

using test::FromHex;
using test::Hex;

ByteQueue QueueOf(const test::Bytes& bytes) {
  ByteQueue queue;
  queue.append(bytes);
  return queue;
}

template <class Variant>
std::string Written(const Variant& message) {
  ByteQueue out;
  std::visit([&](const auto& alternative) { Append(out, alternative); }, message);
  return Hex(out.bytes());
}

// The message gives these bytes, and they give it back, but not before the last has arrived.
template <class Variant>
void ExpectForm(const Variant& message, const char* digits,
                std::optional<Variant> (*take)(ByteQueue&)) {
  const test::Bytes bytes = FromHex(digits);
  EXPECT_EQ(Written(message), Hex(bytes));
  ByteQueue in;
  for (const uint8_t& byte : bytes) {
    EXPECT_FALSE(take(in)) << digits;
    in.append({&byte, 1});
  }
  EXPECT_EQ(Written(take(in).value()), Hex(bytes));
  EXPECT_TRUE(in.empty());
}

constexpr uint8_t kValue[] = {0xAA, 0xBB};

TEST(Codec, ClientMessagesHaveTheDocumentedForm) {
  const std::pair<ClientMessage, const char*> cases[] = {
      {Hello{}, "07000000 01 48534B4C 0300"},
      {Open{7, true, false, 0x102, u"\u00E9"}, "0F000000 02 07000000 01 00 0201 02000000 C3A9"},
      {SetDelivery{7, true, 3}, "08000000 03 07000000 01 0300"},
      {Write{7, kValue}, "07000000 04 07000000 AABB"},
      {Close{7}, "05000000 05 07000000"},
      {Browse{u"p"}, "06000000 06 01000000 70"},
      {Heartbeat{}, "01000000 07"},
      {AnswerWrites{}, "01000000 0D"},
  };
  for (const auto& [message, digits] : cases) ExpectForm(message, digits, TakeClientMessage);
}

TEST(Codec, EngineMessagesHaveTheDocumentedForm) {
  const std::pair<EngineMessage, const char*> cases[] = {
      {Heartbeat{}, "01000000 07"},
      {Status{7, Fault::AccessDenied}, "06000000 08 07000000 03"},
      {Update{7, 1, 0x40, vel::AbsTime::fromParts(2, 3), kValue},
       "21000000 09 07000000 0100 4000000000000000 0300000000000000 0200000000000000 AABB"},
      {WritesDone{300, Fault::InvalidValue}, "06000000 0A 2C010000 05"},
      {BrowseEntry{7, u"v", kValue}, "0A000000 0B 0700 01000000 76 AABB"},
      {BrowseEnd{Fault::ProcessNotRunning}, "02000000 0C 02"},
  };
  for (const auto& [message, digits] : cases) ExpectForm(message, digits, TakeEngineMessage);
}

TEST(Codec, RefusesWhatNoEngineSends) {
  for (const char* digits : {
           "00000000 07",                   // No room for its type.
           "01000000 63",                   // An unknown type.
           "05000000 05 07000000",          // A client's message.
           "07000000 01 48534B4C 0100",     // Another version.
           "07000000 01 48545450 0100",     // Another protocol.
           "05000000 08 07000000",          // A field missing.
           "02000000 07 00",                // A byte left over.
           "06000000 08 07000000 07",       // A fault that only a client finds.
           "08000000 0B 0700 01000000 FF",  // A name that is no UTF-8.
           "00000100 08",                   // Too long, as its header alone shows.
           "00000110 09",                   // The same for one with a value.
       }) {
    ByteQueue in = QueueOf(FromHex(digits));
    EXPECT_THROW(TakeEngineMessage(in), ProtocolError) << digits;
  }
}

TEST(Codec, AValueMustFillItsMessage) {
  ByteQueue out;
  const VarData value("text");
  Append(out, Write{7, {}}, OutgoingValue(value));
  const ValueBytes bytes = std::get<Write>(TakeClientMessage(out).value()).value;
  EXPECT_TRUE(DecodeValue(bytes) == value);

  test::Bytes longer(bytes.begin(), bytes.end());
  longer.push_back(0);
  EXPECT_FALSE(DecodeValue(longer));
  EXPECT_FALSE(DecodeValue(bytes.first(bytes.size() - 1)));
}

}  // namespace
}  // namespace kq::wire
