/*
 * Keeps what one peer's address may do under each protection it was asked about. Verdicts that
 * need no name server are given at once; the others are marked due, and resolveDue hands all that
 * are due to a detached thread, whose answers come back through the mailbox to onResolved. One
 * such thread runs at a time, so what falls due meanwhile waits until onResolved calls resolveDue
 * again.
 */
#include "engine/server/Clearance.h"

#include <thread>

namespace kq::engine {
namespace {

Rights RightsOrNone(const Protection& protection, uint32_t address) {
  try {
    return protection.rightsOf(address);
  } catch (const std::exception&) {
    // A failed check grants nothing, yet it is an answer, so the verdict doesn't stay unknown.
    return {false, false};
  }
}

}  // namespace

Clearance::Clearance(uint32_t address, std::shared_ptr<Mailbox> mailbox,
                     std::function<void()> onNews)
    : address_(address), mailbox_(std::move(mailbox)), onNews_(std::move(onNews)) {}

std::optional<Rights> Clearance::rightsUnder(const Protection::Pointer& protection) {
  if (!protection) return Rights();
  const auto [entry, isNew] = verdicts_.try_emplace(protection);
  Verdict& verdict = entry->second;
  if (isNew && protection->needsNameServer()) {
    verdict.isDue = true;
    resolveDue();
  } else if (isNew) {
    verdict.rights = protection->rightsOf(address_);
  }
  return verdict.rights;
}

void Clearance::refresh() {
  std::erase_if(verdicts_, [](const auto& entry) { return entry.first.expired(); });
  for (auto& [key, verdict] : verdicts_)
    if (const Protection::Pointer protection = key.lock())
      verdict.isDue = protection->needsNameServer();
  resolveDue();
}

void Clearance::resolveDue() {
  if (resolving_) return;
  const auto questions = std::make_shared<std::vector<Question>>();
  for (auto& [key, verdict] : verdicts_) {
    Protection::Pointer protection = key.lock();
    if (std::exchange(verdict.isDue, false) && protection)
      questions->push_back({std::move(protection), {}});
  }
  if (questions->empty()) return;

  std::thread([questions, address = address_, mailbox = mailbox_, weakThis = weak_from_this()] {
    for (Question& question : *questions)
      question.rights = RightsOrNone(*question.protection, address);
    mailbox->post([questions, weakThis] {
      if (const auto clearance = weakThis.lock()) clearance->onResolved(*questions);
    });
  }).detach();
  // This can't overwrite the reset in onResolved, which is posted to this same thread and so runs
  // later.
  resolving_ = true;
}

void Clearance::onResolved(const std::vector<Question>& questions) {
  resolving_ = false;
  bool hasNews = false;
  for (const auto& [protection, rights] : questions)
    hasNews |= std::exchange(verdicts_[protection].rights, rights) != rights;
  if (hasNews) onNews_();
  resolveDue();
}

}  // namespace kq::engine
