#include "engine/server/Backlog.h"

#include <functional>
#include <string>
#include <vector>

#include <gtest/gtest.h>

#include "engine/server/Output.h"

namespace kq::engine {
namespace {

using wire::Fault;

Sample SampleOf(char mark, size_t size = 1) {
  return {0, {}, Value(std::vector<uint8_t>(size, mark))};
}

// Plays a script. "a1" is the update 1 of the item a, "a!" its status and "a." its closing; "<2"
// sheds down to the cost of two updates, and "> " takes a notice. The result is what was taken,
// then and at the end, with "*" for a reported loss.
std::string Play(std::string_view script) {
  Backlog backlog;
  std::string taken;
  const auto take = [&] {
    const Backlog::Notice notice = backlog.pop();
    taken += static_cast<char>(notice.item);
    taken += notice.status ? '!' : static_cast<char>(notice.sample.value.bytes()[0]);
    taken += notice.sample.quality == uint64_t{1} << 35 ? "* " : " ";
  };
  for (size_t i = 0; i < script.size(); i += 3) {
    const auto item = static_cast<wire::ItemId>(static_cast<uint8_t>(script[i]));
    const char mark = script[i + 1];
    if (item == '>') {
      take();
    } else if (item == '<') {
      backlog.shed((mark - '0') * Backlog::costOf(SampleOf(0)));
    } else if (mark == '.') {
      backlog.forget(item);
    } else {
      backlog.push(mark == '!' ? Backlog::Notice{item, 0, Fault::None, {}}
                               : Backlog::Notice{item, 0, std::nullopt, SampleOf(mark)});
    }
  }
  while (!backlog.empty()) take();
  EXPECT_EQ(backlog.surplus(), 0U) << script;
  return taken;
}

TEST(Backlog, DropsTheOldestButNoNewestAndNoStatus) {
  const std::pair<const char*, const char*> cases[] = {
      {"a1 a2 a3 b1 <2", "a1 a2 a3 b1 "},
      {"a1 a2 a3 a4 <1", "a3* a4 "},
      {"a1 b1 a2 b2 a3 b3 <3", "b1 a2* b2 a3 b3 "},
      {"b1 a1 a! a2 c1 a3 <0", "b1 a! c1 a3* "},
      {"b1 a1 a2 <0 b2", "a2* b2* "},  // Spared, then overtaken.
      {"b1 a1 a2 <0 >> b2", "b1 a2* b2 "},
      {"a1 a2 <0 >> a3", "a2* a3 "},
      {"a1 a2 b1 a. <0", "b1 "},
      {"a1 b1 b2 <0 a.", "b2* "},
      {"a1 a. a2 <1", "a1 a2 "},
      {"a! a! <0", "a! a! "},
  };
  for (const auto& [script, expected] : cases) EXPECT_EQ(Play(script), expected) << script;
}

// All that the output has to send.
wire::ByteQueue Sent(Output& output) {
  wire::ByteQueue sent;
  for (auto pieces = output.next(); pieces[0].size() + pieces[1].size() != 0;
       pieces = output.next()) {
    for (const auto piece : pieces) sent.append(piece);
    output.consume(pieces[0].size() + pieces[1].size());
  }
  return sent;
}

// The first byte of each update's value, in the order of sending.
std::string Drain(Output& output) {
  wire::ByteQueue sent = Sent(output);
  std::string marks;
  while (const auto message = wire::TakeEngineMessage(sent))
    marks += static_cast<char>(std::get<wire::Update>(*message).value[0]);
  return marks;
}

TEST(Output, ALargeValueUnderWayCountsOnlyOnceItIsOutdated) {
  const Sample large = SampleOf('L', Output::kLimit);
  for (const bool outdated : {false, true}) {
    Output output;
    output.addUpdate(1, 0, large);
    for (const char mark : {'1', '2', '3'}) output.addUpdate(2, 0, SampleOf(mark));
    if (outdated) output.addUpdate(1, 0, SampleOf('n'));
    EXPECT_EQ(Drain(output), outdated ? "L3n" : "L123");
  }
}

// Once its item is closed, it is nobody's newest value.
TEST(Output, ALargeValueUnderWayCountsOnceItsItemIsClosed) {
  Output output;
  output.addUpdate(1, 0, SampleOf('L', Output::kLimit));
  output.forget(1);
  for (const char mark : {'1', '2', '3'}) output.addUpdate(2, 0, SampleOf(mark));
  EXPECT_EQ(Drain(output), "L3");
}

TEST(Output, WhatCannotBeDroppedIsBounded) {
  const auto flood = [](auto add) {
    Output output;
    for (int i = 0; i < 1'000'000; ++i) add(output, static_cast<Fault>(i % 2));
  };
  EXPECT_THROW(flood([](Output& output, Fault fault) { output.addStatus(1, fault); }), OverLimit);
  EXPECT_THROW(flood([](Output& output, Fault fault) { output.addWriteOutcome(fault); }),
               OverLimit);
  EXPECT_NO_THROW(flood([](Output& output, Fault) { output.addWriteOutcome(Fault::None); }));
}

// What goes in the next send, in words: "3 done" for WritesDone{3}, "1!" for a status of item 1,
// "2u" for an update of item 2.
std::string NextSend(Output& output) {
  wire::ByteQueue sent = Sent(output);
  std::string words;
  while (const auto message = wire::TakeEngineMessage(sent)) {
    if (const auto* done = std::get_if<wire::WritesDone>(&*message)) {
      words += std::to_string(done->count) + " done ";
    } else if (const auto* status = std::get_if<wire::Status>(&*message)) {
      words += std::to_string(status->item) + "! ";
    } else {
      words += std::to_string(std::get<wire::Update>(*message).item) + "u ";
    }
  }
  return words;
}

// Answers wait for a request, or for another message to the peer, which they go with; either way
// the writes that came meanwhile share one answer.
TEST(Output, AnswersAreHeldUntilAskedForOrAnotherMessageGoes) {
  const std::pair<std::function<void(Output&)>, std::string> cases[] = {
      {[](Output&) {}, ""},
      {[](Output& output) { output.answerNow(); }, "3 done "},
      {[](Output& output) { output.addStatus(1, Fault::None); }, "1! 3 done "},
      {[](Output& output) {
         output.addUpdate(2, 0, SampleOf('x'));
         output.addWriteOutcome(Fault::None);
       },
       "2u 4 done "},
  };
  for (const auto& [then, expected] : cases) {
    Output output;
    for (int i = 0; i < 3; ++i) output.addWriteOutcome(Fault::None);
    EXPECT_EQ(NextSend(output), "") << expected;
    EXPECT_TRUE(output.holdsAnswers());
    then(output);
    EXPECT_EQ(NextSend(output), expected);
    EXPECT_EQ(output.holdsAnswers(), expected.empty()) << expected;
  }
}

}  // namespace
}  // namespace kq::engine
